// The search thread against emulated devices behind veth links.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <thread>

#include "NetTestSupport.h"
#include "device/Discovery.h"
#include "device/GetInfo.h"
#include "device/IpHelper.h"
#include "emulator/UdpEmulator.h"
#include "platform/ProtocolLimits.h"
#include "support/DeviceNetwork.h"
#include "support/PrivateNetwork.h"

namespace {

EmuDevice Switch(const char* ip, const uint8_t mac[6], uint16_t model)
{
    EmuDevice d;
    d.ip = Ipv4(ip);
    std::memcpy(d.mac, mac, 6);
    d.modelCode = model;
    d.serialNumber = 4242;
    return d;
}

EmuDevice VideoServer(const char* ip, const uint8_t mac[6], const char* name)
{
    EmuDevice d = Switch(ip, mac, 0x1280);
    d.longReply = true;
    std::strncpy(d.modelName, name, sizeof d.modelName);
    d.webPort = 8080;
    return d;
}

void AllowAllSenders(SearchContext* context)
{
    context->filter.sin_family = AF_INET;
    context->filter.sin_addr.s_addr = 0xFFFFFFFF;
}

const ServerInfo* FindByIp(const std::vector<ServerInfo>& found, const char* ip)
{
    for (const ServerInfo& s : found)
        if (s.ipAddress == Ipv4(ip))
            return &s;
    return nullptr;
}

// A switch on the interface's subnet answering by unicast and a video server
// with a foreign address that can only answer by limited broadcast; with strict
// reverse-path filtering on the host the foreign one is dropped by the kernel.
class TwoDevices : public testing::TestWithParam<int> {};

TEST_P(TwoDevices, FoundInOneSearchThenFetched)
{
    ORV_REQUIRE_PRIVATE_NETWORK();
    UseShortSearchCycles();
    const int rpFilter = GetParam();
    DeviceNamespace a, b;
    ORV_ASSERT_NET(a.Create(why));
    ORV_ASSERT_NET(b.Create(why));
    ORV_ASSERT_NET(a.AddVeth("hsw", "10.1.0.1/24", "dsw", "10.1.0.2/24", rpFilter, why));
    ORV_ASSERT_NET(b.AddVeth("hvs", "10.2.0.1/24", "dvs", "192.168.77.5/24", 0, why));
    ASSERT_TRUE(SetRpFilter("hvs", rpFilter));
    uint8_t macA[6], macB[6];
    a.RunInside([&] { InterfaceMac("dsw", macA); });
    b.RunInside([&] { InterfaceMac("dvs", macB); });

    UdpEmulator emuA(a.fd()), emuB(b.fd());
    emuA.Add(Switch("10.1.0.2", macA, 0x4B08));
    EmuDevice video = VideoServer("192.168.77.5", macB, "Kamio VS-100");
    video.replyByBroadcast = true;
    video.getInfoLength = 178;
    std::strcpy(video.serverName, "gate");
    std::strcpy(video.location, "Hall 3");
    video.dns1 = Ipv4("10.2.0.53");
    emuB.Add(video);
    std::string why;
    ASSERT_TRUE(emuA.Start(&why)) << why;
    ASSERT_TRUE(emuB.Start(&why)) << why;

    SearchContext context;
    AllowAllSenders(&context);
    RunSearch(&context, 0, 950);  // three cycles

    const ServerInfo* sw = FindByIp(context.found, "10.1.0.2");
    const ServerInfo* vs = FindByIp(context.found, "192.168.77.5");
    ASSERT_NE(sw, nullptr);
    EXPECT_EQ(sw->kind, 0u);
    EXPECT_EQ(sw->localAddress, Ipv4("10.1.0.1"));
    EXPECT_STREQ(sw->modelName, "KV4120");
    EXPECT_EQ(sw->serialNumber, 4242);
    EXPECT_EQ(std::memcmp(sw->mac, macA, 6), 0);
    if (rpFilter == 1) {
        EXPECT_EQ(vs, nullptr);
        EXPECT_EQ(context.found.size(), 1u);
        return;
    }
    ASSERT_NE(vs, nullptr);
    ASSERT_EQ(context.found.size(), 2u);
    EXPECT_EQ(vs->kind, 1u);
    EXPECT_EQ(vs->localAddress, Ipv4("10.2.0.1"));
    EXPECT_STREQ(vs->modelName, "Kamio VS-100");
    EXPECT_EQ(vs->webPort, 8080);

    // What went on the wire: both requests from the interface's own address, the
    // first with empty lists, later ones naming the switch ('I') and the video server ('H').
    std::vector<EmuReceived> heard = emuA.Received();
    ASSERT_GE(heard.size(), 4u);
    EXPECT_EQ(heard[0].from, Ipv4("10.1.0.1"));
    EXPECT_EQ(heard[0].to, 0xFFFFFFFFu);
    EXPECT_EQ(heard[0].bytes, (std::vector<uint8_t>{0x49, 0, 0, 6, heard[0].bytes[4], heard[0].bytes[5]}));
    EXPECT_EQ(heard[1].bytes[0], 0x48);
    const EmuReceived& last = heard[heard.size() - 2];
    ASSERT_EQ(last.bytes.size(), 10u);
    EXPECT_EQ(last.bytes[6] | last.bytes[7] << 8, 0x4B08);
    EXPECT_EQ(last.bytes[8] | last.bytes[9] << 8, 4242);
    ASSERT_EQ(heard.back().bytes.size(), 12u);
    EXPECT_EQ(std::memcmp(&heard.back().bytes[6], macB, 6), 0);

    // The road of the search dialog: make each reachable, fetch, clean up.
    for (ServerInfo s : context.found) {
        DoSetIpNetEntry(s.localAddress, s.localInterface, s.mac, s.ipAddress);
        DoSetIpForwardEntry(s.localAddress, s.localInterface, s.ipAddress);
        EXPECT_EQ(GetServerInfo(&s), 0) << Dotted(s.ipAddress);
        DoDeleteIpNetEntry(s.localInterface, s.ipAddress);
        DoDeleteIpForwardEntry(s.localInterface, s.ipAddress);
        EXPECT_EQ(HasIpNetEntry(s.ipAddress), 0);
        if (s.kind == 1) {
            EXPECT_STREQ(s.serverName, "gate");
            EXPECT_STREQ(s.location, "Hall 3");
            EXPECT_EQ(s.dns1, Ipv4("10.2.0.53"));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(RpFilter, TwoDevices, testing::Values(0, 1));

TEST(Search, OneDeviceOnTwoInterfacesInEveryCycleIsListedOnce)
{
    ORV_REQUIRE_PRIVATE_NETWORK();
    UseShortSearchCycles();
    DeviceNamespace ns;
    ORV_ASSERT_NET(ns.Create(why));
    ORV_ASSERT_NET(ns.AddVeth("h1", "10.1.0.1/24", "d1", "10.1.0.2/24", 0, why));
    ORV_ASSERT_NET(ns.AddVeth("h2", "10.2.0.1/24", "d2", "10.2.0.2/24", 0, why));
    const uint8_t mac[6] = {0x02, 0, 0, 0, 0, 0x21};
    UdpEmulator emu(ns.fd());
    emu.Add(Switch("10.1.0.2", mac, 0x0570));  // answers 'I' and 'H' on both links
    std::string why;
    ASSERT_TRUE(emu.Start(&why)) << why;

    SearchContext context;
    AllowAllSenders(&context);
    context.thread = std::thread(broadcast_search, &context);
    for (int k = 0; k < 200; ++k) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::lock_guard<std::mutex> hold(context.lock);
        if (!context.found.empty()) {
            context.countdown = 0;  // only a new device may set it back
            break;
        }
    }
    // Two links, two requests: four replies a cycle. A reply of the third
    // cycle means the thread has listened the second through, however long
    // the machine took for it.
    for (int k = 0; k < 2000 && emu.RepliesSent() < 9; ++k)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    {
        std::lock_guard<std::mutex> hold(context.lock);
        context.stop = 1;
    }
    context.thread.join();
    ASSERT_EQ(context.found.size(), 1u);
    EXPECT_EQ(context.countdown, 0u);
    EXPECT_GE(emu.RepliesSent(), 8u);
}

// A host with more addresses than one readiness set of the original held: the
// sockets of the last rows (h2's, sorted after h1's 64) are listened to as well.
TEST(Search, EverySocketIsListenedToPastSixtyFourAddresses)
{
    ORV_REQUIRE_PRIVATE_NETWORK();
    UseShortSearchCycles();
    DeviceNamespace ns;
    ORV_ASSERT_NET(ns.Create(why));
    ORV_ASSERT_NET(ns.AddVeth("h1", "10.1.0.1/24", "d1", "10.1.0.200/24", 0, why));
    ORV_ASSERT_NET(ns.AddVeth("h2", "10.2.0.1/24", "d2", "10.2.0.200/24", 0, why));
    for (int k = 101; k < 164; ++k)
        ASSERT_TRUE(RunProgram({"ip", "addr", "add", "10.1.0." + std::to_string(k) + "/24", "dev", "h1"}));
    for (int k = 2; k <= 6; ++k)
        ASSERT_TRUE(RunProgram({"ip", "addr", "add", "10.2.0." + std::to_string(k) + "/24", "dev", "h2"}));
    int d2 = 0;
    ns.RunInside([&] { d2 = InterfaceIndex("d2"); });
    const uint8_t macA[6] = {0x02, 0, 0, 0, 0, 0x41}, macB[6] = {0x02, 0, 0, 0, 0, 0x42};
    UdpEmulator emu(ns.fd());
    emu.Add(Switch("10.1.0.200", macA, 0x4B08));
    EmuDevice far = Switch("10.2.0.200", macB, 0x4B08);
    far.ifindex = d2;  // heard only through h2's six rows
    emu.Add(far);
    std::string why;
    ASSERT_TRUE(emu.Start(&why)) << why;

    SearchContext context;
    AllowAllSenders(&context);
    RunSearch(&context, 2, 3000);
    EXPECT_NE(FindByIp(context.found, "10.1.0.200"), nullptr);
    const ServerInfo* found = FindByIp(context.found, "10.2.0.200");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(ntohl(found->localAddress) >> 8, ntohl(Ipv4("10.2.0.0")) >> 8);
}

// A cycle that listens for a minute still looks at the flag after every
// slice: the thread ends within seconds, however busy the machine.
TEST(Search, StopFlagEndsTheThreadWithinAWaitSlice)
{
    ORV_REQUIRE_PRIVATE_NETWORK();  // only 127.0.0.1 here: nothing to send on
    Limits() = ProtocolLimits();
    Limits().searchListenMs = 60000;
    SearchContext context;
    AllowAllSenders(&context);
    uint32_t joinMs = RunSearch(&context, 0, 350);
    EXPECT_LT(joinMs, 10000u);
    EXPECT_TRUE(context.found.empty());
}

struct FaultCase {
    const char* ip;
    uint16_t model;
    bool longReply;
    EmuFault fault;
    size_t oversize;
    bool listed;
};

const FaultCase kFaults[] = {
    {"10.1.0.2", 0x4B08, false, EmuFault::None, 0, true},
    {"10.1.0.3", 0x4B08, false, EmuFault::WrongOpcode, 0, false},
    {"10.1.0.4", 0x1280, true, EmuFault::WrongId, 0, false},
    {"10.1.0.5", 0x4B08, false, EmuFault::WrongInterface, 0, false},
    {"10.1.0.6", 0x4B08, false, EmuFault::WrongLength, 0, false},
    {"10.1.0.7", 0x1280, true, EmuFault::WrongLength, 0, false},
    {"10.1.0.8", 0x1280, true, EmuFault::Oversize, 100, false},  // valid first 64 bytes
    {"10.1.0.9", 0x4B08, false, EmuFault::Oversize, 65, false},
    {"10.1.0.10", 0x4B08, false, EmuFault::Silence, 0, false},
    {"10.1.0.11", 0x1234, false, EmuFault::None, 0, false},  // short reply, no model name
    {"10.1.0.12", 0x1234, true, EmuFault::None, 0, true},    // the same code, long reply
    {"10.1.0.13", 0x0C08, false, EmuFault::Delay, 0, true},
};

class FaultyDevices : public testing::Test {
protected:
    void SetUp() override
    {
        ORV_REQUIRE_PRIVATE_NETWORK();
        UseShortSearchCycles();
        ORV_ASSERT_NET(ns_.Create(why));
        ORV_ASSERT_NET(ns_.AddVeth("h1", "10.1.0.1/24", "d1", "10.1.0.2/24", 0, why));
        emu_ = std::make_unique<UdpEmulator>(ns_.fd());
        uint8_t last = 0x30;
        for (const FaultCase& c : kFaults) {
            if (std::strcmp(c.ip, "10.1.0.2") != 0)
                ORV_ASSERT_NET(ns_.Ip({"addr", "add", std::string(c.ip) + "/24", "dev", "d1"}, why));
            const uint8_t mac[6] = {0x02, 0, 0, 0, 0, last++};
            EmuDevice d = c.longReply ? VideoServer(c.ip, mac, "Kamio") : Switch(c.ip, mac, c.model);
            d.modelCode = c.model;
            d.searchFault = c.fault;
            d.oversizeLength = c.oversize;
            d.delayMs = 150;
            emu_->Add(d);
        }
        std::string why;
        ASSERT_TRUE(emu_->Start(&why)) << why;
    }

    DeviceNamespace ns_;
    std::unique_ptr<UdpEmulator> emu_;
};

TEST_F(FaultyDevices, OnlyWellFormedRepliesAreListed)
{
    SearchContext context;
    AllowAllSenders(&context);
    Recorder recorder;
    RunSearch(&context, 0, 900);
    for (const FaultCase& c : kFaults)
        EXPECT_EQ(FindByIp(context.found, c.ip) != nullptr, c.listed) << c.ip;
    EXPECT_EQ(context.found.size(), 3u);
    EXPECT_TRUE(recorder.Messages().empty());
}

TEST_F(FaultyDevices, FilterKeepsOneSender)
{
    SearchContext context;
    context.filter.sin_family = AF_INET;
    context.filter.sin_addr.s_addr = Ipv4("10.1.0.12");
    RunSearch(&context, 0, 500);
    ASSERT_EQ(context.found.size(), 1u);
    EXPECT_EQ(context.found[0].ipAddress, Ipv4("10.1.0.12"));
    EXPECT_EQ(context.found[0].kind, 1u);
}

}  // namespace
