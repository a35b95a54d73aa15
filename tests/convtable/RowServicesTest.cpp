// The ORV-350/LTS and ORV-570 rows: the items the device access layer uses,
// each reaching only its own bytes.
#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <cstring>
#include <vector>

#include "config/ConfigConverterTable.h"
#include "config/orv570/Config570.h"

namespace {

std::vector<uint8_t> Pattern(int size)
{
    std::vector<uint8_t> r(size);
    for (int i = 0; i < size; ++i)
        r[i] = uint8_t(0x5B + i * 29);
    return r;
}

// The three families keep the address items at the same offsets.
TEST(RowServices, AddressItemsAtTheirOffsets)
{
    struct Item {
        int id;
        int offset;
    } items[] = {{4, 12}, {5, 16}, {6, 20}, {9, 28}, {10, 32}};
    const uint32_t value = inet_addr("10.20.30.40");
    for (int row : {0, 1, 6}) {
        const ConfigConverterEntry& e = ConfigConverterTable[row];
        for (const Item& item : items) {
            SCOPED_TRACE(testing::Message() << "row " << row << " id " << item.id);
            std::vector<uint8_t> before = Pattern(e.RecordSize()), after = before;
            e.SetItem(item.id, after.data(), &value, nullptr);
            EXPECT_EQ(std::memcmp(&after[item.offset], &value, 4), 0);
            std::memcpy(&after[item.offset], &before[item.offset], 4);
            EXPECT_EQ(after, before);
            uint32_t got = 0;
            std::memcpy(&after[item.offset], &value, 4);
            e.GetItem(item.id, after.data(), &got, nullptr);
            EXPECT_EQ(got, value);
        }
    }
}

// The address mode sits in bits 0 and 1 of the word at 24: item 446 in the
// ORV-350/LTS rows, item 11 in the ORV-570 row, which ignores 446.
TEST(RowServices, AddressModeBits)
{
    struct Case {
        int row;
        int id;
        uint32_t mode;
        uint8_t low;  // the low byte of the flag word after the set, from 0xA7
    } cases[] = {
        {0, 446, 0, 0xA4}, {0, 446, 1, 0xA5}, {0, 446, 2, 0xA6}, {0, 446, 3, 0xA7},
        {1, 446, 2, 0xA6}, {1, 446, 7, 0xA7},
        {6, 11, 0, 0xA4},  {6, 11, 1, 0xA5},  {6, 11, 2, 0xA6},  {6, 11, 3, 0xA7},
        {6, 446, 0, 0xA7}, {6, 446, 2, 0xA7},
        {0, 11, 0, 0xA7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " id " << c.id << " mode " << c.mode);
        const ConfigConverterEntry& e = ConfigConverterTable[c.row];
        std::vector<uint8_t> before = Pattern(e.RecordSize());
        before[24] = 0xA7;
        std::vector<uint8_t> after = before;
        e.SetItem(c.id, after.data(), &c.mode, nullptr);
        EXPECT_EQ(after[24], c.low);
        after[24] = before[24];
        EXPECT_EQ(after, before);
    }
    // The ORV-570 gives its address mode as one byte.
    std::vector<uint8_t> r = Pattern(kConfig570Size);
    r[24] = 0x06;
    uint8_t out[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    GetConfigItem570(ITEM_570_ADDRESS_MODE, r.data(), out, nullptr);
    EXPECT_EQ(out[0], 2);
    EXPECT_EQ(out[1], 0xEE);
}

TEST(RowServices, ProtectedTextReadsAtMost45Characters)
{
    struct Case {
        int row;
        int offset;
    } cases[] = {{0, 5286}, {1, 5286}, {6, 0x1496}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        const ConfigConverterEntry& e = ConfigConverterTable[c.row];
        std::vector<uint8_t> r = Pattern(e.RecordSize());
        std::memset(&r[c.offset], 'p', 46);  // 45 characters used, no terminator
        char out[46];
        std::memset(out, 0x11, sizeof out);
        e.GetItem(151, r.data(), out, nullptr);
        EXPECT_EQ(std::string(out), std::string(45, 'p'));
        std::memcpy(&r[c.offset], "secret\0leftover", 15);
        e.GetItem(151, r.data(), out, nullptr);
        EXPECT_EQ(std::string(out, 46), std::string("secret") + std::string(40, '\0'));
    }
}

}  // namespace
