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

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <functional>

#include "platform/ByteReader.h"
#include "platform/NetTables.h"

namespace {

// A dump that the kernel marks as interrupted by a change is read again.
constexpr int kDumpTries = 5;
// The kernel never sends a dump part larger than about 32 KiB.
constexpr size_t kReceiveBuffer = 64 * 1024;

class KernelPeer : public NlPeer {
public:
    static std::unique_ptr<NlPeer> Open(const std::vector<uint32_t>& groups)
    {
        std::unique_ptr<KernelPeer> peer(new KernelPeer);
        if (peer->fd_ < 0)
            return nullptr;
        for (uint32_t group : groups) {
            // A group this kernel does not have cannot change.
            if (setsockopt(peer->fd_, SOL_NETLINK, NETLINK_ADD_MEMBERSHIP, &group, sizeof group) != 0 &&
                errno != EINVAL)
                return nullptr;
        }
        return peer;
    }
    ~KernelPeer() override
    {
        if (fd_ >= 0)
            close(fd_);
    }

    bool Send(const uint8_t* data, size_t length) override
    {
        sockaddr_nl kernel{};
        kernel.nl_family = AF_NETLINK;
        for (;;) {
            ssize_t n = sendto(fd_, data, length, 0, reinterpret_cast<sockaddr*>(&kernel), sizeof kernel);
            if (n == ssize_t(length))
                return true;
            if (n < 0 && errno == EINTR)
                continue;
            return false;
        }
    }

    ssize_t Receive(uint8_t* buffer, size_t size, bool wait, uint32_t* sender) override
    {
        for (;;) {
            sockaddr_nl from{};
            iovec io{buffer, size};
            msghdr m{};
            m.msg_name = &from;
            m.msg_namelen = sizeof from;
            m.msg_iov = &io;
            m.msg_iovlen = 1;
            // MSG_TRUNC: the datagram's whole length, so a cut one shows.
            ssize_t n = recvmsg(fd_, &m, MSG_TRUNC | (wait ? 0 : MSG_DONTWAIT));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && !wait && (errno == EAGAIN || errno == EWOULDBLOCK))
                return 0;
            if (n <= 0)
                return -1;
            *sender = from.nl_pid;
            return n;
        }
    }

private:
    KernelPeer()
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

    int fd_ = -1;
};

std::atomic<NlPeerOpener> g_opener{nullptr};

std::unique_ptr<NlPeer> OpenPeer(const std::vector<uint32_t>& groups = {})
{
    NlPeerOpener open = g_opener.load();
    return open ? open(groups) : KernelPeer::Open(groups);
}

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

// One reply message: its header's fields and the bytes after the header.
struct Message {
    uint16_t type = 0;
    uint16_t flags = 0;
    uint32_t seq = 0;
    const uint8_t* body = nullptr;
    size_t length = 0;
};
using Visit = std::function<bool(const Message&)>;

// The next whole message of a datagram; false when what is left is not one.
bool NextMessage(ByteReader* in, Message* m)
{
    ByteReader head = *in;
    const uint32_t length = head.host32();
    if (!head.ok() || length < NLMSG_HDRLEN || length > in->remaining())
        return false;
    ByteReader whole(in->span(length), length);
    in->skip(std::min<size_t>(NLMSG_ALIGN(length) - length, in->remaining()));
    whole.host32();
    m->type = whole.host16();
    m->flags = whole.host16();
    m->seq = whole.host32();
    whole.host32();  // the port it was sent to: ours
    m->length = length - NLMSG_HDRLEN;
    m->body = whole.span(m->length);
    return whole.ok();
}

enum class Read { More, Done, Failed, Interrupted };
// A dump ends with NLMSG_DONE; a request (a change, a get) with its ack.
enum class Expect { Dump, Ack };

struct ReplyState {
    bool interrupted = false;
    int error = 0;  // the kernel's errno, 0 none
};

// What one datagram of the replies to seq says; each other message of seq
// goes to visit, which says false when it does not parse.
Read ReadDatagram(const uint8_t* data, size_t length, uint32_t seq, Expect expect, const Visit& visit,
                  ReplyState* state)
{
    ByteReader in(data, length);
    while (in.remaining() > 0) {
        Message m;
        if (!NextMessage(&in, &m))
            return Read::Failed;
        if (m.seq != seq)
            continue;
        if (m.flags & NLM_F_DUMP_INTR)
            state->interrupted = true;
        ByteReader body(m.body, m.length);
        switch (m.type) {
        case NLMSG_NOOP:
            continue;
        case NLMSG_OVERRUN:
            return Read::Failed;
        case NLMSG_DONE: {
            if (expect != Expect::Dump)
                return Read::Failed;
            // A dump that failed part-way says so here.
            const int32_t status = int32_t(body.host32());
            if (body.ok() && status < 0) {
                state->error = -status;
                return Read::Failed;
            }
            return state->interrupted ? Read::Interrupted : Read::Done;
        }
        case NLMSG_ERROR: {
            const int32_t code = int32_t(body.host32());
            if (!body.ok() || m.length < sizeof(nlmsgerr))
                return Read::Failed;
            state->error = code <= 0 ? -code : EPROTO;
            // Only NLMSG_DONE ends a dump: an error inside one fails it, whatever its code.
            return expect == Expect::Ack ? Read::Done : Read::Failed;
        }
        default:
            if (!visit(m))
                return Read::Failed;
        }
    }
    return Read::More;
}

// Reads the replies to seq until the dump ends or the ack comes; *error then
// holds the kernel's errno (0 for success).
Read Receive(NlPeer& peer, uint32_t seq, Expect expect, const Visit& visit, int* error)
{
    std::vector<uint8_t> buffer(kReceiveBuffer);
    ReplyState state;
    for (;;) {
        uint32_t sender = 0;
        const ssize_t n = peer.Receive(buffer.data(), buffer.size(), true, &sender);
        if (n <= 0 || size_t(n) > buffer.size())
            return Read::Failed;  // none, or cut (MSG_TRUNC)
        if (sender != 0)
            continue;  // only the kernel speaks here
        Read got = ReadDatagram(buffer.data(), size_t(n), seq, expect, visit, &state);
        if (got != Read::More) {
            *error = state.error;
            return got;
        }
    }
}

bool Send(NlPeer& peer, const std::vector<uint8_t>& message)
{
    return peer.Send(message.data(), message.size());
}

// Dumps one table (the request's type, fixed part family) and hands each
// message of type reply to visit; a dump the kernel marks as interrupted by a
// change starts again.
template <typename Fixed>
bool Dump(uint16_t type, const Fixed& fixed, uint16_t reply, const Visit& visit,
          const std::function<void()>& restart)
{
    for (int attempt = 0; attempt < kDumpTries; ++attempt) {
        std::unique_ptr<NlPeer> peer = OpenPeer();
        if (!peer)
            return false;
        Request r(type, NLM_F_DUMP);
        r.Fixed(fixed);
        uint32_t seq = NextSeq();
        if (!Send(*peer, r.Finish(seq)))
            return false;
        restart();
        int error = 0;
        Read got = Receive(*peer, seq, Expect::Dump,
                           [&](const Message& m) { return m.type != reply || visit(m); }, &error);
        if (got == Read::Done)
            return true;
        if (got != Read::Interrupted)
            return false;
    }
    return false;
}

// Sends one request and waits for its ack; the messages before it go to visit.
int Change(Request& r, const Visit& visit = [](const Message&) { return true; })
{
    std::unique_ptr<NlPeer> peer = OpenPeer();
    if (!peer)
        return kNetGeneralFailure;
    uint32_t seq = NextSeq();
    if (!Send(*peer, r.Finish(seq)))
        return kNetGeneralFailure;
    int error = 0;
    if (Receive(*peer, seq, Expect::Ack, visit, &error) != Read::Done)
        return kNetGeneralFailure;
    return NetResultFromErrno(error);
}

// The fixed part of a message, and the attributes after it.
template <typename T>
bool FixedPart(const Message& m, T* out)
{
    if (m.length < sizeof(T))
        return false;
    std::memcpy(out, m.body, sizeof(T));
    return true;
}

// Walks the attributes in data; false when one does not fit or visit refuses it.
template <typename AttrVisit>
bool Attributes(const uint8_t* data, size_t length, AttrVisit visit)
{
    ByteReader in(data, length);
    while (in.remaining() > 0) {
        ByteReader head = in;
        const uint16_t size = head.host16();
        const uint16_t type = head.host16();
        if (!head.ok() || size < RTA_LENGTH(0) || size > in.remaining())
            return false;
        const uint8_t* whole = in.span(size);
        in.skip(std::min<size_t>(RTA_ALIGN(size) - size, in.remaining()));
        if (!visit(uint16_t(type & NLA_TYPE_MASK), whole + RTA_LENGTH(0), size_t(size - RTA_LENGTH(0))))
            return false;
    }
    return true;
}

template <typename T, typename AttrVisit>
bool Attributes(const Message& m, AttrVisit visit)
{
    const size_t start = std::min(m.length, size_t(NLMSG_ALIGN(sizeof(T))));
    return Attributes(m.body + start, m.length - start, visit);
}

// A value of exactly its size; anything else does not parse.
template <typename T>
bool Get(const uint8_t* data, size_t length, T* out)
{
    if (length != sizeof(T))
        return false;
    std::memcpy(out, data, sizeof(T));
    return true;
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

void NlSetPeerOpener(NlPeerOpener open)
{
    g_opener = open;
}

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
    : peer_(OpenPeer({RTNLGRP_LINK, RTNLGRP_IPV4_IFADDR, RTNLGRP_IPV4_ROUTE, RTNLGRP_NEXTHOP}))
{
}

NlWatch::~NlWatch() = default;

bool NlWatch::Changed()
{
    if (!peer_)
        return true;
    std::vector<uint8_t> buffer(kReceiveBuffer);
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
