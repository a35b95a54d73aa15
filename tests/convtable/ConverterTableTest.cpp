// The converter table's rows and the one rule that picks the row serving a
// device.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "config/ConfigConverterTable.h"

namespace {

// Turns the entry found into its index in ConfigConverterTable, so the cases can name rows by
// number; a null result becomes -1, the value of kNone.
int RowOf(int model, uint32_t firmware)
{
    const ConfigConverterEntry* row = FindConfigConverter(model, firmware);
    return row ? int(row - ConfigConverterTable) : -1;
}

constexpr int kNone = -1;
constexpr int kKV4120 = 0x4B08, kKV4120Fibre = 0x4B98, kOrv350 = 0x0C08, kLts = 0x2CB8, kOrv570 = 0x0570;

// Both ends of a range belong to it. Row 2 ends at 0x01040000 and row 3 starts at 0x01040100, so
// 0x01040001 to 0x010400FF find no row. The cases sit on each side of such edges, where a wrong
// comparison would show; whoever changes a range in the table has to move them along.
TEST(ConverterTable, RowServingEachBoundaryVersion)
{
    struct Case {
        int model;
        uint32_t firmware;
        int row;
    } cases[] = {
        // KV4120: four ranges with gaps between them, the last one open.
        {kKV4120, 0x00000000, kNone},
        {kKV4120, 0x00FFFFFF, kNone},
        {kKV4120, 0x01000000, 2},
        {kKV4120, 0x01020000, 2},
        {kKV4120, 0x01040000, 2},
        {kKV4120, 0x01040001, kNone},
        {kKV4120, 0x010400FF, kNone},
        {kKV4120, 0x01040100, 3},
        {kKV4120, 0x01050000, 3},
        {kKV4120, 0x01050001, kNone},
        {kKV4120, 0x010500FF, kNone},
        {kKV4120, 0x01050100, 4},
        {kKV4120, 0x02000500, 4},
        {kKV4120, 0x02000501, kNone},
        {kKV4120, 0x020005FF, kNone},
        {kKV4120, 0x02000600, 5},
        {kKV4120Fibre, 0x02000600, 5},
        {kKV4120, 0x7FFFFFFF, 5},
        {kKV4120, 0x80000000, 5},  // compared unsigned
        {kKV4120, 0xFFFFFFFF, 5},
        // ORV-350 and LTS: two ranges with a gap, the second open.
        {kOrv350, 0x0008FFFF, kNone},
        {kOrv350, 0x00090000, 0},
        {kOrv350, 0x01010000, 0},
        {kOrv350, 0x01010001, kNone},
        {kOrv350, 0x010100FF, kNone},
        {kOrv350, 0x01010100, 1},
        {kLts, 0x01010100, 1},
        {kOrv350, 0xFFFFFFFF, 1},
        // ORV-570: every version from 0.0.1.0.
        {kOrv570, 0x00000000, kNone},
        {kOrv570, 0x000000FF, kNone},
        {kOrv570, 0x00000100, 6},
        {kOrv570, 0xFFFFFFFF, 6},
        // No family: an unknown switch, a video server, a code with high bits.
        {0x1234, 0x02000600, kNone},
        {0x0080, 0x01010100, kNone},
        {0x0000, 0x00000100, kNone},
        {0x10000 | kKV4120, 0x02000600, 5},  // the predicates take the low 16 bits
    };
    for (const Case& c : cases)
        EXPECT_EQ(RowOf(c.model, c.firmware), c.row) << std::hex << c.model << " " << c.firmware;
}

// The row numbers are fixed here because the other tests index the table directly. The expected
// rows run parallel to the table, so a new converter row needs an entry at the same index. A
// firmwareTo of 0 stands for an open range, as in rows 1, 5 and 6.
TEST(ConverterTable, RowsInOrderAndTheZeroRow)
{
    struct Row {
        int model;
        uint32_t from, to;
        int32_t size;
        bool exports, imports;
    } rows[] = {
        {kOrv350, 0x00090000, 0x01010000, 8508, true, true},
        {kOrv350, 0x01010100, 0, 12364, true, true},
        {kKV4120, 0x01000000, 0x01040000, 656, true, true},
        {kKV4120, 0x01040100, 0x01050000, 1124, true, true},
        {kKV4120, 0x01050100, 0x02000500, 1124, true, true},
        {kKV4120, 0x02000600, 0, 1256, true, true},
        {kOrv570, 0x00000100, 0, 21136, true, true},
    };
    int32_t largest = 0;
    for (int i = 0; i < kConfigConverterRows; ++i) {
        const ConfigConverterEntry& e = ConfigConverterTable[i];
        SCOPED_TRACE(i);
        EXPECT_TRUE(e.IsModel(rows[i].model));
        EXPECT_EQ(e.firmwareFrom, rows[i].from);
        EXPECT_EQ(e.firmwareTo, rows[i].to);
        EXPECT_EQ(e.RecordSize(), rows[i].size);
        // Checked with ASSERT, so a missing accessor ends this test at once.
        ASSERT_TRUE(e.GetItem && e.SetItem);
        // Rows without their text converter yet fail export and import.
        EXPECT_EQ(e.ExportText != nullptr, rows[i].exports);
        EXPECT_EQ(e.ImportText != nullptr, rows[i].imports);
        largest = std::max(largest, e.RecordSize());
    }
    // The shared buffer size must equal the largest record, 21136 bytes in row 6. A row with a
    // larger record requires raising the constant too.
    EXPECT_EQ(largest, kConfigRecordBufferSize);
    const ConfigConverterEntry& end = ConfigConverterTable[kConfigConverterRows];
    // The entry behind the last row is entirely null and zero. Its null IsModel sets it apart from
    // a real row, since a firmwareTo of 0 alone also occurs in open ranges.
    EXPECT_TRUE(!end.IsModel && !end.ExportText && !end.ImportText && !end.GetItem && !end.SetItem &&
                !end.RecordSize && end.firmwareFrom == 0 && end.firmwareTo == 0);
}

// Rows 3 and 4 share one layout; row 2 has no protected text.
TEST(ConverterTable, SharedLayoutAndMissingItems)
{
    // 1124 is the record size of both rows. The two buffers start out with equal contents, so an
    // item stored at another offset or width in one row leaves a difference for memcmp to find.
    uint8_t a[1124], b[1124];
    for (int i = 0; i < 1124; ++i)
        a[i] = b[i] = uint8_t(i * 13 + 5);
    char text[100];
    // The same 100 bytes serve as the value for every id, whatever kind of value it takes; the NUL
    // in the last byte ends them for text items.
    std::memset(text, 'q', sizeof text);
    text[99] = 0;
    // Runs through the whole span of ids without skipping numbers that a row may not know; an
    // unknown id has to be ignored alike by both rows.
    for (int id = 1; id <= 711; ++id) {
        ConfigConverterTable[3].SetItem(id, a, text, nullptr);
        ConfigConverterTable[4].SetItem(id, b, text, nullptr);
    }
    EXPECT_EQ(std::memcmp(a, b, sizeof a), 0);

    // Getting an item the row lacks must leave the output untouched, so all 46 bytes still hold
    // the 0x5C fill. A caller that needs a defined value therefore has to fill its buffer before
    // the call.
    uint8_t record[656] = {};
    char out[46];
    std::memset(out, 0x5C, sizeof out);
    ConfigConverterTable[2].GetItem(151, record, out, nullptr);
    for (char c : out)
        EXPECT_EQ(c, 0x5C);
}

}  // namespace
