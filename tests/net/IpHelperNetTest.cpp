// Static neighbour entries and host routes on a real kernel, inside the test's
// private namespace: directly over netlink, through the helper program (also
// as another user, with an installed copy), and with neither.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <linux/rtnetlink.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>

#include "HostTablesSupport.h"
#include "device/Discovery.h"
#include "device/GetInfo.h"
#include "device/IpHelper.h"
#include "platform/NetAdminProtocol.h"
#include "platform/NetPolicy.h"
#include "platform/NetTables.h"
#include "platform/TickCount.h"
#include "support/DeviceNetwork.h"
#include "support/PrivateNetwork.h"

namespace {

std::string Snapshot()
{
    return TablesSnapshot();
}

TEST_F(Reachability, OnSubnetDeviceGetsOnlyTheNeighbourEntry)
{
    DoSetIpNetEntry(Ipv4("10.1.0.1"), 0, kMac, Ipv4("10.1.0.7"));
    DoSetIpForwardEntry(Ipv4("10.1.0.1"), 0, Ipv4("10.1.0.7"));
    std::vector<IpNetRow> n = NeighboursOf("10.1.0.7");
    ASSERT_EQ(n.size(), 1u);
    EXPECT_EQ(n[0].ifindex, ifindex_);
    EXPECT_EQ(n[0].type, uint32_t(kIpNetStatic));
    EXPECT_EQ(n[0].physAddrLength, 6u);
    EXPECT_EQ(std::memcmp(n[0].physAddr, kMac, 6), 0);
    EXPECT_TRUE(RoutesTo("10.1.0.7").empty());
    EXPECT_EQ(HasIpNetEntry(Ipv4("10.1.0.7")), 1);

    DoDeleteIpNetEntry(0, Ipv4("10.1.0.7"));
    DoDeleteIpForwardEntry(0, Ipv4("10.1.0.7"));
    EXPECT_EQ(HasIpNetEntry(Ipv4("10.1.0.7")), 0);
    EXPECT_TRUE(recorder_.Messages().empty());
}

TEST_F(Reachability, OffSubnetDeviceAlsoGetsAHostRouteWithMetric20)
{
    for (int k = 0; k < 2; ++k) {  // set twice: still one route
        DoSetIpNetEntry(Ipv4("10.1.0.1"), 0, kMac, Ipv4("192.168.77.5"));
        DoSetIpForwardEntry(Ipv4("10.1.0.1"), 0, Ipv4("192.168.77.5"));
    }
    EXPECT_EQ(NeighboursOf("192.168.77.5").size(), 1u);
    std::vector<IpForwardRow> r = RoutesTo("192.168.77.5");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].mask, 0xFFFFFFFFu);
    EXPECT_EQ(r[0].ifindex, ifindex_);
    EXPECT_EQ(r[0].metric1, 20u);
    EXPECT_EQ(r[0].nextHop, Ipv4("10.1.0.1"));  // as preferred source: no gateway
    EXPECT_EQ(r[0].type, uint32_t(kIpForwardDirect));
    EXPECT_EQ(r[0].table, uint32_t(RT_TABLE_MAIN));
    EXPECT_EQ(r[0].scope, uint32_t(RT_SCOPE_LINK));
    EXPECT_EQ(r[0].protocol, uint32_t(kToolProtocol));

    DoDeleteIpNetEntry(0, Ipv4("192.168.77.5"));
    DoDeleteIpForwardEntry(0, Ipv4("192.168.77.5"));
    EXPECT_TRUE(NeighboursOf("192.168.77.5").empty());
    EXPECT_TRUE(RoutesTo("192.168.77.5").empty());
    EXPECT_TRUE(recorder_.Messages().empty());
}

// A device on another subnet of the same interface is reached on its link
// whichever of the interface's addresses is named: no host route.
TEST_F(Reachability, NoHostRouteForADeviceOnAnotherSubnetOfTheInterface)
{
    ASSERT_TRUE(RunProgram({"ip", "addr", "add", "10.13.0.1/24", "dev", "h1"}));
    std::string before = Snapshot();
    DoSetIpForwardEntry(Ipv4("10.1.0.1"), 0, Ipv4("10.13.0.7"));
    EXPECT_EQ(Snapshot(), before);
    EXPECT_TRUE(recorder_.Messages().empty());
}

// A route through a gateway of another family (an IPv4 route with an IPv6 next
// hop) takes the device's traffic to that gateway, not on the link: the device
// gets its host route.
TEST_F(Reachability, ADeviceRoutedThroughAnIpv6GatewayGetsAHostRoute)
{
    ASSERT_TRUE(RunProgram({"ip", "route", "add", "192.168.77.0/24", "via", "inet6", "fe80::1", "dev", "h1"}));
    DoSetIpForwardEntry(Ipv4("10.1.0.1"), 0, Ipv4("192.168.77.5"));
    std::vector<IpForwardRow> r = RoutesTo("192.168.77.5");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_TRUE(r[0].toolsOwn);
    EXPECT_EQ(r[0].ifindex, ifindex_);
    DoDeleteIpForwardEntry(0, Ipv4("192.168.77.5"));
    EXPECT_TRUE(RoutesTo("192.168.77.5").empty());
    EXPECT_TRUE(recorder_.Messages().empty());
}

// A record from before names an interface that is gone, or one that no longer
// holds its address: the entries go where the address is, the trace says so,
// and the clean-up naming that interface still takes them all.
TEST_F(Reachability, ARecordWhoseInterfaceNoLongerHoldsItsAddressUsesTheOneThatDoes)
{
    const std::string before = Snapshot();
    for (uint32_t named : {9999u, 1u /* loopback: there, without 10.1.0.1 */}) {
        SCOPED_TRACE(named);
        const size_t seen = recorder_.Traces().size();
        DoSetIpNetEntry(Ipv4("10.1.0.1"), named, kMac, Ipv4("192.168.77.5"));
        DoSetIpForwardEntry(Ipv4("10.1.0.1"), named, Ipv4("192.168.77.5"));
        std::vector<IpNetRow> n = NeighboursOf("192.168.77.5");
        std::vector<IpForwardRow> r = RoutesTo("192.168.77.5");
        ASSERT_EQ(n.size(), 1u);
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(n[0].ifindex, ifindex_);
        EXPECT_EQ(r[0].ifindex, ifindex_);
        std::vector<std::string> traces = recorder_.Traces();
        ASSERT_EQ(traces.size(), seen + 2);  // one for each set
        EXPECT_THAT(traces[seen], testing::HasSubstr("192.168.77.5 was heard on interface " +
                                                     std::to_string(named)));
        DoDeleteIpNetEntry(named, Ipv4("192.168.77.5"));
        DoDeleteIpForwardEntry(named, Ipv4("192.168.77.5"));
        EXPECT_EQ(Snapshot(), before);
    }
    EXPECT_TRUE(recorder_.Messages().empty());
}

TEST_F(Reachability, DeletesTakeDynamicEntriesButNeverLocalOrKernelRoutes)
{
    ASSERT_TRUE(RunProgram({"ip", "neigh", "replace", "10.1.0.8", "lladdr", "02:00:00:00:00:08",
                            "dev", "h1", "nud", "reachable"}));
    ASSERT_EQ(NeighboursOf("10.1.0.8")[0].type, uint32_t(kIpNetDynamic));
    DoDeleteIpNetEntry(0, Ipv4("10.1.0.8"));
    EXPECT_TRUE(NeighboursOf("10.1.0.8").empty());

    // The host's own address, its subnet and broadcast routes, loopback: untouched.
    std::string before = Snapshot();
    for (const char* ip : {"10.1.0.1", "10.1.0.0", "10.1.0.255", "127.0.0.1", "127.0.0.0", "1.2.3.4"})
        DoDeleteIpForwardEntry(0, Ipv4(ip));
    EXPECT_EQ(Snapshot(), before);
    EXPECT_TRUE(recorder_.Messages().empty());
}

TEST_F(Reachability, UnknownInterfaceAddressChangesNothing)
{
    std::string before = Snapshot();
    DoSetIpNetEntry(Ipv4("10.9.9.9"), 0, kMac, Ipv4("10.1.0.7"));
    DoSetIpForwardEntry(Ipv4("10.9.9.9"), 0, Ipv4("192.168.77.5"));
    EXPECT_EQ(Snapshot(), before);
    EXPECT_TRUE(recorder_.Messages().empty());
}

TEST_F(Reachability, RefusedRouteShowsSetForwardEntryFail)
{
    // A host route to a route's gateway is refused (87).
    ASSERT_TRUE(RunProgram({"ip", "route", "add", "10.50.0.0/16", "via", "192.168.9.1", "dev", "h1", "onlink"}));
    std::string before = Snapshot();
    DoSetIpForwardEntry(Ipv4("10.1.0.1"), 0, Ipv4("192.168.9.1"));
    EXPECT_EQ(Snapshot(), before);
    std::vector<RecordedMessage> m = recorder_.Messages();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].text, "Set forward entry fail");
    EXPECT_EQ(m[0].icon, MessageIcon::None);
}

TEST_F(Reachability, UnprivilegedCallerGoesThroughTheHelper)
{
    ASSERT_FALSE(NetAdminHelperPath().empty());
    WithoutNetAdmin([&] {
        DoSetIpNetEntry(Ipv4("10.1.0.1"), 0, kMac, Ipv4("192.168.77.5"));
        DoSetIpForwardEntry(Ipv4("10.1.0.1"), 0, Ipv4("192.168.77.5"));
    });
    ASSERT_EQ(NeighboursOf("192.168.77.5").size(), 1u);
    EXPECT_EQ(NeighboursOf("192.168.77.5")[0].type, uint32_t(kIpNetStatic));
    ASSERT_EQ(RoutesTo("192.168.77.5").size(), 1u);
    EXPECT_EQ(RoutesTo("192.168.77.5")[0].metric1, 20u);
    WithoutNetAdmin([&] {
        DoDeleteIpNetEntry(0, Ipv4("192.168.77.5"));
        DoDeleteIpForwardEntry(0, Ipv4("192.168.77.5"));
    });
    EXPECT_TRUE(NeighboursOf("192.168.77.5").empty());
    EXPECT_TRUE(RoutesTo("192.168.77.5").empty());
    EXPECT_TRUE(recorder_.Messages().empty());
}

TEST_F(Reachability, UnprivilegedWithoutHelperFailsAtOnce)
{
    std::string helper = NetAdminHelperPath();
    SetNetAdminHelperPath("");
    std::string before = Snapshot();
    uint32_t start = GetTickCount32();
    WithoutNetAdmin([&] {
        DoSetIpNetEntry(Ipv4("10.1.0.1"), 0, kMac, Ipv4("192.168.77.5"));
        DoSetIpForwardEntry(Ipv4("10.1.0.1"), 0, Ipv4("192.168.77.5"));
    });
    EXPECT_LT(TicksSince(start), 500u);
    SetNetAdminHelperPath(helper);
    EXPECT_EQ(Snapshot(), before);
    // The first refusal is the run's one box, the second a trace line.
    std::vector<RecordedMessage> m = recorder_.Messages();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_NE(m[0].text.find("orv-netadmin is missing"), std::string::npos) << m[0].text;
    std::vector<std::string> traces = recorder_.Traces();
    ASSERT_EQ(traces.size(), 1u);
    EXPECT_NE(traces[0].find("CAP_NET_ADMIN"), std::string::npos) << traces[0];
}

// The thread's voluntary context switches so far.
long VoluntarySwitches()
{
    std::ifstream status("/proc/thread-self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
            return std::stol(line.substr(line.find(':') + 1));
    return -1;
}

// The program waits for the helper longer than the helper may take, and
// sleeps on the child meanwhile: a helper that ends just inside its own bound
// is heard, its result and all (a change it made is not reported as failed).
TEST_F(Reachability, TheProgramHearsAHelperThatEndsJustInsideItsBound)
{
    char tmpl[] = "/tmp/orv-slow-helper-XXXXXX";
    const std::string dir = mkdtemp(tmpl);
    const std::string helper = dir + "/orv-netadmin";
    {
        std::ofstream script(helper);
        script << "#!/bin/sh\nsleep " << (kNetAdminLimitMs - 600) / 1000.0 << "\nexit "
               << NetResultToExitCode(kNetAlreadyExists) << "\n";
    }
    ASSERT_EQ(chmod(helper.c_str(), 0755), 0);
    SetNetAdminHelperPath(helper);
    int result = 0;
    long switches = 0;
    WithoutNetAdmin([&] {
        IpNetRow row;
        row.ifindex = ifindex_;
        row.address = Ipv4("192.168.77.5");
        row.physAddrLength = 6;
        std::memcpy(row.physAddr, kMac, 6);
        const long before = VoluntarySwitches();
        result = SetIpNetEntry(row);
        switches = VoluntarySwitches() - before;
    });
    unlink(helper.c_str());
    rmdir(dir.c_str());
    EXPECT_EQ(result, kNetAlreadyExists);
    EXPECT_LT(switches, 50) << "the program polled for the helper's end";
}

TEST_F(Reachability, HelperRefusesAnythingButItsFiveChanges)
{
    const std::string h = std::to_string(ifindex_);
    const std::vector<std::vector<std::string>> bad = {
        {},
        {"neigh-set", h, "10.1.0.7"},
        {"neigh-set", h, "10.1.0.7", "02:11:22:33:44"},
        {"neigh-set", h, "10.1.0.7", "02:11:22:33:44:zz"},
        {"neigh-set", h, "10.1.0.7", "02:11:22:33:44:55:66"},
        {"neigh-set", h, "10.1.0", "02:11:22:33:44:55"},
        {"neigh-set", h, "10.1.0.7; reboot", "02:11:22:33:44:55"},
        {"neigh-set", "0", "10.1.0.7", "02:11:22:33:44:55"},
        {"neigh-set", "99999", "10.1.0.7", "02:11:22:33:44:55"},
        {"neigh-set", "-1", "10.1.0.7", "02:11:22:33:44:55"},
        {"neigh-set", h, "224.0.0.1", "02:11:22:33:44:55"},
        {"route-add", h, "192.168.77.5", "10.9.9.9"},  // source not on the interface
        {"route-add", h, "0.0.0.0", "10.1.0.1"},
        {"route-add", h, "192.168.77.5"},
        {"neigh-del", h, "10.1.0.7"},  // without the MAC the tool set
        {"route-del", h, "10.1.0.1"},  // the host's own address (local table)
        {"route-del", h, "10.1.0.0"},  // the subnet's kernel route
        {"route-del", h, "10.1.0.0", "24", "0", "2", "0", "254", "1"},
        {"addr-add", h, "10.1.0.7"},
    };
    std::string before = Snapshot();
    for (const std::vector<std::string>& args : bad) {
        std::vector<std::string> argv = {NetAdminHelperPath()};
        argv.insert(argv.end(), args.begin(), args.end());
        std::string output;
        EXPECT_FALSE(RunProgram(argv, &output)) << testing::PrintToString(args);
    }
    EXPECT_EQ(Snapshot(), before);
}

// Root changing the tables itself: the host's own addresses and the gateways'
// neighbour entries stay, and so does every route that is not the tool's.
TEST_F(Reachability, DirectChangesLeaveGatewayAndOwnNeighboursAlone)
{
    ASSERT_TRUE(HasNetAdminCapability());
    ASSERT_TRUE(RunProgram({"ip", "route", "add", "default", "via", "10.1.0.254"}));
    ASSERT_TRUE(RunProgram({"ip", "neigh", "replace", "10.1.0.254", "lladdr", "02:00:00:00:00:fe",
                            "dev", "h1", "nud", "permanent"}));
    std::string before = Snapshot();
    for (const char* ip : {"10.1.0.254", "10.1.0.1"}) {
        DoSetIpNetEntry(Ipv4("10.1.0.1"), 0, kMac, Ipv4(ip));
        DoDeleteIpNetEntry(0, Ipv4(ip));
    }
    EXPECT_EQ(Snapshot(), before);

    ASSERT_TRUE(RunProgram({"ip", "route", "add", "10.50.0.0/16", "via", "10.1.0.254"}));
    DoDeleteIpForwardEntry(0, Ipv4("10.50.0.0"));
    EXPECT_EQ(RoutesTo("10.50.0.0").size(), 1u);
    EXPECT_TRUE(recorder_.Messages().empty());
}

TEST_F(HelperAccess, GroupMemberCannotTouchWhatTheHostsTrafficNeeds)
{
    HelperCopy helper(group_, 0750, true);
    ASSERT_TRUE(helper.ok()) << std::strerror(errno);
    const std::string h = std::to_string(ifindex_);
    const std::string mac = "de:ad:be:ef:00:01";
    const std::vector<std::vector<std::string>> refused = {
        {"neigh-set", h, "10.1.0.254", mac},  // the gateway
        {"neigh-set", h, "10.1.0.252", mac},  // a multipath leg's gateway
        {"neigh-del", h, "10.1.0.254", "02:00:00:00:00:fe"},  // the gateway's pinned entry
        {"neigh-set", h, "10.1.0.1", mac},    // the host's own addresses
        {"neigh-set", h, "127.0.0.1", mac},
        {"neigh-set", h, "127.1.2.3", mac},
        {"neigh-set", h, "10.1.0.0", mac},  // the subnet's network and broadcast
        {"neigh-set", h, "10.1.0.255", mac},
        {"neigh-set", h, "0.0.0.0", mac},
        {"neigh-set", h, "224.0.0.1", mac},
        {"neigh-set", h, "255.255.255.255", mac},
        {"neigh-del", h, "10.1.0.1", mac},
        {"route-del", h, "10.50.0.0"},  // an administrator's /16
        {"route-del", h, "10.80.0.0"},
        {"route-del", h, "0.0.0.0"},    // the default route
        {"route-del", h, "10.60.0.1"},  // the administrator's /32 with the tool's priority
        {"route-change", h, "10.60.0.1", "10.1.0.1"},  // would replace the administrator's /32
        {"route-add", h, "10.1.0.254", "10.1.0.1"},    // a host route to the gateway
        {"route-add", h, "10.1.0.255", "10.1.0.1"},
    };
    std::string before = Snapshot();
    AsUser(kNobody, kNogroup, {group_}, [&] {
        // Refused, or nothing of the tool's there to delete.
        for (const std::vector<std::string>& args : refused)
            EXPECT_THAT(helper.Run(args), testing::AnyOf(NetResultToExitCode(kNetInvalidParameter),
                                                         NetResultToExitCode(kNetNotFound)))
                << testing::PrintToString(args);
    });
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(HelperAccess, GroupMemberMakesTheToolsOwnChanges)
{
    HelperCopy helper(group_, 0750, true);
    ASSERT_TRUE(helper.ok()) << std::strerror(errno);
    SetNetAdminHelperPath(helper.path());
    std::string before = Snapshot();
    AsUser(kNobody, kNogroup, {group_}, [&] {
        for (int k = 0; k < 2; ++k) {  // the second time changes the route it made
            DoSetIpNetEntry(Ipv4("10.1.0.1"), 0, kMac, Ipv4("192.168.77.5"));
            DoSetIpForwardEntry(Ipv4("10.1.0.1"), 0, Ipv4("192.168.77.5"));
        }
    });
    std::vector<IpNetRow> n = NeighboursOf("192.168.77.5");
    ASSERT_EQ(n.size(), 1u);
    EXPECT_EQ(n[0].type, uint32_t(kIpNetStatic));
    EXPECT_EQ(std::memcmp(n[0].physAddr, kMac, 6), 0);
    std::vector<IpForwardRow> r = RoutesTo("192.168.77.5");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].mask, 0xFFFFFFFFu);
    EXPECT_EQ(r[0].metric1, 20u);
    EXPECT_EQ(r[0].scope, uint32_t(RT_SCOPE_LINK));
    AsUser(kNobody, kNogroup, {group_}, [&] {
        DoDeleteIpNetEntry(0, Ipv4("192.168.77.5"));
        DoDeleteIpForwardEntry(0, Ipv4("192.168.77.5"));
    });
    EXPECT_EQ(Snapshot(), before);
    EXPECT_TRUE(recorder_.Messages().empty());
    EXPECT_TRUE(recorder_.Traces().empty());
}

TEST_F(HelperAccess, UserOutsideTheGroupCannotRunTheInstalledHelper)
{
    HelperCopy helper(group_, 0750, true);
    ASSERT_TRUE(helper.ok()) << std::strerror(errno);
    struct stat st {};
    ASSERT_EQ(stat(helper.path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0750u);
    EXPECT_EQ(st.st_gid, group_);
    std::string before = Snapshot();
    AsUser(kNobody, kNogroup, {}, [&] {
        EXPECT_EQ(helper.Run({"neigh-set", std::to_string(ifindex_), "192.168.77.5",
                              "02:11:22:33:44:55"}),
                  -EACCES);
    });
    EXPECT_EQ(Snapshot(), before);
}

// What a user sees when a change fails for want of the capability: one box for
// the run that names the cause and the commands the README gives, then one
// trace line per failure, and nothing of the helper's own on stderr.
TEST_F(HelperAccess, MissingCapabilityShowsOneBoxThenOneTraceLineEach)
{
    HelperCopy outsider(group_, 0750, true);
    HelperCopy plain(0, 0755, false);  // present and executable, without the capability
    ASSERT_TRUE(outsider.ok() && plain.ok()) << std::strerror(errno);
    const std::string missing = plain.path() + ".gone";
    struct Case {
        std::string helper, cause;
    } cases[] = {
        {plain.path(), "the network helper " + plain.path() + " lacks the capability CAP_NET_ADMIN"},
        {missing, "the network helper " + missing + " is missing"},
        {outsider.path(), "this user may not run the network helper " + outsider.path()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.helper);
        Recorder recorder;
        ForgetNetAdminNotice();
        SetNetAdminHelperPath(c.helper);
        std::string before = Snapshot();
        // One search's worth: eight devices on foreign subnets.
        char err[] = "/tmp/orv-stderr-XXXXXX";
        int errFd = mkstemp(err);
        int saved = dup(2);
        dup2(errFd, 2);
        AsUser(kNobody, kNogroup, {}, [&] {
            for (int k = 1; k <= 8; ++k) {
                uint32_t device = Ipv4(("192.168.77." + std::to_string(k)).c_str());
                DoSetIpNetEntry(Ipv4("10.1.0.1"), 0, kMac, device);
                DoSetIpForwardEntry(Ipv4("10.1.0.1"), 0, device);
                DoDeleteIpNetEntry(0, device);
                DoDeleteIpForwardEntry(0, device);
            }
        });
        dup2(saved, 2);
        close(saved);
        off_t written = lseek(errFd, 0, SEEK_END);
        close(errFd);
        unlink(err);
        EXPECT_EQ(written, 0);
        EXPECT_EQ(Snapshot(), before);

        std::vector<RecordedMessage> m = recorder.Messages();
        ASSERT_EQ(m.size(), 1u);
        EXPECT_EQ(m[0].icon, MessageIcon::Warning);
        EXPECT_NE(m[0].text.find(c.cause), std::string::npos) << m[0].text;
        // The commands in the box are grant.txt's, for the built helper and this user.
        EXPECT_NE(m[0].text.find("run:\n" + NetAdminGrantCommands(BuiltHelperPath(), "nobody") +
                                 "and log in again."),
                  std::string::npos)
            << m[0].text;
        // Eight neighbour entries and eight routes refused: the box, then 15 lines.
        std::vector<std::string> traces = recorder.Traces();
        EXPECT_EQ(traces.size(), 15u);
        for (const std::string& line : traces)
            EXPECT_NE(line.find("CAP_NET_ADMIN"), std::string::npos) << line;
    }
}

// The commands that install the helper and admit a user exist once, in
// platform/netadmin/grant.txt: the program's message is made from it, and the
// README shows the same commands for the build's helper and "$USER".
TEST(GrantCommands, ReadmeShowsTheCommandsOfTheGrantFile)
{
    std::string readme, grant;
    {
        std::ifstream in(ORV_SOURCE_DIR "/README.md");
        readme.assign(std::istreambuf_iterator<char>(in), {});
        std::ifstream g(ORV_SOURCE_DIR "/platform/netadmin/grant.txt");
        grant.assign(std::istreambuf_iterator<char>(g), {});
    }
    std::string commands = NetAdminGrantCommands("build/platform/netadmin/orv-netadmin", "USERNAME");
    ASSERT_NE(commands.find(" USERNAME\n"), std::string::npos) << commands;
    commands.replace(commands.find(" USERNAME\n"), 10, " \"$USER\"\n");
    EXPECT_NE(readme.find("```sh\n" + commands + "```\n"), std::string::npos) << commands;
    EXPECT_EQ(std::count(commands.begin(), commands.end(), '\n'), 4) << commands;
    EXPECT_NE(grant.find("setcap cap_net_admin+ep " + InstalledNetAdminPath() + "\n"),
              std::string::npos);
    EXPECT_EQ(InstalledNetAdminPath(), "/usr/local/libexec/orv-netadmin");
}

// A namespace whose loopback was never brought up has no address and no route.
TEST(EmptyTables, EachFunctionGivesItsMessage)
{
    ORV_REQUIRE_PRIVATE_NETWORK();
    DeviceNamespace bare;
    ORV_ASSERT_NET(bare.Create(why));
    Recorder recorder;
    int has = -1, search = -1, query = 0;
    ASSERT_TRUE(bare.RunInside([&] {
        DoSetIpNetEntry(Ipv4("10.1.0.1"), 0, kMac, Ipv4("10.1.0.7"));
        DoSetIpForwardEntry(Ipv4("10.1.0.1"), 0, Ipv4("10.1.0.7"));
        DoDeleteIpNetEntry(0, Ipv4("10.1.0.7"));
        has = HasIpNetEntry(Ipv4("10.1.0.7"));
        DoDeleteIpForwardEntry(0, Ipv4("10.1.0.7"));
        SearchContext context;
        search = broadcast_search(&context);
        ServerInfo s;
        query = Getinfo(&s);
    }));
    EXPECT_EQ(has, 0);
    EXPECT_EQ(search, 0);
    EXPECT_EQ(query, -1);
    std::vector<RecordedMessage> m = recorder.Messages();
    const char* expected[] = {"SetIpNetEntry table not found.", "DoSetIpForwardEntry table not found.",
                              "DoDeleteIpForwardEntry table not found.",
                              "broadcast_search table not found.", "Getinfo table not found."};
    ASSERT_EQ(m.size(), 5u);
    for (size_t k = 0; k < 5; ++k) {
        EXPECT_EQ(m[k].text, expected[k]);
        EXPECT_EQ(m[k].icon, MessageIcon::Error);
    }
}

}  // namespace
