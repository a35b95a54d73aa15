// The lists of the row-1 reader: static multicast and unicast addresses with
// the port locks, the IGMP snooping lines and the per-port VLAN lists.
#include <gtest/gtest.h>

#include <cstdio>

#include "Import350v111Support.h"

namespace {

using namespace support350v111;

// An entry counts as used when its first 16-bit word is not zero; the address and the ports behind
// it are not looked at.
int MulticastInUse(const std::vector<uint8_t>& r)
{
    int n = 0;
    for (int i = 0; i < kStaticMulticastEntries; ++i)
        n += le16(r.data(), StaticMulticastEntry(i)) != 0;
    return n;
}

// The offset is that of the address itself, so callers add 2 to skip the start of an entry. The
// buffer holds 17 characters and the terminator.
std::string Mac(const std::vector<uint8_t>& r, int off)
{
    char text[18];
    std::snprintf(text, sizeof text, "%02X-%02X-%02X-%02X-%02X-%02X", r[off], r[off + 1],
                  r[off + 2], r[off + 3], r[off + 4], r[off + 5]);
    return text;
}

// The port is zero-based: FixVid3 in a file is read back with p = 2.
std::string FixedList(const std::vector<uint8_t>& r, int p)
{
    char text[kVlanListTextSize];
    FormatFixedVlans350v111(p, text, r.data());
    return text;
}

std::string ForbiddenList(const std::vector<uint8_t>& r, int p)
{
    char text[kVlanListTextSize];
    FormatForbiddenVlans350v111(p, text, r.data());
    return text;
}

TEST(Import350v111Lists, MulticastAddressesReplaceTheDevicesOnesOnceEach)
{
    std::vector<uint8_t> record = DeviceRecord();
    // The last line repeats the first address with other ports. It updates entry 0 instead of
    // claiming a third one, and the two malformed lines take no entry.
    ASSERT_EQ(Import("MMAC\t01-00-5E-01-02-03\t1,3\n"
                     "MMAC\t01-00-5E-1-02-03\t1,3\n"        // 16 characters: skipped
                     "MMAC\t00-11-22-33-44-55\n"            // no ports: skipped
                     "MMAC\t01-00-5E-0A-0B-0C\t1,2,3,4,5,6,7,8,9,10,11,12\n"
                     "MMAC\t01-00-5E-01-02-03\t2\n",
                     record),
              0u);
    EXPECT_EQ(MulticastInUse(record), 2);
    EXPECT_EQ(Mac(record, StaticMulticastEntry(0) + 2), "01-00-5E-01-02-03");
    // The later port list replaces the earlier one: ports 1 and 3 would be 0x5 and a merge 0x7,
    // but only port 2 is left, 0x2.
    EXPECT_EQ(le32(record.data(), StaticMulticastEntry(0) + 8), 0x2u);
    EXPECT_EQ(Mac(record, StaticMulticastEntry(1) + 2), "01-00-5E-0A-0B-0C");
    EXPECT_EQ(le32(record.data(), StaticMulticastEntry(1) + 8), 0xFFFu);
}

TEST(Import350v111Lists, TheMulticastListStopsAtItsTableSize)
{
    std::string body;
    // 128 different addresses, ending in 00 to 7F, fill the table exactly. They must differ, as a
    // repeated address would not use up an entry.
    for (int i = 0; i < 128; ++i) {
        char line[40];
        std::snprintf(line, sizeof line, "MMAC\t01-00-5E-00-%02X-%02X\t1\n", i / 256, i % 256);
        body += line;
    }
    body += "MMAC\t00-11-22-33-44-55\t1\n";  // would fail, but is never read
    body += "MMAC\t01-00-5E-7F-00-00\t1\n";
    std::vector<uint8_t> record = DeviceRecord();
    ASSERT_EQ(Import(body, record), 0u);
    EXPECT_EQ(MulticastInUse(record), 128);
}

TEST(Import350v111Lists, UnicastAddressesBindPortsThatMayThenBeLocked)
{
    std::vector<uint8_t> record = DeviceRecord();
    // A lock needs an address bound to its port; LockPort1 with no UMAC line is refused with
    // 0x4000. Port 1 passes here because it was bound once, even though its address has moved on
    // to port 2.
    ASSERT_EQ(Import("UMAC\t00-11-22-33-44-55 1 2\n"
                     "UMAC\t00-11-22-33-44-66 3 1\n"
                     "UMAC\t00-11-22-33-44-55 2 3\n"  // moves to port 2; port 1 stays lockable
                     "LockPort1\t1\nLockPort2\t1\nLockPort4\t0\n",
                     record),
              0u);
    int e0 = StaticUnicastEntry(0), e1 = StaticUnicastEntry(1);
    EXPECT_EQ(record[e0], 1);
    EXPECT_EQ(Mac(record, e0 + 2), "00-11-22-33-44-55");
    EXPECT_EQ(record[e0 + 1], 1);  // port 2 as an index
    EXPECT_EQ(record[e0 + 8], 3);
    EXPECT_EQ(record[e1 + 1], 2);
    EXPECT_EQ(record[e1 + 8], 1);
    // Three lines left two entries: the repeated address was moved within entry 0 and not added
    // again.
    EXPECT_EQ(record[StaticUnicastEntry(2)], 0);
    EXPECT_EQ(record[kPortLock], 1);
    EXPECT_EQ(record[kPortLock + 1], 1);
    EXPECT_EQ(record[kPortLock + 3], 0);
}

TEST(Import350v111Lists, TrunkingLeavesTheUnicastListEmpty)
{
    std::vector<uint8_t> record = DeviceRecord();
    // An entry is marked as used beforehand, so an empty list at the end proves both that the
    // import cleared it and that the UMAC line was not taken.
    record[StaticUnicastEntry(5)] = 1;
    ASSERT_EQ(Import("Port2_Speed\t1\nPort2_SetToTrunk\t1\nUMAC\t00-11-22-33-44-55 1 2", record),
              0u);
    for (int i = 0; i < kStaticUnicastEntries; ++i)
        EXPECT_EQ(record[StaticUnicastEntry(i)], 0) << i;
}

TEST(Import350v111Lists, IgmpLinesSwitchTheDevicesEntriesOnly)
{
    std::vector<uint8_t> record = DeviceRecord();
    ASSERT_EQ(Import("SysVID\t23\nIGMPSNOOP\t23\t1\t1\t5,8", record), 0u);
    // The first flag of the line is bit 14 and the second is bit 13, so 1 and 1 give 0x6000 next
    // to VID 23. Below, 0 and 1 give 0x2000.
    EXPECT_EQ(le16(record.data(), IgmpEntry(1)), 0x6000 | 23);
    // Ports 5 and 8 are bits 4 and 7: 0x10 + 0x80 = 0x90.
    EXPECT_EQ(le16(record.data(), IgmpEntry(1) + 2), 0x90);

    record = DeviceRecord();
    ASSERT_EQ(Import("SysVID\t23\nIGMPSNOOP\t23\t0\t1", record), 0u);  // no router ports
    EXPECT_EQ(le16(record.data(), IgmpEntry(1)), 0x2000 | 23);
    EXPECT_EQ(le16(record.data(), IgmpEntry(1) + 2), 0);

    // VLAN 30 is in use, but the device keeps no IGMP entry for it.
    record = DeviceRecord();
    std::vector<uint8_t> before = record;
    // SysVID 30 puts the VLAN in use, so the line is not refused with 0x800; it has no entry to
    // switch and adds none.
    ASSERT_EQ(Import("SysVID\t30\nIGMPSNOOP\t30\t1\t1\t2", record), 0u);
    EXPECT_TRUE(std::equal(&record[kIgmpTable], &record[kIgmpTable + kIgmpEntries * kIgmpEntrySize],
                           &before[kIgmpTable]));
}

TEST(Import350v111Lists, TheDefaultVlanLineOfATrunkedFileEndsTheIgmpList)
{
    std::vector<uint8_t> record = DeviceRecord();
    // With a port in a trunk, --- stands for the default VLAN, entry 0 with VID 1. It ends the
    // list, so the second line does no harm with its bad fields. Without a trunk the same --- is
    // refused.
    ASSERT_EQ(Import("Port2_Speed\t1\nPort2_SetToTrunk\t1\n"
                     "IGMPSNOOP\t---\t1\t1\t3\nIGMPSNOOP\tbad\t7\t7\t99",
                     record),
              0u);
    EXPECT_EQ(le16(record.data(), IgmpEntry(0)), 0x6000 | 1);
    EXPECT_EQ(le16(record.data(), IgmpEntry(0) + 2), 0x4);
}

TEST(Import350v111Lists, FixedListsAreStoredInOrderAndListedAscending)
{
    std::vector<uint8_t> record = DeviceRecord();
    // VLANType3 0 has to be there: a FixVid3 list without it is refused with 0x400.
    ASSERT_EQ(Import("VLANType3\t0\nFixVid3\t13,1048,211,2001", record), 0u);
    EXPECT_EQ(FixedList(record, 2), "13,211,1048,2001");
    const int claimed[] = {13, 1048, 211, 2001};  // in the order of the text
    // The low 12 bits of entries 0 to 3 show the order in which the VIDs were claimed, which the
    // sorted text hides.
    for (int e = 0; e < 4; ++e)
        EXPECT_EQ(le16(record.data(), VlanEntry(e)) & kVidMask, claimed[e]);
}

TEST(Import350v111Lists, VlanListsOfOneWordAndEmptyLists)
{
    std::vector<uint8_t> record = DeviceRecord();
    // A blank after the comma ends the value's word.
    ASSERT_EQ(Import("VLANType3\t0\nFixVid3\t2, 88\nFrbVid4\t\nFixVid4\t", record), 0u);
    EXPECT_EQ(FixedList(record, 2), "2");
    EXPECT_EQ(FixedList(record, 3), "");

    record = DeviceRecord();
    // A port may have both lists as long as they share no VID; 7 in both would be a conflict.
    ASSERT_EQ(Import("VLANType3\t0\nFrbVid3\t7,9\nFixVid3\t8", record), 0u);
    EXPECT_EQ(ForbiddenList(record, 2), "7,9");
    EXPECT_EQ(FixedList(record, 2), "8");
}

TEST(Import350v111Lists, AVlanConflictDoesNotCarryIntoTheNextImport)
{
    std::vector<uint8_t> record = DeviceRecord();
    // A forbidden 7 followed by a fixed 7 sets the global conflict word. The next import has to
    // start with it cleared, or its valid list would fail with 0x400 as well.
    ASSERT_EQ(Import("VLANType1\t0\nFrbVid1\t7\nFixVid1\t7", record), 0x400u);
    record = DeviceRecord();
    EXPECT_EQ(Import("VLANType1\t0\nFixVid1\t7", record), 0u);
    EXPECT_EQ(FixedList(record, 0), "7");
}

TEST(Import350v111Lists, TrunkingSkipsTheVlanSectionAndTheCheckResetsIt)
{
    std::vector<uint8_t> record = DeviceRecord();
    ASSERT_EQ(Import("Port2_Speed\t1\nPort2_SetToTrunk\t1\nVLANType1\t0\nVLANPvid1\t300\n"
                     "FixVid1\t7",
                     record),
              0u);
    // 0x1001 is bit 12, which is clear on a port that may carry lists, plus PVID 1. The file's
    // type 0 and PVID 300 have left no trace.
    EXPECT_EQ(le32(record.data(), kVlanPort) & 0x1FFF, 0x1001u);
    EXPECT_EQ(FixedList(record, 0), "");
}

}  // namespace
