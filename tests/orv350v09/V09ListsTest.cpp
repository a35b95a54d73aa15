// The VLAN list texts and table claims, the port list parser, the table
// clearing before an import, and the dotted address check.
#include <gtest/gtest.h>

#include "V09TestSupport.h"
#include "config/orv350/IpTextCheck.h"
#include "platform/Trace.h"

namespace {

// A cleared record whose port p is a Trunk port of this import.
Record TrunkRecord(int p)
{
    Record r = PatternRecord();
    ClearConfigTables350v09(r.data());
    Set32(r, 400 + 4 * p, 0);
    return r;
}

std::string Fixed(const Record& r, int p)
{
    char out[320];
    FormatFixedVlans350v09(p, out, r.data());
    return out;
}

std::string Forbidden(const Record& r, int p)
{
    char out[320];
    FormatForbiddenVlans350v09(p, out, r.data());
    return out;
}

TEST(V09Lists, FixedListInTextOrderFormattedAscending)
{
    Record r = TrunkRecord(2);
    ParseFixedVlans350v09(2, 1, "5,,7,0,4095,3", r.data());
    const uint16_t vids[] = {5, 7, 3};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Le16(r, VlanEntry(i)) & 0x9FFF, 0x9000 | vids[i]);
        EXPECT_EQ(Le32(r, VlanEntry(i) + 4), 1u << (4 * 2 + 2));
    }
    EXPECT_EQ(Le16(r, VlanEntry(3)) & 0x8000, 0);
    EXPECT_EQ(Fixed(r, 2), "3,5,7");
    EXPECT_EQ(Forbidden(r, 2), "");
}

TEST(V09Lists, ListScanning)
{
    struct Case {
        const char* text;
        const char* listed;
    } cases[] = {
        {"2 88", "288"},            // a blank does not end a number
        {"-5", "5"},
        {"1,4094,4095", "1,4094"},  // 4094 is taken, but not listed back: see below
        {"12345678901234567890,9", "9"},
        {"\n5", ""},
        {"", ""},
        {",,,", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Record r = TrunkRecord(0);
        ParseFixedVlans350v09(0, 1, c.text, r.data());
        std::string listed;
        for (int i = 0; i < 64 && (Le16(r, VlanEntry(i)) & 0x8000); ++i)
            listed += (listed.empty() ? "" : ",") + std::to_string(Le16(r, VlanEntry(i)) & 0xFFF);
        EXPECT_EQ(listed, c.listed);
    }
    Record r = TrunkRecord(0);
    ParseFixedVlans350v09(0, 1, "4094,4093", r.data());
    EXPECT_EQ(Fixed(r, 0), "4093");
}

TEST(V09Lists, ForbiddenWinsOverFixed)
{
    Record r = TrunkRecord(1);
    ParseForbiddenVlans350v09(1, 1, "10", r.data());
    EXPECT_EQ(Le16(r, VlanEntry(0)) & 0x8FFF, 0x8000 | 10);
    ParseFixedVlans350v09(1, 1, "10,20", r.data());
    EXPECT_EQ(Fixed(r, 1), "20");
    EXPECT_EQ(Forbidden(r, 1), "10");
    ParseForbiddenVlans350v09(1, 1, "20", r.data());
    EXPECT_EQ(Fixed(r, 1), "");
    EXPECT_EQ(Forbidden(r, 1), "10,20");
    // A forbidden claim leaves bit 12 as it was; a fixed claim sets it.
    Record c = TrunkRecord(1);
    PutLe16(c, VlanEntry(0), 0x0000);
    PutLe16(c, VlanEntry(1), 0x0000);
    ParseForbiddenVlans350v09(1, 1, "30", c.data());
    ParseFixedVlans350v09(1, 1, "31", c.data());
    EXPECT_EQ(Le16(c, VlanEntry(0)), 0x8000 | 30);
    EXPECT_EQ(Le16(c, VlanEntry(1)), 0x9000 | 31);
}

TEST(V09Lists, FullTableDropsNewVids)
{
    Record r = TrunkRecord(0);
    for (int i = 0; i < 64; ++i)
        PutLe16(r, VlanEntry(i), uint16_t(0x8000 | (100 + i)));
    Record before = r;
    ParseFixedVlans350v09(0, 1, "1,2,3", r.data());
    ParseForbiddenVlans350v09(0, 1, "4", r.data());
    FindOrAddVlan350v09(0, 5, r.data());
    EXPECT_EQ(r, before);
    ParseFixedVlans350v09(0, 1, "150", r.data());  // an existing VLAN still takes the port
    EXPECT_EQ(Fixed(r, 0), "150");
}

// 64 four-digit VIDs, one per entry: the longest list there is.
TEST(V09Lists, LongestListFitsItsBuffer)
{
    Record r = TrunkRecord(7);
    std::string list;
    for (int v = 4030; v <= 4093; ++v)
        list += (list.empty() ? "" : ",") + std::to_string(v);
    ParseFixedVlans350v09(7, 1, list.c_str(), r.data());
    char out[400];
    std::memset(out, 0x7F, sizeof out);
    FormatFixedVlans350v09(7, out, r.data());
    EXPECT_EQ(std::string(out), list);
    EXPECT_EQ(std::strlen(out), 319u);
    for (size_t i = 320; i < sizeof out; ++i)
        ASSERT_EQ(out[i], 0x7F);
}

TEST(V09Lists, DuplicateEntriesAreListedOnce)
{
    Record r = TrunkRecord(0);
    for (int i : {0, 1}) {
        PutLe16(r, VlanEntry(i), 0x8000 | 12);
        PutLe32(r, VlanEntry(i) + 4, 0x4);
    }
    EXPECT_EQ(Fixed(r, 0), "12");
}

TEST(V09Lists, PortLists)
{
    std::vector<std::string> traced;
    SetTraceSink([&](const std::string& line) { traced.push_back(line); });
    struct Case {
        const char* text;
        uint8_t mask;
    } cases[] = {
        {"1,3,8", 0x85}, {"1,3,", 0x05}, {"1,9,3", 0x00}, {"", 0x00},  {"\r1", 0x00},
        {"8", 0x80},     {" 2", 0x02},   {"2x,4", 0x0A},  {",1", 0x00}, {"1,0", 0x00},
        {"12345678901234567890", 0x00},
    };
    for (const Case& c : cases) {
        uint8_t mask = 0xEE;
        ParsePortList(&mask, c.text);
        EXPECT_EQ(mask, c.mask) << c.text;
    }
    SetTraceSink(nullptr);
    ASSERT_GE(traced.size(), 3u);
    EXPECT_EQ(traced[0], "port=1\n");
    EXPECT_EQ(traced[2], "port=8\n");
}

TEST(V09Lists, ClearingLeavesVidsAndOtherTables)
{
    Record r = PatternRecord();
    Set32(r, 400, 0);  // port 1 Trunk
    Record before = r;
    ClearConfigTables350v09(r.data());
    for (int i = 0; i < 128; ++i) {
        EXPECT_EQ(r[1868 + 12 * i], 0);
        EXPECT_EQ(r[844 + 8 * i], 0);
        r[1868 + 12 * i] = before[1868 + 12 * i];
        r[844 + 8 * i] = before[844 + 8 * i];
    }
    for (int i = 0; i < 64; ++i) {
        EXPECT_EQ(Le16(r, VlanEntry(i)), Le16(before, VlanEntry(i)) & 0x7FFF);
        EXPECT_EQ(Le32(r, VlanEntry(i) + 4), 0u);
        std::memcpy(&r[VlanEntry(i)], &before[VlanEntry(i)], 2);
        std::memcpy(&r[VlanEntry(i) + 4], &before[VlanEntry(i) + 4], 4);
    }
    EXPECT_EQ(r, before);
    EXPECT_EQ(PortIsTrunk350v09[0], 0u);
    FindOrAddVlan350v09(0, 77, r.data());
    ClearConfigTables350v09(r.data());
    FindOrAddVlan350v09(0, 78, r.data());
    EXPECT_EQ(Le16(r, VlanEntry(0)) & 0x9FFF, 0x9000 | 78);
}

TEST(V09Lists, DottedAddressCheck)
{
    struct Case {
        const char* text;
        int valid;
    } cases[] = {
        {"255.255.255.255", 1}, {"255.255.255.", 1}, {"255.255.", 0},    {"1.2.3.4", 1},
        {"0.0.0.0", 1},         {"1.2.3", 0},        {"1.2.3.4.5", 0},   {"1.2.3.256", 0},
        {"256.1.1.1", 0},       {"a.b.c.d", 0},      {"1.2.3.4x", 0},    {"", 0},
        {"10.0.0.255", 1},      {"1..2.3", 0},       {"1.2.3.-1", 0},    {"192.168.127.253", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsValidIpText(c.text), c.valid) << c.text;
}

}  // namespace
