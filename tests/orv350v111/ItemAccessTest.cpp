// Item access of row 1: every id touches only its own bytes, and the value
// conversions of the item table.
#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <cstring>
#include <string>
#include <vector>

#include "config/orv350/Config350v111.h"

namespace {

using Record = std::vector<uint8_t>;

// The odd factor 29 runs through all 256 byte values, so neighbouring bytes differ and a stray or
// shifted write is unlikely to store what was there already.
Record Pattern()
{
    Record r(kConfig350v111Size);
    for (size_t i = 0; i < r.size(); ++i)
        r[i] = uint8_t(0x5B + i * 29);
    return r;
}

struct Range {
    int offset, size;
};

// The bytes an item may change, from the record layout: everything else of the
// record must come back as it was.
std::vector<Range> Footprint(int id)
{
    auto in = [id](int lo, int hi) { return id >= lo && id <= hi; };
    // Some VLAN items may rewrite the whole table: 64 entries, 40 bytes apart, of which only the
    // first 8 bytes may change. The other 32 bytes of an entry are still compared.
    const std::vector<Range> vlanTable = [] {
        std::vector<Range> v;
        for (int e = 0; e < 64; ++e)
            v.push_back({5452 + 40 * e, 8});
        return v;
    }();
    if (id == 1) return {{0, 4}};
    if (in(4, 6)) return {{12 + 4 * (id - 4), 4}};
    // Four ids share one word, so this test cannot tell their bits apart; the Conversions test
    // does that.
    if (id == 8 || id == 446 || id == 447 || id == 448) return {{24, 4}};
    if (in(9, 10)) return {{28 + 4 * (id - 9), 4}};
    if (id == 16) return {{224, 40}};
    if (id == 18) return {{348, 40}};
    if (id == 19) return {{388, 40}};
    if (id == 187) return {{264, 81}};
    if (id == 708) return {{36, 40}};
    if (id == 709) return {{192, 32}};
    if (id == 702) return {{12212, 32}};
    if (id == 703) return {{12244, 32}};
    if (id == 705) return {{12280, 40}};
    if (id == 707) return {{12320, 40}};
    if (id == 189) return {{76, 16}};
    if (id == 74) return {{4996, 30}};
    // The slots are 40 bytes apart but only 30 bytes belong to the text: id 76 owns 5076 to 5105,
    // and a write to the ten bytes behind it fails.
    if (in(75, 78)) return {{5036 + 40 * (id - 75), 30}};
    if (id == 150) return {{5240, 45}};
    if (id == 151) return {{5286, 46}};
    if (id == 190) return {{108, 4}};
    if (in(191, 200)) return {{112 + 4 * (id - 191), 4}};
    if (in(307, 316)) return {{152 + 4 * (id - 307), 4}};
    if (id == 206) return {{664, 4}};
    if (id == 207) return {{668, 1}};
    if (in(208, 209)) return {{672 + 40 * (id - 208), 40}};
    if (id == 210) return {{752, 1}};
    if (in(392, 399)) return {{756 + id - 392, 1}};
    if (in(211, 218)) return {{756 + id - 211, 1}};
    if (in(219, 226)) return {{764 + id - 219, 1}};
    if (in(227, 234)) return {{772 + id - 227, 1}};
    if (in(235, 242)) return {{780 + id - 235, 1}};
    // One table of 64 bytes, 780 to 843, is reached by three runs of ids: 8, 27 and 29. Id 344 is
    // not among them, so the last run subtracts 310 instead of 309: id 343 is byte 814 and id 345
    // is byte 815.
    if (in(317, 343)) return {{780 + id - 309, 1}};
    if (in(345, 373)) return {{780 + id - 310, 1}};
    if (in(243, 250)) return {{3404 + id - 243, 1}};
    if (in(251, 258)) return {{3412 + 4 * (id - 251), 2}};
    if (in(283, 290)) return {{3414 + 4 * (id - 283), 1}};
    if (in(22, 24)) return {{3444 + id - 22, 1}};
    if (in(26, 73)) {
        // Six ids per port, ports 68 bytes apart. Id 39 gives n = 2 and f = 1, so its byte is 3448
        // + 136 + 1 = 3585. Fields 1 and 3 share a byte, and fields 4 and 5 have no item.
        int n = (id - 26) / 6, f = (id - 26) % 6;
        int entry = 3448 + 68 * n;
        if (f == 0) return {{entry, 1}};
        if (f == 1 || f == 3) return {{entry + 1, 1}};
        if (f == 2) return {{entry + 2, 1}};
        return {};
    }
    if (in(291, 298)) return {{3448 + 68 * (id - 291) + 3, 1}};
    if (id == 79) return {{5196, 4}};
    if (in(88, 95)) return {{5200 + id - 88, 1}};
    if (in(80, 87)) return {{5208 + 4 * (id - 80), 2}};
    if (in(142, 149)) return {{5208 + 4 * (id - 142) + 2, 2}};
    if (in(171, 178)) return {{5356 + 4 * (id - 171), 2}};
    if (in(179, 186)) return {{5356 + 4 * (id - 179) + 2, 2}};
    if (id == 438 || id == 439) return {{5332, 4}};
    // Eight bytes are two words, enable at 5332 and select at 5336. These items change both, while
    // 438 and 439 stay in the first.
    if (id == 153 || id == 154 || in(434, 437)) return {{5332, 8}};
    // Ids 155 to 162 and 163 to 170 are two events of the same eight ports: 155 and 163 both own
    // bytes 5340 and 5348.
    if (in(155, 170)) return {{5340 + (id - 155) % 8, 1}, {5348 + (id - 155) % 8, 1}};
    if (id == 383) return {{4990, 1}};
    if (id == 384 || id == 385) return {{4988 + id - 384, 1}};
    if (id == 386) return {{4992, 1}};
    if (id == 387) return {{4991, 1}};
    if (in(137, 140)) return {{11412 + 2 * (id - 137), 2}};
    if (id == 141 || id == 442) return {{11420, 4}};
    if (in(501, 512)) return {{11340 + id - 501, 1}};
    if (in(551, 562)) return {{11352 + id - 551, 1}};
    if (in(601, 612)) return {{11364 + 4 * (id - 601), 4}};
    if (in(651, 662)) return {{10044 + 108 * (id - 651), 4}};
    if (in(400, 431)) {
        // Four ids per port. Field 0 owns only the port's word, field 1 that word and the VLAN
        // table, fields 2 and 3 only the table. Id 401 is port 1, field 1, and so may change 5388
        // to 5391 and the table.
        int p = (id - 400) / 4, f = (id - 400) % 4;
        std::vector<Range> v = vlanTable;
        if (f <= 1)
            v.push_back({5388 + 4 * p, 4});
        return f == 0 ? std::vector<Range>{{5388 + 4 * p, 4}} : v;
    }
    if (id == 445) {
        std::vector<Range> v = vlanTable;
        // This offset lies inside the last table entry, 8 bytes past its start at 5452 + 40 x 63 =
        // 7972, so the table ranges do not cover it.
        v.push_back({7980, 2});
        return v;
    }
    if (id == 440) return {{11442, 2}};
    if (id == 441) return {{11440, 2}};
    if (id == 701) return {{12276, 1}};
    if (id == 704) return {{12278, 1}};
    if (id == 706) return {{12279, 1}};
    if (id == 710 || id == 711) return {{12277, 1}};
    if (id == 104) return {{8504, 2}};
    // An id without an item owns nothing, so setting it must leave the entire record as it was.
    return {};
}

// Values that make most items store something: small numbers, large ones, and
// texts (a text input also reads as a number).
std::vector<std::vector<uint8_t>> Inputs()
{
    std::vector<std::vector<uint8_t>> inputs;
    for (uint32_t v : {0u, 1u, 2u, 4u, 15u, 300u, 0xFFFFFFFFu}) {
        // Each buffer is 330 bytes with zeros behind the value, so an item that reads a text finds
        // an end even when the input is a number.
        std::vector<uint8_t> b(330, 0);
        std::memcpy(b.data(), &v, 4);
        inputs.push_back(b);
    }
    // The first two follow the formats of particular items. The third has 62 characters, more than
    // the fields of 30, 40 and 46 bytes hold, so a missing cut would write into the next field.
    for (const char* text : {"2 512K 0 0 1", "5,6,4000", "abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"}) {
        std::vector<uint8_t> b(330, 0);
        std::memcpy(b.data(), text, std::strlen(text));
        inputs.push_back(b);
    }
    return inputs;
}

TEST(Config350v111Items, SetTouchesOnlyItsOwnBytes)
{
    const Record before = Pattern();
    // Runs past both ends of the id range, so ids below the first and above the last item are
    // tried too.
    for (int id = -1; id <= 713; ++id) {
        std::vector<Range> own = Footprint(id);
        for (const auto& input : Inputs()) {
            SCOPED_TRACE(testing::Message() << "id " << id);
            Record after = before;
            SetConfigItem350v111(id, after.data(), input.data(), nullptr);
            // Puts the item's own bytes back and then compares the whole record, so any difference
            // left is a write outside the footprint. Whether the item stored the right value is
            // not judged here.
            for (const Range& range : own)
                std::memcpy(&after[range.offset], &before[range.offset], range.size);
            ASSERT_EQ(after, before);
        }
    }
}

// A get never writes outside its value (or text buffer) and never changes the
// record; ids without an item leave the buffer untouched.
TEST(Config350v111Items, GetLeavesRecordAndUnservedIdsAlone)
{
    const Record record = Pattern();
    // Includes 307 and 316, which can be set but not read: these masks come out only as part of
    // the text of 191 to 200.
    const std::vector<int> noCase = {0, 2, 3, 7, 11, 15, 17, 20, 21, 25, 30, 31, 72, 96, 105, 136,
                                     152, 188 + 0 * 0, 202, 259, 282, 299, 306, 307, 316, 344,
                                     374, 382, 388, 391, 432, 433, 443, 444, 449, 500, 513, 550,
                                     563, 600, 613, 650, 663, 700, 712};
    for (int id : noCase) {
        if (id == 188)
            continue;  // readable
        uint8_t out[400];
        // A byte other than 0xEE afterwards means that the get wrote something, even if it wrote
        // only a terminator.
        std::memset(out, 0xEE, sizeof out);
        Record copy = record;
        GetConfigItem350v111(id, copy.data(), out, nullptr);
        EXPECT_EQ(copy, record) << id;
        for (uint8_t b : out)
            ASSERT_EQ(b, 0xEE) << id;
    }
}

template <typename T>
T Get(int id, const Record& r)
{
    // Starts at zero, so an item narrower than T leaves the upper bytes clear, and an id without
    // an item reads as 0.
    T v{};
    GetConfigItem350v111(id, r.data(), &v, nullptr);
    return v;
}

std::string GetText(int id, const Record& r)
{
    char out[330];
    // Filled with 0x7F, so a missing terminator appears as extra characters. An empty result
    // therefore proves that the item wrote a NUL, not that it did nothing.
    std::memset(out, 0x7F, sizeof out);
    GetConfigItem350v111(id, r.data(), out, nullptr);
    return std::string(out, strnlen(out, sizeof out));
}

template <typename T>
void Set(int id, Record& r, T v)
{
    SetConfigItem350v111(id, r.data(), &v, nullptr);
}

void SetText(int id, Record& r, const char* text)
{
    char in[330] = {};
    std::strncpy(in, text, sizeof in - 1);
    SetConfigItem350v111(id, r.data(), in, nullptr);
}

TEST(Config350v111Items, Conversions)
{
    EXPECT_EQ(ConfigSize350v111(), 12364);
    // One record serves the whole test, and several steps build on what earlier ones stored, so
    // their order matters.
    Record r(kConfig350v111Size, 0);

    Set<uint16_t>(401, r, 300);
    EXPECT_EQ(r[5388] | (r[5389] << 8), 0x012C);
    Set<uint16_t>(445, r, 4094);
    EXPECT_EQ(Get<uint16_t>(445, r), 4094);

    // The set multiplies by 16, 3 becoming 48, but the get returns the stored 48. The value 16
    // would need 256, which does not fit the byte, and is ignored.
    Set<uint8_t>(551, r, 3);
    EXPECT_EQ(r[11352], 48);
    EXPECT_EQ(Get<uint8_t>(551, r), 48);
    Set<uint8_t>(551, r, 16);
    EXPECT_EQ(r[11352], 48);

    Set<uint16_t>(137, r, 2);
    EXPECT_EQ(r[11412] | (r[11413] << 8), 200);
    EXPECT_EQ(Get<uint16_t>(137, r), 2);
    // The low byte makes the stored time 250 hundredths, and the get cuts it to 2 whole seconds.
    r[11412] = 250;
    EXPECT_EQ(Get<uint16_t>(137, r), 2);

    // Starts with bits of other items set, to show they survive. Value 3 is refused outright, 2
    // swaps 0x01 for 0x02, and setting 447 to 1 clears 0x10, so that bit is stored inverted.
    r[24] = 0xF1;
    Set<uint32_t>(446, r, 3);
    EXPECT_EQ(r[24], 0xF1);
    Set<uint32_t>(446, r, 2);
    EXPECT_EQ(r[24], 0xF2);
    EXPECT_EQ(Get<uint32_t>(446, r), 2u);
    EXPECT_EQ(Get<uint32_t>(188, r), 1u);
    Set<uint32_t>(447, r, 1);
    EXPECT_EQ(r[24], 0xE2);
    EXPECT_EQ(Get<uint32_t>(447, r), 1u);
    EXPECT_EQ(Get<uint32_t>(448, r), 0u);

    Set<uint8_t>(155, r, 1);
    // The second value replaces the first: only bit 0x02 remains, in both the enable and the
    // select byte. Item 163 then adds 0x04 beside it, giving 0x06.
    Set<uint8_t>(155, r, 4);
    EXPECT_EQ(r[5340], 0x02);
    EXPECT_EQ(r[5348], 0x02);
    EXPECT_EQ(Get<uint8_t>(155, r), 4);
    Set<uint8_t>(163, r, 2);
    EXPECT_EQ(r[5340], 0x06);
    EXPECT_EQ(Get<uint8_t>(163, r), 2);

    Set<uint32_t>(436, r, 2);
    EXPECT_EQ(Get<uint32_t>(436, r), 2u);
    Set<uint32_t>(436, r, 1);
    EXPECT_EQ(Get<uint32_t>(436, r), 1u);
    // Bytes 5333 and 5337 hold bits 8 to 15 of the enable and select words. Going from 2 to 1
    // keeps the event enabled and takes its select bit away.
    EXPECT_EQ(r[5333] & 1, 1);
    EXPECT_EQ(r[5337] & 1, 0);

    uint8_t version = 0x33;
    // 7 is no code the item knows, so the get leaves the caller's 0x33 alone.
    r[12276] = 7;
    GetConfigItem350v111(701, r.data(), &version, nullptr);
    EXPECT_EQ(version, 0x33);
    Set<uint8_t>(701, r, 2);
    EXPECT_EQ(r[12276], 4);
    EXPECT_EQ(Get<uint8_t>(701, r), 2);

    // Accessible IP: the address with its mask, nothing when the address is 0.
    uint32_t mask = inet_addr("255.255.255.0");
    Set<uint32_t>(309, r, mask);
    EXPECT_EQ(GetText(193, r), "");
    Set<uint32_t>(193, r, inet_addr("192.168.127.253"));
    EXPECT_EQ(GetText(193, r), "192.168.127.253/255.255.255.0");

    SetText(251, r, "2 512K 0 0 1");
    EXPECT_EQ(r[3412], 2);
    EXPECT_EQ(r[3413], 0x43);
    // Fields are taken one by one: 4 and 16M are not accepted and the old 2 and 512K stay, while
    // the three flags are stored. 0x73 is the old 3 plus 0x10, 0x20 and 0x40.
    SetText(251, r, "4 16M 1 1 1");
    EXPECT_EQ(r[3412], 2);
    EXPECT_EQ(r[3413], 0x73);
    EXPECT_EQ(GetText(251, r), "2 512K 1 1 1");
    Set<uint8_t>(283, r, 5);
    EXPECT_EQ(GetText(283, r), "2M");
    Set<uint8_t>(283, r, 12);  // no name: its number
    EXPECT_EQ(GetText(283, r), "12");

    // Texts: trailing blanks and CRs go, the rest of the field is NUL.
    SetText(16, r, "switch one  \r");
    EXPECT_EQ(GetText(16, r), "switch one");
    EXPECT_EQ(r[224 + 39], 0);
    SetText(189, r, "secret");
    // This field is padded with blanks behind its NUL: six letters, one NUL and nine blanks. The
    // length of 16 is given because the text holds a NUL.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(&r[76]), 16), std::string("secret\0         ", 16));
    EXPECT_EQ(GetText(189, r), "secret");
    std::memset(&r[672], 'x', 40);  // a full time server field stops inside it
    EXPECT_EQ(GetText(208, r), std::string(40, 'x'));
    SetText(151, r, "mail password");
    EXPECT_EQ(GetText(151, r), "mail password");
    // The last of the 46 bytes stays NUL, which leaves room for 45 characters.
    EXPECT_EQ(r[5286 + 45], 0);
}

}  // namespace
