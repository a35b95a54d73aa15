// The rules of what the tool may change, on tables made up for each case.
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <linux/neighbour.h>
#include <net/if.h>
#include <net/if_arp.h>

#include "platform/NetPolicy.h"
#include "platform/NetTables.h"

namespace {

uint32_t A(const char* dotted)
{
    in_addr a{};
    inet_pton(AF_INET, dotted, &a);
    return a.s_addr;
}

const uint8_t kMac[6] = {2, 0x11, 0x22, 0x33, 0x44, 0x55};

// Interface 2 (Ethernet, up) holds 10.1.0.1/24.
NetSnapshot Host()
{
    NetSnapshot s;
    s.links = {{1, IFF_UP | IFF_LOOPBACK, ARPHRD_LOOPBACK}, {2, IFF_UP | IFF_BROADCAST, ARPHRD_ETHER}};
    s.addresses = {{1, A("127.0.0.1"), 0, 8}, {2, A("10.1.0.1"), A("10.1.0.255"), 24}};
    return s;
}

NlRoute ToolsRoute(const char* destination)
{
    NlRoute r;
    r.destination = A(destination);
    r.prefix = 32;
    r.protocol = kToolProtocol;
    r.scope = RT_SCOPE_LINK;
    r.type = RTN_UNICAST;
    r.table = RT_TABLE_MAIN;
    r.priority = kHostRouteMetric;
    r.oif = 2;
    r.legs = 1;
    return r;
}

TEST(NetPolicy, OnlyUpEthernetInterfacesWithArpDoArp)
{
    struct Case {
        uint32_t flags;
        uint16_t type;
        bool arp;
    } cases[] = {
        {IFF_UP | IFF_BROADCAST | IFF_MULTICAST, ARPHRD_ETHER, true},
        {IFF_BROADCAST, ARPHRD_ETHER, false},  // down
        {IFF_UP | IFF_LOOPBACK, ARPHRD_LOOPBACK, false},
        {IFF_UP | IFF_LOOPBACK, ARPHRD_ETHER, false},
        {IFF_UP | IFF_POINTOPOINT | IFF_NOARP, ARPHRD_NONE, false},
        {IFF_UP | IFF_POINTOPOINT, ARPHRD_ETHER, false},
        {IFF_UP | IFF_NOARP, ARPHRD_ETHER, false},
        {IFF_UP, ARPHRD_PPP, false},
        {IFF_UP, ARPHRD_INFINIBAND, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DoesArp(NlLink{2, c.flags, c.type}), c.arp) << c.flags << " " << c.type;
    NetSnapshot s = Host();
    EXPECT_FALSE(DoesArp(s, 1));
    EXPECT_TRUE(DoesArp(s, 2));
    EXPECT_FALSE(DoesArp(s, 3));  // no such interface
}

TEST(NetPolicy, GatewaysOfNexthopObjectsAndUnreadableOnesBlockEveryChange)
{
    NetSnapshot s = Host();
    NlRoute viaGroup;
    viaGroup.nexthopId = 10;
    viaGroup.table = 100;
    s.routes = {viaGroup};
    NlNexthop leg1, leg2, group;
    leg1.id = 11;
    leg1.gateway = A("10.1.0.240");
    leg2.id = 12;
    leg2.gateway = A("10.1.0.241");
    group.id = 10;
    group.group = true;
    group.members = {11, 12};
    s.nexthops = {group, leg1, leg2};
    s.Index();
    EXPECT_FALSE(MayChangeEntryFor(s, A("10.1.0.240")));
    EXPECT_FALSE(MayChangeEntryFor(s, A("10.1.0.241")));
    EXPECT_TRUE(MayChangeEntryFor(s, A("10.1.0.7")));

    // A group member or a route's object that cannot be read: nothing may change.
    s.nexthops = {group, leg1};
    s.Index();
    EXPECT_FALSE(MayChangeEntryFor(s, A("10.1.0.7")));
    EXPECT_EQ(JudgeSetNeighbour(s, 2, A("10.1.0.7")), kNetInvalidParameter);
    EXPECT_EQ(JudgePutHostRoute(s, 2, A("192.168.77.5"), A("10.1.0.1"), true), kNetInvalidParameter);
    s.nexthops.clear();
    s.Index();
    EXPECT_FALSE(MayChangeEntryFor(s, A("10.1.0.7")));
}

TEST(NetPolicy, HostsOwnAddressesAreNeverChanged)
{
    NetSnapshot s = Host();
    NlRoute multipath;
    multipath.gateways = {A("10.1.0.253"), A("10.1.0.252")};
    s.routes = {multipath};
    s.Index();
    for (const char* ip : {"10.1.0.1", "10.1.0.0", "10.1.0.255", "127.0.0.1", "127.1.2.3", "0.0.0.0",
                           "0.1.2.3", "224.0.0.1", "240.0.0.1", "255.255.255.255", "10.1.0.252",
                           "10.1.0.253"})
        EXPECT_FALSE(MayChangeEntryFor(s, A(ip))) << ip;
    for (const char* ip : {"10.1.0.7", "192.168.77.5", "10.2.0.0"})
        EXPECT_TRUE(MayChangeEntryFor(s, A(ip))) << ip;
}

TEST(NetPolicy, NeighbourEntriesTheToolMayChange)
{
    NetSnapshot s = Host();
    auto entry = [](const char* ip, uint16_t state, uint8_t protocol, uint8_t flags = 0) {
        NlNeighbour n;
        n.ifindex = 2;
        n.address = A(ip);
        n.state = state;
        n.protocol = protocol;
        n.flags = flags;
        n.lladdrLength = 6;
        std::copy(kMac, kMac + 6, n.lladdr);
        return n;
    };
    s.neighbours = {entry("10.1.0.5", NUD_PERMANENT, 0), entry("10.1.0.6", NUD_PERMANENT, kToolProtocol),
                    entry("10.1.0.7", NUD_REACHABLE, 0), entry("10.1.0.8", NUD_STALE, 0, NTF_EXT_LEARNED),
                    entry("10.1.0.9", NUD_NOARP, 0), entry("10.1.0.11", NUD_PERMANENT, RTPROT_STATIC)};
    s.Index();
    const uint8_t other[6] = {2, 0, 0, 0, 0, 9};
    struct Case {
        const char* ip;
        int set, deleteSame, deleteOther;
    } cases[] = {
        {"10.1.0.5", kNetAlreadyExists, kNetInvalidParameter, kNetInvalidParameter},  // the administrator's
        {"10.1.0.6", kNetOk, kNetOk, kNetInvalidParameter},                            // the tool's
        {"10.1.0.7", kNetOk, kNetOk, kNetOk},                                          // dynamic
        {"10.1.0.8", kNetAlreadyExists, kNetInvalidParameter, kNetInvalidParameter},  // learned elsewhere
        {"10.1.0.9", kNetAlreadyExists, kNetInvalidParameter, kNetInvalidParameter},
        {"10.1.0.10", kNetOk, kNetNotFound, kNetNotFound},
        // `proto static`: an administrator's, or one an earlier version of the
        // tool left; it goes only with the MAC address the tool set there.
        {"10.1.0.11", kNetAlreadyExists, kNetOk, kNetInvalidParameter},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JudgeSetNeighbour(s, 2, A(c.ip)), c.set) << c.ip;
        EXPECT_EQ(JudgeDeleteNeighbour(s, 2, A(c.ip), kMac), c.deleteSame) << c.ip;
        EXPECT_EQ(JudgeDeleteNeighbour(s, 2, A(c.ip), other), c.deleteOther) << c.ip;
    }
    EXPECT_EQ(JudgeSetNeighbour(s, 1, A("10.1.0.10")), kNetInvalidParameter);  // loopback
}

TEST(NetPolicy, OnlyUnicastMacAddressesAreDevices)
{
    struct Case {
        uint8_t mac[6];
        bool device;
    } cases[] = {
        {{0x02, 0x11, 0x22, 0x33, 0x44, 0x55}, true},
        {{0x00, 0x1b, 0x21, 0x00, 0x00, 0x01}, true},
        {{0x00, 0x00, 0x00, 0x00, 0x00, 0x01}, true},
        {{0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, false},
        {{0xff, 0xff, 0xff, 0xff, 0xff, 0xff}, false},
        {{0x01, 0x00, 0x5e, 0x00, 0x00, 0x01}, false},
        {{0x33, 0x33, 0x00, 0x00, 0x00, 0x01}, false},
        {{0x03, 0x11, 0x22, 0x33, 0x44, 0x55}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsDeviceMac(c.mac), c.device) << int(c.mac[0]) << ":" << int(c.mac[5]);
}

TEST(NetPolicy, OnlyTheToolsKindOfRouteIsItsOwn)
{
    EXPECT_TRUE(IsToolsRoute(ToolsRoute("192.168.77.5")));
    struct Case {
        const char* what;
        void (*change)(NlRoute*);
    } cases[] = {
        {"a /24", [](NlRoute* r) { r->prefix = 24; }},
        {"proto boot", [](NlRoute* r) { r->protocol = RTPROT_BOOT; }},
        {"proto kernel", [](NlRoute* r) { r->protocol = RTPROT_KERNEL; }},
        {"proto static", [](NlRoute* r) { r->protocol = RTPROT_STATIC; }},
        {"metric 100", [](NlRoute* r) { r->priority = 100; }},
        {"a gateway", [](NlRoute* r) { r->gateways = {A("10.1.0.254")}; }},
        {"a nexthop object", [](NlRoute* r) { r->nexthopId = 7; }},
        {"two legs", [](NlRoute* r) { r->legs = 2; }},
        {"scope universe", [](NlRoute* r) { r->scope = RT_SCOPE_UNIVERSE; }},
        {"another table", [](NlRoute* r) { r->table = 100; }},
        {"tos", [](NlRoute* r) { r->tos = 0x10; }},
        {"blackhole", [](NlRoute* r) { r->type = RTN_BLACKHOLE; }},
    };
    for (const Case& c : cases) {
        NlRoute r = ToolsRoute("192.168.77.5");
        c.change(&r);
        EXPECT_FALSE(IsToolsRoute(r)) << c.what;
    }
}

TEST(NetPolicy, RoutesTheToolMayAddReplaceAndDelete)
{
    NetSnapshot s = Host();
    NlRoute admins = ToolsRoute("10.60.0.1");
    admins.gateways = {A("10.1.0.254")};
    admins.scope = RT_SCOPE_UNIVERSE;
    s.routes = {ToolsRoute("192.168.77.5"), admins};
    s.Index();
    const uint32_t src = A("10.1.0.1");
    EXPECT_EQ(JudgePutHostRoute(s, 2, A("192.168.77.6"), src, true), kNetOk);
    EXPECT_EQ(JudgePutHostRoute(s, 2, A("192.168.77.6"), src, false), kNetNotFound);
    EXPECT_EQ(JudgePutHostRoute(s, 2, A("192.168.77.5"), src, false), kNetOk);
    EXPECT_EQ(JudgePutHostRoute(s, 2, A("192.168.77.5"), src, true), kNetAlreadyExists);
    EXPECT_EQ(JudgePutHostRoute(s, 2, A("10.60.0.1"), src, false), kNetInvalidParameter);
    EXPECT_EQ(JudgePutHostRoute(s, 2, A("192.168.77.6"), A("10.9.9.9"), true), kNetInvalidParameter);
    EXPECT_EQ(JudgePutHostRoute(s, 1, A("192.168.77.6"), A("127.0.0.1"), true), kNetInvalidParameter);
    EXPECT_EQ(JudgePutHostRoute(s, 2, A("10.1.0.254"), src, true), kNetInvalidParameter);  // a gateway
    EXPECT_EQ(JudgeDeleteHostRoute(s, 2, A("192.168.77.5")), kNetOk);
    EXPECT_EQ(JudgeDeleteHostRoute(s, 3, A("192.168.77.5")), kNetNotFound);
    EXPECT_EQ(JudgeDeleteHostRoute(s, 2, A("10.60.0.1")), kNetNotFound);

    // The bound counts the tool's routes only.
    for (size_t k = 1; k < kMaxToolEntries; ++k) {
        NlRoute r = ToolsRoute("10.3.0.0");
        r.destination = htonl(ntohl(A("10.3.0.0")) + uint32_t(k));
        s.routes.push_back(r);
    }
    s.Index();
    EXPECT_EQ(JudgePutHostRoute(s, 2, A("192.168.77.6"), src, true), kNetNoResources);
    EXPECT_EQ(JudgePutHostRoute(s, 2, A("192.168.77.5"), src, false), kNetOk);
}

}  // namespace
