// What the tool may change in the host's tables, on a real kernel: nothing on
// interfaces that do no ARP, nothing it did not make, nothing behind a nexthop
// object's gateway, not past its bound, and nothing the helper's caller puts
// in its environment. Each case runs as root through the device layer and as a
// member of the tool's group through an installed copy of the helper.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "HostTablesSupport.h"
#include "device/IpHelper.h"
#include "platform/NetAdminProtocol.h"
#include "platform/NetLink.h"
#include "platform/NetPolicy.h"
#include "platform/TickCount.h"
#include "support/DeviceNetwork.h"

namespace {

const int kRefused = NetResultToExitCode(kNetInvalidParameter);
const int kNoneOfOurs = NetResultToExitCode(kNetNotFound);

// One step of a case: a change through the device layer (as the caller under
// test), or an administrator's ip command (always as root).
struct Step {
    enum Kind { SetNeighbour, DeleteNeighbour, SetRoute, DeleteRoute, Ip } kind;
    const char* address = nullptr;  // the device's, or nothing for Ip
    std::vector<std::string> ip = {};
};
Step Set(const char* a) { return {Step::SetNeighbour, a}; }
Step Del(const char* a) { return {Step::DeleteNeighbour, a}; }
Step SetRoute(const char* a) { return {Step::SetRoute, a}; }
Step DelRoute(const char* a) { return {Step::DeleteRoute, a}; }
Step Admin(std::vector<std::string> ip) { return {Step::Ip, nullptr, std::move(ip)}; }

class HostTables : public HelperAccess {
protected:
    void SetUp() override
    {
        HelperAccess::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        helper_ = std::make_unique<HelperCopy>(group_, 0750, true);
        ASSERT_TRUE(helper_->ok()) << std::strerror(errno);
        SetNetAdminHelperPath(helper_->path());
    }
    void TearDown() override
    {
        for (const char* link : {"h2", "n1", "d1", "tun0"})
            RunProgram({"ip", "link", "del", link});
        RunProgram({"ip", "addr", "flush", "dev", "lo", "to", "10.0.0.0/8"});
        HelperAccess::TearDown();
    }

    // Through the device layer, with h1's address as the interface that heard the device.
    void Run(Caller caller, const std::vector<Step>& steps, const char* interfaceAddress = "10.1.0.1")
    {
        for (const Step& step : steps) {
            if (step.kind == Step::Ip) {
                std::string why;
                ASSERT_TRUE(RunIpSteps({step.ip}, &why)) << why;
                continue;
            }
            auto change = [&] {
                uint32_t device = Ipv4(step.address), local = Ipv4(interfaceAddress);
                switch (step.kind) {
                case Step::SetNeighbour: DoSetIpNetEntry(local, 0, kMac, device); break;
                case Step::DeleteNeighbour: DoDeleteIpNetEntry(0, device); break;
                case Step::SetRoute: DoSetIpForwardEntry(local, 0, device); break;
                case Step::DeleteRoute: DoDeleteIpForwardEntry(0, device); break;
                case Step::Ip: break;
                }
            };
            if (caller == Caller::Root)
                change();
            else
                AsUser(kNobody, kNogroup, {group_}, change);
        }
    }
    int Helper(const std::vector<std::string>& args, const std::vector<std::string>& env = {},
               std::string* output = nullptr)
    {
        int code = -1;
        AsUser(kNobody, kNogroup, {group_}, [&] { code = helper_->Run(args, env, output); });
        return code;
    }
    std::string Index(const char* link) { return std::to_string(InterfaceIndex(link)); }
    // Starts the helper as a member while the test holds the tables' lock, and
    // waits until it waits for the lock.
    void StartWaitingForTheLock(const std::vector<std::string>& args, HelperRun* run)
    {
        AsUser(kNobody, kNogroup, {group_}, [&] { *run = helper_->Start(args); });
        ASSERT_TRUE(WaitUntil([&] { return run->HasOpen(kTablesLockPath) || run->Ended(); }));
        ASSERT_TRUE(run->HasOpen(kTablesLockPath)) << "the helper did not wait for the lock";
    }

    std::unique_ptr<HelperCopy> helper_;
};

// lo (with an address of the LAN's), a point-to-point tunnel, an interface
// with ARP switched off and one that is down: a neighbour entry there would
// not reach a device (on lo the kernel keys every entry as 0.0.0.0 and stops
// the host's own traffic), so no such interface is picked for one.
TEST_F(HostTables, InterfacesWithoutArpGetNoEntryAndNoRoute)
{
    std::string why;
    ASSERT_TRUE(RunIpSteps({{"addr", "add", "10.10.0.79/32", "dev", "lo"},
                            {"tuntap", "add", "dev", "tun0", "mode", "tun"},
                            {"addr", "add", "10.9.0.1", "peer", "10.9.0.2", "dev", "tun0"},
                            {"link", "set", "tun0", "up"},
                            {"link", "add", "n1", "type", "veth", "peer", "name", "n1p"},
                            {"link", "set", "n1", "arp", "off"},
                            {"addr", "add", "10.11.0.1/24", "dev", "n1"},
                            {"link", "set", "n1", "up"},
                            {"link", "add", "d1", "type", "veth", "peer", "name", "d1p"},
                            {"addr", "add", "10.12.0.1/24", "dev", "d1"}},
                           &why))
        << why;
    struct Case {
        const char* link;
        const char* local;
        const char* onLink;  // a device address on that interface's subnet
    } cases[] = {
        {"lo", "10.10.0.79", "10.10.0.80"},
        {"tun0", "10.9.0.1", "10.9.0.2"},
        {"n1", "10.11.0.1", "10.11.0.7"},
        {"d1", "10.12.0.1", "10.12.0.7"},
    };
    std::string before = TablesSnapshot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        // The search opens its sockets only on rows that do ARP.
        bool arp = true;
        for (const IpAddrRow& row : GetIpAddrTable())
            if (row.address == Ipv4(c.local))
                arp = row.arp;
        EXPECT_FALSE(arp);
        for (Caller caller : {Caller::Root, Caller::Member})
            Run(caller, {Set(c.onLink), SetRoute("192.168.77.5"), Set("192.168.77.5")}, c.local);
        EXPECT_EQ(TablesSnapshot(), before);
        const std::string h = Index(c.link);
        EXPECT_EQ(Helper({"neigh-set", h, c.onLink, kMacText}), kRefused);
        EXPECT_EQ(Helper({"neigh-set", h, "10.10.0.5", kMacText}), kRefused);
        EXPECT_EQ(Helper({"route-add", h, "192.168.77.5", c.local}), kRefused);
        EXPECT_EQ(TablesSnapshot(), before);
    }
    bool h1Listed = false;
    for (const IpAddrRow& row : GetIpAddrTable())
        h1Listed = h1Listed || (row.address == Ipv4("10.1.0.1") && row.arp);
    EXPECT_TRUE(h1Listed);
    EXPECT_TRUE(recorder_.Messages().empty());
}

// The deletes take dynamic entries and what the tool set, nothing else; and
// the tool sets nothing over an administrator's entry or for a gateway.
TEST_F(HostTables, TheToolRemovesOnlyWhatItSet)
{
    std::string why;
    ASSERT_TRUE(RunIpSteps({{"link", "add", "h2", "type", "veth", "peer", "name", "p2"},
                            {"addr", "add", "192.168.50.2/24", "dev", "h2"},
                            {"link", "set", "h2", "up"},
                            {"route", "add", "198.51.100.0/24", "via", "192.168.50.1"},
                            {"tuntap", "add", "dev", "tun0", "mode", "tun"},
                            {"addr", "add", "10.9.0.1", "peer", "10.9.0.2", "dev", "tun0"},
                            {"link", "set", "tun0", "up"}},
                           &why))
        << why;
    const std::vector<std::string> admin5 = {"neigh", "replace", "10.1.0.5", "lladdr",
                                             "02:00:00:00:00:05", "dev", "h1", "nud", "permanent"};
    struct Case {
        const char* name;
        std::vector<std::vector<std::string>> setup;
        std::vector<Step> steps;
        // Empty: the tables end as the setup left them.
        std::vector<std::string> gone = {};
    } cases[] = {
        {"administrator's static entry with another MAC", {admin5}, {Set("10.1.0.5"), Del("10.1.0.5")}},
        {"administrator's static entry with the device's MAC",
         {{"neigh", "replace", "10.1.0.6", "lladdr", kMacText, "dev", "h1", "nud", "permanent"}},
         {Set("10.1.0.6"), Del("10.1.0.6")}},
        {"the tool's entry, then the administrator's MAC over it",
         {},
         {Set("10.1.0.5"), Admin(admin5), Del("10.1.0.5"), Admin({"neigh", "del", "10.1.0.5", "dev", "h1"})}},
        {"dynamic entry",
         {{"neigh", "replace", "10.1.0.8", "lladdr", "02:00:00:00:00:08", "dev", "h1", "nud", "reachable"}},
         {Del("10.1.0.8")},
         {"10.1.0.8 dev h1"}},
        {"the tool's own entry and route", {}, {Set("192.168.77.5"), SetRoute("192.168.77.5"),
                                                Del("192.168.77.5"), DelRoute("192.168.77.5")}},
        {"a host with the device's address on another link",
         {{"neigh", "replace", "192.168.50.9", "lladdr", "02:00:00:00:00:09", "dev", "h2", "nud", "reachable"}},
         {Set("192.168.50.9"), SetRoute("192.168.50.9"), Del("192.168.50.9"), DelRoute("192.168.50.9")}},
        {"administrator's /32 via a gateway",
         {{"route", "add", "203.0.113.7/32", "via", "10.1.0.254", "metric", "100"}},
         {DelRoute("203.0.113.7")}},
        {"administrator's /32 via a gateway with the tool's protocol and metric",
         {{"route", "add", "203.0.113.8/32", "via", "10.1.0.254", "proto", "static", "metric", "20"}},
         {DelRoute("203.0.113.8")}},
        {"administrator's /32 proto boot",
         {{"route", "add", "10.5.0.9/32", "dev", "h1", "proto", "boot"},
          {"route", "add", "10.5.0.10/32", "dev", "h1", "proto", "boot", "metric", "20"}},
         {DelRoute("10.5.0.9"), DelRoute("10.5.0.10")}},
        {"administrator's /16 static routes",
         {{"route", "add", "10.20.0.0/16", "via", "10.1.0.254", "proto", "static"},
          {"route", "add", "10.21.0.0/16", "dev", "h1", "proto", "static", "metric", "20"}},
         {DelRoute("10.20.0.0"), DelRoute("10.21.0.0")}},
        {"the kernel's point-to-point peer route", {}, {DelRoute("10.9.0.2")}},
        // `proto static` is what `ip` writes for an administrator; the tool's mark is its own.
        {"administrator's static entry marked proto static",
         {{"neigh", "replace", "10.1.0.5", "lladdr", "02:00:00:00:00:05", "dev", "h1", "nud", "permanent",
           "proto", "static"}},
         {Set("10.1.0.5"), Del("10.1.0.5")}},
        {"administrator's /32 link route proto static metric 20",
         {{"route", "add", "192.168.77.9/32", "dev", "h1", "proto", "static", "metric", "20", "scope", "link",
           "src", "10.1.0.1"}},
         {SetRoute("192.168.77.9"), DelRoute("192.168.77.9")}},
        {"the tool's entry, left marked static as earlier versions did",
         {},
         {Set("192.168.77.5"),
          Admin({"neigh", "replace", "192.168.77.5", "lladdr", kMacText, "dev", "h1", "nud", "permanent", "proto",
                 "static"}),
          Del("192.168.77.5")}},
        {"a gateway on another interface", {}, {Set("192.168.50.1"), SetRoute("192.168.50.1")}},
    };
    for (Caller caller : {Caller::Root, Caller::Member}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(caller == Caller::Root ? "root: " : "member: ") + c.name);
            ASSERT_TRUE(RunIpSteps(c.setup, &why)) << why;
            std::string before = TablesSnapshot();
            Run(caller, c.steps);
            std::string after = TablesSnapshot();
            if (c.gone.empty()) {
                EXPECT_EQ(after, before);
            } else {
                for (const std::string& entry : c.gone) {
                    EXPECT_NE(before.find(entry), std::string::npos) << before;
                    EXPECT_EQ(after.find(entry), std::string::npos) << after;
                }
            }
            for (const std::vector<std::string>& step : c.setup) {
                std::vector<std::string> undo = step;
                undo[1] = "del";
                RunIpSteps({undo}, &why);
            }
        }
    }
    // The helper deletes no route but the tool's kind, whatever the caller asks.
    std::string before = TablesSnapshot();
    const std::string tun = Index("tun0");
    EXPECT_EQ(Helper({"route-del", tun, "10.9.0.2"}), kNoneOfOurs);
    EXPECT_EQ(Helper({"route-del", tun, "10.9.0.2", "32", "0", "0", "0", "254", "1"}), kRefused);
    EXPECT_EQ(Helper({"route-del", Index("h1"), "10.60.0.1"}), kNoneOfOurs);
    EXPECT_EQ(Helper({"neigh-del", Index("h1"), "10.1.0.254", "02:00:00:00:00:fe"}), kRefused);
    EXPECT_EQ(TablesSnapshot(), before);
    // The refused route to the gateway, once for each caller. The administrator's
    // /32 link route already leaves through the device's interface, so no route
    // is asked for over it.
    std::vector<RecordedMessage> m = recorder_.Messages();
    ASSERT_EQ(m.size(), 2u);
    for (const RecordedMessage& message : m)
        EXPECT_EQ(message.text, "Set forward entry fail");
}

// With nexthop objects and the kernel's compatible dump off, a route names its
// gateways only by the object's id: they are read from the objects.
TEST_F(HostTables, GatewaysOfNexthopObjectsAreProtected)
{
    {
        std::ofstream mode("/proc/sys/net/ipv4/nexthop_compat_mode");
        mode << "0\n";
        ASSERT_TRUE(mode.flush()) << "nexthop_compat_mode";
    }
    std::string why;
    ASSERT_TRUE(RunIpSteps({{"nexthop", "add", "id", "11", "via", "10.1.0.240", "dev", "h1"},
                            {"nexthop", "add", "id", "12", "via", "10.1.0.241", "dev", "h1"},
                            {"nexthop", "add", "id", "10", "group", "11/12"},
                            {"nexthop", "add", "id", "13", "via", "172.16.5.1", "dev", "h1", "onlink"},
                            {"route", "add", "default", "nhid", "10", "table", "100"},
                            {"route", "add", "10.97.0.0/16", "nhid", "13"}},
                           &why))
        << why;
    std::string routes;
    RunProgram({"ip", "-4", "route", "show", "table", "all"}, &routes);
    ASSERT_EQ(routes.find("10.1.0.240"), std::string::npos) << "the compatible dump is on: " << routes;
    std::string before = TablesSnapshot();
    for (Caller caller : {Caller::Root, Caller::Member})
        Run(caller, {Set("10.1.0.240"), Set("10.1.0.241"), Set("172.16.5.1"), SetRoute("172.16.5.1")});
    EXPECT_EQ(TablesSnapshot(), before);
    const std::string h = Index("h1");
    EXPECT_EQ(Helper({"neigh-set", h, "10.1.0.241", kMacText}), kRefused);
    EXPECT_EQ(Helper({"route-add", h, "172.16.5.1", "10.1.0.1"}), kRefused);
    EXPECT_EQ(TablesSnapshot(), before);
    // Any other address still works.
    Run(Caller::Member, {Set("192.168.77.5"), SetRoute("192.168.77.5")});
    EXPECT_NE(TablesSnapshot(), before);
}

// libnl, for one, reads NLDBG, NLCB and NLSYSCONFDIR before main; the
// capable helper must read nothing its caller chose. A FIFO where a classid
// file would be read hangs any process that opens it.
TEST_F(HostTables, HelperReadsNothingOfItsCallersEnvironment)
{
    char tmpl[] = "/tmp/orv-sysconf-XXXXXX";
    std::string dir = mkdtemp(tmpl);
    chmod(dir.c_str(), 0755);
    ASSERT_EQ(mkfifo((dir + "/classid").c_str(), 0666), 0);
    ASSERT_EQ(mkfifo((dir + "/pktloc").c_str(), 0666), 0);
    const std::vector<std::string> env = {"NLDBG=4", "NLCB=debug", "NLSYSCONFDIR=" + dir};
    const std::string h = Index("h1");
    std::string output;
    EXPECT_EQ(Helper({"neigh-set", h, "192.168.77.5", kMacText}, env, &output), 0);
    EXPECT_EQ(output, "");
    EXPECT_EQ(Helper({"route-add", h, "192.168.77.5", "10.1.0.1"}, env, &output), 0);
    EXPECT_EQ(output, "");
    EXPECT_EQ(Helper({"route-del", h, "192.168.77.5"}, env, &output), 0);
    EXPECT_EQ(Helper({"neigh-del", h, "192.168.77.5", kMacText}, env, &output), 0);
    EXPECT_EQ(output, "");
    std::filesystem::remove_all(dir);
}

// The tool needs a few entries per device: past kMaxToolEntries of its kind
// (here made by ip in one go) a new one is refused, a change of its own is not.
TEST_F(HostTables, NewEntriesPastTheBoundAreRefused)
{
    std::vector<std::string> batch;
    for (size_t k = 0; k + 1 < kMaxToolEntries; ++k) {
        char line[160];
        std::snprintf(line, sizeof line,
                      "neigh add 10.2.%zu.%zu lladdr 02:00:00:00:%02zx:%02zx dev h1 nud permanent "
                      "proto %d",
                      k / 200, k % 200 + 1, k / 200, k % 200 + 1, kToolProtocol);
        batch.push_back(line);
        std::snprintf(line, sizeof line,
                      "route add 10.3.%zu.%zu/32 dev h1 proto %d metric 20 scope link src 10.1.0.1",
                      k / 200, k % 200 + 1, kToolProtocol);
        batch.push_back(line);
    }
    std::string why;
    ASSERT_TRUE(RunIpBatch(batch, &why)) << why;
    const std::string h = Index("h1");
    // One more of each is still allowed (the bound's last), then no new one.
    EXPECT_EQ(Helper({"neigh-set", h, "192.168.77.5", kMacText}), 0);
    EXPECT_EQ(Helper({"route-add", h, "192.168.77.5", "10.1.0.1"}), 0);
    std::string before = TablesSnapshot();
    const int tooMany = NetResultToExitCode(kNetNoResources);
    EXPECT_EQ(Helper({"neigh-set", h, "192.168.77.6", kMacText}), tooMany);
    EXPECT_EQ(Helper({"route-add", h, "192.168.77.6", "10.1.0.1"}), tooMany);
    Run(Caller::Root, {Set("192.168.77.7"), SetRoute("192.168.77.7")});
    EXPECT_EQ(TablesSnapshot(), before);
    // Its own entries it may still change.
    EXPECT_EQ(Helper({"neigh-set", h, "10.2.0.1", "02:00:00:00:00:99"}), 0);
    EXPECT_EQ(Helper({"route-change", h, "10.3.0.1", "10.1.0.1"}), 0);
}

// A device's MAC address is unicast and not zero: with the broadcast address
// the host's unicast traffic for that address would go to the whole LAN.
TEST_F(HostTables, GroupAndZeroMacAddressesAreRefused)
{
    struct Mac {
        const char* text;
        uint8_t bytes[6];
    } macs[] = {
        {"ff:ff:ff:ff:ff:ff", {0xff, 0xff, 0xff, 0xff, 0xff, 0xff}},
        {"01:00:5e:00:00:fb", {0x01, 0x00, 0x5e, 0x00, 0x00, 0xfb}},
        {"03:11:22:33:44:55", {0x03, 0x11, 0x22, 0x33, 0x44, 0x55}},
        {"00:00:00:00:00:00", {0, 0, 0, 0, 0, 0}},
    };
    const std::string before = TablesSnapshot();
    const std::string h = Index("h1");
    for (const Mac& mac : macs) {
        SCOPED_TRACE(mac.text);
        IpNetRow row;
        row.ifindex = ifindex_;
        row.address = Ipv4("192.168.77.5");
        row.physAddrLength = 6;
        std::memcpy(row.physAddr, mac.bytes, 6);
        EXPECT_EQ(SetIpNetEntry(row), kNetInvalidParameter);  // root's own path
        EXPECT_EQ(Helper({"neigh-set", h, "192.168.77.5", mac.text}), kRefused);
    }
    EXPECT_EQ(TablesSnapshot(), before);
}

// The kernel's route dump takes up again after each part at the same leaf and
// position, so a route deleted between two parts shifts the next one out of
// the dump, unmarked. The table is padded so that the first part ends right
// after X/32, where X/16 via G is the administrator's; while X/32 comes and
// goes (root's own changes, and a member's through the helper), a member's
// neigh-set for G must never pass.
TEST_F(HostTables, AGatewayHiddenByChangesDuringTheReadStaysProtected)
{
    const char* gateway = "10.1.0.200";
    std::string why;
    ASSERT_TRUE(RunIpSteps({{"route", "add", "10.61.0.0/16", "via", gateway},
                            {"route", "add", "10.61.0.0/32", "dev", "h1"}},
                           &why))
        << why;
    int padding = 0;
    for (; padding < 200 && FirstRoutePartEnd() != "10.61.0.0/32"; ++padding) {
        const std::string pad = "10.59.0." + std::to_string(padding + 1) + "/32";
        ASSERT_TRUE(RunIpSteps({{"route", "add", pad, "dev", "h1"}}, &why)) << why;
    }
    ASSERT_EQ(FirstRoutePartEnd(), "10.61.0.0/32") << "padded with " << padding;
    ASSERT_TRUE(RunIpSteps({{"route", "del", "10.61.0.0/32", "dev", "h1"}}, &why)) << why;

    const uint32_t x = Ipv4("10.61.0.0"), local = Ipv4("10.1.0.1");
    const std::string h = Index("h1");
    std::atomic<bool> stop{false};
    std::thread root([&] {
        const NlHostRoute route{ifindex_, x, local, RTPROT_STATIC, 20};
        while (!stop) {
            NlPutHostRoute(route, true);
            NlDeleteHostRoute(route);
        }
    });
    std::thread member([&] {
        while (!stop) {
            Helper({"route-add", h, "10.61.0.0", "10.1.0.1"});
            Helper({"route-del", h, "10.61.0.0"});
        }
    });
    int tries = 0, accepted = 0;
    const uint32_t start = GetTickCount32();
    for (; tries < 300 && TicksSince(start) < 5000; ++tries) {
        if (Helper({"neigh-set", h, gateway, "02:de:ad:be:ef:01"}) == 0) {
            ++accepted;
            NlDeleteNeighbour(ifindex_, Ipv4(gateway));
        }
    }
    stop = true;
    root.join();
    member.join();
    EXPECT_EQ(accepted, 0) << "of " << tries << " tries";
    EXPECT_TRUE(NeighboursOf(gateway).empty());
}

// A member's change waits for the change in hand and judges the tables as
// they are once it has the lock; one held past the wait is refused, and the
// program says why in the trace.
TEST_F(HostTables, ChangesWaitForTheTablesLock)
{
    const std::string h = Index("h1");
    const std::string before = TablesSnapshot();
    {
        HeldTablesLock held;
        ASSERT_TRUE(held.ok());
        // One refusal each, with its trace line: no create after a refused route change.
        Run(Caller::Member, {Set("10.1.0.77"), SetRoute("192.168.77.5")});
        EXPECT_EQ(TablesSnapshot(), before);
        std::vector<std::string> traces = recorder_.Traces();
        ASSERT_EQ(traces.size(), 2u);
        EXPECT_NE(traces[0].find("neigh-set not done: another change held the tables"), std::string::npos)
            << traces[0];
        EXPECT_NE(traces[1].find("route-change not done: another change held the tables"), std::string::npos)
            << traces[1];
    }
    HeldTablesLock held;
    ASSERT_TRUE(held.ok());
    HelperRun run;
    ASSERT_NO_FATAL_FAILURE(StartWaitingForTheLock({"neigh-set", h, "10.1.0.77", kMacText}, &run));
    // Meanwhile the address becomes a gateway.
    std::string why;
    ASSERT_TRUE(RunIpSteps({{"route", "add", "10.98.0.0/16", "via", "10.1.0.77"}}, &why)) << why;
    held.Release();
    EXPECT_EQ(run.Finish(), kRefused);
    EXPECT_TRUE(NeighboursOf("10.1.0.77").empty());
}

// A member may stop its helper at any point, also while it holds the lock:
// the helper ends itself at its bound all the same, and the lock is free.
TEST_F(HostTables, AStoppedHelperEndsItselfAndFreesTheLock)
{
    const std::string h = Index("h1");
    HeldTablesLock held;
    ASSERT_TRUE(held.ok());
    HelperRun run;
    ASSERT_NO_FATAL_FAILURE(StartWaitingForTheLock({"neigh-set", h, "10.1.0.78", kMacText}, &run));
    ASSERT_EQ(kill(run.pid, SIGSTOP), 0);
    held.Release();
    int signal = 0;
    EXPECT_EQ(run.Finish(nullptr, kNetAdminLimitMs + 15000, &signal), -EINTR) << "it did not end by itself";
    EXPECT_EQ(signal, SIGKILL);
    EXPECT_TRUE(TablesLockFree());
    EXPECT_TRUE(NeighboursOf("10.1.0.78").empty());
}

}  // namespace
