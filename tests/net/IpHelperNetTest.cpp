// Static neighbour entries and host routes on a real kernel, inside the test's
// private namespace: directly over netlink, through the helper program (also
// as another user, with an installed copy), and with neither.
#include <gtest/gtest.h>
#include <grp.h>
#include <linux/capability.h>
#include <linux/rtnetlink.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "NetTestSupport.h"
#include "device/Discovery.h"
#include "device/GetInfo.h"
#include "device/IpHelper.h"
#include "platform/NetAdminProtocol.h"
#include "platform/NetTables.h"
#include "platform/TickCount.h"
#include "support/DeviceNetwork.h"
#include "support/PrivateNetwork.h"

namespace {

const uint8_t kMac[6] = {0x02, 0x11, 0x22, 0x33, 0x44, 0x55};

// Each test is a run of its own: its first refusal for want of the capability shows the box.
struct ResetNotice {
    ResetNotice() { ForgetNetAdminNotice(); }
};

class Reachability : public testing::Test {
protected:
    void SetUp() override
    {
        ORV_REQUIRE_PRIVATE_NETWORK();
        // Both ends stay in the test's namespace: the tables are all that matter here.
        ASSERT_TRUE(RunProgram({"ip", "link", "add", "h1", "type", "veth", "peer", "name", "p1"}));
        ASSERT_TRUE(RunProgram({"ip", "addr", "add", "10.1.0.1/24", "dev", "h1"}));
        ASSERT_TRUE(RunProgram({"ip", "link", "set", "h1", "up"}));
        ASSERT_TRUE(RunProgram({"ip", "link", "set", "p1", "up"}));
        ifindex_ = uint32_t(InterfaceIndex("h1"));
    }
    void TearDown() override { RunProgram({"ip", "link", "del", "h1"}); }

    std::vector<IpNetRow> NeighboursOf(const char* ip)
    {
        std::vector<IpNetRow> rows;
        for (const IpNetRow& r : GetIpNetTable())
            if (r.address == Ipv4(ip))
                rows.push_back(r);
        return rows;
    }
    std::vector<IpForwardRow> RoutesTo(const char* ip)
    {
        std::vector<IpForwardRow> rows;
        for (const IpForwardRow& r : GetIpForwardTable())
            if (r.destination == Ipv4(ip))
                rows.push_back(r);
        return rows;
    }
    // Tables as text, to compare before and after.
    static std::string Snapshot()
    {
        std::string neigh, routes;
        RunProgram({"ip", "-4", "neigh", "show"}, &neigh);
        RunProgram({"ip", "-4", "route", "show", "table", "all"}, &routes);
        return neigh + routes;
    }

    uint32_t ifindex_ = 0;
    Recorder recorder_;
    ResetNotice resetNotice_;
};

TEST_F(Reachability, OnSubnetDeviceGetsOnlyTheNeighbourEntry)
{
    DoSetIpNetEntry(Ipv4("10.1.0.1"), kMac, Ipv4("10.1.0.7"));
    DoSetIpForwardEntry(Ipv4("10.1.0.1"), Ipv4("10.1.0.7"));
    std::vector<IpNetRow> n = NeighboursOf("10.1.0.7");
    ASSERT_EQ(n.size(), 1u);
    EXPECT_EQ(n[0].ifindex, ifindex_);
    EXPECT_EQ(n[0].type, uint32_t(kIpNetStatic));
    EXPECT_EQ(n[0].physAddrLength, 6u);
    EXPECT_EQ(std::memcmp(n[0].physAddr, kMac, 6), 0);
    EXPECT_TRUE(RoutesTo("10.1.0.7").empty());
    EXPECT_EQ(HasIpNetEntry(Ipv4("10.1.0.7")), 1);

    DoDeleteIpNetEntry(Ipv4("10.1.0.7"));
    DoDeleteIpForwardEntry(Ipv4("10.1.0.7"));
    EXPECT_EQ(HasIpNetEntry(Ipv4("10.1.0.7")), 0);
    EXPECT_TRUE(recorder_.Messages().empty());
}

TEST_F(Reachability, OffSubnetDeviceAlsoGetsAHostRouteWithMetric20)
{
    for (int k = 0; k < 2; ++k) {  // set twice: still one route
        DoSetIpNetEntry(Ipv4("10.1.0.1"), kMac, Ipv4("192.168.77.5"));
        DoSetIpForwardEntry(Ipv4("10.1.0.1"), Ipv4("192.168.77.5"));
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
    EXPECT_EQ(r[0].protocol, uint32_t(RTPROT_STATIC));

    DoDeleteIpNetEntry(Ipv4("192.168.77.5"));
    DoDeleteIpForwardEntry(Ipv4("192.168.77.5"));
    EXPECT_TRUE(NeighboursOf("192.168.77.5").empty());
    EXPECT_TRUE(RoutesTo("192.168.77.5").empty());
    EXPECT_TRUE(recorder_.Messages().empty());
}

TEST_F(Reachability, DeletesTakeForeignEntriesButNeverLocalOrKernelRoutes)
{
    ASSERT_TRUE(RunProgram({"ip", "neigh", "replace", "10.1.0.8", "lladdr", "02:00:00:00:00:08",
                            "dev", "h1", "nud", "reachable"}));
    ASSERT_TRUE(RunProgram({"ip", "route", "add", "10.1.0.8/32", "via", "10.1.0.9", "metric", "5",
                            "proto", "boot"}));
    ASSERT_TRUE(RunProgram({"ip", "route", "add", "10.1.0.8/32", "dev", "h1", "metric", "7"}));
    ASSERT_EQ(NeighboursOf("10.1.0.8")[0].type, uint32_t(kIpNetDynamic));
    ASSERT_EQ(RoutesTo("10.1.0.8").size(), 2u);
    DoDeleteIpNetEntry(Ipv4("10.1.0.8"));
    DoDeleteIpForwardEntry(Ipv4("10.1.0.8"));
    EXPECT_TRUE(NeighboursOf("10.1.0.8").empty());
    EXPECT_TRUE(RoutesTo("10.1.0.8").empty());

    // The host's own address, its subnet and broadcast routes, loopback: untouched.
    std::string before = Snapshot();
    for (const char* ip : {"10.1.0.1", "10.1.0.0", "10.1.0.255", "127.0.0.1", "127.0.0.0", "1.2.3.4"})
        DoDeleteIpForwardEntry(Ipv4(ip));
    EXPECT_EQ(Snapshot(), before);
    EXPECT_TRUE(recorder_.Messages().empty());
}

TEST_F(Reachability, UnknownInterfaceAddressChangesNothing)
{
    std::string before = Snapshot();
    DoSetIpNetEntry(Ipv4("10.9.9.9"), kMac, Ipv4("10.1.0.7"));
    DoSetIpForwardEntry(Ipv4("10.9.9.9"), Ipv4("192.168.77.5"));
    EXPECT_EQ(Snapshot(), before);
    EXPECT_TRUE(recorder_.Messages().empty());
}

TEST_F(Reachability, RefusedRouteShowsSetForwardEntryFail)
{
    std::string before = Snapshot();
    DoSetIpForwardEntry(Ipv4("10.1.0.1"), Ipv4("224.0.0.5"));  // not a host address: 87
    EXPECT_EQ(Snapshot(), before);
    std::vector<RecordedMessage> m = recorder_.Messages();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].text, "Set forward entry fail");
    EXPECT_EQ(m[0].icon, MessageIcon::None);
}

// Runs fn on a thread whose effective set lacks CAP_NET_ADMIN, as the GUI does.
void WithoutNetAdmin(const std::function<void()>& fn)
{
    std::thread t([&] {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[2] = {};
        syscall(SYS_capget, &header, data);
        data[CAP_NET_ADMIN / 32].effective &= ~(1u << (CAP_NET_ADMIN % 32));
        ASSERT_EQ(syscall(SYS_capset, &header, data), 0);
        ASSERT_FALSE(HasNetAdminCapability());
        fn();
    });
    t.join();
}

TEST_F(Reachability, UnprivilegedCallerGoesThroughTheHelper)
{
    ASSERT_FALSE(NetAdminHelperPath().empty());
    WithoutNetAdmin([&] {
        DoSetIpNetEntry(Ipv4("10.1.0.1"), kMac, Ipv4("192.168.77.5"));
        DoSetIpForwardEntry(Ipv4("10.1.0.1"), Ipv4("192.168.77.5"));
    });
    ASSERT_EQ(NeighboursOf("192.168.77.5").size(), 1u);
    EXPECT_EQ(NeighboursOf("192.168.77.5")[0].type, uint32_t(kIpNetStatic));
    ASSERT_EQ(RoutesTo("192.168.77.5").size(), 1u);
    EXPECT_EQ(RoutesTo("192.168.77.5")[0].metric1, 20u);
    WithoutNetAdmin([&] {
        DoDeleteIpNetEntry(Ipv4("192.168.77.5"));
        DoDeleteIpForwardEntry(Ipv4("192.168.77.5"));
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
        DoSetIpNetEntry(Ipv4("10.1.0.1"), kMac, Ipv4("192.168.77.5"));
        DoSetIpForwardEntry(Ipv4("10.1.0.1"), Ipv4("192.168.77.5"));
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

TEST_F(Reachability, HelperRefusesAnythingButItsFourChanges)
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
        {"route-del", h, "10.1.0.1", "32", "0", "2", "0", "255", "2"},  // local table
        {"route-del", h, "10.1.0.0", "24", "0", "2", "0", "254", "1"},  // kernel route
        {"route-del", h, "10.1.0.0", "33", "0", "4", "0", "254", "1"},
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
// neighbour entries stay; route deletions take every route to the address.
TEST_F(Reachability, DirectChangesLeaveGatewayAndOwnNeighboursAlone)
{
    ASSERT_TRUE(HasNetAdminCapability());
    ASSERT_TRUE(RunProgram({"ip", "route", "add", "default", "via", "10.1.0.254"}));
    ASSERT_TRUE(RunProgram({"ip", "neigh", "replace", "10.1.0.254", "lladdr", "02:00:00:00:00:fe",
                            "dev", "h1", "nud", "permanent"}));
    std::string before = Snapshot();
    for (const char* ip : {"10.1.0.254", "10.1.0.1"}) {
        DoSetIpNetEntry(Ipv4("10.1.0.1"), kMac, Ipv4(ip));
        DoDeleteIpNetEntry(Ipv4(ip));
    }
    EXPECT_EQ(Snapshot(), before);

    ASSERT_TRUE(RunProgram({"ip", "route", "add", "10.50.0.0/16", "via", "10.1.0.254"}));
    DoDeleteIpForwardEntry(Ipv4("10.50.0.0"));
    EXPECT_TRUE(RoutesTo("10.50.0.0").empty());
    EXPECT_TRUE(recorder_.Messages().empty());
}

// A thread that is another user: raw system calls change the calling thread's
// credentials only, and the helper it starts runs as that user.
void AsUser(uid_t uid, gid_t gid, const std::vector<gid_t>& groups, const std::function<void()>& fn)
{
    std::thread t([&] {
        ASSERT_EQ(syscall(SYS_setgroups, groups.size(), groups.data()), 0);
        ASSERT_EQ(syscall(SYS_setresgid, gid, gid, gid), 0);
        ASSERT_EQ(syscall(SYS_setresuid, uid, uid, uid), 0);
        ASSERT_FALSE(HasNetAdminCapability());
        fn();
    });
    t.join();
}

constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;

// A copy of the built helper in a folder every user may enter, installed the
// way scripts/run.sh installs it: the tool's group, then the mode, then
// (when asked) the capability.
class HelperCopy {
public:
    HelperCopy(gid_t group, mode_t mode, bool capability)
    {
        char tmpl[] = "/tmp/orv-netadmin-XXXXXX";
        dir_ = mkdtemp(tmpl);
        chmod(dir_.c_str(), 0755);
        path_ = dir_ + "/orv-netadmin";
        std::error_code ec;
        std::filesystem::copy_file(NetAdminHelperPath(), path_, ec);
        ok_ = !ec && chown(path_.c_str(), uid_t(-1), group) == 0 && chmod(path_.c_str(), mode) == 0;
        if (ok_ && capability) {
            vfs_cap_data cap{};
            cap.magic_etc = VFS_CAP_REVISION_2 | VFS_CAP_FLAGS_EFFECTIVE;
            cap.data[CAP_NET_ADMIN / 32].permitted = 1u << (CAP_NET_ADMIN % 32);
            ok_ = setxattr(path_.c_str(), "security.capability", &cap, XATTR_CAPS_SZ_2, 0) == 0;
        }
    }
    ~HelperCopy()
    {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    bool ok() const { return ok_; }
    const std::string& path() const { return path_; }

    // The helper's exit code, or -errno when it could not be started.
    int Run(const std::vector<std::string>& args) const
    {
        std::vector<std::string> all = {path_};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : all)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        char* envp[] = {nullptr};
        pid_t pid;
        if (int rc = posix_spawn(&pid, path_.c_str(), nullptr, nullptr, argv.data(), envp))
            return -rc;
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -EINTR;
    }

private:
    std::string dir_, path_;
    bool ok_ = false;
};

// The host of the issue: a gateway for the default route and for an
// administrator's /16, a multipath route, the gateway's pinned neighbour entry
// and an administrator's /32 through the gateway with the tool's priority.
class HelperAccess : public Reachability {
protected:
    void SetUp() override
    {
        Reachability::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        if (getuid() != 0)
            GTEST_SKIP() << "needs root outside any user namespace (file capabilities, other users)";
        for (group_ = 40000; getgrgid(group_); ++group_) {
        }
        for (const std::vector<std::string>& step : std::vector<std::vector<std::string>>{
                 {"ip", "route", "add", "default", "via", "10.1.0.254"},
                 {"ip", "route", "add", "10.50.0.0/16", "via", "10.1.0.254", "proto", "static"},
                 {"ip", "route", "add", "10.70.0.0/16", "nexthop", "via", "10.1.0.253", "nexthop",
                  "via", "10.1.0.252"},
                 {"ip", "route", "add", "10.80.0.0/24", "dev", "h1", "proto", "static"},
                 {"ip", "route", "add", "10.60.0.1/32", "via", "10.1.0.254", "metric", "20"},
                 {"ip", "neigh", "replace", "10.1.0.254", "lladdr", "02:00:00:00:00:fe", "dev", "h1",
                  "nud", "permanent"}})
            ASSERT_TRUE(RunProgram(step)) << testing::PrintToString(step);
    }

    gid_t group_ = 0;  // the tool's group, a number no user has
};

TEST_F(HelperAccess, GroupMemberCannotTouchWhatTheHostsTrafficNeeds)
{
    HelperCopy helper(group_, 0750, true);
    ASSERT_TRUE(helper.ok()) << std::strerror(errno);
    const std::string h = std::to_string(ifindex_);
    const std::string mac = "de:ad:be:ef:00:01";
    const std::vector<std::vector<std::string>> refused = {
        {"neigh-set", h, "10.1.0.254", mac},  // the gateway
        {"neigh-set", h, "10.1.0.252", mac},  // a multipath leg's gateway
        {"neigh-del", h, "10.1.0.254"},       // the gateway's pinned entry
        {"neigh-set", h, "10.1.0.1", mac},    // the host's own addresses
        {"neigh-set", h, "127.0.0.1", mac},
        {"neigh-set", h, "127.1.2.3", mac},
        {"neigh-set", h, "10.1.0.0", mac},  // the subnet's network and broadcast
        {"neigh-set", h, "10.1.0.255", mac},
        {"neigh-set", h, "0.0.0.0", mac},
        {"neigh-set", h, "224.0.0.1", mac},
        {"neigh-set", h, "255.255.255.255", mac},
        {"neigh-del", h, "10.1.0.1"},
        {"route-del", h, "10.50.0.0", "16", "0", "4", "0", "254", "1"},  // an administrator's /16
        {"route-del", h, "10.80.0.0", "24", "0", "4", "0", "254", "1"},
        {"route-del", "0", "0.0.0.0", "0", "0", "3", "0", "254", "1"},  // the default route
        {"route-change", h, "10.60.0.1", "10.1.0.1"},  // would replace the administrator's /32
        {"route-add", h, "10.1.0.254", "10.1.0.1"},    // a host route to the gateway
        {"route-add", h, "10.1.0.255", "10.1.0.1"},
    };
    std::string before = Snapshot();
    AsUser(kNobody, kNogroup, {group_}, [&] {
        for (const std::vector<std::string>& args : refused)
            EXPECT_EQ(helper.Run(args), NetResultToExitCode(kNetInvalidParameter))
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
            DoSetIpNetEntry(Ipv4("10.1.0.1"), kMac, Ipv4("192.168.77.5"));
            DoSetIpForwardEntry(Ipv4("10.1.0.1"), Ipv4("192.168.77.5"));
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
        DoDeleteIpNetEntry(Ipv4("192.168.77.5"));
        DoDeleteIpForwardEntry(Ipv4("192.168.77.5"));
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
    std::string readme;
    {
        std::ifstream in(ORV_SOURCE_DIR "/README.md");
        readme.assign(std::istreambuf_iterator<char>(in), {});
    }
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
                DoSetIpNetEntry(Ipv4("10.1.0.1"), kMac, device);
                DoSetIpForwardEntry(Ipv4("10.1.0.1"), device);
                DoDeleteIpNetEntry(device);
                DoDeleteIpForwardEntry(device);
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
        // The commands in the box are the README's, for this helper and this user.
        std::string commands = m[0].text.substr(m[0].text.find("sudo "));
        ASSERT_NE(commands.find("sudo setcap cap_net_admin+ep " + c.helper + "\n"), std::string::npos)
            << m[0].text;
        ASSERT_NE(commands.find("sudo usermod -a -G orvcfg nobody\n"), std::string::npos) << m[0].text;
        std::istringstream lines(commands);
        for (std::string line; std::getline(lines, line) && line.rfind("sudo ", 0) == 0;) {
            if (size_t at = line.find(c.helper); at != std::string::npos)
                line.replace(at, c.helper.size(), "build/platform/netadmin/orv-netadmin");
            if (line.ends_with(" nobody"))
                line.replace(line.size() - 6, 6, "\"$USER\"");
            EXPECT_NE(readme.find(line + "\n"), std::string::npos) << line;
        }
        // Eight neighbour entries and eight routes refused: the box, then 15 lines.
        std::vector<std::string> traces = recorder.Traces();
        EXPECT_EQ(traces.size(), 15u);
        for (const std::string& line : traces)
            EXPECT_NE(line.find("CAP_NET_ADMIN"), std::string::npos) << line;
    }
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
        DoSetIpNetEntry(Ipv4("10.1.0.1"), kMac, Ipv4("10.1.0.7"));
        DoSetIpForwardEntry(Ipv4("10.1.0.1"), Ipv4("10.1.0.7"));
        DoDeleteIpNetEntry(Ipv4("10.1.0.7"));
        has = HasIpNetEntry(Ipv4("10.1.0.7"));
        DoDeleteIpForwardEntry(Ipv4("10.1.0.7"));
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
