// The netlink reader over crafted kernel replies (a stand-in for the kernel's
// end of the sockets): a table is read whole or not at all, and a judgement
// stands on tables that did not change under its read. The judged changes take
// the tables' lock, the network namespace's own: those tests run in a private one.
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <linux/inet_diag.h>
#include <linux/neighbour.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "StandInKernel.h"
#include "platform/NetPolicy.h"
#include "platform/NetTables.h"
#include "platform/PeerAddress.h"
#include "platform/RouteLookup.h"
#include "platform/SocketTable.h"
#include "support/PrivateNetwork.h"

namespace {

using nlbytes::Bytes;

// inet_addr gives the address in network byte order, the order of netlink attributes and of
// in_addr, so the results are put into messages and compared with parsed routes without any swap.
uint32_t A(const char* dotted)
{
    return inet_addr(dotted);
}

const uint8_t kMac[6] = {2, 0x11, 0x22, 0x33, 0x44, 0x55};

std::string RouteText(const NlRoute& r)
{
    char text[64];
    in_addr d{r.destination};
    std::snprintf(text, sizeof text, "%s/%u", inet_ntoa(d), r.prefix);
    std::string s = text;
    // A multipath route gets one " via " for each gateway. inet_ntoa reuses one static buffer, so
    // every result is copied into the string before the next call overwrites it.
    for (uint32_t gw : r.gateways) {
        in_addr g{gw};
        s += std::string(" via ") + inet_ntoa(g);
    }
    return s;
}

// A route dump's answer, built for the request's sequence number.
using Attempt = std::function<std::vector<StandInDatagram>(uint32_t seq)>;

StandInKernel::Script Answer(Attempt attempt)
{
    return [attempt](const nlbytes::Request& r) { return attempt(r.seq); };
}

// The administrator's route X/16 via G and one more, as two parts and the end.
std::vector<StandInDatagram> Whole(uint32_t seq, uint16_t flags = NLM_F_MULTI)
{
    using namespace nlbytes;
    // Three datagrams: a route with a gateway, a route with gateway 0, which RouteText shows
    // without a "via", and the end marker on its own. Cases insert before, append to or drop these
    // parts, so their order matters to the edits below.
    return {{Join({Route(seq, A("10.60.0.0"), 16, A("10.1.0.254"), 2, flags)})},
            {Join({Route(seq, A("192.168.9.0"), 24, 0, 2, flags)})},
            {Done(seq, 0, flags)}};
}

// One route message whose bytes a case spoils.
Bytes Spoiled(uint32_t seq, int how)
{
    using namespace nlbytes;
    rtmsg m{};
    m.rtm_family = AF_INET;
    m.rtm_dst_len = 16;
    m.rtm_table = RT_TABLE_MAIN;
    m.rtm_type = RTN_UNICAST;
    const uint32_t dst = A("10.60.0.0"), gw = A("10.1.0.254");
    switch (how) {
    case 0:  // a gateway of three bytes
        return Message(RTM_NEWROUTE, NLM_F_MULTI, seq, m, {Attr(RTA_DST, &dst, 4), Attr(RTA_GATEWAY, &gw, 3)});
    case 1:  // the gateway attribute says it runs past the message
        // The attribute really takes 8 bytes, a 4-byte header and the address, but its header
        // claims 40.
        return Message(RTM_NEWROUTE, NLM_F_MULTI, seq, m, {Attr(RTA_DST, &dst, 4), Attr(RTA_GATEWAY, &gw, 4, 40)});
    case 2:  // an attribute shorter than its own header
        // A claimed length of 2 is below the 4-byte attribute header, so a reader that stepped by
        // it would land inside this same attribute.
        return Message(RTM_NEWROUTE, NLM_F_MULTI, seq, m, {Attr(RTA_DST, &dst, 4), Attr(RTA_GATEWAY, &gw, 4, 2)});
    case 3:  // the fixed part cut short
        // Four bytes stand where the 12-byte rtmsg belongs, so reading the fixed part as a whole
        // would run past the message.
        return Message(RTM_NEWROUTE, NLM_F_MULTI, seq, uint32_t(0x10000002));
    case 4: {  // a multipath leg longer than the attribute that holds it
        Bytes leg;
        // The leg is written in the layout of rtnexthop: length, flags, hops and interface index,
        // 8 bytes in all. With the 8-byte gateway attribute after it the leg holds 16 bytes, yet
        // claims 64.
        U16(&leg, 64);
        leg.push_back(0);
        leg.push_back(0);
        U32(&leg, 2);
        Bytes gwAttr = Attr(RTA_GATEWAY, &gw, 4);
        leg.insert(leg.end(), gwAttr.begin(), gwAttr.end());
        return Message(RTM_NEWROUTE, NLM_F_MULTI, seq, m,
                       {Attr(RTA_DST, &dst, 4), Attr(RTA_MULTIPATH, leg.data(), leg.size())});
    }
    default:
        return {};
    }
}

TEST(NetLinkReplies, ATableIsReadWholeOrNotAtAll)
{
    using namespace nlbytes;
    const std::vector<std::string> whole = {"10.60.0.0/16 via 10.1.0.254", "192.168.9.0/24"};
    const std::vector<std::string> none;
    // NLM_F_DUMP_INTR is the kernel's mark that the table changed while it was being dumped. The
    // messages themselves are well formed, so the flag alone tells the reader that a route may be
    // absent.
    auto interrupted = Answer([](uint32_t seq) {
        // What a change between parts leaves: the administrator's route left out.
        return std::vector<StandInDatagram>{{Route(seq, A("192.168.9.0"), 24, 0, 2, NLM_F_MULTI | NLM_F_DUMP_INTR)},
                                            {Done(seq, 0, NLM_F_MULTI | NLM_F_DUMP_INTR)}};
    });
    // The spoiled message is put before a complete, valid dump. A reader that skipped what it
    // could not parse would then return the expected routes and report success, which these cases
    // forbid.
    auto spoiled = [](int how) {
        return Answer([how](uint32_t seq) {
            std::vector<StandInDatagram> d = Whole(seq);
            d.insert(d.begin(), {Spoiled(seq, how)});
            return d;
        });
    };
    // The attempts are used up one per request, and routes are compared only when the read
    // succeeds. In the case interrupted every time six answers are queued but five requests
    // expected: the reader gives up after its fifth try, and the spare answer shows that the limit
    // is its own and not the queue's end.
    struct Case {
        const char* name;
        std::vector<StandInKernel::Script> attempts;
        bool read;
        std::vector<std::string> routes;
        size_t requests;
    } cases[] = {
        {"whole, in parts", {Answer([](uint32_t seq) { return Whole(seq); })}, true, whole, 1},
        {"interrupted by a change, then whole", {interrupted, Answer([](uint32_t seq) { return Whole(seq); })}, true,
         whole, 2},
        {"interrupted every time", {interrupted, interrupted, interrupted, interrupted, interrupted, interrupted},
         false, none, 5},
        {"an ack inside the dump",
         {Answer([](uint32_t seq) {
             // An error message with code 0 is an acknowledgement. A dump ends with NLMSG_DONE, so
             // the ack does not vouch for the route before it.
             return std::vector<StandInDatagram>{{Route(seq, A("192.168.9.0"), 24)}, {Error(seq, 0)}};
         })},
         false, none, 1},
        {"an error inside the dump",
         {Answer([](uint32_t seq) {
             return std::vector<StandInDatagram>{{Route(seq, A("192.168.9.0"), 24)}, {Error(seq, -EBUSY)}};
         })},
         false, none, 1},
        {"an end that says the dump failed",
         {Answer([](uint32_t seq) {
             // The end marker carries a status of its own. A negative one means the kernel stopped
             // early, even though the end did arrive.
             return std::vector<StandInDatagram>{{Route(seq, A("192.168.9.0"), 24)}, {Done(seq, -EINTR)}};
         })},
         false, none, 1},
        {"a part longer than the receive buffer, cut at a message's end (MSG_TRUNC)",
         {Answer([](uint32_t seq) {
             // 1260 routes of 52 bytes and a 16-byte no-op fill 64 KiB exactly.
             Bytes part;
             // 1260 times 52 is 65520, and the 16-byte no-op brings it to 65536. Cut there, the
             // received bytes still parse as whole messages, so the truncation flag is the one
             // sign that something was lost.
             for (uint32_t k = 0; k < 1260; ++k) {
                 Bytes r = Route(seq, htonl(0x0A400000 + k), 32);
                 part.insert(part.end(), r.begin(), r.end());
             }
             // A bare nlmsghdr written field by field: length 16, type, flags, sequence number and
             // port. It has no body and serves as filler.
             U32(&part, 16);
             U16(&part, NLMSG_NOOP);
             U16(&part, 0);
             U32(&part, seq);
             U32(&part, 0);
             std::vector<StandInDatagram> d = Whole(seq);
             d[0].bytes.insert(d[0].bytes.begin(), part.begin(), part.end());
             return d;
         })},
         false, none, 1},
        {"no end: the wait runs out",
         {Answer([](uint32_t seq) {
             std::vector<StandInDatagram> d = Whole(seq);
             // Without the end marker both routes have arrived, but nothing says that they are
             // all, so the read has to fail when its wait runs out.
             d.pop_back();
             return d;
         })},
         false, none, 1},
        {"a datagram from another port, and a message of another request",
         {Answer([](uint32_t seq) {
             std::vector<StandInDatagram> d = Whole(seq);
             // The second value is the sending port. If this end marker were believed, its -EPERM
             // would fail the read before the real answer came.
             d.insert(d.begin(), {Done(seq, -EPERM), 4242});
             // This one comes from the expected port but carries another sequence number. Its
             // route must stay out of the result, and its end marker must not end the read before
             // the two real routes.
             d.insert(d.begin() + 1, {Join({Route(seq + 7, A("10.99.0.0"), 16), Done(seq + 7)})});
             return d;
         })},
         true, whole, 1},
        {"a route of another family",
         {Answer([](uint32_t seq) {
             std::vector<StandInDatagram> d = Whole(seq);
             rtmsg six{};
             six.rtm_family = AF_INET6;
             uint8_t address[16] = {0x20, 0x01, 0x0d, 0xb8};
             // Well formed but IPv6, so the reader leaves it out of an IPv4 table and goes on.
             // Unlike a spoiled message it does not make the read fail.
             d.insert(d.begin(), {Message(RTM_NEWROUTE, NLM_F_MULTI, seq, six, {Attr(RTA_DST, address, 16)})});
             return d;
         })},
         true, whole, 1},
        {"bytes after the last message",
         {Answer([](uint32_t seq) {
             std::vector<StandInDatagram> d = Whole(seq);
             // Eight bytes are too few for a 16-byte message header, so the rest of the datagram
             // cannot be accounted for and the table is rejected.
             d[0].bytes.insert(d[0].bytes.end(), {1, 2, 3, 4, 5, 6, 7, 8});
             return d;
         })},
         false, none, 1},
        {"a message longer than its datagram",
         {Answer([](uint32_t seq) {
             std::vector<StandInDatagram> d = Whole(seq);
             // The first byte of a message is the low byte of its length on a little-endian host.
             // Adding 8 makes the first route claim more than its datagram holds.
             d[0].bytes[0] = uint8_t(d[0].bytes[0] + 8);
             return d;
         })},
         false, none, 1},
        {"a gateway of three bytes", {spoiled(0)}, false, none, 1},
        {"an attribute that runs past its message", {spoiled(1)}, false, none, 1},
        {"an attribute shorter than its header", {spoiled(2)}, false, none, 1},
        {"a fixed part cut short", {spoiled(3)}, false, none, 1},
        {"a multipath leg longer than its attribute", {spoiled(4)}, false, none, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StandInKernel kernel;
        kernel.scripts.assign(c.attempts.begin(), c.attempts.end());
        std::vector<NlRoute> routes;
        const bool read = NlDumpRoutes(&routes);
        EXPECT_EQ(read, c.read);
        if (read) {
            std::vector<std::string> texts;
            for (const NlRoute& r : routes)
                texts.push_back(RouteText(r));
            EXPECT_EQ(texts, c.routes);
        }
        EXPECT_EQ(kernel.RequestsOf(RTM_GETROUTE).size(), c.requests);
    }
}

TEST(NetLinkReplies, TheOneNeighbourEntryAskedFor)
{
    using namespace nlbytes;
    // Builds an answer with count copies of the entry, then the ack, all in one datagram. Both
    // arguments are captured by value because the returned function outlives the call. A count of
    // 0 gives an ack with no entry, and 2 gives an ambiguous reply; neither may pass as the entry
    // asked for.
    auto reply = [](uint32_t address, int count) {
        return [address, count](const Request& r) {
            std::vector<Bytes> messages;
            for (int k = 0; k < count; ++k)
                messages.push_back(Neighbour(r.seq, 2, address, NUD_PERMANENT, 0, kMac, 0));
            messages.push_back(Error(r.seq, 0));
            return std::vector<StandInDatagram>{{Join(messages)}};
        };
    };
    struct Case {
        const char* name;
        StandInKernel::Script answer;
        int result;
    } cases[] = {
        {"the entry, then the ack", reply(A("10.1.0.5"), 1), kNetOk},
        {"none there", [](const Request& r) { return std::vector<StandInDatagram>{{Error(r.seq, -ENOENT)}}; },
         kNetNotFound},
        {"an ack alone", reply(A("10.1.0.5"), 0), kNetGeneralFailure},
        {"another address's entry", reply(A("10.1.0.6"), 1), kNetGeneralFailure},
        {"two entries", reply(A("10.1.0.5"), 2), kNetGeneralFailure},
        {"an end of dump", [](const Request& r) { return std::vector<StandInDatagram>{{Done(r.seq)}}; },
         kNetGeneralFailure},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StandInKernel kernel;
        kernel.scripts.push_back(c.answer);
        NlNeighbour n;
        EXPECT_EQ(NlGetNeighbour(2, A("10.1.0.5"), &n), c.result);
        ASSERT_EQ(kernel.requests().size(), 1u);
        // The request must name one entry and not ask for a dump, since a dump can leave an entry
        // out.
        EXPECT_FALSE(kernel.requests()[0].flags & NLM_F_DUMP);
        if (c.result == kNetOk) {
            EXPECT_EQ(n.address, A("10.1.0.5"));
            EXPECT_EQ(n.state, NUD_PERMANENT);
        }
    }
}

// The kernel's own route to one address ("ip route get"), which decides
// whether a device needs a host route: an answer that does not parse whole is
// no answer, never a route on the link.
TEST(NetLinkReplies, TheKernelsRouteToOneAddress)
{
    using namespace nlbytes;
    const uint32_t asked = A("10.60.0.7"), gw = A("10.1.0.254");
    // The family can be changed while the rest stays valid, which lets one case answer an IPv4
    // question with an IPv6 route.
    auto route = [&](uint32_t seq, std::vector<Bytes> attrs, uint8_t family = AF_INET) {
        rtmsg m{};
        m.rtm_family = family;
        m.rtm_dst_len = 32;
        m.rtm_table = RT_TABLE_MAIN;
        m.rtm_type = RTN_UNICAST;
        return Message(RTM_NEWROUTE, 0, seq, m, attrs);
    };
    auto via = [&](uint32_t seq) {
        return route(seq, {Attr(RTA_DST, &asked, 4), Attr32(RTA_OIF, 2), Attr(RTA_GATEWAY, &gw, 4),
                           Attr32(RTA_PREFSRC, A("10.1.0.1"))});
    };
    // Interface 3 here against 2 in the route through the gateway, so the result shows which of
    // the two replies was believed.
    auto onLink = [&](uint32_t seq) { return route(seq, {Attr(RTA_DST, &asked, 4), Attr32(RTA_OIF, 3)}); };
    // These messages in one datagram.
    auto reply = [](std::vector<Bytes> messages) { return std::vector<StandInDatagram>{{Join(messages)}}; };
    // The last three fields are compared only when the answer is Found; the cases with another
    // result leave them at their defaults.
    struct Case {
        const char* name;
        Attempt answer;
        RouteAnswer result;
        uint32_t oif = 0, gateway = 0;
        bool foreignGateway = false;
    } cases[] = {
        {"through a gateway, then the ack", [&](uint32_t seq) { return reply({via(seq), Error(seq, 0)}); },
         RouteAnswer::Found, 2, gw},
        {"on a link, then the ack", [&](uint32_t seq) { return reply({onLink(seq), Error(seq, 0)}); },
         RouteAnswer::Found, 3, 0},
        {"through a gateway of another family",
         [&](uint32_t seq) {
             // RTA_VIA holds a two-byte family and then the address, here fe80::1: 2 + 16 = 18
             // bytes. No IPv4 gateway can be given for it, so gateway stays 0 and foreignGateway
             // alone tells this route from one on the link.
             const uint8_t via[18] = {AF_INET6, 0, 0xfe, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
             return reply({route(seq, {Attr(RTA_DST, &asked, 4), Attr32(RTA_OIF, 2), Attr(RTA_VIA, via, 18)}),
                           Error(seq, 0)});
         },
         RouteAnswer::Found, 2, 0, true},
        {"network unreachable", [&](uint32_t seq) { return reply({Error(seq, -ENETUNREACH)}); },
         RouteAnswer::NoRoute},
        {"host unreachable", [&](uint32_t seq) { return reply({Error(seq, -EHOSTUNREACH)}); }, RouteAnswer::NoRoute},
        {"another error", [&](uint32_t seq) { return reply({Error(seq, -EINVAL)}); }, RouteAnswer::Unknown},
        {"an ack alone", [&](uint32_t seq) { return reply({Error(seq, 0)}); }, RouteAnswer::Unknown},
        {"the gateway runs past the message",
         [&](uint32_t seq) {
             // If the bad attribute were merely dropped, what remains would read as a route on the
             // link through interface 2. The answer has to be Unknown instead.
             return reply({route(seq, {Attr(RTA_DST, &asked, 4), Attr32(RTA_OIF, 2), Attr(RTA_GATEWAY, &gw, 4, 40)}),
                           Error(seq, 0)});
         },
         RouteAnswer::Unknown},
        {"a gateway of three bytes",
         [&](uint32_t seq) {
             return reply({route(seq, {Attr(RTA_DST, &asked, 4), Attr32(RTA_OIF, 2), Attr(RTA_GATEWAY, &gw, 3)}),
                           Error(seq, 0)});
         },
         RouteAnswer::Unknown},
        {"a fixed part cut short",
         [&](uint32_t seq) { return reply({Message(RTM_NEWROUTE, 0, seq, uint32_t(AF_INET)), Error(seq, 0)}); },
         RouteAnswer::Unknown},
        {"the route of another address",
         [&](uint32_t seq) {
             const uint32_t other = A("10.60.0.8");
             return reply({route(seq, {Attr(RTA_DST, &other, 4), Attr32(RTA_OIF, 3)}), Error(seq, 0)});
         },
         RouteAnswer::Unknown},
        {"a route of another family",
         [&](uint32_t seq) { return reply({route(seq, {Attr32(RTA_OIF, 3)}, AF_INET6), Error(seq, 0)}); },
         RouteAnswer::Unknown},
        {"two routes", [&](uint32_t seq) { return reply({via(seq), onLink(seq), Error(seq, 0)}); },
         RouteAnswer::Unknown},
        {"an end of dump for the ack", [&](uint32_t seq) { return reply({onLink(seq), Done(seq)}); },
         RouteAnswer::Unknown},
        {"no ack: the wait runs out", [&](uint32_t seq) { return reply({onLink(seq)}); }, RouteAnswer::Unknown},
        {"a datagram from another port, and a message of another request",
         [&](uint32_t seq) {
             // Both strays are complete answers naming interface 3 on the link: the first comes
             // from port 4242, the second has the next sequence number. Expecting interface 2 and
             // the gateway proves that both were passed over.
             return std::vector<StandInDatagram>{{Join({onLink(seq), Error(seq, 0)}), 4242},
                                                 {Join({onLink(seq + 1), Error(seq + 1, 0)})},
                                                 {Join({via(seq), Error(seq, 0)})}};
         },
         RouteAnswer::Found, 2, gw},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StandInKernel kernel;
        kernel.scripts.push_back(Answer(c.answer));
        KernelRoute got;
        EXPECT_EQ(LookUpRoute(asked, &got), c.result);
        if (c.result == RouteAnswer::Found) {
            EXPECT_EQ(got.oif, c.oif);
            EXPECT_EQ(got.gateway, c.gateway);
            EXPECT_EQ(got.foreignGateway, c.foreignGateway);
        }
        ASSERT_EQ(kernel.requests().size(), 1u);
        const Request& sent = kernel.requests()[0];
        EXPECT_EQ(sent.protocol, NETLINK_ROUTE);
        EXPECT_EQ(sent.type, RTM_GETROUTE);
        EXPECT_FALSE(sent.flags & NLM_F_DUMP);
        // The address asked about: RTA_DST after the fixed part.
        ASSERT_EQ(sent.body.size(), sizeof(rtmsg) + 8);
        // The body starts with the rtmsg; the attribute's 4-byte header follows, then the address.
        // The size check above makes sure that these bytes exist.
        EXPECT_EQ(std::memcmp(sent.body.data() + sizeof(rtmsg) + 4, &asked, 4), 0);
    }
}

// The socket table (sock_diag), which keeps a neighbour entry and a host route
// while another process talks to the device: a dump that does not parse whole
// tells nothing, and neither does one interrupted by a change.
TEST(NetLinkReplies, TheSocketTable)
{
    using namespace nlbytes;
    const uint32_t asked = A("10.60.0.7");
    const uint32_t kOthers = 4000000001u;  // an inode no socket of this process has
    // This process's own socket to the device counts for nothing.
    const int own = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The socket is never connected. It is needed for its inode number, which a crafted reply
    // below pairs with the device's address.
    ASSERT_GE(own, 0);
    struct stat ownInode;
    // For a socket, st_ino is the number the kernel's socket dump reports as its inode, which is
    // how a table row can be matched to this process.
    ASSERT_EQ(fstat(own, &ownInode), 0);
    const uint8_t zero = 0;
    // These messages in one part, then the end.
    auto whole = [](std::vector<Bytes> messages, uint32_t seq) {
        return std::vector<StandInDatagram>{{Join(messages)}, {Done(seq)}};
    };
    struct Case {
        const char* name;
        std::vector<Attempt> attempts;  // a dump's answer for each request
        SocketAnswer answer;
    } cases[] = {
        {"another process's connection",
         {[&](uint32_t seq) {
             return whole({DiagSocket(seq, asked, kOthers, AF_INET, {Attr8(INET_DIAG_SHUTDOWN, 0)})}, seq);
         }},
         SocketAnswer::Connected},
        {"none to the device",
         {[&](uint32_t seq) {
             // Three rows that each miss by one thing: another address, another family, and inode
             // 0, which the kernel reports for a socket that no process holds any more.
             return whole({DiagSocket(seq, A("10.60.0.8"), kOthers), DiagSocket(seq, asked, kOthers, AF_INET6),
                           DiagSocket(seq, asked, 0)},
                          seq);
         }},
         SocketAnswer::None},
        {"this process's own",
         {[&](uint32_t seq) { return whole({DiagSocket(seq, asked, uint32_t(ownInode.st_ino))}, seq); }},
         SocketAnswer::None},
        {"a message cut short",
         {[&](uint32_t seq) {
             // The second message alone would mean Connected. It must not count, because the dump
             // around it could not be read whole.
             return whole({Message(SOCK_DIAG_BY_FAMILY, NLM_F_MULTI, seq, uint32_t(AF_INET)),
                           DiagSocket(seq, asked, kOthers)},
                          seq);
         }},
         SocketAnswer::Unknown},
        {"an attribute that runs past its message",
         {[&](uint32_t seq) {
             return whole({DiagSocket(seq, asked, kOthers, AF_INET, {Attr(INET_DIAG_SHUTDOWN, &zero, 1, 40)})}, seq);
         }},
         SocketAnswer::Unknown},
        {"bytes after the last message",
         {[&](uint32_t seq) {
             std::vector<StandInDatagram> d = whole({DiagSocket(seq, asked, kOthers)}, seq);
             d[0].bytes.insert(d[0].bytes.end(), {1, 2, 3, 4, 5, 6, 7, 8});
             return d;
         }},
         SocketAnswer::Unknown},
        {"an ack inside the dump",
         {[&](uint32_t seq) {
             return std::vector<StandInDatagram>{{DiagSocket(seq, asked, kOthers)}, {Error(seq, 0)}};
         }},
         SocketAnswer::Unknown},
        {"an error inside the dump",
         {[&](uint32_t seq) {
             return std::vector<StandInDatagram>{{DiagSocket(seq, asked, kOthers)}, {Error(seq, -ENOBUFS)}};
         }},
         SocketAnswer::Unknown},
        {"an end that says the dump failed",
         {[&](uint32_t seq) {
             return std::vector<StandInDatagram>{{DiagSocket(seq, asked, kOthers)}, {Done(seq, -EINTR)}};
         }},
         SocketAnswer::Unknown},
        {"interrupted by a change, then whole without the connection",
         {[&](uint32_t seq) {
              // The interrupted dump shows the connection and the repeated one does not. The
              // expected None proves that rows from the discarded read are not kept.
              const uint16_t intr = NLM_F_MULTI | NLM_F_DUMP_INTR;
              return std::vector<StandInDatagram>{{DiagSocket(seq, asked, kOthers, AF_INET, {}, intr)},
                                                  {Done(seq, 0, intr)}};
          },
          [&](uint32_t seq) { return whole({DiagSocket(seq, A("10.60.0.8"), kOthers)}, seq); }},
         SocketAnswer::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StandInKernel kernel;
        for (const Attempt& a : c.attempts)
            kernel.scripts.push_back(Answer(a));
        EXPECT_EQ(AnotherProcessConnectedTo(asked), c.answer);
        // One request per queued answer: the interrupted dump is repeated once, and a dump that
        // fails to parse is not asked for again.
        ASSERT_EQ(kernel.requests().size(), c.attempts.size());
        for (const Request& sent : kernel.requests()) {
            EXPECT_EQ(sent.protocol, NETLINK_SOCK_DIAG);
            EXPECT_EQ(sent.type, SOCK_DIAG_BY_FAMILY);
            EXPECT_TRUE(sent.flags & NLM_F_DUMP);
        }
    }
    // Closed after the last case, because the inode counts as this process's own only while the
    // socket is open.
    close(own);
}

// Whether an address can be a device's is judged on the host's whole address
// table: unread, it could hold the address, and an exchange with this host's
// own address would carry the user's credentials to whatever listens here.
TEST(NetLinkReplies, NoAddressIsUsableWhileTheHostsAddressesCannotBeRead)
{
    using namespace nlbytes;
    // One reply fails at once with an error, the other sends no datagram at all, so the reader has
    // to wait until its time runs out.
    const Attempt errorInside = [](uint32_t seq) { return std::vector<StandInDatagram>{{Error(seq, -EBUSY)}}; };
    const Attempt noEnd = [](uint32_t) { return std::vector<StandInDatagram>{}; };
    struct Case {
        const char* name;
        Attempt addressDump;  // nullptr: the stand-in's own table (10.1.0.1 is the host's)
        const char* address;
        bool usable;
    } cases[] = {
        {"a device's, read whole", nullptr, "10.60.0.7", true},
        {"the host's own, read whole", nullptr, "10.1.0.1", false},
        {"the host's own, an error inside the dump", errorInside, "10.1.0.1", false},
        {"the host's own, no end to the dump", noEnd, "10.1.0.1", false},
        {"a device's, an error inside the dump", errorInside, "10.60.0.7", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StandInKernel kernel;
        if (c.addressDump)
            kernel.scripts.push_back(Answer(c.addressDump));
        EXPECT_EQ(IsUsablePeerAddress(A(c.address)), c.usable);
        // The address table is asked for once, also when the read fails: an error here leads to a
        // refusal and not to another try.
        EXPECT_EQ(kernel.RequestsOf(RTM_GETADDR).size(), 1u);
    }
}

// The judged changes over the stand-in's tables.
class StandInTables : public testing::Test {
protected:
    void SetUp() override { ORV_REQUIRE_PRIVATE_NETWORK(); }

    static StandInKernel::Neighbour Entry(const char* address, uint16_t state, uint8_t protocol)
    {
        StandInKernel::Neighbour n;
        n.address = A(address);
        n.state = state;
        n.protocol = protocol;
        return n;
    }
};

// A route deleted between two parts of the kernel's route dump shifts the next
// one out of it, unmarked: here the administrator's X/16 via the gateway G.
// The delete is a change under the read: the tables are read again.
TEST_F(StandInTables, ARouteLeftOutByAChangeDuringTheReadIsReadAgain)
{
    const StandInKernel::Route hostRoute{A("10.60.0.0"), 32, 0}, adminRoute{A("10.60.0.0"), 16, A("10.1.0.254")};
    for (bool everyTime : {false, true}) {
        SCOPED_TRACE(everyTime ? "changes under every read" : "one change under the first read");
        StandInKernel kernel;
        kernel.duringRouteDump = [&](int n) {
            const bool during = n == 1 || everyTime;
            kernel.routes = during ? std::vector<StandInKernel::Route>{hostRoute}
                                   : std::vector<StandInKernel::Route>{adminRoute};
            if (during)
                kernel.Notify();
        };
        // With one change the second read is quiet, finds the gateway and refuses the entry as an
        // invalid parameter. When every read is disturbed there is no table to judge by, so the
        // result is busy.
        EXPECT_EQ(SetToolNeighbour(2, A("10.1.0.254"), kMac), everyTime ? kNetBusy : kNetInvalidParameter);
        // Neither outcome may have sent a change to the kernel; the refusal comes before the
        // request.
        EXPECT_TRUE(kernel.RequestsOf(RTM_NEWNEIGH).empty());
        EXPECT_GT(kernel.RequestsOf(RTM_GETROUTE).size(), 1u);
    }
}

// The neighbour dump can miss an entry (another namespace's changes to the
// shared hash move it): the entry is asked for alone, an entry judged absent is
// created only where there still is none, and one judged the tool's is only replaced.
TEST_F(StandInTables, NeighbourChangesGoByTheOneEntryAskedFor)
{
    // Create with EXCL fails with EEXIST if an entry has appeared since the judgement. Replace
    // without CREATE fails with ENOENT if it has gone. Either way the kernel reports a stale
    // judgement instead of overwriting or reviving an entry.
    const uint32_t kExcl = NLM_F_CREATE | NLM_F_EXCL, kReplace = NLM_F_REPLACE;
    struct Case {
        const char* name;
        std::vector<StandInKernel::Neighbour> there;
        int result;
        std::vector<uint32_t> flagsSent;  // of each RTM_NEWNEIGH
        // The first change meets this errno, the entry having come or gone meanwhile.
        int firstErrno = 0;
        std::vector<StandInKernel::Neighbour> thereAfter = {};
    } cases[] = {
        {"the administrator's entry, missed by the dump", {Entry("10.1.0.5", NUD_PERMANENT, 0)},
         kNetAlreadyExists, {}},
        {"none", {}, kNetOk, {kExcl}},
        {"the tool's own, missed by the dump", {Entry("10.1.0.5", NUD_PERMANENT, kToolProtocol)}, kNetOk,
         {kReplace}},
        {"a dynamic one", {Entry("10.1.0.5", NUD_STALE, 0)}, kNetOk, {kReplace}},
        {"none, then the administrator's came before the create", {}, kNetAlreadyExists, {kExcl}, EEXIST,
         {Entry("10.1.0.5", NUD_PERMANENT, 0)}},
        {"the tool's own, gone before the replace", {Entry("10.1.0.5", NUD_PERMANENT, kToolProtocol)}, kNetOk,
         {kReplace, kExcl}, ENOENT, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StandInKernel kernel;
        kernel.neighbours = c.there;
        // The dump leaves this address out in every case, including those where the entry exists,
        // so a right result can come only from asking for the one entry.
        kernel.missedByDump = {A("10.1.0.5")};
        bool first = true;
        // Fails the first neighbour change with the case's errno and swaps the table at that
        // moment, as if another program had acted between judgement and change. Later changes, and
        // cases without an errno, get 0.
        kernel.changeResult = [&](const nlbytes::Request& r) {
            if (r.type != RTM_NEWNEIGH || !first || c.firstErrno == 0)
                return 0;
            first = false;
            kernel.neighbours = c.thereAfter;
            return c.firstErrno;
        };
        // Traced for the tool's own entry that vanishes: the replace meets ENOENT, the table is
        // now empty, the entry is judged absent and the create succeeds, so two requests are sent.
        // When the administrator's entry wins the race, the create meets EEXIST and the second
        // judgement stops there with kNetAlreadyExists.
        EXPECT_EQ(SetToolNeighbour(2, A("10.1.0.5"), kMac), c.result);
        std::vector<uint32_t> sent;
        // Masked to the three flags under test, so that other request flags do not upset the
        // comparison.
        for (const nlbytes::Request& r : kernel.RequestsOf(RTM_NEWNEIGH))
            sent.push_back(r.flags & (NLM_F_CREATE | NLM_F_EXCL | NLM_F_REPLACE));
        EXPECT_EQ(sent, c.flagsSent);
    }
    // A delete, too, judges the entry asked for: the administrator's stays.
    StandInKernel kernel;
    kernel.neighbours = {Entry("10.1.0.5", NUD_PERMANENT, 0)};
    kernel.missedByDump = {A("10.1.0.5")};
    // The entry's own MAC is passed, so the refusal cannot come from a MAC that differs; it rests
    // on the entry not being the tool's.
    EXPECT_EQ(DeleteToolNeighbour(2, A("10.1.0.5"), kernel.neighbours[0].mac), kNetInvalidParameter);
    EXPECT_TRUE(kernel.RequestsOf(RTM_DELNEIGH).empty());
}

}  // namespace
