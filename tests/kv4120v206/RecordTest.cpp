// Item access of the 1256-byte record: each item reaches only its own bytes
// and bits, and the Part's value conventions hold.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "Records.h"

namespace {

// Byte offset -> the bits an item may change there, from the record layout.
using Footprint = std::map<int, uint8_t>;

void Bytes(Footprint& f, int offset, int size)
{
    for (int i = 0; i < size; ++i)
        f[offset + i] = 0xFF;
}

// The layout as a table of the record: which bytes and bits each id owns.
// Text fields include the byte after their used width where the field has
// room for a terminator; the location owns exactly its 80 bytes.
std::map<int, Footprint> Layout()
{
    std::map<int, Footprint> l;
    auto bytes = [&](int id, int off, int size) { Bytes(l[id], off, size); };
    auto bits = [&](int id, int off, uint8_t mask) { l[id][off] = mask; };
    bytes(1, 0, 4);
    bytes(2, 4, 2);
    bytes(3, 6, 2);
    bytes(4, 8, 4);
    bytes(5, 12, 4);
    bytes(6, 16, 4);
    bits(7, 20, 0x01);
    bits(8, 20, 0x02);
    bits(112, 20, 0x04);
    bits(20, 20, 0x08);
    bits(21, 20, 0x10);
    bytes(9, 24, 4);
    bytes(10, 28, 4);
    bytes(12, 32, 31);
    bytes(13, 72, 16);
    bytes(14, 88, 16);
    bytes(15, 104, 31);
    bytes(16, 136, 32);
    bytes(18, 216, 31);
    bytes(19, 256, 31);
    bytes(22, 296, 1);
    bytes(23, 297, 1);
    bytes(24, 298, 1);
    for (int k = 0; k < 8; ++k) {
        bytes(26 + 6 * k, 300 + 8 * k, 1);
        bits(27 + 6 * k, 301 + 8 * k, 0x0F);
        bytes(28 + 6 * k, 302 + 8 * k, 1);
        bytes(651 + k, 304 + 8 * k, 4);
        bytes(501 + k, 608 + k, 1);
        bytes(551 + k, 616 + k, 1);
        bytes(601 + k, 624 + 2 * k, 2);
        bytes(88 + k, 860 + k, 1);
        bytes(80 + k, 868 + 4 * k, 2);
        bytes(142 + k, 870 + 4 * k, 2);
        bits(155 + k, 1128 + k, 0x03);
        bits(163 + k, 1128 + k, 0x04);
        bytes(171 + k, 1136 + 4 * k, 2);
        bytes(179 + k, 1138 + 4 * k, 2);
    }
    bytes(137, 640, 2);
    bytes(138, 642, 2);
    bytes(139, 644, 2);
    bytes(140, 646, 2);
    bytes(141, 648, 4);
    bytes(104, 652, 2);
    bytes(105, 654, 2);
    bytes(74, 656, 31);
    for (int n = 0; n < 4; ++n)
        bytes(75 + n, 696 + 40 * n, 31);
    bytes(79, 856, 4);
    bytes(150, 900, 46);
    bytes(151, 946, 46);
    bits(152, 1124, 0x01);
    bits(153, 1124, 0x10);
    bits(154, 1124, 0x40);
    bytes(187, 1168, 80);
    return l;
}

TEST(KV4120v206Record, HandlesExactlyThe154Ids)
{
    EXPECT_EQ(ConfigSizeKV4120v206(), 1256);
    EXPECT_EQ(Layout().size(), 154u);
    EXPECT_EQ(KV4120v206Fields().size(), 154u);
}

// Every id from 0 to 900 is set on two complementary patterns with an input
// of all one-bits (a 99-character text for text items): a byte or bit outside
// the id's footprint never changes, and a carried id changes something.
TEST(KV4120v206Record, SetChangesOnlyTheItemsOwnBytesAndBits)
{
    const std::map<int, Footprint> layout = Layout();
    char input[330];
    std::memset(input, 0xFF, sizeof input);
    input[99] = 0;
    for (int id = 0; id <= 900; ++id) {
        auto it = layout.find(id);
        bool changedSomething = false;
        for (bool complement : {false, true}) {
            Record206 before = PatternRecord();
            if (complement)
                for (uint8_t& b : before)
                    b = uint8_t(~b);
            Record206 after = before;
            SetConfigItemKV4120v206(id, after.data(), input, nullptr);
            for (int i = 0; i < kConfigKV4120v206Size; ++i) {
                uint8_t diff = before[i] ^ after[i];
                uint8_t allowed = 0;
                if (it != layout.end()) {
                    auto bit = it->second.find(i);
                    allowed = bit == it->second.end() ? 0 : bit->second;
                }
                EXPECT_EQ(diff & ~allowed, 0) << "id " << id << " byte " << i;
                changedSomething |= diff != 0;
            }
        }
        EXPECT_EQ(changedSomething, it != layout.end()) << "id " << id;
    }
}

TEST(KV4120v206Record, GetOfAnIdTheRowDoesNotCarryWritesNothing)
{
    const std::map<int, Footprint> layout = Layout();
    Record206 r = PatternRecord();
    for (int id = 0; id <= 900; ++id) {
        if (layout.count(id))
            continue;
        uint8_t out[100];
        std::memset(out, 0xAB, sizeof out);
        GetConfigItemKV4120v206(id, r.data(), out, nullptr);
        for (uint8_t b : out)
            ASSERT_EQ(b, 0xAB) << "id " << id;
    }
}

TEST(KV4120v206Record, ValueConventions)
{
    Record206 r = PatternRecord();

    r[640] = 250;  // hundredths, little-endian
    r[641] = 0;
    EXPECT_EQ(Get16(r, ITEM_ETH_SPAN_HELLO_TIME), 2);
    Set16(r, ITEM_ETH_SPAN_HELLO_TIME, 2);
    EXPECT_EQ(r[640] | r[641] << 8, 200);

    Set32(r, ITEM_ETH_FLAG_DHCP, 1);
    EXPECT_EQ(r[20] & 0x01, 0x01);
    Set32(r, ITEM_ETH_FLAG_DHCP, 2);  // only exactly 1 sets it
    EXPECT_EQ(r[20] & 0x01, 0);

    r[1124] = 0xAE;
    Set32(r, ITEM_ETH_RELAY_SFLAG_POWER1, 1);  // value bit 0x10 counts, not 1
    EXPECT_EQ(r[1124], 0xAE);
    Set32(r, ITEM_ETH_RELAY_SFLAG_POWER1, 0x10);
    EXPECT_EQ(r[1124], 0xBE);
    uint32_t word = Get32(r, ITEM_ETH_RELAY_SFLAG_NORMAL);
    EXPECT_EQ(word & 0xFF, 0xBEu);
    EXPECT_EQ(Get32(r, ITEM_ETH_RELAY_SFLAG_POWER1), word);
    EXPECT_EQ(Get32(r, ITEM_ETH_RELAY_SFLAG_POWER2), word);

    r[1128] = 0xF9;  // bits 3-7 set, link 01
    Set8(r, ITEM_ETH_RELAY_PFLAG_LINK1, 2);
    Set8(r, ITEM_ETH_RELAY_PFLAG_TRAF1, 4);
    EXPECT_EQ(r[1128], 0xFE);
    EXPECT_EQ(Get8(r, ITEM_ETH_RELAY_PFLAG_LINK1), 0xFE);
    EXPECT_EQ(Get8(r, ITEM_ETH_RELAY_PFLAG_TRAF1), 0xFE);

    r[301] = 0xA7;
    Set8(r, ITEM_ETH_PCFG_FLAG1, 0x12);
    EXPECT_EQ(r[301], 0xA2);
    EXPECT_EQ(Get8(r, ITEM_ETH_PCFG_FLAG1), 2);

    Set32(r, ITEM_ETH_RELAY_PLOAD1 + 2, 70000);  // low half of the relay word of port 3
    Set32(r, ITEM_ETH_RELAY_PLOADTIME1 + 2, 12);
    EXPECT_EQ(Get32(r, ITEM_ETH_RELAY_PLOAD1 + 2), 70000u & 0xFFFF);
    EXPECT_EQ(Get32(r, ITEM_ETH_RELAY_PLOADTIME1 + 2), 12u);

    SetText(r, ITEM_ETH_USERNAME, "sixteen-chars-ab");
    EXPECT_EQ(GetText(r, ITEM_ETH_USERNAME), "sixteen-chars-ab");
    SetText(r, ITEM_ETH_USERNAME, "admin");
    EXPECT_EQ(std::string(reinterpret_cast<char*>(&r[72]), 16), "admin           ");
    EXPECT_EQ(GetText(r, ITEM_ETH_USERNAME), "admin");

    SetText(r, ITEM_ETH_NAME, std::string(40, 'n'));
    EXPECT_EQ(GetText(r, ITEM_ETH_NAME), std::string(30, 'n'));
    EXPECT_EQ(r[166], 0);
    EXPECT_EQ(r[167], 0);
}

// The location fills its 80 bytes without a terminator; byte 1248 lies
// outside the field and keeps the device's value.
TEST(KV4120v206Record, FullLocationLeavesByte1248)
{
    Record206 r = PatternRecord();
    uint8_t after = r[1248];
    SetText(r, ITEM_ETH_LOCATION, std::string(85, 'L'));
    EXPECT_EQ(r[1248], after);
    EXPECT_EQ(GetText(r, ITEM_ETH_LOCATION), std::string(80, 'L'));
    SetText(r, ITEM_ETH_LOCATION, "Hall 3");
    EXPECT_EQ(GetText(r, ITEM_ETH_LOCATION), "Hall 3");
    EXPECT_EQ(r[1168 + 79], 0);
    EXPECT_EQ(r[1248], after);
}

}  // namespace
