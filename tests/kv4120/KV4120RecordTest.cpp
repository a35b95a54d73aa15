// Item access of the 656-byte (row 2) and 1124-byte (rows 3, 4) records: every
// item reaches exactly its own bytes or bits, and the values pass as the rows
// define them.
#include <gtest/gtest.h>

#include <set>

#include "KV4120TestSupport.h"

namespace {

// How the sweep picks a value that must change the item.
enum Kind { kWord, kHalf, kByte, kHundredths, kFlag, kMode, kNibble, kLow, kHigh, kText };

struct Footprint {
    ConfigItemId id;
    size_t offset;
    size_t size;
    uint32_t bits;  // for words: the bits of the little-endian value the item owns (0: all)
    Kind kind;
};

// The bytes each item owns, written down from the record layouts.
std::vector<Footprint> CommonFront()
{
    std::vector<Footprint> f = {
        {1, 0, 4, 0, kWord}, {2, 4, 2, 0, kHalf}, {3, 6, 2, 0, kHalf},
        {4, 8, 4, 0, kWord}, {5, 12, 4, 0, kWord}, {6, 16, 4, 0, kWord},
        {7, 20, 4, 0x01, kFlag}, {8, 20, 4, 0x02, kFlag}, {112, 20, 4, 0x04, kFlag},
        {20, 20, 4, 0x08, kFlag}, {21, 20, 4, 0x10, kFlag},
        {9, 24, 4, 0, kWord}, {10, 28, 4, 0, kWord},
        {12, 32, 31, 0, kText}, {13, 72, 16, 0, kText}, {14, 88, 16, 0, kText},
        {15, 104, 31, 0, kText}, {16, 136, 32, 0, kText}, {17, 176, 31, 0, kText},
        {18, 216, 31, 0, kText}, {19, 256, 31, 0, kText},
        {22, 296, 1, 0, kByte}, {23, 297, 1, 0, kByte}, {24, 298, 1, 0, kByte},
    };
    for (int i = 0; i < 8; ++i) {
        f.push_back({26 + 6 * i, size_t(300 + 8 * i), 1, 0, kByte});
        f.push_back({27 + 6 * i, size_t(301 + 8 * i), 1, 0x0F, kNibble});
        f.push_back({28 + 6 * i, size_t(302 + 8 * i), 1, 0, kByte});
        f.push_back({651 + i, size_t(304 + 8 * i), 4, 0, kWord});
        f.push_back({501 + i, size_t(608 + i), 1, 0, kByte});
        f.push_back({551 + i, size_t(616 + i), 1, 0, kByte});
        f.push_back({601 + i, size_t(624 + 2 * i), 2, 0, kHalf});
    }
    f.insert(f.end(), {{137, 640, 2, 0, kHundredths}, {138, 642, 2, 0, kHundredths},
                       {139, 644, 2, 0, kHundredths}, {140, 646, 2, 0, kHalf},
                       {141, 648, 4, 0, kWord}, {104, 652, 2, 0, kHalf}, {105, 654, 2, 0, kHalf}});
    return f;
}

void AddMail(std::vector<Footprint>& f, size_t server, size_t to1, size_t events, size_t portEvents,
             size_t traffic)
{
    f.push_back({74, server, 31, 0, kText});
    for (int k = 0; k < 4; ++k)
        f.push_back({75 + k, to1 + 40 * k, 31, 0, kText});
    f.push_back({79, events, 4, 0, kWord});
    for (int i = 0; i < 8; ++i) {
        f.push_back({88 + i, portEvents + i, 1, 0, kByte});
        f.push_back({80 + i, traffic + 4 * i, 4, 0x0000FFFF, kLow});
        f.push_back({142 + i, traffic + 4 * i, 4, 0xFFFF0000, kHigh});
    }
}

std::vector<Footprint> V10Footprints()
{
    auto f = CommonFront();
    f.push_back({446, 20, 4, 0x03, kMode});
    AddMail(f, 364, 404, 564, 568, 576);
    return f;
}

std::vector<Footprint> V141Footprints()
{
    auto f = CommonFront();
    AddMail(f, 656, 696, 856, 860, 868);
    f.push_back({150, 900, 46, 0, kText});
    f.push_back({151, 946, 46, 0, kText});
    return f;
}

// Ids row 2 answers on get and ignores on set.
std::set<ConfigItemId> V10GetOnly()
{
    std::set<ConfigItemId> s;
    for (int id = 152; id <= 178; ++id)
        s.insert(id);
    return s;
}

void SetChangingValue(const ConfigConverterEntry& row, Record& r, const Footprint& f)
{
    uint8_t current[100] = {};  // wide enough for any item, texts included
    row.GetItem(f.id, r.data(), current, nullptr);
    uint32_t v;
    std::memcpy(&v, current, 4);
    switch (f.kind) {
    case kWord: case kLow: case kHigh: Set32(row, r, f.id, ~v); break;
    case kHalf: { uint16_t h = uint16_t(~v); row.SetItem(f.id, r.data(), &h, nullptr); break; }
    case kByte: case kNibble: { uint8_t b = uint8_t(~v); row.SetItem(f.id, r.data(), &b, nullptr); break; }
    case kHundredths: { uint16_t h = uint16_t(v + 1); row.SetItem(f.id, r.data(), &h, nullptr); break; }
    case kFlag: Set32(row, r, f.id, (v & 1) ? 0 : 1); break;
    case kMode: Set32(row, r, f.id, v == 1 ? 2 : 1); break;
    case kText: SetText(row, r, f.id, "ZYXWVUTSRQPONMLKJIHGFEDCBAzyxwvutsrqponmlkjihgfedcba"); break;
    }
}

struct RowCase {
    const char* name;
    const ConfigConverterEntry* row;
    std::vector<Footprint> footprints;
    std::set<ConfigItemId> getOnly;
};

std::vector<RowCase> Rows()
{
    return {{"row2", &kRow2, V10Footprints(), V10GetOnly()},
            {"row3", &kRow3, V141Footprints(), {}},
            {"row4", &kRow4, V141Footprints(), {}}};
}

TEST(KV4120Record, SizesAreTheWireSizes)
{
    EXPECT_EQ(kRow2.RecordSize(), 656);
    EXPECT_EQ(kRow3.RecordSize(), 1124);
    EXPECT_EQ(kRow4.RecordSize(), 1124);
}

// Set of each item on a pattern record changes something, and only that item's
// bytes or bits.
TEST(KV4120Record, EachItemChangesOnlyItsOwnBytes)
{
    for (const RowCase& rc : Rows()) {
        for (const Footprint& f : rc.footprints) {
            SCOPED_TRACE(std::string(rc.name) + " id " + std::to_string(f.id));
            Record before = PatternRecord(*rc.row);
            Record after = before;
            SetChangingValue(*rc.row, after, f);
            EXPECT_NE(before, after);
            for (size_t i = 0; i < before.size(); ++i) {
                bool inside = i >= f.offset && i < f.offset + f.size;
                if (!inside) {
                    EXPECT_EQ(before[i], after[i]) << "byte " << i;
                } else if (f.bits) {
                    uint32_t owned = f.size == 4 ? (f.bits >> (8 * (i - f.offset))) & 0xFF : f.bits;
                    EXPECT_EQ(before[i] & ~owned & 0xFF, after[i] & ~owned & 0xFF) << "byte " << i;
                }
            }
        }
    }
}

// Ids a row does not carry, and its get-only aliases on set, touch nothing.
TEST(KV4120Record, OtherIdsTouchNothing)
{
    for (const RowCase& rc : Rows()) {
        std::set<ConfigItemId> carried;
        for (const Footprint& f : rc.footprints)
            carried.insert(f.id);
        for (ConfigItemId id = -1; id <= 1000; ++id) {
            if (carried.count(id))
                continue;
            SCOPED_TRACE(std::string(rc.name) + " id " + std::to_string(id));
            Record r = PatternRecord(*rc.row);
            uint8_t in[100];
            std::memset(in, '1', sizeof in);
            rc.row->SetItem(id, r.data(), in, nullptr);
            EXPECT_EQ(r, PatternRecord(*rc.row));
            if (!rc.getOnly.count(id)) {
                uint8_t out[100];
                std::memset(out, 0xA5, sizeof out);
                rc.row->GetItem(id, r.data(), out, nullptr);
                for (uint8_t b : out)
                    ASSERT_EQ(b, 0xA5);
            }
        }
    }
}

TEST(KV4120Record, Row2RelayIdsReadTheMailWarnings)
{
    Record r = PatternRecord(kRow2);
    for (int id = 152; id <= 154; ++id)
        EXPECT_EQ(Get32(kRow2, r, id), Le32At(r, 564));
    for (int i = 0; i < 8; ++i) {
        uint8_t link = 0, traf = 0;
        kRow2.GetItem(155 + i, r.data(), &link, nullptr);
        kRow2.GetItem(163 + i, r.data(), &traf, nullptr);
        EXPECT_EQ(link, r[568 + i]);
        EXPECT_EQ(traf, r[568 + i]);
        EXPECT_EQ(Get32(kRow2, r, 171 + i), Le32At(r, 576 + 4 * i) & 0xFFFF);
    }
}

TEST(KV4120Record, Row4AccessIsRow3Access)
{
    for (ConfigItemId id = 0; id <= 1000; ++id) {
        Record a = PatternRecord(kRow3), b = a;
        uint8_t outA[100] = {}, outB[100] = {};
        kRow3.GetItem(id, a.data(), outA, nullptr);
        kRow4.GetItem(id, b.data(), outB, nullptr);
        ASSERT_EQ(0, std::memcmp(outA, outB, sizeof outA)) << id;
        uint8_t in[100];
        std::memset(in, 0x37, sizeof in);
        kRow3.SetItem(id, a.data(), in, nullptr);
        kRow4.SetItem(id, b.data(), in, nullptr);
        ASSERT_EQ(a, b) << id;
    }
}

// The value rules, case by case.
struct ValueCase {
    const char* name;
    const ConfigConverterEntry* row;
    void (*run)(const ConfigConverterEntry& row, Record& r);
};

const ValueCase kValueCases[] = {
    {"hello 2 stores 200, 700 wraps to 4464", &kRow2, [](auto& row, Record& r) {
         uint16_t s = 2;
         row.SetItem(137, r.data(), &s, nullptr);
         EXPECT_EQ(Le16At(r, 640), 200);
         EXPECT_EQ(Get32(row, r, 137) & 0xFFFF, 2u);
         s = 700;
         row.SetItem(137, r.data(), &s, nullptr);
         EXPECT_EQ(Le16At(r, 640), 4464);
         EXPECT_EQ(Get32(row, r, 137) & 0xFFFF, 44u);
     }},
    {"stored 250 hundredths read as 2", &kRow3, [](auto& row, Record& r) {
         r[640] = 250;
         r[641] = 0;
         EXPECT_EQ(Get32(row, r, 137) & 0xFFFF, 2u);
     }},
    {"threshold takes low 16 bits and keeps duration", &kRow2, [](auto& row, Record& r) {
         uint32_t high = Le32At(r, 576) >> 16;
         Set32(row, r, 80, 0x12345);
         EXPECT_EQ(Le32At(r, 576), (high << 16) | 0x2345);
     }},
    {"70000 and 10 into port 1 traffic word", &kRow3, [](auto& row, Record& r) {
         r[868] = 80; r[869] = 0; r[870] = 60; r[871] = 0;
         Set32(row, r, 80, 70000);
         EXPECT_EQ(Le32At(r, 868), (60u << 16) | 4464);
         Set32(row, r, 142, 10);
         EXPECT_EQ(Le32At(r, 868), (10u << 16) | 4464);
         EXPECT_EQ(Get32(row, r, 142), 10u);
         EXPECT_EQ(Get32(row, r, 80), 4464u);
     }},
    {"cable type 0x15 keeps the high nibble", &kRow2, [](auto& row, Record& r) {
         uint8_t high = r[301] & 0xF0, v = 0x15;
         row.SetItem(27, r.data(), &v, nullptr);
         EXPECT_EQ(r[301], high | 5);
     }},
    {"cable type 0xA2 on 0x30 gives 0x32, read 2", &kRow3, [](auto& row, Record& r) {
         r[301] = 0x30;
         uint8_t v = 0xA2, out = 0;
         row.SetItem(27, r.data(), &v, nullptr);
         EXPECT_EQ(r[301], 0x32);
         row.GetItem(27, r.data(), &out, nullptr);
         EXPECT_EQ(out, 2);
     }},
    {"DHCP: only exactly 1 sets the bit", &kRow3, [](auto& row, Record& r) {
         r[20] = 0x1E;
         Set32(row, r, 7, 1);
         EXPECT_EQ(r[20], 0x1F);
         Set32(row, r, 7, 2);
         EXPECT_EQ(r[20], 0x1E);
         Set32(row, r, 7, 1);
         Set32(row, r, 7, 0);
         EXPECT_EQ(r[20], 0x1E);
     }},
    {"address mode 2 sets bit 1 (fast recovery) and clears DHCP", &kRow2, [](auto& row, Record& r) {
         r[20] = 0xF1;
         Set32(row, r, 446, 2);
         EXPECT_EQ(r[20], 0xF2);
         EXPECT_EQ(Get32(row, r, 8), 1u);
         EXPECT_EQ(Get32(row, r, 7), 0u);
         EXPECT_EQ(Get32(row, r, 446), 2u);
         Set32(row, r, 446, 1);
         EXPECT_EQ(r[20], 0xF1);
         Set32(row, r, 446, 5);
         EXPECT_EQ(r[20], 0xF0);
         EXPECT_EQ(Get32(row, r, 446), 0u);
     }},
    {"name abc, and abc with blanks keeps them", &kRow2, [](auto& row, Record& r) {
         SetText(row, r, 16, "abc");
         EXPECT_EQ(0, std::memcmp(&r[136], "abc", 3));
         for (int i = 139; i <= 167; ++i)
             EXPECT_EQ(r[i], 0) << i;
         SetText(row, r, 16, "abc  ");
         EXPECT_EQ(0, std::memcmp(&r[136], "abc  ", 5));
         EXPECT_EQ(GetText(row, r, 16), "abc  ");
     }},
    {"35-character name keeps 30 and two NULs", &kRow3, [](auto& row, Record& r) {
         SetText(row, r, 16, "abcdefghijklmnopqrstuvwxyz0123456789");
         EXPECT_EQ(0, std::memcmp(&r[136], "abcdefghijklmnopqrstuvwxyz0123", 30));
         EXPECT_EQ(r[166], 0);
         EXPECT_EQ(r[167], 0);
         EXPECT_EQ(GetText(row, r, 16), "abcdefghijklmnopqrstuvwxyz0123");
     }},
    {"user name operator is blank-padded and read back trimmed", &kRow2, [](auto& row, Record& r) {
         SetText(row, r, 13, "operator");
         EXPECT_EQ(0, std::memcmp(&r[72], "operator        ", 16));
         EXPECT_EQ(GetText(row, r, 13), "operator");
         SetText(row, r, 13, "sixteen-chars-ok");
         EXPECT_EQ(GetText(row, r, 13), "sixteen-chars-ok");
     }},
    {"full trap text gets its terminator in byte 62", &kRow2, [](auto& row, Record& r) {
         SetText(row, r, 12, "123456789012345678901234567890XYZ");
         EXPECT_EQ(0, std::memcmp(&r[32], "123456789012345678901234567890", 30));
         EXPECT_EQ(r[62], 0);
         EXPECT_EQ(GetText(row, r, 12), "123456789012345678901234567890");
     }},
    {"field with leftovers after its NUL reads up to the NUL", &kRow3, [](auto& row, Record& r) {
         std::memcpy(&r[176], "Hall\0junk", 9);
         EXPECT_EQ(GetText(row, r, 17), "Hall");
     }},
    {"45-character SMTP account from 50", &kRow3, [](auto& row, Record& r) {
         std::string a(50, 'a');
         SetText(row, r, 150, a.c_str());
         EXPECT_EQ(GetText(row, r, 150), std::string(45, 'a'));
         EXPECT_EQ(r[945], 0);
         EXPECT_NE(r[946], 0);
     }},
    {"row 2 carries no SMTP password", &kRow2, [](auto& row, Record& r) {
         char out[46];
         std::memset(out, 0x55, sizeof out);
         row.GetItem(151, r.data(), out, nullptr);
         EXPECT_EQ(out[0], 0x55);
     }},
    {"addresses stay in network order", &kRow3, [](auto& row, Record& r) {
         Set32(row, r, 4, Ip("192.168.1.20"));
         EXPECT_EQ(r[8], 192);
         EXPECT_EQ(r[11], 20);
         EXPECT_EQ(Get32(row, r, 4), Ip("192.168.1.20"));
     }},
    {"numbers are little-endian", &kRow3, [](auto& row, Record& r) {
         Set32(row, r, 79, 0x2A);
         EXPECT_EQ(r[856], 0x2A);
         EXPECT_EQ(r[857], 0);
         uint16_t cost = 0x1234;
         row.SetItem(601, r.data(), &cost, nullptr);
         EXPECT_EQ(r[624], 0x34);
         EXPECT_EQ(r[625], 0x12);
     }},
};

TEST(KV4120Record, ValueRules)
{
    for (const ValueCase& c : kValueCases) {
        SCOPED_TRACE(c.name);
        Record r = PatternRecord(*c.row);
        c.run(*c.row, r);
    }
}

}  // namespace
