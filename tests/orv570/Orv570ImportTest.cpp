// The ORV-570 import: round trips through the export, bytes no item names
// kept, and a table of the files that the import refuses, with their bits.
#include <gtest/gtest.h>

#include <sstream>
#include <utility>

#include "Orv570TestSupport.h"
#include "config/orv570/Record570.h"
#include "device/ConfigImportError.h"

namespace {

using namespace orv570test;

// The record as an import of its own export leaves it: the form in which
// every value reads back unchanged (held ports take their fixed values).
std::vector<uint8_t> Canonical()
{
    std::vector<uint8_t> r = ValidRecord();
    std::string text = Export(r);
    EXPECT_EQ(Import(r, text), 0u);
    return r;
}

TEST(Orv570Import, RoundTripIsIdentical)
{
    const std::vector<uint8_t> canonical = Canonical();
    const std::string text = Export(canonical);
    std::vector<uint8_t> copy = canonical;
    ASSERT_EQ(Import(copy, text), 0u);
    EXPECT_EQ(copy, canonical);
    EXPECT_EQ(Export(copy), text);

    // LF line ends read as CR LF ones do.
    std::string lf;
    for (char ch : text)
        if (ch != '\r')
            lf.push_back(ch);
    copy = canonical;
    ASSERT_EQ(Import(copy, lf), 0u);
    EXPECT_EQ(copy, canonical);
}

// Bytes (and bits) that no item of the file names come back as the device gave them.
TEST(Orv570Import, UnnamedBytesKept)
{
    const std::string text = Export(Canonical());
    std::vector<uint8_t> other = Pattern(0x11);
    other[0x18] &= ~3;  // a static address, so that the file's addresses count
    const std::vector<uint8_t> before = other;
    ASSERT_EQ(Import(other, text), 0u);

    std::vector<bool> named(kConfig570Size, false);
    auto name = [&](int at, int size) {
        for (int k = 0; k < size; ++k)
            named[at + k] = true;
    };
    name(0x0C, 0x155 - 0x0C);  // addresses, flags, passwords, names
    name(0x23D, 0x288 - 0x23D);
    name(0x2AA, 2);
    name(0x2B0, 0x304 - 0x2B0);
    name(0x308, 5);
    name(0x310, 0x39D - 0x310);
    for (int k = 0; k < 128; ++k) {
        name(0x3A0 + 16 * k + 2, 10);
        name(0x3A0 + 16 * k + 15, 1);
        name(0x2794 + 16 * k + 2, 10);
        name(0x2794 + 16 * k + 15, 1);
    }
    for (int i = 0; i < 30; ++i)
        name(0xBA0 + 68 * i, 4);
    name(0x1398, 5);
    name(0x13A0, 0x161C - 0x13A0);
    name(0x161C, 120);
    for (int k = 0; k < 64; ++k) {
        name(0x1694 + 68 * k + 32, 2);
        name(0x1694 + 68 * k + 36, 30);
        name(0x3D20 + 20 * k, 2);
        name(0x3D20 + 20 * k + 4, 4);
    }
    for (int i = 0; i < 30; ++i)
        name(0x2F94 + 108 * i, 4);
    name(0x3C3C, 0x3CFC - 0x3C3C);
    name(0x3D1C, 4);
    name(0x4220, 0x42B5 - 0x4220);
    name(0x42C0, 2);
    name(0x42C5, 1);
    for (int i = 0; i < 26; ++i) {
        name(0x42C8 + 4 * i, 1);
        name(0x51A8 + 4 * i, 1);
    }
    for (int k = 0; k < 32; ++k) {
        name(0x4330 + 104 * k, 100);
        name(0x4330 + 104 * k + 100, 1);
    }
    name(0x5034, 80);
    name(0x50D4, 2);
    for (int i = 0; i < 30; ++i) {
        name(0x5130 + 4 * i, 1);
        name(0x5214 + 4 * i, 1);
    }
    name(0x5210, 4);
    for (int at = 0; at < kConfig570Size; ++at) {
        if (!named[at]) {
            ASSERT_EQ(other[at], before[at]) << "byte 0x" << std::hex << at;
        }
    }

    // Reserved bits of the words whose other bits are items.
    struct Bits {
        int at, size;
        uint32_t reserved;
    } bits[] = {
        {0x18, 4, 0xFFFFFC08}, {0x3CF8, 4, ~0x12u}, {0x3D1C, 2, 0x7FFF}, {0x5210, 4, ~7u},
    };
    for (const Bits& b : bits) {
        uint32_t x = 0, y = 0;
        std::memcpy(&x, &other[b.at], b.size);
        std::memcpy(&y, &before[b.at], b.size);
        EXPECT_EQ(x & b.reserved, y & b.reserved) << std::hex << b.at;
    }
    for (int i = 0; i < 30; ++i) {
        EXPECT_EQ(Le32(other, 0x161C + 4 * i) & 0xFFFFE000, Le32(before, 0x161C + 4 * i) & 0xFFFFE000);
        EXPECT_EQ(other[0xBA0 + 68 * i + 1] & 0xF0, before[0xBA0 + 68 * i + 1] & 0xF0);
    }
}

// Line edits of the canonical export: a line whose key is "key" is replaced
// (or dropped for an empty replacement); a key that is not in the file is added
// before the end line.
struct Edit {
    std::string key, line;
};

std::string Edited(std::string text, const std::vector<Edit>& edits)
{
    for (const Edit& e : edits) {
        size_t at = std::string::npos;
        for (size_t p = 0; (p = text.find(e.key, p)) != std::string::npos; ++p)
            if ((p == 0 || text[p - 1] == '\n') && p + e.key.size() < text.size() &&
                (text[p + e.key.size()] == '\t' || text[p + e.key.size()] == ' ' || text[p + e.key.size()] == '\r')) {
                at = p;
                break;
            }
        std::string line = e.line.empty() ? "" : e.line + "\r\n";
        if (at == std::string::npos) {
            size_t end = text.find("# ----------End of File");
            text.insert(end, line);
        } else {
            text.replace(at, text.find('\n', at) + 1 - at, line);
        }
    }
    return text;
}

TEST(Orv570Import, RefusedFilesAndTheirBits)
{
    const std::vector<uint8_t> canonical = Canonical();
    const std::string text = Export(canonical);
    const std::string s31(31, 's'), s30(30, 's'), p17(17, 'p'), p16(16, 'p');
    struct Case {
        const char* what;
        std::vector<Edit> edits;
        uint32_t bits;
        uint32_t portsAbsent = 0;
    } cases[] = {
        {"unchanged", {}, 0},
        {"switch name of 30", {{"SwitchName", "SwitchName\t" + s30}}, 0},
        {"switch name of 31", {{"SwitchName", "SwitchName\t" + s31}}, 0x1},
        {"web configuration 2", {{"WebConfig", "WebConfig\t2"}}, 0x1},
        {"admin password of 16", {{"AdminPassword", "AdminPassword\t" + p16}}, 0},
        {"admin password of 17", {{"AdminPassword", "AdminPassword\t" + p17}}, 0x2},
        {"user password of 17", {{"UserPassword", "UserPassword\t" + p17}}, 0x2},
        {"reset password 2", {{"ResetPasswd_En", "ResetPasswd_En\t2"}}, 0x2},
        {"bad third access mask goes on", {{"AccessIp_3", "AccessIp_3\t10.0.0.1/0.0.0.0"}}, 0x4},
        {"bad access mask, later bad key", {{"AccessIp_3", "AccessIp_3\t10.0.0.1/0.0.0.0"}, {"WatchDirection", "WatchDirection\t3"}}, 0x100004},
        {"access list on but empty", {{"AccessIp_1", "AccessIp_1\t"}}, 0x4},
        {"port speed 6", {{"Port_1-1_Speed", "Port_1-1_Speed\t6"}}, 0},
        {"port speed 7", {{"Port_1-1_Speed", "Port_1-1_Speed\t7"}}, 0x8},
        {"port enable 2", {{"Port_Trk2_EN", "Port_Trk2_EN\t2"}}, 0x8},
        {"AUTOIP 3", {{"AUTOIP", "AUTOIP\t3"}}, 0x10},
        {"netmask all ones", {{"Netmask", "Netmask\t255.255.255.255"}}, 0x10},
        {"address with two dots", {{"IPAddress", "IPAddress\t1.2.3"}}, 0x10},
        {"address 0.0.0.0", {{"IPAddress", "IPAddress\t0.0.0.0"}}, 0x10},
        {"no address", {{"IPAddress", "IPAddress"}}, 0x10},
        {"no address under DHCP", {{"AUTOIP", "AUTOIP\t1"}, {"IPAddress", "IPAddress"}}, 0},
        {"time zone 63", {{"TimeZone", "TimeZone\t63"}}, 0x20},
        {"query period 0", {{"QueryTimePeriod", "QueryTimePeriod\t0"}}, 0x20},
        {"trunk group 5", {{"Port_1-1_TrunkGroup", "Port_1-1_TrunkGroup\t5"}}, 0x40},
        {"trunk type 2", {{"Port_1-1_TrunkType", "Port_1-1_TrunkType\t2"}}, 0x40},
        {"trunk of one member", {{"Port_3-2_TrunkGroup", "Port_3-2_TrunkGroup\t0"}}, 0x40},
        {"static and LACP members", {{"Port_3-2_TrunkType", "Port_3-2_TrunkType\t1"}}, 0x40},
        {"G-1 with fast ports", {{"Port_G-1_TrunkGroup", "Port_G-1_TrunkGroup\t1"}}, 0x40},
        {"absent member leaves the trunk", {}, 0x40, 1u << 9},
        {"absent ring port", {}, 0x80, 1u << 0},
        {"ring on Trk2 without members", {{"RapidLoopPort1", "RapidLoopPort1\tTrk2"}}, 0x80},
        {"ring on Trk1", {{"RapidLoopPort1", "RapidLoopPort1\tTrk1"}}, 0},
        {"two ring ports alike", {{"RapidLoopPort2", "RapidLoopPort2\t1-1"}}, 0x80},
        {"ring keys without Rapid Loop", {{"RedundantProtol", "RedundantProtol\t0"}, {"RapidLoopPort1", "RapidLoopPort1\tx"}}, 0},
        {"bridge id 16", {{"BridgeId", "BridgeId\t16"}}, 0x80},
        {"hello time 0", {{"HelloTime", "HelloTime\t0"}}, 0},
        {"forward delay too short", {{"Forwarding", "Forwarding\t4"}}, 0x80},
        {"SNMP auth type 3", {{"Admin_AuthType", "Admin_AuthType\t3"}}, 0x800000},
        {"SNMPv3 short admin password", {{"AdminPassword", "AdminPassword\tshort"}}, 0x800000},
        {"SNMPv1 short admin password", {{"AdminPassword", "AdminPassword\tshort"}, {"SNMPVERSION", "SNMPVERSION\t1"}}, 0},
        {"QoS group 3 0..1", {{"InspectTosPortGroup_3", "InspectTosPortGroup_3\t2"}}, 0x200},
        {"trunk across QoS groups", {{"Port_3-2_TrunkGroup", "Port_3-2_TrunkGroup\t0"}, {"Port_5-1_TrunkGroup", "Port_5-1_TrunkGroup\t1"}}, 0x200},
        {"fixed VLANs of an access port", {{"FixVid_1-1", "FixVid_1-1\t2,3"}}, 0x400},
        {"PVID 4095", {{"VLANPvid_1-1", "VLANPvid_1-1\t4095"}}, 0x400},
        {"forbidden own PVID", {{"FrbVid_1-3", "FrbVid_1-3\t10"}}, 0x400},
        {"querier 2", {{"IGMPSNOOP", "IGMPSNOOP 23 1 2"}}, 0x800},
        {"query period 19", {{"QUERY_PERIOD", "QUERY_PERIOD\t19"}}, 0x800},
        {"multicast MAC without group bit", {{"MMAC", "MMAC 00-5A-C3-01-02-03 1-1"}}, 0x1000},
        {"multicast member no port", {{"MMAC", "MMAC 01-5A-C3-01-02-03 9-9"}}, 0x1000},
        {"unicast on a trunk", {{"UMAC", "UMAC 00-5A-C3-01-02-03 Trk1"}}, 0x8000},
        {"unicast with group bit", {{"UMAC", "UMAC 01-5A-C3-01-02-03 1-1"}}, 0x8000},
        {"port events 0x10", {{"EW_PortEvents_1-1", "EW_PortEvents_1-1\t0x10"}}, 0x10000},
        {"system events empty", {{"EW_SystemEvents", "EW_SystemEvents"}}, 0x10000},
        {"DI 1 both on relay 1", {{"RW_DI1_F2N", "RW_DI1_F2N\t1"}}, 0x20000},
        {"line-swap 2", {{"FASTRECOVERY", "FASTRECOVERY\t2"}}, 0x40000},
        {"device IP multicast", {{"DeviceIP_1-1", "DeviceIP_1-1\t224.0.0.1"}}, 0x80000},
        {"mirror on Trk1", {{"MirrorPort", "MirrorPort\tTrk1"}}, 0x100000},
        {"monitor Trk1", {{"MonitoredPort", "MonitoredPort\tTrk1"}}, 0},
        {"GMRP 2", {{"GMRP_EN_1-1", "GMRP_EN_1-1\t2"}}, 0x1000000},
        {"storm protection 2", {{"BSPEnable", "BSPEnable\t2"}}, 0x2000000},
        {"CF firmware 2", {{"CF_Firm_En", "CF_Firm_En\t2"}}, 0x4000000},
        {"re-auth period 59", {{"Dot1x_ReAuthPeriod", "Dot1x_ReAuthPeriod\t59"}}, 0x8000000},
        {"key in lower case", {{"switchname", "switchname\t" + s31}}, 0},
        {"rate limit of a trunk", {{"RLI_SET_Trk1", "RLI_SET_Trk1\t99"}}, 0},
        {"user 33", {{"Dot1xDB_User_33", "Dot1xDB_User_33\t" + s31}}, 0},
        {"model ORV-350", {{"ModelName", "ModelName\tORV-350"}}, 0x200000},
        {"model ORV-570 and more", {{"ModelName", "ModelName\tORV-5700"}}, 0},
        {"no model line: every key read", {{"ModelName", ""}, {"SwitchName", "SwitchName\t" + s31}}, 0x1},
        {"header without bracket", {{"[Lanterra", "[Lanterra Server Configuration File"}}, 0},
        {"header after a blank line", {{"[Lanterra", "\r\n[Lanterra Server Configuration File]"}}, 0x400000},
        {"no header", {{"[Lanterra", "Lanterra Server Configuration File]"}}, 0x400000},
        {"after the end line", {{"# ----------End", "# ----------End of File----------\r\nWatchDirection\t3"}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> r = canonical;
        ServerInfo device = Device();
        device.portMaskImport &= ~c.portsAbsent;
        EXPECT_EQ(Import(r, Edited(text, c.edits), device), c.bits);
    }

    // An empty file does not reach its end line: refused before its header.
    std::vector<uint8_t> r = canonical;
    EXPECT_EQ(Import(r, ""), uint32_t(kImportErrFileCut));
    EXPECT_EQ(r, canonical);
}

// Values as the import stores them: held ports, lists, and the last line.
TEST(Orv570Import, StoredValues)
{
    const std::vector<uint8_t> canonical = Canonical();
    const std::string text = Export(canonical);
    std::vector<uint8_t> r = canonical;
    std::string edited = Edited(text, {
        {"STP_Cost_3-1", "STP_Cost_3-1\t5"},  // a trunk member: 200000 whatever the value
        {"BridgeId", "BridgeId\t8"},
        {"WebConfig", "WebConfig\t0"},
        {"VLANType_1-1", "VLANType_1-1\t0"},
        {"FixVid_1-1", "FixVid_1-1\t2,3"},
        {"VLANPvid_1-2", "VLANPvid_1-2\t10"},
        {"IGMPSNOOP", "IGMPSNOOP 23 1 1 2-1,2-4"},
        {"MMAC", "MMAC 01-5A-C3-01-02-03 1-1,1-3"},
        {"MMAC2", "MMAC 01-5A-C3-01-02-03 2-4"},
        {"UMAC", "UMAC 00-5A-C3-01-02-03 1-1"},
        {"EW_PortEvents_1-1", "EW_PortEvents_1-1\t0x06"},
        {"WatchDirection", "WatchDirection\t1"},
    });
    edited.resize(edited.size() - 2);  // the end line, the last, without a line end
    ASSERT_EQ(Import(r, edited), 0u);
    EXPECT_EQ(Le32(r, 0x3C78 + 4 * 8), 200000u);
    EXPECT_EQ(Le16(r, 0x3CF6), 32768);
    EXPECT_TRUE(r[0x18] & 0x10);
    char vids[330] = {};
    GetConfigItem570At(ITEM_570_FIXED_VIDS, 0, r.data(), vids);
    EXPECT_STREQ(vids, "2,3,");
    EXPECT_EQ(Le16(r, 0x3D20) & 0x7FFF, 0x7000 | 23);
    EXPECT_EQ(Le32(r, 0x3D24), (1u << 4) | (1u << 7));
    const uint8_t mac[6] = {0x01, 0x5A, 0xC3, 0x01, 0x02, 0x03};
    EXPECT_EQ(std::memcmp(&r[0x2794 + 2], mac, 6), 0);
    EXPECT_EQ(Le32(r, 0x2794 + 8), 1u << 7);  // the second line replaced the members
    EXPECT_EQ(r[0x2794 + 16 + 15], 0);
    EXPECT_EQ(Le32(r, 0x3A0 + 8), 0u);
    EXPECT_EQ(r[0x14C4], 6);
    EXPECT_EQ(r[0x287], 1);
}

}  // namespace

namespace {

using namespace orv570test;

// Ring and coupling ports that are not set (0) do not conflict with each other;
// two set to the same port do.
TEST(Orv570Import, UnsetRingPortsDoNotConflict)
{
    std::vector<uint8_t> r = Canonical();
    std::string text = Edited(Export(r), {{"RedundantProtol", "RedundantProtol\t0"}});
    struct Case {
        uint8_t ring1, ring2, control, coupling;
        uint32_t bits;
    } cases[] = {{0, 0, 0, 0, 0}, {1, 2, 0, 0, 0}, {1, 2, 2, 0, 0x80}, {3, 0, 0, 3, 0x80}};
    for (const Case& c : cases) {
        std::vector<uint8_t> d = r;
        d[0x1398] = c.ring1;
        d[0x1399] = c.ring2;
        d[0x139B] = c.control;
        d[0x139C] = c.coupling;
        EXPECT_EQ(Import(d, text), c.bits) << int(c.ring1) << int(c.ring2) << int(c.control) << int(c.coupling);
    }
}

}  // namespace

namespace {

using namespace orv570test;

std::string Text570(const std::vector<uint8_t>& r, ConfigItemId id, int index = 0)
{
    char buffer[330] = {};
    GetConfigItem570At(id, index, r.data(), buffer);
    return buffer;
}

// The trunk-group byte comes from the device: outside 1..4 it names no trunk,
// and no trunk (or port) becomes available through it.
TEST(Orv570Import, DeviceTrunkGroupOutsideTrk1To4NamesNoTrunk)
{
    const std::vector<uint8_t> canonical = Canonical();
    // Port 4-1 keeps the device's byte: the file has no TrunkGroup line for it.
    const std::string text = Edited(Export(canonical), {{"Port_4-1_TrunkGroup", ""}});
    struct Case {
        uint8_t group;
        const char* line;  // replaces the MonitoredPort line
        uint32_t bits;
    } cases[] = {
        {9, "MonitoredPort\t1-1", 0},
        {255, "MonitoredPort\t1-1", 0},
        {34, "MonitoredPort\tTrk2", 0x100000},  // Trk2 has no members
        {0, "MonitoredPort\tTrk2", 0x100000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.group));
        std::vector<uint8_t> r = canonical;
        r[rec570::PortEntry(12, rec570::kPortTrunkGroup)] = c.group;
        EXPECT_EQ(Import(r, Edited(text, {{"MonitoredPort", c.line}})), c.bits);
    }
}

// A router-port list is accepted at any length when every port in it may be
// named, so an export with many router ports imports again.
TEST(Orv570Import, RouterPortListOfAnyLength)
{
    std::vector<uint8_t> r = Canonical();
    // Ports 1-1..2-4 and 3-3..4-4 with G-1, G-2 and Trk1 (3-1 and 3-2 are its members).
    const uint32_t routers = 0xFFu | (0xFFFFu << 10) | (1u << 24) | (1u << 25) | (1u << 26);
    rec570::putLe32(r.data(), rec570::IgmpEntry(0) + rec570::kIgmpRouterPorts, routers);
    const std::string text = Export(r);
    ASSERT_NE(text.find("IGMPSNOOP\t23\t1\t0\t1-1,1-2,1-3,1-4,2-1,"), std::string::npos);
    std::vector<uint8_t> copy = r;
    ASSERT_EQ(Import(copy, text), 0u);
    EXPECT_EQ(Le32(copy, rec570::IgmpEntry(0) + rec570::kIgmpRouterPorts), routers);
    EXPECT_EQ(copy, r);

    const std::string many = "1-1,1-2,1-3,1-4,2-1,2-2,2-3,2-4,3-3,3-4,4-1,4-2";
    const struct {
        std::string list;
        uint32_t bits;
    } cases[] = {
        {many, 0},
        {many + ",9-9", 0x800},   // no such port
        {many + ",Trk3", 0x800},  // a trunk without members
        {many + ",3-1", 0x800},   // a trunk member
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        copy = r;
        EXPECT_EQ(Import(copy, Edited(text, {{"IGMPSNOOP", "IGMPSNOOP 23 1 0 " + c.list}})), c.bits);
    }
}

// The value starts at the first character above a blank after the blanks and
// tabs that follow the key, wherever the key stands on its line.
TEST(Orv570Import, ValueExtraction)
{
    const std::vector<uint8_t> canonical = Canonical();
    const std::string text = Export(canonical);
    struct Case {
        const char* what;
        Edit edit;
        uint32_t bits;
        ConfigItemId id;
        int index;
        const char* stored;
    } cases[] = {
        {"control character before the value", {"Contact", "Contact \x01" "abc"}, 0, ITEM_ETH_CONTACT, 0, "abc"},
        {"control characters and blanks", {"Contact", "Contact\t\x01 \x02 a b \x03"}, 0, ITEM_ETH_CONTACT, 0, "a b"},
        {"only control characters", {"Contact", "Contact \x01\x02"}, 0, ITEM_ETH_CONTACT, 0, ""},
        {"control character in the key", {"Contact", "Contact\x01" "abc"}, 0, ITEM_ETH_CONTACT, 0, "ops"},
        {"no blank after the key", {"Contact", "Contact\vabc"}, 0, ITEM_ETH_CONTACT, 0, ""},
        {"IGMP list after a control character", {"IGMPSNOOP", "IGMPSNOOP \x14x"}, 0x800, ITEM_ETH_CONTACT, 0, "ops"},
        {"indented admin password", {"AdminPassword", "  AdminPassword\tsecret12"}, 0, ITEM_570_PASSWORD, 1, "secret12"},
        {"tab-indented admin password", {"AdminPassword", "\tAdminPassword secret12"}, 0, ITEM_570_PASSWORD, 1, "secret12"},
        {"indented user password", {"UserPassword", "   UserPassword\tpass word"}, 0, ITEM_570_PASSWORD, 0, "pass word"},
        {"indented empty user password", {"UserPassword", "  UserPassword"}, 0, ITEM_570_PASSWORD, 0, ""},
        {"indented name", {"SwitchName", "\t SwitchName\tHall 3"}, 0, ITEM_ETH_NAME, 0, "Hall 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> r = canonical;
        EXPECT_EQ(Import(r, Edited(text, {c.edit})), c.bits);
        if (c.bits == 0) {
            EXPECT_EQ(Text570(r, c.id, c.index), c.stored);
        }
    }
}

// A stored SNMP version code outside 5, 3 and 4, or an encryption nibble other
// than 0 and 1, has no file value: the export writes a number that the import
// refuses rather than one that stores another setting.
TEST(Orv570Import, OutOfSetSnmpCodesFailTheReimport)
{
    struct Case {
        int at;
        uint8_t value;
    } cases[] = {
        {rec570::kSnmpVersion, 0}, {rec570::kSnmpVersion, 1}, {rec570::kSnmpVersion, 2},
        {rec570::kSnmpVersion, 6}, {rec570::kSnmpVersion, 7}, {rec570::kSnmpVersion, 255},
        {rec570::kSnmpEncryptFlags, 0x02}, {rec570::kSnmpEncryptFlags, 0x0F}, {rec570::kSnmpEncryptFlags, 0x21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.at) + " " + std::to_string(c.value));
        std::vector<uint8_t> r = Canonical();
        r[c.at] = c.value;
        std::vector<uint8_t> copy = r;
        EXPECT_EQ(Import(copy, Export(r)), 0x800000u);
        EXPECT_EQ(copy[c.at], c.value);
    }
    // The codes in the sets go round unchanged.
    for (uint8_t flags : {0x00, 0x01, 0x10, 0x11}) {
        std::vector<uint8_t> r = Canonical();
        r[rec570::kSnmpEncryptFlags] = flags;
        std::vector<uint8_t> copy = r;
        EXPECT_EQ(Import(copy, Export(r)), 0u) << int(flags);
        EXPECT_EQ(copy, r) << int(flags);
    }
}

}  // namespace
