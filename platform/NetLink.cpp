#include "platform/NetLink.h"

#include <linux/neighbour.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <netinet/in.h>
#include <netlink/errno.h>
#include <netlink/msg.h>
#include <netlink/netlink.h>
#include <netlink/route/addr.h>
#include <netlink/route/neighbour.h>
#include <netlink/route/nexthop.h>
#include <netlink/route/route.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

struct SockDeleter {
    void operator()(nl_sock* s) const { nl_socket_free(s); }
};
struct AddrDeleter {
    void operator()(nl_addr* a) const { nl_addr_put(a); }
};
struct NeighDeleter {
    void operator()(rtnl_neigh* n) const { rtnl_neigh_put(n); }
};
struct RouteDeleter {
    void operator()(rtnl_route* r) const { rtnl_route_put(r); }
};
using Sock = std::unique_ptr<nl_sock, SockDeleter>;
using Addr = std::unique_ptr<nl_addr, AddrDeleter>;

int Connect(Sock* out)
{
    Sock s(nl_socket_alloc());
    if (!s)
        return kNetGeneralFailure;
    int err = nl_connect(s.get(), NETLINK_ROUTE);
    if (err < 0)
        return NetResultFromNl(err);
    *out = std::move(s);
    return kNetOk;
}

Addr Ipv4(uint32_t address, int prefix)
{
    Addr a(nl_addr_build(AF_INET, &address, 4));
    if (a)
        nl_addr_set_prefixlen(a.get(), prefix);
    return a;
}

bool InterfaceExists(uint32_t ifindex)
{
    char name[IF_NAMESIZE];
    return ifindex != 0 && if_indextoname(ifindex, name) != nullptr;
}

struct CacheDeleter {
    void operator()(nl_cache* c) const { nl_cache_free(c); }
};
using Cache = std::unique_ptr<nl_cache, CacheDeleter>;

bool IsHostAddressValue(uint32_t address)
{
    // Network order in memory: the first octet is the first byte.
    const uint8_t* b = reinterpret_cast<const uint8_t*>(&address);
    return address != 0 && b[0] != 127 && b[0] < 224 && address != 0xFFFFFFFFu;
}

// The source of a host route must be one of the interface's own addresses.
bool InterfaceOwns(uint32_t ifindex, uint32_t address)
{
    for (const IpAddrRow& row : GetIpAddrTable())
        if (row.ifindex == ifindex && row.address == address)
            return true;
    return false;
}

// Every route's gateway, multipath legs included.
bool ReadGateways(nl_sock* sock, std::vector<uint32_t>* out)
{
    nl_cache* raw = nullptr;
    if (rtnl_route_alloc_cache(sock, AF_INET, 0, &raw) < 0)
        return false;
    Cache cache(raw);
    for (nl_object* o = nl_cache_get_first(raw); o; o = nl_cache_get_next(o)) {
        rtnl_route* r = reinterpret_cast<rtnl_route*>(o);
        for (int k = 0; k < rtnl_route_get_nnexthops(r); ++k)
            if (uint32_t gw = NlIpv4(rtnl_route_nh_get_gateway(rtnl_route_nexthop_n(r, k))))
                out->push_back(gw);
    }
    return true;
}

}  // namespace

uint32_t NlIpv4(nl_addr* a)
{
    uint32_t v = 0;
    if (a && nl_addr_get_family(a) == AF_INET && nl_addr_get_len(a) == 4)
        std::memcpy(&v, nl_addr_get_binary_addr(a), 4);
    return v;
}

bool MayChangeEntryFor(uint32_t address, bool strict)
{
    if (strict && !IsHostAddressValue(address))
        return false;
    Sock sock;
    if (Connect(&sock) != kNetOk)
        return false;
    nl_cache* raw = nullptr;
    if (rtnl_addr_alloc_cache(sock.get(), &raw) < 0)
        return false;
    Cache addresses(raw);
    for (nl_object* o = nl_cache_get_first(raw); o; o = nl_cache_get_next(o)) {
        rtnl_addr* a = reinterpret_cast<rtnl_addr*>(o);
        if (rtnl_addr_get_family(a) != AF_INET)
            continue;
        uint32_t own = NlIpv4(rtnl_addr_get_local(a));
        if (address == own)
            return false;
        int prefix = rtnl_addr_get_prefixlen(a);
        if (!strict || prefix < 1 || prefix > 30)
            continue;  // a /31 or /32 has no network or broadcast address
        uint32_t mask = htonl(~0u << (32 - prefix));
        uint32_t broadcast = NlIpv4(rtnl_addr_get_broadcast(a));
        if (address == (own & mask) || address == (own | ~mask) ||
            (broadcast && address == broadcast))
            return false;
    }
    std::vector<uint32_t> gateways;
    if (!ReadGateways(sock.get(), &gateways))
        return false;
    return std::find(gateways.begin(), gateways.end(), address) == gateways.end();
}

int NetResultFromNl(int nlError)
{
    switch (nlError < 0 ? -nlError : nlError) {
    case 0:
        return kNetOk;
    case NLE_INVAL:
    case NLE_RANGE:
    case NLE_NODEV:
    case NLE_NOADDR:
        return kNetInvalidParameter;
    case NLE_OPNOTSUPP:
    case NLE_AF_NOSUPPORT:
        return kNetNotSupported;
    case NLE_OBJ_NOTFOUND:
        return kNetNotFound;
    case NLE_EXIST:
        return kNetAlreadyExists;
    case NLE_PERM:
    case NLE_NOACCESS:
        return kNetAccessDenied;
    default:
        return kNetGeneralFailure;
    }
}

int NetlinkSetNeighbour(uint32_t ifindex, uint32_t address, const uint8_t mac[6])
{
    if (!InterfaceExists(ifindex) || !IsHostAddressValue(address) || mac == nullptr ||
        !MayChangeEntryFor(address, false))
        return kNetInvalidParameter;
    Sock sock;
    if (int r = Connect(&sock))
        return r;
    std::unique_ptr<rtnl_neigh, NeighDeleter> n(rtnl_neigh_alloc());
    Addr dst = Ipv4(address, 32);
    Addr ll(nl_addr_build(AF_LLC, mac, 6));
    if (!n || !dst || !ll)
        return kNetGeneralFailure;
    rtnl_neigh_set_family(n.get(), AF_INET);
    rtnl_neigh_set_ifindex(n.get(), int(ifindex));
    rtnl_neigh_set_dst(n.get(), dst.get());
    rtnl_neigh_set_lladdr(n.get(), ll.get());
    rtnl_neigh_set_state(n.get(), NUD_PERMANENT);
    return NetResultFromNl(rtnl_neigh_add(sock.get(), n.get(), NLM_F_CREATE | NLM_F_REPLACE));
}

int NetlinkDeleteNeighbour(uint32_t ifindex, uint32_t address)
{
    if (!InterfaceExists(ifindex) || address == 0 || !MayChangeEntryFor(address, false))
        return kNetInvalidParameter;
    Sock sock;
    if (int r = Connect(&sock))
        return r;
    std::unique_ptr<rtnl_neigh, NeighDeleter> n(rtnl_neigh_alloc());
    Addr dst = Ipv4(address, 32);
    if (!n || !dst)
        return kNetGeneralFailure;
    rtnl_neigh_set_family(n.get(), AF_INET);
    rtnl_neigh_set_ifindex(n.get(), int(ifindex));
    rtnl_neigh_set_dst(n.get(), dst.get());
    return NetResultFromNl(rtnl_neigh_delete(sock.get(), n.get(), 0));
}

int NetlinkPutHostRoute(uint32_t ifindex, uint32_t destination, uint32_t source, uint32_t metric,
                        bool create)
{
    if (!InterfaceExists(ifindex) || !IsHostAddressValue(destination) ||
        !InterfaceOwns(ifindex, source))
        return kNetInvalidParameter;
    Sock sock;
    if (int r = Connect(&sock))
        return r;
    std::unique_ptr<rtnl_route, RouteDeleter> route(rtnl_route_alloc());
    Addr dst = Ipv4(destination, 32);
    Addr src = Ipv4(source, 32);
    rtnl_nexthop* nh = rtnl_route_nh_alloc();
    if (!route || !dst || !src || !nh) {
        if (nh)
            rtnl_route_nh_free(nh);
        return kNetGeneralFailure;
    }
    rtnl_route_set_family(route.get(), AF_INET);
    rtnl_route_set_table(route.get(), RT_TABLE_MAIN);
    rtnl_route_set_type(route.get(), RTN_UNICAST);
    rtnl_route_set_scope(route.get(), RT_SCOPE_LINK);
    rtnl_route_set_protocol(route.get(), RTPROT_STATIC);
    rtnl_route_set_priority(route.get(), metric);
    rtnl_route_set_dst(route.get(), dst.get());
    rtnl_route_set_pref_src(route.get(), src.get());
    rtnl_route_nh_set_ifindex(nh, int(ifindex));
    rtnl_route_add_nexthop(route.get(), nh);  // the route owns it now

    // Without NLM_F_CREATE the kernel replaces an existing route or says ENOENT.
    int flags = NLM_F_REQUEST | NLM_F_ACK | (create ? NLM_F_CREATE | NLM_F_EXCL : NLM_F_REPLACE);
    nl_msg* msg = nlmsg_alloc_simple(RTM_NEWROUTE, flags);
    if (!msg)
        return kNetGeneralFailure;
    int err = rtnl_route_build_msg(msg, route.get());
    if (err < 0) {
        nlmsg_free(msg);
        return NetResultFromNl(err);
    }
    return NetResultFromNl(nl_send_sync(sock.get(), msg));  // frees msg
}

int NetlinkDeleteRoute(const IpForwardRow& row)
{
    // The local table holds the host's own addresses and kernel routes its
    // subnets: neither is ours to remove.
    if (row.table != RT_TABLE_MAIN || row.routeType != RTN_UNICAST ||
        row.protocol == RTPROT_KERNEL || row.destination == 0)
        return kNetInvalidParameter;
    int prefix = __builtin_popcount(row.mask);
    if (ntohl(row.mask) != (prefix == 0 ? 0u : ~0u << (32 - prefix)))
        return kNetInvalidParameter;
    Sock sock;
    if (int r = Connect(&sock))
        return r;
    std::unique_ptr<rtnl_route, RouteDeleter> route(rtnl_route_alloc());
    Addr dst = Ipv4(row.destination, prefix);
    if (!route || !dst)
        return kNetGeneralFailure;
    rtnl_route_set_family(route.get(), AF_INET);
    rtnl_route_set_table(route.get(), RT_TABLE_MAIN);
    rtnl_route_set_type(route.get(), RTN_UNICAST);
    rtnl_route_set_protocol(route.get(), uint8_t(row.protocol));
    rtnl_route_set_priority(route.get(), row.metric1);
    rtnl_route_set_tos(route.get(), uint8_t(row.tos));
    rtnl_route_set_scope(route.get(), RT_SCOPE_NOWHERE);  // any scope matches
    rtnl_route_set_dst(route.get(), dst.get());
    if (row.ifindex != 0) {
        rtnl_nexthop* nh = rtnl_route_nh_alloc();
        if (!nh)
            return kNetGeneralFailure;
        rtnl_route_nh_set_ifindex(nh, int(row.ifindex));
        rtnl_route_add_nexthop(route.get(), nh);
    }
    return NetResultFromNl(rtnl_route_delete(sock.get(), route.get(), 0));
}
