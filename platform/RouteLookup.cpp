/*
 * Asks the kernel over rtnetlink for the route to one IPv4 address, gathering the reply in a local
 * that reaches *out only on Found, so the other outcomes leave the caller's struct untouched.
 */
#include "platform/RouteLookup.h"

#include <linux/rtnetlink.h>
#include <sys/socket.h>

#include <cerrno>

#include "platform/NetLinkReader.h"

RouteAnswer LookUpRoute(uint32_t destination, KernelRoute* out)
{
    using netlink::Get;
    netlink::Request r(RTM_GETROUTE, NLM_F_ACK);
    rtmsg fixed{};
    fixed.rtm_family = AF_INET;
    fixed.rtm_dst_len = 32;
    r.Fixed(fixed);
    r.Attr(RTA_DST, &destination, 4);
    KernelRoute found;
    bool answered = false;
    int error = 0;
    auto visit = [&](const netlink::Message& m) {
        if (m.type != RTM_NEWROUTE)
            return true;
        rtmsg f{};
        // One route, IPv4, for the address asked about, or the answer is not read.
        if (answered || !netlink::FixedPart(m, &f) || f.rtm_family != AF_INET)
            return false;
        answered = true;
        found.type = f.rtm_type;
        uint32_t to = 0;
        bool ok = netlink::Attributes<rtmsg>(m, [&](uint16_t type, const uint8_t* data, size_t length) {
            switch (type) {
            case RTA_DST: return Get(data, length, &to);
            case RTA_OIF: return Get(data, length, &found.oif);
            case RTA_GATEWAY: return Get(data, length, &found.gateway);
            case RTA_PREFSRC: return Get(data, length, &found.source);
            case RTA_VIA:  // a family, then an address of it
                found.foreignGateway = true;
                // The address is not stored, so foreignGateway alone tells the caller of this
                // gateway; a bare family with no address bytes after it is refused.
                return length > sizeof(rtvia);
            default: return true;
            }
        });
        // Since to starts at 0, a reply without RTA_DST is refused here for every destination but
        // 0.0.0.0.
        return ok && to == destination;
    };
    const netlink::Read got = netlink::Ask(NETLINK_ROUTE, r, netlink::Expect::Ack, visit, &error);
    if (got != netlink::Read::Done)
        return RouteAnswer::Unknown;
    if (error == ENETUNREACH || error == EHOSTUNREACH)
        return RouteAnswer::NoRoute;
    // An acknowledgement without a route message settles nothing, so it is not taken for NoRoute.
    if (error != 0 || !answered)
        return RouteAnswer::Unknown;
    *out = found;
    return RouteAnswer::Found;
}
