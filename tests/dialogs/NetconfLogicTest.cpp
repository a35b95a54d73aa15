/*
 * Checks the logic behind a network settings dialog on plain values, with no window. A change mask
 * decides which boxes start ticked, and the model code decides how the address mode maps to a
 * radio choice and which controls show. ApplyNetconfEntry then either writes a whole entry into a
 * ServerInfo or refuses it and names the address at fault. The record holds addresses in network
 * byte order and the entry holds them in host order, so the tests convert at each crossing.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <cstring>

#include "config/ChangedGroupMask.h"
#include "device/ServerInfo.h"
#include "dialogs/NetconfLogic.h"

namespace {
constexpr int kKV4120 = 0x4B08;
constexpr int kKV4120x88 = 0x4B88;  // both KV4120 rules and the low byte 0x88
constexpr int kOrv350 = 0x3C08;
constexpr int kLow88 = 0x3C88;
constexpr int kOrv570 = 0x0570;

uint32_t Host(const char* dotted)
{
    return ntohl(inet_addr(dotted));
}
}  // namespace

TEST(NetconfLogic, FieldMaskTicksTheBoxesOfItsGroups)
{
    // The boxes are listed as autoIp, IP, netmask, gateway, DNS, DNS2, which is not the order of
    // the bits: bit 0 ticks the fifth box. The autoIp bit is bit 53, that is bit 21 of the upper
    // 32-bit word, so 0x200000 in the lower word must tick nothing.
    struct Case {
        uint64_t mask;
        NetconfBoxes boxes;
    } cases[] = {
        {0, {}},
        {0x1, {false, false, false, false, true, false}},
        {0x2, {false, true, false, false, false, false}},
        {0x4, {false, false, true, false, false, false}},
        {0x8, {false, false, false, true, false, false}},
        {0x400, {false, false, false, false, false, true}},
        {0x20000000000000ull, {true, false, false, false, false, false}},
        {0x20000000000000ull | 0x40F, {true, true, true, true, true, true}},
        // Groups the dialog does not show, and the address-mode bit in the wrong word.
        {0x10 | 0x200 | 0x200000 | 0x1FF00000000ull, {}},
    };
    for (const Case& c : cases) {
        NetconfBoxes b = NetconfBoxesFromMask(c.mask);
        EXPECT_EQ(b.autoIp, c.boxes.autoIp) << std::hex << c.mask;
        EXPECT_EQ(b.changeIp, c.boxes.changeIp) << std::hex << c.mask;
        EXPECT_EQ(b.changeNetmask, c.boxes.changeNetmask) << std::hex << c.mask;
        EXPECT_EQ(b.changeGateway, c.boxes.changeGateway) << std::hex << c.mask;
        EXPECT_EQ(b.changeDns, c.boxes.changeDns) << std::hex << c.mask;
        EXPECT_EQ(b.changeDns2, c.boxes.changeDns2) << std::hex << c.mask;
    }
    // Builds the mask from its two words and named groups, so that the literals above and
    // FieldMask() cannot drift apart unnoticed.
    ChangedGroupMask m;
    m.first = kGroupIpAddress;
    m.second = kGroup2AddressMode;
    EXPECT_TRUE(NetconfBoxesFromMask(m.FieldMask()).autoIp);
    EXPECT_TRUE(NetconfBoxesFromMask(m.FieldMask()).changeIp);
}

TEST(NetconfLogic, AddressModeChoiceAndBack)
{
    // Most models here read the two low bits, and bit 1 wins: modes 2 and 3 both give choice 2.
    // KV4120 reads bit 0 alone, so mode 2 gives 0 and mode 3 gives 1. Higher bits such as 0x100 do
    // not affect the choice.
    struct Case {
        int model;
        uint32_t mode;
        int choice;
    } opens[] = {
        {kOrv350, 0, 0}, {kOrv350, 1, 1}, {kOrv350, 2, 2}, {kOrv350, 3, 2}, {kOrv350, 0x100, 0},
        {kKV4120, 0, 0}, {kKV4120, 1, 1}, {kKV4120, 2, 0}, {kKV4120, 3, 1},
        {kLow88, 2, 2},  {kOrv570, 3, 2},
    };
    for (const Case& c : opens)
        EXPECT_EQ(AddressModeChoice(c.model, c.mode), c.choice) << std::hex << c.model << " " << c.mode;

    // On the way back only the bits the model reads are replaced. ORV-350 turns 0x103 with choice
    // 0 into 0x100. KV4120 keeps bit 1, so 0x2 with choice 1 becomes 0x3, and a choice of 2 just
    // sets bit 0: 0x100 becomes 0x101.
    struct Back {
        int model;
        uint32_t before;
        int choice;
        uint32_t after;
    } oks[] = {
        {kOrv350, 0x103, 0, 0x100}, {kOrv350, 0x102, 1, 0x101}, {kOrv350, 0x101, 2, 0x102},
        {kOrv350, 0, 2, 2},         {kLow88, 2, 2, 2},
        {kKV4120, 0x2, 1, 0x3},     {kKV4120, 0x3, 0, 0x2}, {kKV4120, 0x100, 2, 0x101},
    };
    for (const Back& c : oks)
        EXPECT_EQ(AddressModeFromChoice(c.model, c.before, c.choice), c.after)
            << std::hex << c.model << " " << c.before << " " << c.choice;
}

TEST(NetconfLogic, ControlsEachModelShows)
{
    // A low byte of 0x88 hides BOOTP but keeps the second DNS server. The KV4120 rules hide both
    // and change the label, and they also hold for 0x4B88, where the two rules meet.
    struct Case {
        int model;
        bool dns2, bootp;
        const char* dhcpLabel;
    } cases[] = {
        {kOrv350, true, true, "DHCP"},     {kOrv570, true, true, "DHCP"},
        {kLow88, true, false, "DHCP"},     {kKV4120, false, false, "Enable"},
        {kKV4120x88, false, false, "Enable"}, {0x1280, true, true, "DHCP"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NetconfShowsDns2(c.model), c.dns2) << std::hex << c.model;
        EXPECT_EQ(NetconfShowsBootp(c.model), c.bootp) << std::hex << c.model;
        EXPECT_STREQ(NetconfDhcpLabel(c.model), c.dhcpLabel) << std::hex << c.model;
    }
}

TEST(NetconfLogic, OkChecksTheFiveAddressesInOrder)
{
    struct Case {
        const char* ip;
        const char* netmask;
        const char* gateway;
        const char* dns1;
        const char* dns2;
        int refused;
    } cases[] = {
        {"10.1.2.3", "255.255.0.0", "10.1.0.1", "8.8.8.8", "1.1.1.1", -1},
        {"0.0.0.0", "0.0.0.0", "0.0.0.0", "0.0.0.0", "0.0.0.0", -1},  // nothing else is checked
        {"240.0.0.1", "255.0.255.0", "10.1.0.1", "8.8.8.8", "1.1.1.1", -1},  // not contiguous, not multicast
        {"10.1.2.255", "255.255.0.0", "10.1.0.1", "8.8.8.8", "1.1.1.1", kNetconfIp},  // a host in /16, still refused
        {"224.0.0.1", "255.255.0.0", "10.1.0.1", "8.8.8.8", "1.1.1.1", kNetconfIp},
        {"239.1.1.1", "255.255.0.0", "10.1.0.1", "8.8.8.8", "1.1.1.1", kNetconfIp},
        {"10.1.2.3", "255.255.255.255", "10.1.0.1", "8.8.8.8", "1.1.1.1", kNetconfNetmask},
        {"10.1.2.3", "255.255.0.0", "10.1.0.255", "8.8.8.8", "1.1.1.1", kNetconfGateway},
        {"10.1.2.3", "255.255.0.0", "10.1.0.1", "230.8.8.8", "1.1.1.1", kNetconfDns1},
        {"10.1.2.3", "255.255.0.0", "10.1.0.1", "8.8.8.8", "1.1.1.255", kNetconfDns2},
        {"10.1.2.255", "255.255.0.0", "10.1.0.255", "8.8.8.8", "1.1.1.1", kNetconfIp},  // only the first
    };
    for (const Case& c : cases) {
        ServerInfo record;
        record.modelCode = kOrv350;
        record.ipAddress = inet_addr("192.168.0.9");
        record.addressMode = 0x101;
        // A value in a field the dialog does not edit, so that an unwanted write there shows in
        // the comparisons below.
        std::strcpy(record.password, "keep");
        ServerInfo before = record;

        NetconfEntry entry;
        entry.autoIp = true;
        entry.choice = 2;
        // The order must match the kNetconf indexes, because the loop below uses the position as
        // the index into hostOrder.
        const char* dotted[] = {c.ip, c.netmask, c.gateway, c.dns1, c.dns2};
        for (int i = 0; i < kNetconfAddressCount; ++i)
            entry.hostOrder[i] = Host(dotted[i]);

        int refused = ApplyNetconfEntry(record, entry);
        EXPECT_EQ(refused, c.refused) << c.ip << " " << c.gateway;
        // A refusal is all or nothing: addresses that passed before the refused one must not have
        // been stored either.
        if (refused >= 0) {
            EXPECT_EQ(std::memcmp(&record, &before, sizeof record), 0) << "refused OK changed the record";
            continue;
        }
        EXPECT_EQ(record.ipAddress, inet_addr(c.ip));
        EXPECT_EQ(record.netmask, inet_addr(c.netmask));
        EXPECT_EQ(record.gateway, inet_addr(c.gateway));
        EXPECT_EQ(record.dns1, inet_addr(c.dns1));
        EXPECT_EQ(record.dns2, inet_addr(c.dns2));
        // Choice 2 replaces the low bits of 0x101 and keeps 0x100, giving 0x102.
        EXPECT_EQ(record.addressMode, 0x102u);
        // Puts the six editable fields back to their old values in a copy. Any difference left is
        // a change that OK must not make.
        ServerInfo rest = record;  // no other field is touched
        rest.ipAddress = before.ipAddress, rest.netmask = before.netmask, rest.gateway = before.gateway;
        rest.dns1 = before.dns1, rest.dns2 = before.dns2, rest.addressMode = before.addressMode;
        EXPECT_EQ(std::memcmp(&rest, &before, sizeof rest), 0);
    }
    // The index that ApplyNetconfEntry returns also selects the message, so the order of the texts
    // must follow the same constants.
    EXPECT_STREQ(kNetconfRefusals[kNetconfIp], "IP address cannot be broadcast or multicast address");
    EXPECT_STREQ(kNetconfRefusals[kNetconfNetmask], "Netmask cannot be broadcast or multicast address");
    EXPECT_STREQ(kNetconfRefusals[kNetconfGateway], "Gateway cannot be broadcast or multicast address");
    EXPECT_STREQ(kNetconfRefusals[kNetconfDns1], "DNS IP cannot be broadcast or multicast address");
    EXPECT_STREQ(kNetconfRefusals[kNetconfDns2], "DNS2 IP cannot be broadcast or multicast address");
}

TEST(NetconfLogic, UntickedAutoIpKeepsTheModeAndUnchangedValuesWriteBackEqual)
{
    ServerInfo record;
    record.modelCode = kKV4120;
    record.ipAddress = inet_addr("10.0.0.5");
    record.netmask = inet_addr("255.0.0.0");
    record.gateway = inet_addr("10.0.0.1");
    record.dns1 = inet_addr("10.0.0.2");
    record.dns2 = inet_addr("10.0.0.3");
    // On KV4120 choice 0 would turn this into 0x2, so the unchanged 0x3 at the end shows that the
    // choice was ignored.
    record.addressMode = 0x3;
    ServerInfo before = record;

    NetconfEntry entry;
    entry.autoIp = false;
    entry.choice = 0;  // the radios show a choice that OK ignores
    entry.hostOrder[kNetconfIp] = ntohl(record.ipAddress);
    entry.hostOrder[kNetconfNetmask] = ntohl(record.netmask);
    entry.hostOrder[kNetconfGateway] = ntohl(record.gateway);
    entry.hostOrder[kNetconfDns1] = ntohl(record.dns1);
    entry.hostOrder[kNetconfDns2] = ntohl(record.dns2);
    EXPECT_EQ(ApplyNetconfEntry(record, entry), -1);
    EXPECT_EQ(std::memcmp(&record, &before, sizeof record), 0);

    // KV4120's hidden second DNS server is still checked.
    entry.hostOrder[kNetconfDns2] = Host("10.0.0.255");
    EXPECT_EQ(ApplyNetconfEntry(record, entry), kNetconfDns2);
}

TEST(NetconfLogic, DisplayTexts)
{
    // Covers leading zeros, which must stay, and lower-case input digits, which must come out in
    // upper case.
    const uint8_t mac[6] = {0x00, 0x40, 0x8c, 0x0a, 0xff, 0x01};
    EXPECT_EQ(FormatMac(mac), "00:40:8C:0A:FF:01");
    // Serial numbers are padded with zeros to five digits, which is just enough for 65535.
    EXPECT_EQ(SerialText(0), "00000");
    EXPECT_EQ(SerialText(42), "00042");
    EXPECT_EQ(SerialText(65535), "65535");
}
