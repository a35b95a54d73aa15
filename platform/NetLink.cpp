#include "platform/NetLink.h"

#include <linux/if_addr.h>
#include <linux/neighbour.h>
#include <linux/netlink.h>
#include <linux/nexthop.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <functional>

#include "platform/NetTables.h"

namespace {

// A dump that the kernel marks as interrupted by a change is read again.
constexpr int kDumpTries = 5;

class Socket {
public:
    Socket()
    {
        fd_ = socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
        if (fd_ < 0)
            return;
        sockaddr_nl local{};
        local.nl_family = AF_NETLINK;
        int on = 1;
        // Big dumps come in many parts; a full receive queue would lose one.
        int size = 1 << 20;
        setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
        setsockopt(fd_, SOL_NETLINK, NETLINK_EXT_ACK, &on, sizeof on);
        // The kernel always answers; should it not, the call fails rather than hangs.
        timeval wait{5, 0};
        setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        if (bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
            close(fd_);
            fd_ = -1;
        }
    }
    ~Socket()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    bool ok() const { return fd_ >= 0; }
    int fd() const { return fd_; }

private:
    int fd_ = -1;
};

// One request message: a header, a fixed part, attributes.
class Request {
public:
    Request(uint16_t type, uint16_t flags)
    {
        nlmsghdr h{};
        h.nlmsg_type = type;
        h.nlmsg_flags = uint16_t(NLM_F_REQUEST | flags);
        Append(&h, sizeof h);
    }
    template <typename T>
    void Fixed(const T& body)
    {
        Append(&body, sizeof body);
    }
    void Attr(uint16_t type, const void* data, size_t length)
    {
        rtattr a{};
        a.rta_type = type;
        a.rta_len = uint16_t(RTA_LENGTH(length));
        Append(&a, sizeof a);
        Append(data, length);
    }
    void U8(uint16_t type, uint8_t v) { Attr(type, &v, 1); }
    void U32(uint16_t type, uint32_t v) { Attr(type, &v, 4); }
    // The finished message, with seq as its sequence number.
    std::vector<uint8_t>& Finish(uint32_t seq)
    {
        nlmsghdr* h = reinterpret_cast<nlmsghdr*>(bytes_.data());
        h->nlmsg_len = uint32_t(bytes_.size());
        h->nlmsg_seq = seq;
        return bytes_;
    }

private:
    void Append(const void* data, size_t length)
    {
        const uint8_t* p = static_cast<const uint8_t*>(data);
        bytes_.insert(bytes_.end(), p, p + length);
        bytes_.resize(NLMSG_ALIGN(bytes_.size()), 0);
    }
    std::vector<uint8_t> bytes_;
};

uint32_t NextSeq()
{
    static std::atomic<uint32_t> seq{uint32_t(getpid()) << 8};
    return ++seq;
}

bool Send(const Socket& s, std::vector<uint8_t>& message)
{
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    for (;;) {
        ssize_t n = sendto(s.fd(), message.data(), message.size(), 0,
                           reinterpret_cast<sockaddr*>(&kernel), sizeof kernel);
        if (n == ssize_t(message.size()))
            return true;
        if (n < 0 && errno == EINTR)
            continue;
        return false;
    }
}

enum class Read { More, Done, Failed, Interrupted };

// Reads replies to seq and hands each message to visit until the dump ends
// (NLMSG_DONE) or the ack comes (*error then holds its errno, 0 for success).
Read Receive(const Socket& s, uint32_t seq, const std::function<void(const nlmsghdr*)>& visit,
             int* error)
{
    // The kernel never sends a dump part larger than about 32 KiB.
    std::vector<uint8_t> buffer(64 * 1024);
    bool interrupted = false;
    for (;;) {
        sockaddr_nl from{};
        iovec io{buffer.data(), buffer.size()};
        msghdr m{};
        m.msg_name = &from;
        m.msg_namelen = sizeof from;
        m.msg_iov = &io;
        m.msg_iovlen = 1;
        ssize_t n = recvmsg(s.fd(), &m, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0 || (m.msg_flags & MSG_TRUNC))
            return Read::Failed;
        if (from.nl_pid != 0)
            continue;  // only the kernel speaks here
        size_t left = size_t(n);
        for (const nlmsghdr* h = reinterpret_cast<const nlmsghdr*>(buffer.data()); NLMSG_OK(h, left);
             h = NLMSG_NEXT(h, left)) {
            if (h->nlmsg_seq != seq)
                continue;
            if (h->nlmsg_flags & NLM_F_DUMP_INTR)
                interrupted = true;
            if (h->nlmsg_type == NLMSG_DONE) {
                // A dump that failed part-way says so here.
                int status = 0;
                if (h->nlmsg_len >= NLMSG_LENGTH(sizeof status))
                    std::memcpy(&status, NLMSG_DATA(h), sizeof status);
                if (status < 0) {
                    *error = -status;
                    return Read::Done;
                }
                return interrupted ? Read::Interrupted : Read::Done;
            }
            if (h->nlmsg_type == NLMSG_ERROR) {
                if (h->nlmsg_len < NLMSG_LENGTH(sizeof(nlmsgerr)))
                    return Read::Failed;
                const nlmsgerr* e = static_cast<const nlmsgerr*>(NLMSG_DATA(h));
                *error = -e->error;
                return Read::Done;
            }
            visit(h);
        }
    }
}

// Dumps one table (the request's type, fixed part family) and hands each
// message of type reply to visit; a dump the kernel marks as interrupted by a
// change starts again.
template <typename Fixed>
bool Dump(uint16_t type, const Fixed& fixed, uint16_t reply,
          const std::function<void(const nlmsghdr*)>& visit, const std::function<void()>& restart)
{
    for (int attempt = 0; attempt < kDumpTries; ++attempt) {
        Socket s;
        if (!s.ok())
            return false;
        Request r(type, NLM_F_DUMP);
        r.Fixed(fixed);
        uint32_t seq = NextSeq();
        if (!Send(s, r.Finish(seq)))
            return false;
        restart();
        int error = 0;
        Read got = Receive(s, seq, [&](const nlmsghdr* h) {
            if (h->nlmsg_type == reply)
                visit(h);
        }, &error);
        if (got == Read::Failed || error != 0)
            return false;
        if (got == Read::Done)
            return true;
    }
    return false;
}

// Sends one change and waits for its ack.
int Change(Request& r)
{
    Socket s;
    if (!s.ok())
        return kNetGeneralFailure;
    uint32_t seq = NextSeq();
    if (!Send(s, r.Finish(seq)))
        return kNetGeneralFailure;
    int error = 0;
    if (Receive(s, seq, [](const nlmsghdr*) {}, &error) != Read::Done)
        return kNetGeneralFailure;
    return NetResultFromErrno(error);
}

// The attributes after a message's fixed part of size fixed.
template <typename Visit>
void Attributes(const nlmsghdr* h, size_t fixed, Visit visit)
{
    if (h->nlmsg_len < NLMSG_LENGTH(fixed))
        return;
    size_t left = h->nlmsg_len - NLMSG_LENGTH(fixed);
    const rtattr* a = reinterpret_cast<const rtattr*>(
        static_cast<const uint8_t*>(NLMSG_DATA(h)) + NLMSG_ALIGN(fixed));
    for (; RTA_OK(a, left); a = RTA_NEXT(a, left))
        visit(a->rta_type, static_cast<const uint8_t*>(RTA_DATA(a)), size_t(RTA_PAYLOAD(a)));
}

template <typename T>
bool Get(const uint8_t* data, size_t length, T* out)
{
    if (length != sizeof(T))
        return false;
    std::memcpy(out, data, sizeof(T));
    return true;
}

template <typename T>
const T* FixedPart(const nlmsghdr* h)
{
    return h->nlmsg_len >= NLMSG_LENGTH(sizeof(T)) ? static_cast<const T*>(NLMSG_DATA(h)) : nullptr;
}

// The IPv4 gateways of RTA_MULTIPATH's legs.
void MultipathLegs(const uint8_t* data, size_t length, NlRoute* route)
{
    while (length >= sizeof(rtnexthop)) {
        rtnexthop leg;
        std::memcpy(&leg, data, sizeof leg);
        if (leg.rtnh_len < sizeof leg || leg.rtnh_len > length)
            return;
        if (route->legs++ == 0)
            route->oif = uint32_t(leg.rtnh_ifindex);
        size_t left = leg.rtnh_len - RTNH_ALIGN(sizeof leg);
        if (leg.rtnh_len >= RTNH_ALIGN(sizeof leg)) {
            const rtattr* a = reinterpret_cast<const rtattr*>(data + RTNH_ALIGN(sizeof leg));
            for (; RTA_OK(a, left); a = RTA_NEXT(a, left)) {
                uint32_t gw = 0;
                if (a->rta_type == RTA_GATEWAY &&
                    Get(static_cast<const uint8_t*>(RTA_DATA(a)), RTA_PAYLOAD(a), &gw))
                    route->gateways.push_back(gw);
            }
        }
        size_t step = RTNH_ALIGN(leg.rtnh_len);
        if (step >= length)
            return;
        data += step;
        length -= step;
    }
}

}  // namespace

int NetResultFromErrno(int error)
{
    switch (error) {
    case 0:
        return kNetOk;
    case EINVAL:
    case ERANGE:
    case ENODEV:
    case EADDRNOTAVAIL:
    case ENETUNREACH:
    case ENETDOWN:
        return kNetInvalidParameter;
    case EOPNOTSUPP:
    case EAFNOSUPPORT:
        return kNetNotSupported;
    case ENOENT:
    case ESRCH:
        return kNetNotFound;
    case EEXIST:
        return kNetAlreadyExists;
    case EPERM:
    case EACCES:
        return kNetAccessDenied;
    default:
        return kNetGeneralFailure;
    }
}

bool NlDumpLinks(std::vector<NlLink>* out)
{
    ifinfomsg fixed{};
    fixed.ifi_family = AF_UNSPEC;
    return Dump(RTM_GETLINK, fixed, RTM_NEWLINK, [&](const nlmsghdr* h) {
        if (const ifinfomsg* i = FixedPart<ifinfomsg>(h))
            out->push_back({uint32_t(i->ifi_index), i->ifi_flags, i->ifi_type});
    }, [&] { out->clear(); });
}

bool NlDumpAddresses(std::vector<NlAddress>* out)
{
    ifaddrmsg fixed{};
    fixed.ifa_family = AF_INET;
    return Dump(RTM_GETADDR, fixed, RTM_NEWADDR, [&](const nlmsghdr* h) {
        const ifaddrmsg* i = FixedPart<ifaddrmsg>(h);
        if (!i || i->ifa_family != AF_INET)
            return;
        NlAddress a;
        a.ifindex = i->ifa_index;
        a.prefix = i->ifa_prefixlen;
        uint32_t address = 0;
        bool local = false;
        Attributes(h, sizeof *i, [&](uint16_t type, const uint8_t* data, size_t length) {
            if (type == IFA_LOCAL)
                local = Get(data, length, &a.local);
            else if (type == IFA_ADDRESS)
                Get(data, length, &address);
            else if (type == IFA_BROADCAST)
                Get(data, length, &a.broadcast);
        });
        // IFA_ADDRESS is the peer's on a point-to-point link; IFA_LOCAL is ours.
        if (!local)
            a.local = address;
        out->push_back(a);
    }, [&] { out->clear(); });
}

bool NlDumpNeighbours(std::vector<NlNeighbour>* out)
{
    ndmsg fixed{};
    fixed.ndm_family = AF_INET;
    return Dump(RTM_GETNEIGH, fixed, RTM_NEWNEIGH, [&](const nlmsghdr* h) {
        const ndmsg* d = FixedPart<ndmsg>(h);
        if (!d || d->ndm_family != AF_INET)
            return;
        NlNeighbour n;
        n.ifindex = uint32_t(d->ndm_ifindex);
        n.state = d->ndm_state;
        n.flags = d->ndm_flags;
        Attributes(h, sizeof *d, [&](uint16_t type, const uint8_t* data, size_t length) {
            if (type == NDA_DST)
                Get(data, length, &n.address);
            else if (type == NDA_PROTOCOL)
                Get(data, length, &n.protocol);
            else if (type == NDA_LLADDR && length <= sizeof n.lladdr) {
                n.lladdrLength = uint8_t(length);
                std::memcpy(n.lladdr, data, length);
            }
        });
        out->push_back(n);
    }, [&] { out->clear(); });
}

bool NlDumpRoutes(std::vector<NlRoute>* out)
{
    rtmsg fixed{};
    fixed.rtm_family = AF_INET;
    return Dump(RTM_GETROUTE, fixed, RTM_NEWROUTE, [&](const nlmsghdr* h) {
        const rtmsg* m = FixedPart<rtmsg>(h);
        if (!m || m->rtm_family != AF_INET)
            return;
        NlRoute r;
        r.prefix = m->rtm_dst_len;
        r.tos = m->rtm_tos;
        r.protocol = m->rtm_protocol;
        r.scope = m->rtm_scope;
        r.type = m->rtm_type;
        r.table = m->rtm_table;
        bool oif = false;
        Attributes(h, sizeof *m, [&](uint16_t type, const uint8_t* data, size_t length) {
            uint32_t gw = 0;
            switch (type) {
            case RTA_DST: Get(data, length, &r.destination); break;
            case RTA_TABLE: Get(data, length, &r.table); break;
            case RTA_PRIORITY: Get(data, length, &r.priority); break;
            case RTA_PREFSRC: Get(data, length, &r.prefsrc); break;
            case RTA_OIF: oif = Get(data, length, &r.oif); break;
            case RTA_NH_ID: Get(data, length, &r.nexthopId); break;
            case RTA_GATEWAY:
                if (Get(data, length, &gw))
                    r.gateways.push_back(gw);
                break;
            case RTA_MULTIPATH: MultipathLegs(data, length, &r); break;
            default: break;
            }
        });
        if (oif || !r.gateways.empty())
            r.legs = r.legs ? r.legs : 1;
        out->push_back(std::move(r));
    }, [&] { out->clear(); });
}

bool NlDumpNexthops(std::vector<NlNexthop>* out)
{
    nhmsg fixed{};
    fixed.nh_family = AF_UNSPEC;
    return Dump(RTM_GETNEXTHOP, fixed, RTM_NEWNEXTHOP, [&](const nlmsghdr* h) {
        const nhmsg* m = FixedPart<nhmsg>(h);
        if (!m)
            return;
        NlNexthop n;
        Attributes(h, sizeof *m, [&](uint16_t type, const uint8_t* data, size_t length) {
            switch (type) {
            case NHA_ID: Get(data, length, &n.id); break;
            case NHA_OIF: Get(data, length, &n.oif); break;
            case NHA_GATEWAY:
                if (!(m->nh_family == AF_INET && Get(data, length, &n.gateway)))
                    n.foreignGateway = true;
                break;
            case NHA_GROUP:
                n.group = true;
                for (size_t at = 0; at + sizeof(nexthop_grp) <= length; at += sizeof(nexthop_grp)) {
                    nexthop_grp g;
                    std::memcpy(&g, data + at, sizeof g);
                    n.members.push_back(g.id);
                }
                break;
            default: break;
            }
        });
        out->push_back(std::move(n));
    }, [&] { out->clear(); });
}

int NlSetNeighbour(uint32_t ifindex, uint32_t address, const uint8_t mac[6], uint8_t protocol)
{
    Request r(RTM_NEWNEIGH, NLM_F_ACK | NLM_F_CREATE | NLM_F_REPLACE);
    ndmsg d{};
    d.ndm_family = AF_INET;
    d.ndm_ifindex = int(ifindex);
    d.ndm_state = NUD_PERMANENT;
    r.Fixed(d);
    r.Attr(NDA_DST, &address, 4);
    r.Attr(NDA_LLADDR, mac, 6);
    r.U8(NDA_PROTOCOL, protocol);
    return Change(r);
}

int NlDeleteNeighbour(uint32_t ifindex, uint32_t address)
{
    Request r(RTM_DELNEIGH, NLM_F_ACK);
    ndmsg d{};
    d.ndm_family = AF_INET;
    d.ndm_ifindex = int(ifindex);
    r.Fixed(d);
    r.Attr(NDA_DST, &address, 4);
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
