#include "platform/NetLink.h"

#include <linux/if_addr.h>
#include <linux/neighbour.h>
#include <linux/netlink.h>
#include <linux/nexthop.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstring>
#include <functional>

#include "platform/ByteReader.h"
#include "platform/NetLinkReader.h"
#include "platform/NetTables.h"

namespace {

using netlink::Attributes;
using netlink::Change;
using netlink::FixedPart;
using netlink::Get;
using netlink::Message;
using netlink::Request;

// Dumps one rtnetlink table: the request's type and fixed part, each message of
// type reply to visit.
template <typename Fixed>
bool Dump(uint16_t type, const Fixed& fixed, uint16_t reply, const netlink::Visit& visit,
          const std::function<void()>& restart)
{
    Request r(type, NLM_F_DUMP);
    r.Fixed(fixed);
    return netlink::Dump(NETLINK_ROUTE, r, reply, visit, restart);
}

// The IPv4 gateways of RTA_MULTIPATH's legs.
bool MultipathLegs(const uint8_t* data, size_t length, NlRoute* route)
{
    ByteReader in(data, length);
    while (in.remaining() > 0) {
        ByteReader head = in;
        const uint16_t size = head.host16();
        head.skip(2);  // flags, hops
        const uint32_t ifindex = head.host32();
        if (!head.ok() || size < sizeof(rtnexthop) || size > in.remaining())
            return false;
        const uint8_t* whole = in.span(size);
        in.skip(std::min<size_t>(RTNH_ALIGN(size) - size, in.remaining()));
        if (route->legs++ == 0)
            route->oif = ifindex;
        const size_t start = std::min<size_t>(RTNH_ALIGN(sizeof(rtnexthop)), size);
        bool ok = Attributes(whole + start, size - start, [&](uint16_t type, const uint8_t* d, size_t n) {
            uint32_t gw = 0;
            if (type != RTA_GATEWAY)
                return true;
            if (!Get(d, n, &gw))
                return false;
            route->gateways.push_back(gw);
            return true;
        });
        if (!ok)
            return false;
    }
    return true;
}

// Each decoder gives false for a message that does not parse (the dump then
// fails) and leaves out, parsed, one of another family.
bool DecodeNeighbour(const Message& m, NlNeighbour* n, bool* ipv4)
{
    ndmsg d{};
    if (!FixedPart(m, &d))
        return false;
    *ipv4 = d.ndm_family == AF_INET;
    n->ifindex = uint32_t(d.ndm_ifindex);
    n->state = d.ndm_state;
    n->flags = d.ndm_flags;
    return Attributes<ndmsg>(m, [&](uint16_t type, const uint8_t* data, size_t length) {
        if (!*ipv4)
            return true;
        if (type == NDA_DST)
            return Get(data, length, &n->address);
        if (type == NDA_PROTOCOL)
            return Get(data, length, &n->protocol);
        // A link address longer than this is no Ethernet one: none to match.
        if (type == NDA_LLADDR && length <= sizeof n->lladdr) {
            n->lladdrLength = uint8_t(length);
            std::memcpy(n->lladdr, data, length);
        }
        return true;
    });
}

}  // namespace

bool NlDumpLinks(std::vector<NlLink>* out)
{
    ifinfomsg fixed{};
    fixed.ifi_family = AF_UNSPEC;
    return Dump(RTM_GETLINK, fixed, RTM_NEWLINK, [&](const Message& m) {
        ifinfomsg i{};
        if (!FixedPart(m, &i))
            return false;
        out->push_back({uint32_t(i.ifi_index), i.ifi_flags, i.ifi_type});
        return Attributes<ifinfomsg>(m, [](uint16_t, const uint8_t*, size_t) { return true; });
    }, [&] { out->clear(); });
}

bool NlDumpAddresses(std::vector<NlAddress>* out)
{
    ifaddrmsg fixed{};
    fixed.ifa_family = AF_INET;
    return Dump(RTM_GETADDR, fixed, RTM_NEWADDR, [&](const Message& m) {
        ifaddrmsg i{};
        if (!FixedPart(m, &i))
            return false;
        const bool ipv4 = i.ifa_family == AF_INET;
        NlAddress a;
        a.ifindex = i.ifa_index;
        a.prefix = i.ifa_prefixlen;
        uint32_t address = 0;
        bool local = false;
        bool ok = Attributes<ifaddrmsg>(m, [&](uint16_t type, const uint8_t* data, size_t length) {
            if (!ipv4)
                return true;
            if (type == IFA_LOCAL)
                return local = Get(data, length, &a.local);
            if (type == IFA_ADDRESS)
                return Get(data, length, &address);
            if (type == IFA_BROADCAST)
                return Get(data, length, &a.broadcast);
            return true;
        });
        // IFA_ADDRESS is the peer's on a point-to-point link; IFA_LOCAL is ours.
        if (!local)
            a.local = address;
        if (ok && ipv4)
            out->push_back(a);
        return ok;
    }, [&] { out->clear(); });
}

bool NlDumpNeighbours(std::vector<NlNeighbour>* out)
{
    ndmsg fixed{};
    fixed.ndm_family = AF_INET;
    return Dump(RTM_GETNEIGH, fixed, RTM_NEWNEIGH, [&](const Message& m) {
        NlNeighbour n;
        bool ipv4 = false;
        if (!DecodeNeighbour(m, &n, &ipv4))
            return false;
        if (ipv4)
            out->push_back(n);
        return true;
    }, [&] { out->clear(); });
}

bool NlDumpRoutes(std::vector<NlRoute>* out)
{
    rtmsg fixed{};
    fixed.rtm_family = AF_INET;
    return Dump(RTM_GETROUTE, fixed, RTM_NEWROUTE, [&](const Message& m) {
        rtmsg f{};
        if (!FixedPart(m, &f))
            return false;
        const bool ipv4 = f.rtm_family == AF_INET;
        NlRoute r;
        r.prefix = f.rtm_dst_len;
        r.tos = f.rtm_tos;
        r.protocol = f.rtm_protocol;
        r.scope = f.rtm_scope;
        r.type = f.rtm_type;
        r.table = f.rtm_table;
        bool oif = false;
        bool ok = Attributes<rtmsg>(m, [&](uint16_t type, const uint8_t* data, size_t length) {
            if (!ipv4)
                return true;
            uint32_t gw = 0;
            switch (type) {
            case RTA_DST: return Get(data, length, &r.destination);
            case RTA_TABLE: return Get(data, length, &r.table);
            case RTA_PRIORITY: return Get(data, length, &r.priority);
            case RTA_PREFSRC: return Get(data, length, &r.prefsrc);
            case RTA_OIF: return oif = Get(data, length, &r.oif);
            case RTA_NH_ID: return Get(data, length, &r.nexthopId);
            case RTA_GATEWAY:
                if (!Get(data, length, &gw))
                    return false;
                r.gateways.push_back(gw);
                return true;
            case RTA_MULTIPATH: return MultipathLegs(data, length, &r);
            default: return true;
            }
        });
        if (oif || !r.gateways.empty())
            r.legs = r.legs ? r.legs : 1;
        if (ok && ipv4)
            out->push_back(std::move(r));
        return ok;
    }, [&] { out->clear(); });
}

bool NlDumpNexthops(std::vector<NlNexthop>* out)
{
    nhmsg fixed{};
    fixed.nh_family = AF_UNSPEC;
    return Dump(RTM_GETNEXTHOP, fixed, RTM_NEWNEXTHOP, [&](const Message& m) {
        nhmsg f{};
        if (!FixedPart(m, &f))
            return false;
        NlNexthop n;
        bool ok = Attributes<nhmsg>(m, [&](uint16_t type, const uint8_t* data, size_t length) {
            switch (type) {
            case NHA_ID: return Get(data, length, &n.id);
            case NHA_OIF: return Get(data, length, &n.oif);
            case NHA_GATEWAY:
                if (f.nh_family == AF_INET)
                    return Get(data, length, &n.gateway);
                n.foreignGateway = true;
                return true;
            case NHA_GROUP:
                if (length % sizeof(nexthop_grp) != 0)
                    return false;
                n.group = true;
                for (size_t at = 0; at < length; at += sizeof(nexthop_grp)) {
                    nexthop_grp g;
                    std::memcpy(&g, data + at, sizeof g);
                    n.members.push_back(g.id);
                }
                return true;
            default: return true;
            }
        });
        if (ok)
            out->push_back(std::move(n));
        return ok;
    }, [&] { out->clear(); });
}

namespace {

// A request about the IPv4 neighbour address on ifindex.
Request NeighbourRequest(uint16_t type, uint16_t flags, uint32_t ifindex, uint32_t address,
                         uint16_t state = 0)
{
    Request r(type, uint16_t(NLM_F_ACK | flags));
    ndmsg d{};
    d.ndm_family = AF_INET;
    d.ndm_ifindex = int(ifindex);
    d.ndm_state = state;
    r.Fixed(d);
    r.Attr(NDA_DST, &address, 4);
    return r;
}

}  // namespace

int NlGetNeighbour(uint32_t ifindex, uint32_t address, NlNeighbour* out)
{
    Request r = NeighbourRequest(RTM_GETNEIGH, 0, ifindex, address);
    bool found = false;
    int result = Change(r, [&](const Message& m) {
        if (m.type != RTM_NEWNEIGH)
            return true;
        NlNeighbour n;
        bool ipv4 = false;
        // One entry, the one asked for, or the reply is not read.
        if (!DecodeNeighbour(m, &n, &ipv4) || !ipv4 || found || n.ifindex != ifindex ||
            n.address != address)
            return false;
        *out = n;
        found = true;
        return true;
    });
    if (result != kNetOk)
        return result;
    return found ? kNetOk : kNetGeneralFailure;
}

int NlSetNeighbour(uint32_t ifindex, uint32_t address, const uint8_t mac[6], uint8_t protocol,
                   bool create)
{
    // Without NLM_F_CREATE the kernel changes only an entry that is there.
    Request r = NeighbourRequest(RTM_NEWNEIGH, create ? NLM_F_CREATE | NLM_F_EXCL : NLM_F_REPLACE, ifindex,
                                 address, NUD_PERMANENT);
    r.Attr(NDA_LLADDR, mac, 6);
    r.U8(NDA_PROTOCOL, protocol);
    return Change(r);
}

int NlDeleteNeighbour(uint32_t ifindex, uint32_t address)
{
    Request r = NeighbourRequest(RTM_DELNEIGH, 0, ifindex, address);
    return Change(r);
}

namespace {

Request HostRouteRequest(uint16_t type, uint16_t flags, const NlHostRoute& route)
{
    Request r(type, uint16_t(NLM_F_ACK | flags));
    rtmsg m{};
    m.rtm_family = AF_INET;
    m.rtm_dst_len = 32;
    m.rtm_table = RT_TABLE_MAIN;
    m.rtm_protocol = route.protocol;
    m.rtm_scope = RT_SCOPE_LINK;
    m.rtm_type = RTN_UNICAST;
    r.Fixed(m);
    r.U32(RTA_TABLE, RT_TABLE_MAIN);
    r.Attr(RTA_DST, &route.destination, 4);
    r.U32(RTA_OIF, route.ifindex);
    r.U32(RTA_PRIORITY, route.priority);
    if (route.source)
        r.Attr(RTA_PREFSRC, &route.source, 4);
    return r;
}

}  // namespace

int NlPutHostRoute(const NlHostRoute& route, bool create)
{
    if (route.ifindex == 0 || route.protocol == 0 || route.source == 0)
        return kNetInvalidParameter;
    // Without NLM_F_CREATE the kernel replaces the route of that key or says ENOENT.
    Request r = HostRouteRequest(RTM_NEWROUTE, create ? NLM_F_CREATE | NLM_F_EXCL : NLM_F_REPLACE,
                                 route);
    return Change(r);
}

int NlDeleteHostRoute(const NlHostRoute& route)
{
    if (route.ifindex == 0 || route.protocol == 0)
        return kNetInvalidParameter;
    NlHostRoute exact = route;
    exact.source = 0;
    Request r = HostRouteRequest(RTM_DELROUTE, 0, exact);
    return Change(r);
}

NlWatch::NlWatch()
    : peer_(netlink::OpenPeer(NETLINK_ROUTE, {RTNLGRP_LINK, RTNLGRP_IPV4_IFADDR, RTNLGRP_IPV4_ROUTE, RTNLGRP_NEXTHOP}))
{
}

NlWatch::~NlWatch() = default;

bool NlWatch::Changed()
{
    if (!peer_)
        return true;
    std::vector<uint8_t> buffer(netlink::kReceiveBuffer);
    for (;;) {
        uint32_t sender = 0;
        const ssize_t n = peer_->Receive(buffer.data(), buffer.size(), false, &sender);
        if (n == 0)
            return false;
        // A notice, or notices lost to a full queue (ENOBUFS).
        if (n < 0 || sender == 0)
            return true;
    }
}
