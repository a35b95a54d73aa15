// Export then import: the file reads back into the same bytes, and a file
// read into another switch's record leaves every byte it does not carry.
#include <gtest/gtest.h>

#include "V09TestSupport.h"

namespace {

// One pass through a file settles the record (the lists are rebuilt, values the
// file cannot carry are dropped); from then on export and import are exact.
TEST(V09RoundTrip, ExportThenImportIsIdentical)
{
    const ServerInfo server = Server(0x0C08, "record-secret");
    Record r0 = ExampleRecord();
    std::string file0 = Export(server, r0);
    Record r1 = r0;
    ASSERT_EQ(Import(r1, file0), 0u);
    std::string file1 = Export(server, r1);

    // Only the multicast entry without join ports is lost: its line is passed over.
    std::string expected = file0;
    const std::string lost = "MMAC 01-5A-C3-01-02-03 \n";
    ASSERT_NE(expected.find(lost), std::string::npos);
    expected.erase(expected.find(lost), lost.size());
    EXPECT_EQ(file1, expected);

    Record r2 = r1;
    ASSERT_EQ(Import(r2, file1), 0u);
    EXPECT_EQ(r2, r1);
    EXPECT_EQ(Export(server, r2), file1);
}

// Bytes of the record that no key, list or table line carries.
std::vector<std::pair<int, int>> NotCarried()
{
    std::vector<std::pair<int, int>> ranges = {
        {0, 12}, {66, 10}, {92, 16}, {222, 2}, {256, 8}, {344, 4}, {378, 10}, {418, 246},
        {669, 3}, {753, 3}, {3447, 1}, {4916, 72}, {4993, 3}, {5026, 10}, {5066, 10},
        {5106, 10}, {5146, 10}, {5186, 10}, {5285, 1}, {5420, 32}, {7982, 2}, {8500, 8},
    };
    for (int p = 0; p < 8; ++p) {
        ranges.push_back({3448 + 68 * p + 3, 65});   // trunk group, port text and the rest
        ranges.push_back({3992 + 108 * p + 4, 104});  // the device block after its address
        ranges.push_back({3412 + 4 * p + 3, 1});
    }
    for (int i = 0; i < 64; ++i) {
        ranges.push_back({5452 + 40 * i + 2, 2});
        if (i < 63)
            ranges.push_back({5452 + 40 * i + 8, 32});
        ranges.push_back({7988 + 8 * i + 3, 5});
    }
    return ranges;
}

TEST(V09RoundTrip, ImportIntoAnotherRecordKeepsWhatTheFileDoesNotCarry)
{
    std::string file = Export(Server(0x0C08, "x"), ExampleRecord());
    Record b = PatternRecord(11);
    Record r = b;
    ASSERT_EQ(Import(r, file), 0u);
    for (auto [off, len] : NotCarried())
        for (int i = off; i < off + len; ++i)
            ASSERT_EQ(r[i], b[i]) << "byte " << i;

    // Bits of carried fields that no item owns.
    EXPECT_EQ(Le32(r, 24) & ~0x37u, Le32(b, 24) & ~0x37u);
    EXPECT_EQ(Le32(r, 4912) & ~0x12u, Le32(b, 4912) & ~0x12u);
    EXPECT_EQ(Le16(r, 7984) & 0x7FFF, Le16(b, 7984) & 0x7FFF);
    EXPECT_EQ(Le32(r, 5332) & ~0x3F3u, Le32(b, 5332) & ~0x3F3u);
    EXPECT_EQ(Le32(r, 5336) & ~0x3F0u, Le32(b, 5336) & ~0x3F0u);
    for (int p = 0; p < 8; ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(r[756 + p] & 0xFC, b[756 + p] & 0xFC);
        EXPECT_EQ(r[3449 + 68 * p] & 0xF8, b[3449 + 68 * p] & 0xF8);
        EXPECT_EQ(r[3413 + 4 * p] & 0x80, b[3413 + 4 * p] & 0x80);
        EXPECT_EQ(r[5340 + p] & 0xF8, b[5340 + p] & 0xF8);
        EXPECT_EQ(r[5348 + p] & 0xF8, b[5348 + p] & 0xF8);
        EXPECT_EQ(Le32(r, 5388 + 4 * p) & 0xFFFFE000, Le32(b, 5388 + 4 * p) & 0xFFFFE000);
    }
    // The IGMP entries keep their VIDs: only the file's VIDs 1 and 23 could match.
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(Le16(r, 7988 + 8 * i) & 0x9FFF, Le16(b, 7988 + 8 * i) & 0x9FFF);
}

}  // namespace
