// The kernel's own route for one address, as "ip route get" shows it: which
// interface its packets leave through, and whether through a gateway. Needs no
// privilege. Addresses IPv4 in network order.
#pragma once
#include <cstdint>

struct KernelRoute {
    uint32_t oif = 0;             // the interface the packets leave through
    uint32_t gateway = 0;         // 0: the address is on that link, unless foreignGateway
    bool foreignGateway = false;  // through a gateway of another family (RTA_VIA)
    uint32_t source = 0;          // the source address the kernel would pick
    uint8_t type = 0;             // RTN_*
};

enum class RouteAnswer { Found, NoRoute, Unknown };  // Unknown: the kernel could not be asked

RouteAnswer LookUpRoute(uint32_t destination, KernelRoute* out);
