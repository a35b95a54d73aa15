// ORV-570 item access and its helpers: every set reaches only its own bytes,
// and the conversions of the record's fields.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "Orv570TestSupport.h"

namespace {

using namespace orv570test;

// A half-open range: begin belongs to the item and end does not, so one(0x0C, 4) allows 0x0C to
// 0x0F and leaves 0x10 to the next item.
struct Span {
    int begin, end;
};

// The bytes an item may change, by the record layout; empty for an index the
// item does not take.
std::vector<Span> Footprint(int id, int i)
{
    auto one = [](int at, int size = 1) { return std::vector<Span>{{at, at + size}}; };
    // The two index ranges the cases share. Indexes 0 to 23 are the module ports, 24 and 25 are
    // G-1 and G-2, and 26 to 29 are the trunks, so "fast" is the port range without the trunks.
    bool port = i >= 0 && i < 30, fast = i >= 0 && i < 26;
    // The table holds 64 entries of 68 bytes: 64 * 68 = 0x1100, and 0x1694 + 0x1100 = 0x2794.
    const Span vlanTable{0x1694, 0x2794};
    switch (id) {
    case 4: return one(0x0C, 4);
    case 5: return one(0x10, 4);
    case 6: return one(0x14, 4);
    case 9: return one(0x1C, 4);
    case 10: return one(0x20, 4);
    // These ids share one byte, so the check works per byte here: a set of one id that disturbs a
    // neighbour's bits in 0x18 stays within the footprint.
    case 11: case 805: case 870: case 873: case 874: case 801: return one(0x18);
    case 802: case 803: return one(0x19);
    case 14: return i == 0 ? one(0x4C, 16) : i == 1 ? one(0x5C, 16) : std::vector<Span>{};
    case 16: return one(0x8C, 40);
    case 18: return one(0x105, 40);
    case 19: return one(0x12D, 40);
    case 22: return one(0x285);
    case 23: return one(0x286);
    case 24: return one(0x287);
    case 74: return one(0x13A0, 40);
    case 79: return one(0x14E4, 4);
    case 137: return one(0x3CF0, 2);
    case 138: return one(0x3CF2, 2);
    case 139: return one(0x3CF4, 2);
    case 141: case 442: return one(0x3CF8);
    case 150: return one(0x1468, 46);
    case 151: return one(0x1496, 46);
    case 187: return one(0xB4, 81);
    case 190: return one(0x2B0, 4);
    case 206: return one(0x308, 4);
    case 207: return one(0x30C);
    case 208: return one(0x310, 40);
    case 209: return one(0x338, 40);
    case 210: return one(0x360);
    case 384: return one(0x1398);
    case 385: return one(0x1399);
    case 441: return one(0x3D1D);
    case 445: return {{0x2AA, 0x2AC}, vlanTable};
    case 701: return one(0x4260);
    case 710: case 711: return one(0x4261);
    case 807: return i >= 0 && i < 10 ? one(0x2B4 + 4 * i, 4) : std::vector<Span>{};
    case 875: return i >= 0 && i < 10 ? one(0x2DC + 4 * i, 4) : std::vector<Span>{};
    // Port entries are 68 bytes long. Index 4 starts at 0xBA0 + 272 = 0xCB0, and this item owns
    // byte 0 of it.
    case 808: return port ? one(0xBA0 + 68 * i) : std::vector<Span>{};
    case 809: return port ? one(0xBA0 + 68 * i + 2) : std::vector<Span>{};
    case 810: case 811: case 812: return port ? one(0xBA0 + 68 * i + 1) : std::vector<Span>{};
    case 813:
        if (!port)
            return {};
        // Besides its own byte 3, a group number may touch the trunk entries 26 to 29, because
        // giving a port a group also enables that trunk. They span 0x1288 up to 0x1398, where item
        // 384 begins.
        return {{0xBA0 + 68 * i + 3, 0xBA0 + 68 * i + 4}, {0xBA0 + 68 * 26, 0xBA0 + 68 * 30}};
    case 814: return one(0x4220, 32);
    case 815: return one(0x4240, 32);
    case 816: return one(0x4262);
    case 817: return one(0x4264, 40);
    case 818: return one(0x4263);
    case 819: return one(0x428C, 40);
    case 820: return one(0x24, 40);
    case 821: return one(0x6C, 32);
    case 822: return one(0x139B);
    case 823: return one(0x139A);
    case 824: return port ? one(0x3C3C + i) : std::vector<Span>{};
    case 825: return port ? one(0x3C5A + i) : std::vector<Span>{};
    case 826: return port ? one(0x3C78 + 4 * i, 4) : std::vector<Span>{};
    case 827: return one(0x3CF6, 2);
    // The index here is a group from 0 to 4, and whichever group is set may write anywhere in the
    // 26 bytes. Item 829 reaches the same array one port at a time.
    case 828: return i >= 0 && i < 5 ? one(0x361, 26) : std::vector<Span>{};
    case 829: return port ? one(0x361 + i) : std::vector<Span>{};
    case 830: return port ? one(0x37F + i) : std::vector<Span>{};
    case 831: return i >= 0 && i < 8 ? one(0x23D + i) : std::vector<Span>{};
    case 832: return i >= 0 && i < 64 ? one(0x245 + i) : std::vector<Span>{};
    case 833: return port ? one(0x161C + 4 * i + 1) : std::vector<Span>{};
    // The port's word keeps its PVID in the first two bytes. The VLAN table is allowed as well,
    // since a PVID that has no entry yet claims one there.
    case 834: return port ? std::vector<Span>{{0x161C + 4 * i, 0x161C + 4 * i + 2}, vlanTable} : std::vector<Span>{};
    // The index has to name a port, but the entries touched depend on the VLAN ids in the text, so
    // the whole table is allowed.
    case 835: case 836: return port ? std::vector<Span>{vlanTable} : std::vector<Span>{};
    case 837: return port ? one(0x5130 + 4 * i) : std::vector<Span>{};
    case 838: return port ? one(0x5214 + 4 * i) : std::vector<Span>{};
    case 839: case 840: return one(0x5210);
    case 841: return one(0x3D1E, 2);
    case 842: return fast ? one(0x51A8 + 4 * i) : std::vector<Span>{};
    case 843: return one(0x42B4);
    case 844: return one(0x5034, 40);
    case 845: return one(0x50D4, 2);
    case 846: return one(0x505C, 40);
    case 847: return one(0x42C5);
    case 848: return one(0x42C0, 2);
    case 849: return fast ? one(0x42C8 + 4 * i) : std::vector<Span>{};
    case 850: return i >= 0 && i < 4 ? one(0x13C8 + 40 * i, 40) : std::vector<Span>{};
    case 851:
        if (i < 0 || i >= 32)
            return {};
        // User entries are 104 bytes long. For index 1 this allows 0x4398 to 0x43BF for the name
        // and the single byte 0x43FC, the one ValidRecord zeroes to empty an entry.
        return {{0x4330 + 104 * i, 0x4330 + 104 * i + 40}, {0x4330 + 104 * i + 100, 0x4330 + 104 * i + 101}};
    case 852: return i >= 0 && i < 32 ? one(0x4330 + 104 * i + 40, 20) : std::vector<Span>{};
    case 853: return i >= 0 && i < 32 ? one(0x4330 + 104 * i + 60, 40) : std::vector<Span>{};
    case 855: return port ? one(0x14C4 + i) : std::vector<Span>{};
    case 856: case 857: return port ? one(0x14E8 + 4 * i, 4) : std::vector<Span>{};
    // Eight ids share two 32-bit words, and a single set may change a bit in both, as the value 2
    // does in the Conversions test.
    case 858: case 859: case 860: case 861: case 862: case 863: case 864: case 865: return one(0x1560, 8);
    // Two byte arrays, one byte per port, lie back to back: 0x1568 + 30 = 0x1586.
    case 866: case 867: return port ? std::vector<Span>{{0x1568 + i, 0x1569 + i}, {0x1586 + i, 0x1587 + i}} : std::vector<Span>{};
    case 868: case 869: return port ? one(0x15A4 + 4 * i, 4) : std::vector<Span>{};
    case 871: return port ? one(0x2F94 + 108 * i, 4) : std::vector<Span>{};
    case 872: return one(0x139C);
    // An id without a case owns no byte, so a set that changes anything under it fails the test.
    default: return {};
    }
}

bool Inside(const std::vector<Span>& spans, int at)
{
    for (const Span& s : spans)
        if (at >= s.begin && at < s.end)
            return true;
    return false;
}

// Every set of every id, index and value changes only the item's own bytes;
// ids the row does not serve and indexes outside an item's range change none.
TEST(Orv570Items, SetReachesOnlyItsOwnBytes)
{
    const std::vector<uint8_t> base = Pattern();
    std::vector<std::vector<uint8_t>> inputs;
    // The values cover small enumerations, the first numbers past them, an id with bits above the
    // low 12 (0x1064) and all bits set. Each sits at the front of a 128-byte zeroed buffer, so an
    // item that reads its input as text finds a NUL.
    for (uint32_t v : {0u, 1u, 2u, 3u, 4u, 5u, 7u, 0x1064u, 0xFFFFFFFFu}) {
        std::vector<uint8_t> in(128, 0);
        std::memcpy(in.data(), &v, 4);
        inputs.push_back(in);
    }
    // At 127 characters this text is longer than the largest field in Footprint, the 81 bytes of
    // item 187, so a copy that is not cut to its field shows up in the bytes behind it.
    std::vector<uint8_t> longText(128, 'x');
    longText[127] = 0;
    inputs.push_back(longText);
    // The id list setters need digits and commas to get as far as the VLAN table. The repeated 3
    // also exercises the duplicate case.
    std::vector<uint8_t> vids(128, 0);
    std::memcpy(vids.data(), "5,3,3", 5);
    inputs.push_back(vids);

    int changedSomething = 0;
    for (int id = 0; id <= 900; ++id)
        for (int index : {-1, 0, 1, 3, 9, 25, 29, 30, 63, 64, 100}) {
            std::vector<Span> allowed = Footprint(id, index);
            for (const auto& in : inputs) {
                std::vector<uint8_t> r = base;
                // These flags live outside the record. They are refilled before each set so that a
                // call cannot depend on what an earlier one left in them.
                std::memset(vlanTrunkPort570, 1, sizeof vlanTrunkPort570);
                SetConfigItem570(id, r.data(), in.data(), &index);
                // Only bytes that differ from the base count. Storing the value already present
                // leaves no trace, so the varied inputs are what bring a stray write to light.
                for (int at = 0; at < kConfig570Size; ++at)
                    if (r[at] != base[at]) {
                        ++changedSomething;
                        ASSERT_TRUE(Inside(allowed, at))
                            << "id " << id << " index " << index << " changed byte 0x" << std::hex << at;
                    }
            }
        }
    std::memset(vlanTrunkPort570, 0, sizeof vlanTrunkPort570);
    // Without this count the test would also pass if the sets did nothing at all, since the range
    // check runs only for changed bytes.
    EXPECT_GT(changedSomething, 1000);
}

// A get writes nothing for an id the row does not serve or an index outside
// the item's range, and never more than a text of 330 bytes.
TEST(Orv570Items, GetWritesOnlyItsValue)
{
    const std::vector<uint8_t> r = ValidRecord();
    for (int id = 0; id <= 900; ++id)
        for (int index : {-1, 0, 29, 30, 64}) {
            // The buffer is longer than the largest text, so the bytes from 330 on act as a guard
            // area behind it.
            uint8_t out[400];
            std::memset(out, 0x42, sizeof out);
            GetConfigItem570At(id, index, r.data(), out);
            for (int k = 330; k < 400; ++k)
                ASSERT_EQ(out[k], 0x42) << id;
            // 873 to 875 are set-only; 447 and 448 read what 873 and 874 store.
            bool served = (!Footprint(id, index).empty() && id < 873) || id == 447 || id == 448;
            // A served id may fill the buffer up to the 330 bytes checked above. For the others
            // the whole buffer must still hold the fill value.
            if (served)
                continue;
            for (uint8_t b : out)
                ASSERT_EQ(b, 0x42) << "id " << id << " index " << index;
        }
}

// Conversions between the stored form and the item's value, from the record
// layout's own examples.
TEST(Orv570Items, Conversions)
{
    std::vector<uint8_t> r = Pattern();
    // An access-IP entry with address 0 reads empty whatever its mask.
    Set(r, ITEM_570_ACCESS_IP, 0u, 2);
    Set(r, ITEM_570_ACCESS_MASK, Addr("255.0.0.0"), 2);
    char text[330];
    GetConfigItem570At(ITEM_570_ACCESS_IP, 2, r.data(), text);
    EXPECT_STREQ(text, "");
    Set(r, ITEM_570_ACCESS_IP, Addr("10.1.2.3"), 2);
    GetConfigItem570At(ITEM_570_ACCESS_IP, 2, r.data(), text);
    EXPECT_STREQ(text, "10.1.2.3/255.0.0.0");

    // Port enable: 1 enables, any other value disables.
    Set(r, ITEM_570_PORT_ENABLE, 5u, 4);
    // The record stores the opposite of the item's value: 0 means enabled, 1 disabled.
    EXPECT_EQ(r[0xBA0 + 68 * 4], 1);
    Set(r, ITEM_570_PORT_ENABLE, 1u, 4);
    EXPECT_EQ(r[0xBA0 + 68 * 4], 0);

    // A trunk group number also enables its trunk entry.
    r[0xBA0 + 68 * 27] = 1;
    // Group 2 belongs to trunk entry 26 + 2 - 1 = 27. That entry was marked disabled just before,
    // so the 0 found there can only come from this set.
    Set(r, ITEM_570_TRUNK_GROUP, uint8_t(2), 3);
    EXPECT_EQ(r[0xBA0 + 68 * 3 + 3], 2);
    EXPECT_EQ(r[0xBA0 + 68 * 27], 0);

    // The trunk type of a port in no group is the G-2 entry's.
    Set(r, ITEM_570_TRUNK_GROUP, uint8_t(0), 7);
    // The trunk type is bit 0x08 in byte 1 of a port entry, and entry 25 is G-2. With b starting
    // at 0, the 1 must come from the get.
    r[0xBA0 + 68 * 25 + 1] |= 0x08;
    uint8_t b = 0;
    GetConfigItem570At(ITEM_570_TRUNK_TYPE, 7, r.data(), &b);
    EXPECT_EQ(b, 1);

    // SNMP version: 0, 1, 2 store 5, 3, 4; other values change nothing.
    Set(r, ITEM_SNMP_VERSION, uint8_t(1));
    EXPECT_EQ(r[0x4260], 3);
    Set(r, ITEM_SNMP_VERSION, uint8_t(3));
    EXPECT_EQ(r[0x4260], 3);

    // A PVID keeps 12 bits and claims a VLAN entry when none has the id.
    Set(r, ITEM_570_VLAN_PVID, uint16_t(0x1064), 0);
    // 0x1064 & 0xFFF is 0x064, which is 100; the top digit is dropped.
    EXPECT_EQ(Le32(r, 0x161C) & 0xFFF, 100u);
    bool found = false;
    for (int k = 0; k < 64; ++k) {
        // The 16-bit word at offset 32 of a VLAN entry holds the id in its low 12 bits and the
        // in-use mark in bit 15. An entry with the right id but no mark does not count.
        uint16_t head = Le16(r, 0x1694 + 68 * k + 32);
        found = found || ((head & 0x8000) && (head & 0xFFF) == 100);
    }
    EXPECT_TRUE(found);

    // The address mode: 3 is no mode.
    r[0x18] = 0x06;
    Set(r, ITEM_570_ADDRESS_MODE, 3u);
    EXPECT_EQ(r[0x18], 0x06);
    Set(r, ITEM_570_ADDRESS_MODE, 1u);
    // The low two bits go from 2 to 1 while bit 2 stays set, so 0x06 becomes 0x05.
    EXPECT_EQ(r[0x18], 0x05);

    // Seconds in hundredths; relay events three-valued over two words.
    Set(r, ITEM_ETH_SPAN_MAX_AGE, uint16_t(20));
    EXPECT_EQ(Le16(r, 0x3CF2), 2000);
    Set(r, ITEM_570_RELAY_DI1_F2N, uint8_t(2));
    // The start value 9 is not a possible answer, so a get that writes nothing cannot pass.
    uint32_t v = 9;
    GetConfigItem570At(ITEM_570_RELAY_DI1_F2N, 0, r.data(), &v);
    EXPECT_EQ(v, 2u);
    EXPECT_TRUE(Le32(r, 0x1560) & 0x80);
    EXPECT_TRUE(Le32(r, 0x1564) & 0x80);

    // Passwords: the text, a NUL, blanks; read back without them.
    SetText(r, ITEM_570_PASSWORD, "abc", 1);
    // The field is 3 characters, a NUL and 12 blanks, 16 bytes in all. A string comparison would
    // stop at the NUL and miss the blanks.
    EXPECT_EQ(std::memcmp(&r[0x5C], "abc\0            ", 16), 0);
    GetConfigItem570At(ITEM_570_PASSWORD, 1, r.data(), text);
    EXPECT_STREQ(text, "abc");

    // A time server field without a NUL reads as its 40 bytes, no further.
    std::memset(&r[0x310], 't', 40);
    // The next text field starts directly at 0x338, so a read that waits for a NUL would run on
    // into it.
    GetConfigItem570At(ITEM_ETH_DTIME_SRV1, 0, r.data(), text);
    EXPECT_EQ(std::string(text), std::string(40, 't'));
}

TEST(Orv570Ports, Names)
{
    // An index of -1 means that the text names no port. Module ports count four to a module, so
    // 6-4 is 5 * 4 + 3 = 23.
    struct Case {
        const char* name;
        int index;
    } cases[] = {
        {"1-1", 0}, {"6-4", 23}, {"G-1", 24}, {"g-2", 25}, {"Trk1", 26}, {"trk1", 26}, {"Trk4", 29},
        {"7-1", -1}, {"1-5", -1}, {"G-3", -1}, {"Trk0", -1}, {"Trk5", -1}, {"x", -1}, {"T", -1}, {"", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParsePortName570(c.name), c.index) << c.name;
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(ParsePortName570(PortName570(i).c_str()), i);
    EXPECT_EQ(PortName570(-1), "G-4");
    // 30 is the first index past the trunks. The call must return 0 and leave the caller's buffer
    // as it was.
    char buf[10] = "keep";
    EXPECT_EQ(FormatPortName570(30, buf), 0);
    EXPECT_STREQ(buf, "keep");
}

TEST(Orv570Ports, PortLists)
{
    // Bit i of the mask stands for port index i: 1-1 is bit 0 and 2-3 is bit 4 + 2 = 6, which
    // gives 0x41. One trailing comma is accepted, an empty name between commas is not.
    struct Case {
        const char* text;
        uint32_t mask;
        bool ok;
    } cases[] = {
        {"1-1,2-3", 0x41, true}, {"1-1,", 0x1, true}, {"1-1,9-9", 0, false}, {"", 0, true},
        {"G-2,Trk4", (1u << 25) | (1u << 29), true}, {"1-1,,1-2", 0, false}, {"1-1-1-1-1-1", 0x1, true}, {"1-1xxxxxxxxx", 0, false},
    };
    for (const Case& c : cases) {
        importErrorBits570 = 0;
        // Starting from 7 shows that a failed parse clears the mask instead of leaving the old
        // ports or the ones read so far.
        uint32_t mask = 7;
        EXPECT_EQ(ParsePortList570(mask, c.text, 0x800), c.ok) << c.text;
        EXPECT_EQ(mask, c.mask) << c.text;
        EXPECT_EQ(importErrorBits570, c.ok ? 0u : 0x800u) << c.text;
    }
    EXPECT_EQ(PortListText570(0x41 | (1u << 26)), "1-1,2-3,Trk1");
}

TEST(Orv570Ports, VidLists)
{
    std::vector<uint8_t> r = ValidRecord();
    importErrorBits570 = 0;
    SetFixedVids570(3, 1, "5,3,3", r.data());
    EXPECT_EQ(importErrorBits570, 0u);
    // The ids come back with 3 before 5, the duplicate once, and a comma after each id, also the
    // last; port list texts have no such final comma.
    EXPECT_EQ(FixedVidListText570(3, r.data()), "3,5,");

    // The port's own PVID ends the list; ids before it stay.
    Set(r, ITEM_570_VLAN_PVID, uint16_t(7), 4);
    SetForbiddenVids570(4, 1, "8,7,9", r.data());
    EXPECT_EQ(importErrorBits570, 0x400u);
    EXPECT_EQ(ForbiddenVidListText570(4, r.data()), "8,");

    // A text for a port that is not allowed a list is an error, but an empty one is not. Ids run
    // from 1 to 4094, and a blank inside a number is skipped, so "1 2" is 12.
    struct Case {
        const char* text;
        int allowed;
        uint32_t bits;
    } cases[] = {
        {"12", 0, 0x400}, {"", 0, 0}, {"0", 1, 0x400}, {"4095", 1, 0x400}, {"12345678", 1, 0x400},
        {"1 2", 1, 0}, {"5", 1, 0x400},  // 5 is a fixed VLAN of port 3: not forbidden too
    };
    for (const Case& c : cases) {
        importErrorBits570 = 0;
        SetForbiddenVids570(3, c.allowed, c.text, r.data());
        EXPECT_EQ(importErrorBits570, c.bits) << c.text;
    }
    // The 12 comes from the "1 2" case and outlives the refused "5" after it.
    EXPECT_EQ(ForbiddenVidListText570(3, r.data()), "12,");
}

TEST(Orv570Ports, AddressTexts)
{
    struct Case {
        const char* text;
        int valid;
    } cases[] = {{"1.2.3", 0}, {"1.2.3.256", 0}, {"255.255.255.255", 1}, {"10.0.0.1", 1}, {"", 0}, {"1.2.3.4.5", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(IsValidIpText570(c.text), c.valid) << c.text;

    // 0x99999999 is the fill put in before each parse, so it marks a field left alone. A bad or
    // missing mask still stores the address, a bad address stores neither, and an empty text
    // clears both without an error.
    struct AccessCase {
        const char* text;
        uint32_t address, mask, bits;
    } access[] = {
        {"10.0.0.1/255.0.0.0", Addr("10.0.0.1"), Addr("255.0.0.0"), 0},
        {"10.0.0.1/0.0.0.0", Addr("10.0.0.1"), 0x99999999, 0x4},
        {"10.0.0.1", Addr("10.0.0.1"), 0x99999999, 0x4},
        {"224.0.0.1/255.0.0.0", 0x99999999, 0x99999999, 0x4},
        {"0.0.0.0/255.0.0.0", 0x99999999, 0x99999999, 0x4},
        {"", 0, 0, 0},
    };
    for (const AccessCase& c : access) {
        std::vector<uint8_t> r = Pattern();
        std::memset(&r[0x2B4 + 8], 0x99, 4);
        std::memset(&r[0x2DC + 8], 0x99, 4);
        importErrorBits570 = 0;
        ParseAccessIp570(c.text, 2, r.data());
        EXPECT_EQ(Le32(r, 0x2B4 + 8), c.address) << c.text;
        EXPECT_EQ(Le32(r, 0x2DC + 8), c.mask) << c.text;
        EXPECT_EQ(importErrorBits570, c.bits) << c.text;
    }
}

TEST(Orv570Ports, Timers)
{
    // Arguments are forward delay, maximum age and hello time, in hundredths of a second. This set
    // passes both rules: 2 x (15 - 1) = 28 is at least 20, and 20 is at least 2 x (2 + 1) = 6.
    EXPECT_EQ(CheckStpTimers570(1500, 2000, 200), 0);
    EXPECT_EQ(CheckStpTimers570(1000, 2000, 200), -1);  // 2 x (10 - 1) < 20
    EXPECT_EQ(CheckStpTimers570(1500, 600, 300), -1);   // 6 < 2 x (3 + 1)
}

}  // namespace
