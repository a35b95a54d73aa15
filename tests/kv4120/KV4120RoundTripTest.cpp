// Export then import: into a copy of the record nothing changes; into another
// record the exported items take the first record's values and every other byte
// stays the second record's.
#include <gtest/gtest.h>

#include "KV4120TestSupport.h"

namespace {

// Items each row's file carries.
std::vector<ConfigItemId> ExportedIds(const ConfigConverterEntry& row, bool ieee)
{
    std::vector<ConfigItemId> ids = {4, 5, 6, 7, 8, 9, 12, 13, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 74,
                                     75, 76, 77, 78, 79};
    for (int i = 0; i < 8; ++i) {
        ids.insert(ids.end(), {26 + 6 * i, 27 + 6 * i, 28 + 6 * i, 651 + i, 88 + i, 80 + i, 142 + i});
        if (ieee)
            ids.insert(ids.end(), {501 + i, 551 + i, 601 + i});
    }
    if (ieee)
        ids.insert(ids.end(), {137, 138, 139, 140});
    if (&row != &kRow2)
        ids.insert(ids.end(), {150, 151});
    if (&row != &kRow4)
        ids.push_back(141);
    return ids;
}

uint32_t Import(const ConfigConverterEntry& row, ServerInfo& server, Record& r, const std::string& file,
                ChangedGroupMask& mask)
{
    ConfigStream in(file);
    return row.ImportText(server, r.data(), in, mask);
}

void CopyItem(const ConfigConverterEntry& row, const Record& from, Record& to, ConfigItemId id)
{
    uint8_t value[100] = {};
    row.GetItem(id, from.data(), value, nullptr);
    row.SetItem(id, to.data(), value, nullptr);
}

struct TripCase {
    const char* name;
    const ConfigConverterEntry* row;
    uint32_t wordA;
    uint32_t wordB;
    uint32_t expectedWord;  // row 4
    bool ieee;
};

const TripCase kTrips[] = {
    {"row2", &kRow2, 1, 0, 0, true},
    {"row3", &kRow3, 1, 0, 0, true},
    {"row4 rapid loop", &kRow4, 0x12, 0x25, 0x12, false},
    {"row4 ieee", &kRow4, 0x20, 0x37, 0x35, true},
};

TEST(KV4120RoundTrip, IntoTheSameRecordChangesNothing)
{
    for (const TripCase& c : kTrips) {
        SCOPED_TRACE(c.name);
        Record a = ExampleRecord(*c.row);
        Set32(*c.row, a, ITEM_REDUNDANCY_WORD, c.wordA);
        ServerInfo server = ExampleServer(0x4B08);
        std::string file = Export(*c.row, server, a);
        Record copy = a;
        ServerInfo target = ExampleServer(0x4B08, "other");
        ChangedGroupMask mask;
        EXPECT_EQ(Import(*c.row, target, copy, file, mask), 0u);
        EXPECT_EQ(copy, a);
        EXPECT_STREQ(target.password, "secret pw");
        EXPECT_EQ(mask.first & (kGroupIpAddress | kGroupNetmask | kGroupGateway | kGroupDns1), 0u);
        EXPECT_NE(mask.first & kGroupDeviceName, 0u);
    }
}

TEST(KV4120RoundTrip, IntoAnotherRecordTakesOnlyTheExportedItems)
{
    for (const TripCase& c : kTrips) {
        SCOPED_TRACE(c.name);
        Record a = ExampleRecord(*c.row);
        Set32(*c.row, a, ITEM_REDUNDANCY_WORD, c.wordA);
        Record b = ExampleRecord(*c.row, 1);
        Set32(*c.row, b, ITEM_REDUNDANCY_WORD, c.wordB);
        std::string file = Export(*c.row, ExampleServer(0x4B08), a);

        Record expected = b;
        for (ConfigItemId id : ExportedIds(*c.row, c.ieee))
            CopyItem(*c.row, a, expected, id);
        if (c.row == &kRow4)
            Set32(*c.row, expected, ITEM_REDUNDANCY_WORD, c.expectedWord);

        ServerInfo target = ExampleServer(0x4B08, "other");
        ChangedGroupMask mask;
        EXPECT_EQ(Import(*c.row, target, b, file, mask), 0u);
        EXPECT_EQ(b, expected);
        for (size_t i = 0; i < b.size(); ++i)
            ASSERT_EQ(b[i], expected[i]) << "byte " << i;
        EXPECT_STREQ(target.password, "secret pw");
    }
}

}  // namespace
