// List helpers of row 1: port lists, VID lists and the VLAN table they fill.
#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <cstring>
#include <string>
#include <vector>

#include "config/orv350/Config350v111.h"
#include "config/orv350/Config350v111Lists.h"
#include "config/orv350/Config350v111Record.h"

namespace {

using namespace r350v111;
using Record = std::vector<uint8_t>;

// The parser builds a mask with port n at bit n-1, so "1,3,12" gives 1 + 4 + 0x800 = 0x805. A bad
// item returns 1 but leaves the ports read before it: "1,13,2" stops at 13 with mask 0x1 and never
// reaches 2. A trailing comma or text after the digits is accepted, while an empty item between
// two commas is an error.
TEST(Config350v111Lists, PortList)
{
    struct Case {
        const char* text;
        uint32_t mask;
        int result;
    } cases[] = {
        {"1,3,12", 0x805, 0}, {"", 0, 0},       {"1,3,", 0x5, 0}, {"1,13,2", 0x1, 1},
        {"0", 0, 1},          {"3x", 0x4, 0},   {"\r\n", 0, 0},   {" 2, 4", 0xA, 0},
        {"1,,2", 0x1, 1},     {"12,13", 0x800, 1}, {"x", 0, 1},
    };
    for (const Case& c : cases) {
        // Both masks start with every bit set, so the empty and failing cases also prove that the
        // parser clears the mask first.
        uint16_t mask16 = 0xFFFF;
        uint32_t mask32 = 0xFFFFFFFF;
        EXPECT_EQ(ParsePortList350v111(&mask16, c.text), c.result) << c.text;
        EXPECT_EQ(mask16, c.mask) << c.text;
        EXPECT_EQ(ParsePortList32_350v111(&mask32, c.text), c.result) << c.text;
        EXPECT_EQ(mask32, c.mask) << c.text;
    }
}

TEST(Config350v111Lists, ReservedHostAddresses)
{
    struct Case {
        const char* address;
        bool reserved;
    } cases[] = {{"224.0.0.1", true},        {"239.255.255.255", true}, {"0.0.0.0", true},
                 {"255.255.255.255", true},  {"223.255.255.255", false}, {"240.0.0.1", false},
                 {"192.168.1.1", false}};
    for (const Case& c : cases)
        EXPECT_EQ(IsReservedHostIp350v111(inet_addr(c.address)), c.reserved) << c.address;
}

// Text in a list is refused when the first argument is 0 and accepted when it is 1. An empty value
// or a bare line end holds no list, so it is never misplaced.
TEST(Config350v111Lists, MisplacedLists)
{
    EXPECT_EQ(IsFixedListMisplaced350v111(0, "2"), 1);
    EXPECT_EQ(IsFixedListMisplaced350v111(0, ""), 0);
    EXPECT_EQ(IsForbiddenListMisplaced350v111(0, "\n"), 0);
    EXPECT_EQ(IsForbiddenListMisplaced350v111(1, "2"), 0);
}

Record EmptyTable()
{
    // Zero bytes leave bit 15, the in-use flag, clear in each VLAN entry, so the first VID added
    // lands in entry 0.
    Record r(kRecordSize, 0);
    putLe32(r.data(), kVlanPort, 1);  // port 1: Trunk, PVID 1
    return r;
}

// Reads the fixed list back as text, so tests compare what a user would see instead of the bits.
// The port is zero-based.
std::string Fixed(const Record& r, int p = 0)
{
    char out[kVlanListTextSize];
    FormatFixedVlans350v111(p, out, r.data());
    return out;
}

std::string Forbidden(const Record& r, int p = 0)
{
    char out[kVlanListTextSize];
    FormatForbiddenVlans350v111(p, out, r.data());
    return out;
}

TEST(Config350v111Lists, FixedListClaimsEntriesInTextOrder)
{
    Record r = EmptyTable();
    // The conflict word is a global that outlives a call, so each test that checks it sets it to 0
    // before parsing.
    VlanConflictWord350v111 = 0;
    ParseFixedVlans350v111(0, 1, " 13, 1048 ,211,2001", r.data());
    const int vids[] = {13, 1048, 211, 2001};
    for (int e = 0; e < 4; ++e) {
        // 0x9000 is the in-use bit 15 plus bit 12, and the low 12 bits hold the VID: 13 is stored
        // as 0x900D.
        EXPECT_EQ(le16(r.data(), VlanEntry(e)), 0x9000 | vids[e]);
        EXPECT_EQ(le32(r.data(), VlanEntry(e) + 4), FixedBit(0));
    }
    // Entries stay in text order in the table; it is the formatter that sorts them by VID.
    EXPECT_EQ(Fixed(r), "13,211,1048,2001");
    EXPECT_EQ(Forbidden(r), "");
    EXPECT_EQ(VlanConflictWord350v111, 0u);
}

TEST(Config350v111Lists, ConflictsStopTheList)
{
    Record r = EmptyTable();
    VlanConflictWord350v111 = 0;
    // 5 is stored before the PVID stops the list, and 7 is never reached. What was stored ahead of
    // a conflict is not rolled back.
    ParseFixedVlans350v111(0, 1, "5,1,7", r.data());  // 1 is the PVID
    EXPECT_EQ(Fixed(r), "5");
    EXPECT_EQ(VlanConflictWord350v111, 0x400u);

    VlanConflictWord350v111 = 0;
    // 5 already owns entry 0 through the fixed list, so only 8 claims a new entry, which is entry
    // 1.
    ParseForbiddenVlans350v111(0, 1, "8,5", r.data());  // forbidden after fixed: both
    EXPECT_EQ(VlanConflictWord350v111, 0u);
    EXPECT_EQ(Forbidden(r), "5,8");
    EXPECT_EQ(le16(r.data(), VlanEntry(1)), 0x8000 | 8);  // no bit 12 for a forbidden claim
    // 8 is still forbidden on this port, so the list ends there and 9 is not added either.
    ParseFixedVlans350v111(0, 1, "8,9", r.data());  // fixed after forbidden: conflict
    EXPECT_EQ(VlanConflictWord350v111, 0x400u);
    EXPECT_EQ(Fixed(r), "5");
}

TEST(Config350v111Lists, FullTableDropsTheVid)
{
    Record r = EmptyTable();
    // The table is filled with VIDs from 100 upwards, so neither 7 nor 9 can match an entry and no
    // free one is left. The VID is then dropped without a conflict being raised.
    for (int e = 0; e < kVlanEntries; ++e)
        putLe16(r.data(), VlanEntry(e), uint16_t(0x8000 | (100 + e)));
    Record before = r;
    VlanConflictWord350v111 = 0;
    ParseFixedVlans350v111(0, 1, "7", r.data());
    FindOrAddVlan350v111(0, 9, r.data());
    EXPECT_EQ(r, before);
    EXPECT_EQ(VlanConflictWord350v111, 0u);
}

TEST(Config350v111Lists, FindOrAddKeepsAnExistingEntry)
{
    Record r = EmptyTable();
    // The free entry with the same VID comes first on purpose: the search has to look for an
    // in-use match through the table before it settles for a free slot.
    putLe16(r.data(), VlanEntry(0), 7);           // free, same VID
    putLe16(r.data(), VlanEntry(1), 0x8000 | 7);  // in use
    Record before = r;
    FindOrAddVlan350v111(0, 7, r.data());
    EXPECT_EQ(r, before);
    // VID 9 has no match, so it takes free entry 0 and overwrites the stale 7 there.
    FindOrAddVlan350v111(0, 9, r.data());
    EXPECT_EQ(le16(r.data(), VlanEntry(0)), 0x9000 | 9);
}

// Entry 63's bytes 8 and 9 are the management VID: neither disturbs the other.
TEST(Config350v111Lists, ManagementVidSharesEntry63)
{
    Record r = EmptyTable();
    // Occupying entries 0 to 62 forces VID 5 into entry 63, the one that overlaps the management
    // VID.
    for (int e = 0; e < 63; ++e)
        putLe16(r.data(), VlanEntry(e), uint16_t(0x8000 | (100 + e)));
    putLe16(r.data(), kManagementVid, 77);
    ParseFixedVlans350v111(0, 1, "5", r.data());
    EXPECT_EQ(le16(r.data(), VlanEntry(63)), 0x9000 | 5);
    EXPECT_EQ(le16(r.data(), kManagementVid), 77);
    uint16_t vid = 5;
    // The value set here equals the VID that entry 63 already holds; the entry must keep both its
    // word and its port bits.
    SetConfigItem350v111(445, r.data(), &vid, nullptr);
    EXPECT_EQ(le16(r.data(), VlanEntry(63)), 0x9000 | 5);
    EXPECT_EQ(le32(r.data(), VlanEntry(63) + 4), FixedBit(0));
}

TEST(Config350v111Lists, ClearTablesFreesEntriesOnly)
{
    Record r(kRecordSize);
    // A step of 7 makes neighbouring bytes differ, so a write that lands one byte off is noticed.
    for (size_t i = 0; i < r.size(); ++i)
        r[i] = uint8_t(0xA5 + i * 7);
    Record before = r;
    ClearConfigTables350v111(r.data());
    for (int i = 0; i < 128; ++i) {
        EXPECT_EQ(r[StaticUnicastEntry(i)], 0);
        EXPECT_EQ(le16(r.data(), StaticMulticastEntry(i)), 0);
        // Each checked byte is put back from the copy, so the final comparison proves that nothing
        // else in the record changed.
        r[StaticUnicastEntry(i)] = before[StaticUnicastEntry(i)];
        std::memcpy(&r[StaticMulticastEntry(i)], &before[StaticMulticastEntry(i)], 2);
    }
    for (int e = 0; e < kVlanEntries; ++e) {
        // Clearing drops only bit 15 and the port word; the old VID stays behind in the freed
        // entry.
        EXPECT_EQ(le16(r.data(), VlanEntry(e)), le16(before.data(), VlanEntry(e)) & 0x7FFF);
        EXPECT_EQ(le32(r.data(), VlanEntry(e) + 4), 0u);
        std::memcpy(&r[VlanEntry(e)], &before[VlanEntry(e)], 8);
    }
    EXPECT_EQ(r, before);
}

TEST(Config350v111Lists, TextCopies)
{
    uint8_t field[40];
    std::memset(field, 0xEE, sizeof field);
    // Blanks and the carriage return at the end are cut, and the rest of the 40-byte field is
    // zeroed over the 0xEE fill.
    char text[330] = "name \r ";
    StoreTrimmedText350v111(field, text, 40, 30);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(field)), "name");
    for (int i = 4; i < 40; ++i)
        EXPECT_EQ(field[i], 0);
    char out[46];
    // The field is full and has no terminator, so the output buffer needs one byte more than the
    // field to end the text.
    uint8_t full[45];
    std::memset(full, 'k', sizeof full);
    LoadText350v111(out, full, 46, 45);
    EXPECT_EQ(std::string(out), std::string(45, 'k'));
    uint8_t pw[16];
    StorePassword350v111(pw, "0123456789abcdefXYZ");
    // A 16-character password fills its field with no terminator, so it must be read by length.
    // The 19-character input loses its last three characters.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(pw), 16), "0123456789abcdef");
}

}  // namespace
