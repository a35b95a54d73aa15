// The netlink reader over fuzzed kernel answers: the input describes each
// attempt's answer (its messages, some spoiled, the parts they come in, and
// how the answer ends, is cut or interrupted), a stand-in for the kernel sends
// it, and what is read must be what a reader that takes an answer whole or not
// at all gives. Three readers take the same attempts: the route dump (the
// routes of the first attempt not marked interrupted, or no table when that
// attempt holds a message that does not parse, is cut, ends in an error, or
// never ends), the socket table's dump (the same, its messages sockets), and
// the route to one address (the first attempt only: one route for that
// address, then the ack). Stray datagrams (another port, another request)
// change nothing. An attempt may also be raw bytes: then only the readers'
// bounds are checked.
#include <arpa/inet.h>
#include <linux/inet_diag.h>
#include <linux/sock_diag.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "platform/NetLink.h"
#include "platform/RouteLookup.h"
#include "platform/SocketTable.h"
#include "support/NetLinkBytes.h"

namespace {

using nlbytes::Bytes;

// What one attempt's answer holds, as the input gives it.
enum Control : uint8_t {
    kInterrupted = 1,  // NLM_F_DUMP_INTR on its messages
    kErrorInside = 2,  // an NLMSG_ERROR where NLMSG_DONE belongs
    kFailedDone = 4,   // NLMSG_DONE with a negative status
    kCut = 8,          // its last datagram longer than the receive buffer
    kForeign = 16,     // a datagram from another port first
    kOtherSeq = 32,    // messages of another request among its own
    kNoEnd = 64,       // the answer stops before its end
    kRaw = 128,        // raw bytes instead
};

// As a route: on a link, through a gateway, over two gateways, then spoiled
// three ways, then of no concern. As a socket: to the destination held by the
// process whose inode is the gateway, the same with an attribute, one nobody
// holds, one with an attribute of three bytes (no reader's concern), then
// spoiled two ways (an overrun, a fixed part cut short), then of no concern.
enum Shape : uint8_t { kLink, kVia, kMultipath, kShortGateway, kOverrun, kShortFixed, kOtherFamily, kNoop, kShapes };

struct FuzzRoute {
    Shape shape;
    uint32_t destination;
    uint8_t prefix;
    uint32_t gateway;
};

struct FuzzAttempt {
    uint8_t control = 0;
    uint8_t errorCode = 0;
    size_t partSize = 1;
    std::vector<FuzzRoute> routes;
    Bytes raw;
};

std::vector<FuzzAttempt> g_attempts;
size_t g_opened = 0;

Bytes RouteBytes(const FuzzRoute& r, uint32_t seq, uint16_t flags)
{
    using namespace nlbytes;
    rtmsg m{};
    m.rtm_family = AF_INET;
    m.rtm_dst_len = r.prefix;
    m.rtm_table = RT_TABLE_MAIN;
    m.rtm_type = RTN_UNICAST;
    std::vector<Bytes> attrs = {Attr(RTA_DST, &r.destination, 4), Attr32(RTA_OIF, 2)};
    switch (r.shape) {
    case kLink: break;
    case kVia: attrs.push_back(Attr(RTA_GATEWAY, &r.gateway, 4)); break;
    case kMultipath: {
        Bytes legs;
        for (uint32_t k = 0; k < 2; ++k) {
            const uint32_t gw = r.gateway + k;
            U16(&legs, 16);
            legs.push_back(0);
            legs.push_back(0);
            U32(&legs, 2 + k);
            Bytes a = Attr(RTA_GATEWAY, &gw, 4);
            legs.insert(legs.end(), a.begin(), a.end());
        }
        attrs.push_back(Attr(RTA_MULTIPATH, legs.data(), legs.size()));
        break;
    }
    case kShortGateway: attrs.push_back(Attr(RTA_GATEWAY, &r.gateway, 3)); break;
    case kOverrun: attrs.push_back(Attr(RTA_GATEWAY, &r.gateway, 4, 200)); break;
    case kShortFixed: return Message(RTM_NEWROUTE, flags, seq, uint16_t(AF_INET));
    case kOtherFamily: m.rtm_family = AF_INET6; break;
    case kNoop: return Message(NLMSG_NOOP, flags, seq, uint32_t(0));
    case kShapes: break;
    }
    return Message(RTM_NEWROUTE, flags, seq, m, attrs);
}

Bytes SocketBytes(const FuzzRoute& r, uint32_t seq, uint16_t flags)
{
    using namespace nlbytes;
    const uint8_t some[4] = {1, 2, 3, 4};
    switch (r.shape) {
    case kLink: return DiagSocket(seq, r.destination, r.gateway, AF_INET, {}, flags);
    case kVia: return DiagSocket(seq, r.destination, r.gateway, AF_INET, {Attr8(INET_DIAG_SHUTDOWN, 1)}, flags);
    case kMultipath: return DiagSocket(seq, r.destination, 0, AF_INET, {}, flags);
    case kShortGateway:
        return DiagSocket(seq, r.destination, r.gateway, AF_INET, {Attr(INET_DIAG_MARK, some, 3)}, flags);
    case kOverrun:
        return DiagSocket(seq, r.destination, r.gateway, AF_INET, {Attr(INET_DIAG_SHUTDOWN, some, 1, 200)}, flags);
    case kShortFixed: return Message(SOCK_DIAG_BY_FAMILY, flags, seq, uint32_t(AF_INET));
    case kOtherFamily: return DiagSocket(seq, r.destination, r.gateway, AF_INET6, {}, flags);
    case kNoop: return Message(NLMSG_NOOP, flags, seq, uint32_t(0));
    case kShapes: break;
    }
    return {};
}

using MessageOf = Bytes (*)(const FuzzRoute&, uint32_t seq, uint16_t flags);

struct Datagram {
    Bytes bytes;
    uint32_t sender = 0;
    size_t length = 0;
};

std::vector<Datagram> AnswerOf(const FuzzAttempt& a, uint32_t seq, MessageOf messageOf)
{
    using namespace nlbytes;
    if (a.control & kRaw)
        return {{a.raw, 0, a.raw.size()}};
    const uint16_t flags = uint16_t(NLM_F_MULTI | ((a.control & kInterrupted) ? NLM_F_DUMP_INTR : 0));
    std::vector<Datagram> out;
    if (a.control & kForeign) {
        Bytes b = Done(seq, -EPERM);
        out.push_back({b, 4242, b.size()});
    }
    Bytes part;
    size_t inPart = 0;
    auto flush = [&] {
        if (!part.empty())
            out.push_back({part, 0, part.size()});
        part.clear();
        inPart = 0;
    };
    for (const FuzzRoute& r : a.routes) {
        Bytes m = messageOf(r, seq, flags);
        part.insert(part.end(), m.begin(), m.end());
        if (a.control & kOtherSeq) {
            Bytes stray =
                Join({messageOf({kVia, r.destination, r.prefix, r.gateway}, seq + 1, flags), Done(seq + 1)});
            part.insert(part.end(), stray.begin(), stray.end());
        }
        if (++inPart >= a.partSize)
            flush();
    }
    flush();
    if (!(a.control & kNoEnd)) {
        if (a.control & kErrorInside)
            out.push_back({Error(seq, -int32_t(a.errorCode)), 0, 0});
        else
            out.push_back({Done(seq, (a.control & kFailedDone) ? -int32_t(a.errorCode % 100 + 1) : 0, flags), 0, 0});
        out.back().length = out.back().bytes.size();
    }
    if ((a.control & kCut) && !out.empty())
        out.back().length = 70000;
    return out;
}

// What the readers ask, in turn.
enum class Asked { RouteDump, SocketDump, RouteGet };
Asked g_asked = Asked::RouteDump;

class FuzzPeer : public NlPeer {
public:
    FuzzPeer(int protocol, const FuzzAttempt* attempt) : protocol_(protocol), attempt_(attempt) {}
    bool Send(const uint8_t* data, size_t length) override
    {
        const nlbytes::Request r = nlbytes::ReadRequest(data, length);
        const bool dump = (r.flags & NLM_F_DUMP) == NLM_F_DUMP;
        MessageOf messageOf = RouteBytes;
        switch (g_asked) {
        case Asked::RouteDump: FUZZ_CHECK(protocol_ == NETLINK_ROUTE && r.type == RTM_GETROUTE && dump); break;
        case Asked::RouteGet: FUZZ_CHECK(protocol_ == NETLINK_ROUTE && r.type == RTM_GETROUTE && !dump); break;
        case Asked::SocketDump:
            FUZZ_CHECK(protocol_ == NETLINK_SOCK_DIAG && r.type == SOCK_DIAG_BY_FAMILY && dump);
            messageOf = SocketBytes;
            break;
        }
        if (attempt_)
            queue_ = AnswerOf(*attempt_, r.seq, messageOf);
        return true;
    }
    ssize_t Receive(uint8_t* buffer, size_t size, bool, uint32_t* sender) override
    {
        if (next_ >= queue_.size())
            return -1;
        const Datagram& d = queue_[next_++];
        if (!d.bytes.empty())
            std::memcpy(buffer, d.bytes.data(), std::min(size, d.bytes.size()));
        *sender = d.sender;
        return ssize_t(d.length);
    }

private:
    int protocol_;
    const FuzzAttempt* attempt_;
    std::vector<Datagram> queue_;
    size_t next_ = 0;
};

std::unique_ptr<NlPeer> OpenFuzzPeer(int protocol, const std::vector<uint32_t>&)
{
    const size_t k = g_opened++;
    return std::make_unique<FuzzPeer>(protocol, k < g_attempts.size() ? &g_attempts[k] : nullptr);
}

bool Malformed(Shape s)
{
    return s == kShortGateway || s == kOverrun || s == kShortFixed;
}

bool MalformedSocket(Shape s)
{
    return s == kOverrun || s == kShortFixed;
}

// The attempt a whole-or-nothing dump reader takes (nullptr: no table), and
// how many it asks for; false when an attempt is raw bytes.
bool TakenAttempt(bool (*malformed)(Shape), const FuzzAttempt** taken, size_t* attempts)
{
    const int kTries = 5;
    *taken = nullptr;
    *attempts = 0;
    for (int k = 0; k < kTries; ++k) {
        ++*attempts;
        if (size_t(k) >= g_attempts.size())
            break;  // the kernel stays silent: no table
        const FuzzAttempt& a = g_attempts[k];
        if (a.control & kRaw)
            return false;
        bool fails = (a.control & (kErrorInside | kFailedDone | kCut | kNoEnd)) != 0;
        for (const FuzzRoute& r : a.routes)
            fails = fails || malformed(r.shape);
        if (fails)
            break;
        if (a.control & kInterrupted)
            continue;
        *taken = &a;
        break;
    }
    return true;
}

void CheckRouteDump()
{
    g_asked = Asked::RouteDump;
    g_opened = 0;
    std::vector<NlRoute> routes;
    const bool read = NlDumpRoutes(&routes);
    const FuzzAttempt* taken = nullptr;
    size_t attempts = 0;
    if (!TakenAttempt(Malformed, &taken, &attempts))
        return;
    FUZZ_CHECK(read == (taken != nullptr));
    FUZZ_CHECK(g_opened == attempts);
    if (!read)
        return;
    std::vector<const FuzzRoute*> valid;
    for (const FuzzRoute& r : taken->routes)
        if (r.shape == kLink || r.shape == kVia || r.shape == kMultipath)
            valid.push_back(&r);
    FUZZ_CHECK(routes.size() == valid.size());
    for (size_t k = 0; k < routes.size(); ++k) {
        const FuzzRoute& r = *valid[k];
        const NlRoute& got = routes[k];
        FUZZ_CHECK(got.destination == r.destination && got.prefix == r.prefix && got.table == RT_TABLE_MAIN);
        switch (r.shape) {
        case kLink: FUZZ_CHECK(got.gateways.empty() && got.legs == 1 && got.oif == 2); break;
        case kVia: FUZZ_CHECK(got.gateways == std::vector<uint32_t>{r.gateway} && got.legs == 1); break;
        case kMultipath:
            FUZZ_CHECK((got.gateways == std::vector<uint32_t>{r.gateway, r.gateway + 1}) && got.legs == 2);
            break;
        default: FUZZ_CHECK(false);
        }
    }
}

// The process holds no socket of its own, so every socket the table gives
// for the address that someone holds is another process's.
void CheckSocketDump(uint32_t asked)
{
    g_asked = Asked::SocketDump;
    g_opened = 0;
    const SocketAnswer answer = AnotherProcessConnectedTo(asked);
    const FuzzAttempt* taken = nullptr;
    size_t attempts = 0;
    if (!TakenAttempt(MalformedSocket, &taken, &attempts))
        return;
    FUZZ_CHECK(g_opened == attempts);
    if (!taken) {
        FUZZ_CHECK(answer == SocketAnswer::Unknown);
        return;
    }
    bool connected = false;
    for (const FuzzRoute& r : taken->routes)
        connected = connected || ((r.shape == kLink || r.shape == kVia || r.shape == kShortGateway) &&
                                  r.destination == asked);
    FUZZ_CHECK(answer == (connected ? SocketAnswer::Connected : SocketAnswer::None));
}

void CheckRouteGet(uint32_t asked)
{
    g_asked = Asked::RouteGet;
    g_opened = 0;
    KernelRoute got;
    const RouteAnswer answer = LookUpRoute(asked, &got);
    FUZZ_CHECK(g_opened == 1);
    if (g_attempts.empty()) {
        FUZZ_CHECK(answer == RouteAnswer::Unknown);
        return;
    }
    const FuzzAttempt& a = g_attempts[0];
    if (a.control & kRaw)
        return;
    // One route, for the address, parsed whole; then the ack (an error in its place).
    const FuzzRoute* route = nullptr;
    bool parsed = (a.control & (kCut | kNoEnd)) == 0 && (a.control & kErrorInside);
    for (const FuzzRoute& r : a.routes) {
        if (r.shape == kNoop)
            continue;
        const bool valid = r.shape == kLink || r.shape == kVia || r.shape == kMultipath;
        parsed = parsed && valid && !route && r.destination == asked;
        route = &r;
    }
    if (!parsed) {
        FUZZ_CHECK(answer == RouteAnswer::Unknown);
        return;
    }
    if (a.errorCode == ENETUNREACH || a.errorCode == EHOSTUNREACH) {
        FUZZ_CHECK(answer == RouteAnswer::NoRoute);
        return;
    }
    if (a.errorCode != 0 || !route) {
        FUZZ_CHECK(answer == RouteAnswer::Unknown);
        return;
    }
    FUZZ_CHECK(answer == RouteAnswer::Found);
    FUZZ_CHECK(got.oif == 2 && got.type == RTN_UNICAST);
    FUZZ_CHECK(got.gateway == (route->shape == kVia ? route->gateway : 0));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Input in(data, size);
    g_attempts.clear();
    g_opened = 0;
    while (g_attempts.size() < 6) {
        FuzzAttempt a;
        const std::string_view head = in.bytes(1);
        if (head.empty())
            break;
        a.control = uint8_t(head[0]);
        a.errorCode = in.u8();
        a.partSize = in.u8() % 4 + 1;
        if (a.control & kRaw) {
            const std::string_view raw = in.bytes(in.le16() % 512);
            a.raw.assign(raw.begin(), raw.end());
        } else {
            const size_t count = in.u8() % 9;
            for (size_t r = 0; r < count; ++r) {
                FuzzRoute route;
                route.shape = Shape(in.u8() % kShapes);
                route.destination = in.le32();
                route.prefix = uint8_t(in.u8() % 33);
                route.gateway = in.le32() | 1;
                a.routes.push_back(route);
            }
        }
        g_attempts.push_back(std::move(a));
    }

    // The address the socket table and the route lookup are asked about.
    uint32_t asked = inet_addr("10.60.0.7");
    if (!g_attempts.empty() && !g_attempts[0].routes.empty())
        asked = g_attempts[0].routes[0].destination;

    NlSetPeerOpener(OpenFuzzPeer);
    CheckRouteDump();
    CheckSocketDump(asked);
    CheckRouteGet(asked);
    NlSetPeerOpener(nullptr);
    return 0;
}
