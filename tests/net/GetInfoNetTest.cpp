// GetServerInfo and Getinfo against emulated devices on the interface's subnet.
#include <gtest/gtest.h>

#include <cstring>

#include "NetTestSupport.h"
#include "device/GetInfo.h"
#include "emulator/UdpEmulator.h"
#include "support/DeviceNetwork.h"
#include "support/PrivateNetwork.h"

namespace {

struct Case {
    const char* what;
    uint32_t kind;
    uint16_t model;
    size_t form;
    EmuFault fault;
    int result;
};

const Case kCases[] = {
    {"video server, 178 bytes", 1, 0x1280, 178, EmuFault::None, 0},
    {"video server, 98 bytes", 1, 0x1280, 98, EmuFault::None, 0},
    {"video server, 86 bytes", 1, 0x1280, 86, EmuFault::None, 0},
    {"switch, 178 bytes", 0, 0x4B08, 178, EmuFault::None, -1},
    {"ORV-570, 1186 bytes", 0, 0x0570, 1186, EmuFault::None, 0},
    {"KV4120, 1186 bytes", 0, 0x4B08, 1186, EmuFault::None, -1},
    {"status 1", 0, 0x4B08, 86, EmuFault::WrongStatus, -1},
    {"wrong id", 1, 0x1280, 178, EmuFault::WrongId, -1},
    {"wrong opcode", 0, 0x4B08, 86, EmuFault::WrongOpcode, -1},
    {"oversize", 0, 0x0570, 1186, EmuFault::Oversize, -1},
    {"silence", 0, 0x4B08, 86, EmuFault::Silence, -1},
    {"late but inside the wait", 0, 0x4B08, 86, EmuFault::Delay, 0},
};

TEST(GetInfo, FormsStoredPerKind)
{
    ORV_REQUIRE_PRIVATE_NETWORK();
    UseShortSearchCycles();
    DeviceNamespace ns;
    ORV_ASSERT_NET(ns.Create(why));
    ORV_ASSERT_NET(ns.AddVeth("h1", "10.1.0.1/24", "d1", "10.1.0.2/24", 0, why));
    UdpEmulator emu(ns.fd());
    int host = 2;
    for (const Case& c : kCases) {
        std::string ip = "10.1.0." + std::to_string(host++);
        if (host > 3)
            ORV_ASSERT_NET(ns.Ip({"addr", "add", ip + "/24", "dev", "d1"}, why));
        EmuDevice d;
        d.ip = Ipv4(ip.c_str());
        d.getInfoLength = c.form;
        d.getInfoFault = c.fault;
        d.delayMs = 20;
        d.firmwareVersion = 0x02000600;
        d.flags = 0x01;
        std::memset(d.serverName, 'x', 30);  // exactly 30 characters
        d.netmask = Ipv4("255.255.255.0");
        d.gateway = Ipv4("10.1.0.254");
        d.dns1 = Ipv4("10.1.0.53");
        d.addressMode = 1;
        std::strcpy(d.location, "Hall 3");
        d.moduleType[2] = 1;
        std::strcpy(d.moduleName[2], "FX-4");
        std::memset(d.moduleText[7], 't', 120);
        emu.Add(d);
    }
    std::string why;
    ASSERT_TRUE(emu.Start(&why)) << why;

    host = 2;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        std::string ip = "10.1.0." + std::to_string(host++);
        ServerInfo s;
        s.ipAddress = Ipv4(ip.c_str());
        s.kind = c.kind;
        s.modelCode = c.model;
        std::strcpy(s.location, "old");
        s.dns1 = 7;
        ASSERT_EQ(GetServerInfo(&s), c.result);
        if (c.result != 0) {
            EXPECT_EQ(s.firmwareVersion, 0u);
            continue;
        }
        EXPECT_EQ(s.firmwareVersion, 0x02000600u);
        EXPECT_EQ(s.flags, 0x01);
        EXPECT_EQ(std::string(s.serverName), std::string(30, 'x'));
        EXPECT_EQ(s.netmask, Ipv4("255.255.255.0"));
        EXPECT_EQ(s.gateway, Ipv4("10.1.0.254"));
        EXPECT_STREQ(s.location, c.form == 178 ? "Hall 3" : "old");
        EXPECT_EQ(s.dns1, c.form == 98 || c.form == 178 ? Ipv4("10.1.0.53") : 7u);
        if (c.form == 1186) {
            EXPECT_EQ(s.moduleType[2], 1);
            EXPECT_STREQ(s.moduleName[2], "FX-4");
            EXPECT_EQ(std::string(s.moduleText[7]), std::string(120, 't'));
        }
    }

    // The silent device heard three 6-byte requests carrying one id.
    uint32_t silent = Ipv4("10.1.0.12");
    std::vector<std::vector<uint8_t>> requests;
    for (const EmuReceived& r : emu.Received())
        if (r.to == silent)
            requests.push_back(r.bytes);
    ASSERT_EQ(requests.size(), 3u);
    for (const std::vector<uint8_t>& r : requests)
        EXPECT_EQ(r, (std::vector<uint8_t>{0x01, 0, 0, 6, requests[0][4], requests[0][5]}));
}

TEST(GetInfo, QueryStoresThreeValues)
{
    ORV_REQUIRE_PRIVATE_NETWORK();
    UseShortSearchCycles();
    DeviceNamespace ns;
    ORV_ASSERT_NET(ns.Create(why));
    ORV_ASSERT_NET(ns.AddVeth("h1", "10.1.0.1/24", "d1", "10.1.0.2/24", 0, why));
    UdpEmulator emu(ns.fd());
    EmuDevice d;
    d.ip = Ipv4("10.1.0.2");
    d.queryFault = EmuFault::None;
    d.queryValues[0] = 0x11223344;
    d.queryValues[2] = 0xA0B0C0D0;
    emu.Add(d);
    std::string why;
    ASSERT_TRUE(emu.Start(&why)) << why;
    ServerInfo s;
    s.ipAddress = d.ip;
    ASSERT_EQ(Getinfo(&s), 0);
    EXPECT_EQ(s.queryValues[0], 0x11223344u);
    EXPECT_EQ(s.queryValues[1], 0u);
    EXPECT_EQ(s.queryValues[2], 0xA0B0C0D0u);
    ASSERT_GE(emu.Count(0x4A), 1u);

    ServerInfo nobody;
    nobody.ipAddress = Ipv4("10.1.0.99");
    EXPECT_EQ(Getinfo(&nobody), -1);
}

}  // namespace
