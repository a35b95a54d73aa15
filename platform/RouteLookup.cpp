#include "platform/RouteLookup.h"

#include <linux/rtnetlink.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>

#include "platform/ByteReader.h"
#include "platform/NetLinkQuery.h"

RouteAnswer LookUpRoute(uint32_t destination, KernelRoute* out)
{
    rtmsg fixed{};
    fixed.rtm_family = AF_INET;
    fixed.rtm_dst_len = 32;
    std::vector<uint8_t> body(sizeof fixed);
    std::memcpy(body.data(), &fixed, sizeof fixed);
    NetLinkAppendAttribute(&body, RTA_DST, &destination, 4);
    KernelRoute found;
    bool answered = false;
    int error = NetLinkAsk(NETLINK_ROUTE, RTM_GETROUTE, NLM_F_ACK, body, [&](const NetLinkMessage& m) {
        rtmsg r;
        ByteReader in(m.body, m.length);
        if (m.type != RTM_NEWROUTE || !in.bytes(&r, sizeof r) || r.rtm_family != AF_INET)
            return;
        answered = true;
        found.type = r.rtm_type;
        const size_t fixedPart = (sizeof r + 3) & ~size_t(3);
        if (m.length < fixedPart)
            return;
        NetLinkAttributes(m.body + fixedPart, m.length - fixedPart,
                          [&](uint16_t type, const uint8_t* payload, size_t length) {
                              if (length != 4)
                                  return;
                              ByteReader value(payload, length);
                              if (type == RTA_OIF)
                                  value.bytes(&found.oif, 4);
                              else if (type == RTA_GATEWAY)
                                  found.gateway = value.net32();
                              else if (type == RTA_PREFSRC)
                                  found.source = value.net32();
                          });
    });
    if (error == ENETUNREACH || error == EHOSTUNREACH)
        return RouteAnswer::NoRoute;
    if (error != 0 || !answered)
        return RouteAnswer::Unknown;
    *out = found;
    return RouteAnswer::Found;
}
