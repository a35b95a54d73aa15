// The netlink reader over crafted kernel replies (a stand-in for the kernel's
// end of the sockets): a table is read whole or not at all, and a judgement
// stands on tables that did not change under its read. The judged changes take
// the tables' lock, the network namespace's own: those tests run in a private one.
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <linux/neighbour.h>

#include <cerrno>
#include <string>
#include <vector>

#include "StandInKernel.h"
#include "platform/NetPolicy.h"
#include "platform/NetTables.h"
#include "support/PrivateNetwork.h"

namespace {

using nlbytes::Bytes;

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
        return Message(RTM_NEWROUTE, NLM_F_MULTI, seq, m, {Attr(RTA_DST, &dst, 4), Attr(RTA_GATEWAY, &gw, 4, 40)});
    case 2:  // an attribute shorter than its own header
        return Message(RTM_NEWROUTE, NLM_F_MULTI, seq, m, {Attr(RTA_DST, &dst, 4), Attr(RTA_GATEWAY, &gw, 4, 2)});
    case 3:  // the fixed part cut short
        return Message(RTM_NEWROUTE, NLM_F_MULTI, seq, uint32_t(0x10000002));
    case 4: {  // a multipath leg longer than the attribute that holds it
        Bytes leg;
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
    auto interrupted = Answer([](uint32_t seq) {
        // What a change between parts leaves: the administrator's route left out.
        return std::vector<StandInDatagram>{{Route(seq, A("192.168.9.0"), 24, 0, 2, NLM_F_MULTI | NLM_F_DUMP_INTR)},
                                            {Done(seq, 0, NLM_F_MULTI | NLM_F_DUMP_INTR)}};
    });
    auto spoiled = [](int how) {
        return Answer([how](uint32_t seq) {
            std::vector<StandInDatagram> d = Whole(seq);
            d.insert(d.begin(), {Spoiled(seq, how)});
            return d;
        });
    };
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
             return std::vector<StandInDatagram>{{Route(seq, A("192.168.9.0"), 24)}, {Done(seq, -EINTR)}};
         })},
         false, none, 1},
        {"a part longer than the receive buffer, cut at a message's end (MSG_TRUNC)",
         {Answer([](uint32_t seq) {
             // 1260 routes of 52 bytes and a 16-byte no-op fill 64 KiB exactly.
             Bytes part;
             for (uint32_t k = 0; k < 1260; ++k) {
                 Bytes r = Route(seq, htonl(0x0A400000 + k), 32);
                 part.insert(part.end(), r.begin(), r.end());
             }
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
             d.pop_back();
             return d;
         })},
         false, none, 1},
        {"a datagram from another port, and a message of another request",
         {Answer([](uint32_t seq) {
             std::vector<StandInDatagram> d = Whole(seq);
             d.insert(d.begin(), {Done(seq, -EPERM), 4242});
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
             d.insert(d.begin(), {Message(RTM_NEWROUTE, NLM_F_MULTI, seq, six, {Attr(RTA_DST, address, 16)})});
             return d;
         })},
         true, whole, 1},
        {"bytes after the last message",
         {Answer([](uint32_t seq) {
             std::vector<StandInDatagram> d = Whole(seq);
             d[0].bytes.insert(d[0].bytes.end(), {1, 2, 3, 4, 5, 6, 7, 8});
             return d;
         })},
         false, none, 1},
        {"a message longer than its datagram",
         {Answer([](uint32_t seq) {
             std::vector<StandInDatagram> d = Whole(seq);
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
        EXPECT_FALSE(kernel.requests()[0].flags & NLM_F_DUMP);
        if (c.result == kNetOk) {
            EXPECT_EQ(n.address, A("10.1.0.5"));
            EXPECT_EQ(n.state, NUD_PERMANENT);
        }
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
        EXPECT_EQ(SetToolNeighbour(2, A("10.1.0.254"), kMac), everyTime ? kNetBusy : kNetInvalidParameter);
        EXPECT_TRUE(kernel.RequestsOf(RTM_NEWNEIGH).empty());
        EXPECT_GT(kernel.RequestsOf(RTM_GETROUTE).size(), 1u);
    }
}

// The neighbour dump can miss an entry (another namespace's changes to the
// shared hash move it): the entry is asked for alone, an entry judged absent is
// created only where there still is none, and one judged the tool's is only replaced.
TEST_F(StandInTables, NeighbourChangesGoByTheOneEntryAskedFor)
{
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
        kernel.missedByDump = {A("10.1.0.5")};
        bool first = true;
        kernel.changeResult = [&](const nlbytes::Request& r) {
            if (r.type != RTM_NEWNEIGH || !first || c.firstErrno == 0)
                return 0;
            first = false;
            kernel.neighbours = c.thereAfter;
            return c.firstErrno;
        };
        EXPECT_EQ(SetToolNeighbour(2, A("10.1.0.5"), kMac), c.result);
        std::vector<uint32_t> sent;
        for (const nlbytes::Request& r : kernel.RequestsOf(RTM_NEWNEIGH))
            sent.push_back(r.flags & (NLM_F_CREATE | NLM_F_EXCL | NLM_F_REPLACE));
        EXPECT_EQ(sent, c.flagsSent);
    }
    // A delete, too, judges the entry asked for: the administrator's stays.
    StandInKernel kernel;
    kernel.neighbours = {Entry("10.1.0.5", NUD_PERMANENT, 0)};
    kernel.missedByDump = {A("10.1.0.5")};
    EXPECT_EQ(DeleteToolNeighbour(2, A("10.1.0.5"), kernel.neighbours[0].mac), kNetInvalidParameter);
    EXPECT_TRUE(kernel.RequestsOf(RTM_DELNEIGH).empty());
}

}  // namespace
