// The row-1 reader key by key: which values end the import with which group
// bit, and what the accepted ones store.
#include <gtest/gtest.h>

#include "Import350v111Support.h"

namespace {

using namespace support350v111;

// Makes a text of an exact length, to sit on a field's limit or one past it: Location takes 80
// characters, while SwitchName refuses 31.
std::string Chars(size_t n) { return std::string(n, 'x'); }

// One import that must fail. The body is a few lines of a configuration file, and the other keys
// are simply absent from it.
struct ErrorCase {
    std::string body;
    // The value the import returns: the single bit of the group whose check failed. A successful
    // import returns 0.
    uint32_t expected;
    // The model matters for ports 7 and 8, whose speed and duplex keys are refused on some models
    // and stored on others.
    uint16_t model = 0x0C08;
};

// Several bodies need a first line that makes the second one count. RedundantProtol 0 brings
// HelloTime, MaxAge, Forwarding, PortCost and BridgeId into play, VLANType 0 lets a port carry
// VLAN lists, and SysVID 23 puts VLAN 23 in use so that an IGMPSNOOP line gets as far as its later
// fields. BridgeId is stored times 4096, so 15 gives 61440 and still fits two bytes, 16 gives
// 65536 and does not, and 1048576 would reach 2^32. The last two bodies hold only valid keys and
// fail on how the settings combine.
const ErrorCase kErrors[] = {
    {"SwitchName\t" + Chars(31), 0x1},
    {"WebConfig\t2", 0x1},
    {"WebConfig\tword", 0x1},  // no number: never read as 0
    {"UserPassword\t" + Chars(17), 0x2},
    {"Enable_AccessIp\t2", 0x4},
    {"AccessIp2\t192.168.1.1", 0x4},
    {"AccessIp2\t/255.255.255.0", 0x4},
    {"AccessIp1\t224.0.0.5/255.255.255.0", 0x4},
    {"AccessIp1\t0.0.0.0/255.255.255.0", 0x4},
    {"AccessIp1\t255.255.255.255/255.255.255.0", 0x4},
    {"AccessIp1\t255.255.255./255.255.255.0", 0x4},
    {"AccessIp1\t10.1.2.3/0.0.0.0", 0x4},
    {"AccessIp1\t0010.0001.0002.0003/255.0.0.0", 0x4},  // longer than an address
    {"Port3_Speed\t5", 0x8},
    {"Port7_Speed\t0", 0x8, 0x0C18},
    {"Port7_Speed\t0", 0x8, 0x3C18},  // the 0x3C code of a fibre model
    {"Port8_FDX\t1", 0x8, 0x0C18},
    {"Port8_Speed\t2", 0x8, 0x2CB8},
    {"Port7_FDX\t1", 0x8, 0x0CC8},
    {"AUTOIP\t3", 0x10},
    {"IPAddress\t0.0.0.0", 0x10},
    {"IPAddress\t239.1.1.1", 0x10},
    {"IPAddress\t255.255.255.255", 0x10},
    {"IPAddress\t10.1", 0x10},
    {"Gateway\t0.0.0.0", 0x10},
    {"Netmask\t224.0.0.0", 0x10},
    {"Netmask\t255.255.255.255", 0x10},
    {"SNMPVERSION\t3", 0x800000},
    {"Admin_ADEEnable\t2", 0x800000},
    {"V1_V2c_RCommunity\t" + Chars(31), 0x800000},
    {"TimeZone\t63", 0x20},
    {"TimeZone\t-1", 0x20},
    {"1stTimeSrv\t" + Chars(31), 0x20},
    {"QueryTimePeriod\t0", 0x20},
    {"QueryTimePeriod\t10000", 0x20},
    {"TimeZone\t63\nSNMPVERSION\t3", 0x800000},  // SNMP is read first
    {"Port5_SetToTrunk\t5", 0x40},
    {"RedundantProtol\t2", 0x80},
    {"RedundantProtol\t1\nRapidLoopPort1\t0", 0x80},
    {"RedundantProtol\t1\nRapidLoopPort1\t13", 0x80},
    {"RedundantProtol\t0\nHelloTime\t11", 0x80},
    {"RedundantProtol\t0\nMaxAge\t5", 0x80},
    {"RedundantProtol\t0\nForwarding\t31", 0x80},
    {"RedundantProtol\t0\nPortCost1\t0", 0x80},
    {"RedundantProtol\t0\nPortCost1\t200000001", 0x80},
    {"RedundantProtol\t0\nBridgeId\t16", 0x80},
    {"RedundantProtol\t0\nBridgeId\t-1", 0x80},
    {"RedundantProtol\t0\nBridgeId\t1048576", 0x80},  // would wrap to 0 when shifted
    {"CosMap0\t4", 0x200},
    {"CosMap3\t4", 0x200},
    {"ToSMap1-4\t0|1|2|4", 0x200},
    {"ToSMap1-4\t0|1|2", 0x200},
    {"ToSMap1-4\t", 0x200},
    {"SysVID\t0", 0x400},
    {"SysVID\t4095", 0x400},
    {"SysVID\t-1", 0x400},
    {"VLANPvid1\t0", 0x400},
    {"VLANPvid1\t4095", 0x400},
    {"VLANType1\t2", 0x400},
    {"VLANType3\t1\nFixVid3\t5,6", 0x400},
    {"FixVid3\t5,6", 0x400},
    {"VLANType1\t0\nVLANPvid1\t5\nFixVid1\t4,5", 0x400},
    {"VLANType1\t0\nVLANPvid1\t5\nFrbVid1\t5", 0x400},
    {"VLANType1\t0\nFrbVid1\t7\nFixVid1\t7", 0x400},
    {"EnableIGMPSnoop\t2", 0x400},
    {"QUERY_PERIOD\t19", 0x400},
    {"QUERY_PERIOD\t601", 0x400},
    {"IGMPSNOOP\t23\t1\t0", 0x800},  // VLAN 23 is not in use
    {"IGMPSNOOP\t---\t1\t0", 0x800},
    {"SysVID\t23\nIGMPSNOOP\t23\t2\t0", 0x800},
    {"SysVID\t23\nIGMPSNOOP\t23\t1\t-1", 0x800},
    {"SysVID\t23\nIGMPSNOOP\t23\t1", 0x800},
    {"SysVID\t23\nIGMPSNOOP\t23\t1\t0\t5,13", 0x800},
    {"SysVID\t23\nIGMPSNOOP\t00023\t1\t0", 0x800},
    {"SysVID\t23\nIGMPSNOOP\t23\t1\t0\t" + std::string(40, '1'), 0x800},
    {"Port2_Speed\t1\nPort2_SetToTrunk\t1\nIGMPSNOOP\t23\t1\t0\nIGMPSNOOP\t---\t1\t0", 0x800},
    {"MMAC\t00-11-22-33-44-55\t1,3", 0x1000},
    {"MMAC\t01-00-5E-01-02-03\t1,13", 0x1000},
    {"MMAC\t01-00-5E-01-0G-03\t1,3", 0x1000},
    {"RLI_port1\t2 16M 0 0 1", 0x2000},
    {"RLI_port1\t4 512K 0 0 1", 0x2000},
    {"RLI_port1\t2 512K 0 0 2", 0x2000},
    {"RLI_port1\t2 512K 0 0", 0x2000},
    {"RLI_port1\t", 0x2000},
    {"RLE_port3\t64M", 0x2000},
    {"RLE_port3\t4m", 0x2000},
    {"UMAC\t01-11-22-33-44-55 1 2", 0x8000},
    {"UMAC\t00-11-22-33-44-55 9 2", 0x8000},
    {"UMAC\t00-11-22-33-44-55 1", 0x8000},
    {"UMAC\t00-11-22-33-44-5 1 2", 0x8000},
    {"UMAC\t00-11-22-33-44-55-66-77 1 2", 0x8000},
    {"UMAC\t00-11-22-33-44-5Z 1 2", 0x8000},
    {"LockPort1\t1", 0x4000},
    {"LockPort1\t2", 0x4000},
    {"UMAC\t00-11-22-33-44-55 2 0\nLockPort1\t1", 0x4000},
    {"SMTPServer\t" + Chars(31), 0x10000},
    {"SMTPAccount\t" + Chars(46), 0x10000},
    {"SMTPPassword\t" + Chars(46), 0x10000},
    {"SystemEvents\t10001", 0x10000},
    {"SystemEvents\tzz", 0x10000},
    {"PortEvents_1\t08", 0x10000},
    {"Traffic-Threshold1\t101%", 0x10000},
    {"Traffic-Duration1\t0", 0x10000},
    {"Traffic-Duration1\t301", 0x10000},
    {"Relay1Override\t2", 0x20000},
    {"PortLink_3\t5", 0x20000},
    {"PortTraf_1\t3", 0x20000},
    {"PortTraf_1\tx", 0x20000},
    {"Traffic_Threshold_2\t150%", 0x20000},
    {"Device1_IP\t10.1", 0x80000},
    {"Device3_IP\t0.0.0.0", 0x80000},
    {"Device3_IP\t255.255.255.255", 0x80000},
    {"Device3_IP\t224.0.0.5", 0x80000},
    {"Device3_IP\tabc", 0x80000},
    {"FASTRECOVERY\t2", 0x40000},
    {"MirrorPort\t9", 0x100000},
    {"WatchDirection\t0", 0x100000},
    // Every key valid, but the ring port equals the device's coupling port.
    {"RedundantProtol\t1\nRapidLoopPort1\t4", 0x80},
    {"RW_DI1_N2F\t2\nRW_DI1_F2N\t2", 0x20000},
};

TEST(Import350v111Errors, EachBadValueEndsTheImportWithItsGroupBit)
{
    for (const ErrorCase& c : kErrors) {
        // Each case starts from a new device record, so no result depends on the cases before it.
        std::vector<uint8_t> record = DeviceRecord();
        // The body is printed on a mismatch, as the loop alone would not tell which case failed.
        EXPECT_EQ(Import(c.body, record, c.model), c.expected) << c.body;
    }
}

// One import and the one field of the record to look at afterwards.
struct StoreCase {
    std::string body;
    // A byte offset into the record. Entry helpers count from 0 while keys count from 1, so Port3
    // is PortEntry(2) and Device12 is DeviceIpEntry(11).
    int offset;
    int width;  // 1, 2 or 4 bytes little-endian
    // Compared after the field has been masked with bits, so it must not contain any bit outside
    // that mask.
    uint32_t expected;
    // Flags of several keys share a word; without the mask, bits from the device's own record
    // would enter the comparison. WebConfig, for example, is checked on 0x10 alone.
    uint32_t bits = 0xFFFFFFFF;  // the bits of the field that the key owns
    uint16_t model = 0x0C08;
};

const StoreCase kStores[] = {
    {"Port3_Speed\t258", PortEntry(2) + kPortSpeed, 1, 2},
    {"Port3_Enable\t256", PortEntry(2) + kPortDisabled, 1, 1},  // 0: the port is off
    {"Port7_MDIFlag\t2", PortEntry(6) + kPortFlags, 1, 2, 0x3},
    {"Port7_Speed\t0", PortEntry(6) + kPortSpeed, 1, 0},
    {"Port7_MDIFlag\t7\nPort8_Speed\t1", PortEntry(7) + kPortSpeed, 1, 1, 0xFF, 0x0C18},
    {"Port8_FDX\t", PortEntry(7) + kPortFlags, 1, 0, 0x4, 0x0C18},
    // The all-copper models of the other code lines set ports 7 and 8 freely.
    {"Port7_MDIFlag\t2", PortEntry(6) + kPortFlags, 1, 2, 0x3, 0x3C08},
    {"Port7_Speed\t0", PortEntry(6) + kPortSpeed, 1, 0, 0xFF, 0x3C38},
    {"Port8_FDX\t1", PortEntry(7) + kPortFlags, 1, 0x4, 0x4, 0x2C08},
    {"Port8_Speed\t4", PortEntry(7) + kPortSpeed, 1, 4, 0xFF, 0x2C38},
    {"WebConfig\t0", kSystemFlags, 4, 0x10, 0x10},  // 0: web configuration off
    {"IPAddress\t240.0.0.1", kIpAddress, 4, 0x010000F0},
    {"Gateway\t", kGateway, 4, 0},
    {"Netmask\t255.255.255.0", kNetmask, 4, 0x00FFFFFF},
    {"Enable_AccessIp\t1", kAccessIpEnable, 4, 1},
    {"AccessIp1\t192.168.127.253/255.255.255.0", kAccessIp, 4, 0xFD7FA8C0},
    {"AccessIp1\t192.168.127.253/255.255.255.0", kAccessMask, 4, 0x00FFFFFF},
    {"AccessIp1\t10.0.0.1/255.255.255.255", kAccessMask, 4, 0xFFFFFFFF},
    {"AccessIp4\t", kAccessIp + 12, 4, 0},
    {"AccessIp4\t", kAccessMask + 12, 4, 0},
    {"TimeZone\t62", kTimeZone, 1, 62},
    {"QueryTimePeriod\t9999", kTimeQueryPeriod, 4, 9999},
    {"Port5_Speed\t1\nPort5_SetToTrunk\t258", PortEntry(4) + kPortTrunkGroup, 1, 2},
    {"RedundantProtol\t1\nRapidLoopPort1\t12\nPortCost3\t0", kRingPort1, 1, 12},
    {"RedundantProtol\t0\nHelloTime\t2(sec.)", kStpHelloTime, 2, 200},
    {"RedundantProtol\t0\nHelloTime\t0\nMaxAge\t6\nForwarding\t4", kStpHelloTime, 2, 0},
    {"RedundantProtol\t0\nBridgeId\t8", kStpBridgePriority, 2, 32768},
    {"RedundantProtol\t0\nPortCost1\t200000000", kStpPortCost, 4, 200000000},
    {"IsMaster\t1\nPortCost1\t0", kStpPortCost, 4, le32(DeviceRecord().data(), kStpPortCost)},
    {"ToSMap33-36\t3|3|3|3", kTosMap + 32, 4, 0x03030303},
    {"ToSMap1-4\t0|1|2|3 trailing", kTosMap, 4, 0x03020100},
    {"SysVID\t4094", kManagementVid, 2, 4094},
    {"VLANPvid2\t300", kVlanPort + 4, 2, 300, 0xFFF},
    {"QUERY_PERIOD\t600", kIgmpQueryPeriod, 2, 600},
    {"RLI_port2\t2   512K 0 0 1", kRateLimit + 4, 2, 0x4302, 0x7FFF},
    {"RLE_port3\t4M", kRateLimit + 8 + 2, 1, 6},
    {"SMTPServer\t", kSmtpServer, 4, 0},
    {"SystemEvents\t0013", kMailSystemEvents, 4, 0x13},
    {"SystemEvents\t10000", kMailSystemEvents, 4, 0x10000},
    {"PortEvents_1\t107", kMailPortEvents, 1, 7},
    {"Traffic-Threshold1\t80%", kMailPortLoad, 2, 80},
    {"RW_DI2_F2N\t2", kRelayEventSelect, 4, 0x200, 0x200},
    {"PortLink_3\t4", kRelayPortEnable + 2, 1, 2, 0x3},
    {"Traffic_Threshold_2\t100%", kRelayPortLoad + 4, 2, 100},
    {"Device1_IP\t", kDeviceIp, 4, 0},
    {"Device12_IP\t", DeviceIpEntry(11), 4, 0},
    {"Device2_IP\t10.1", DeviceIpEntry(1), 4, 0x0100000A},
    {"Device3_IP\t192.168.1.20", DeviceIpEntry(2), 4, 0x1401A8C0},
    {"FASTRECOVERY\t257", kSystemFlags, 4, 0x4, 0x4},
    {"MirrorPort\t3\nMirroredPort\t3", kMirroredPort, 1, 3},
    {"WatchDirection\t1", kWatchDirection, 1, 1},
    // A file that puts a port into a trunk never reads its VLAN, lock, unicast
    // and mirror keys, however bad.
    {"Port2_Speed\t1\nPort2_SetToTrunk\t1\nSysVID\t9999\nMirrorPort\t12\nLockPort1\t5\n"
     "UMAC\tbad",
     PortEntry(1) + kPortTrunkGroup, 1, 1},
    // Two bad values: the first key read decides, and nothing after it is stored.
    {"SwitchName\t" + Chars(31) + "\nLocation\tnew", kLocation, 1,
     DeviceRecord()[kLocation]},
};

// Puts the lowest byte first, so the bytes C8 00 give 200. The width may be 1 to 4, since a fifth
// byte would be shifted out of the 32-bit range.
uint32_t ReadLe(const std::vector<uint8_t>& r, int off, int width)
{
    uint32_t v = 0;
    // The byte is widened to uint32_t before the shift; as a plain int, a top byte of 0x80 or more
    // would be shifted into the sign bit.
    for (int i = 0; i < width; ++i)
        v |= uint32_t(r[off + i]) << (8 * i);
    return v;
}

// Runs each body against a new device record, then compares only the bits that its key owns.
TEST(Import350v111Errors, AcceptedValuesAreStoredInTheRecordsEncoding)
{
    for (const StoreCase& c : kStores) {
        std::vector<uint8_t> record = DeviceRecord();
        uint32_t result = Import(c.body, record, c.model);
        // rfind with position 0 is a prefix test. The one body that starts with SwitchName is the
        // one expected to fail, so a case added with that start would be expected to return 0x1
        // too.
        bool failing = c.body.rfind("SwitchName", 0) == 0;
        EXPECT_EQ(result, failing ? 0x1u : 0u) << c.body;
        // For the failing body this reads the first byte of Location, which must still be the
        // device's own.
        uint32_t value = ReadLe(record, c.offset, c.width) & c.bits;
        EXPECT_EQ(value, c.expected) << c.body;
    }
}

TEST(Import350v111Errors, TextsKeepTheirBlanksAndMayFillTheirField)
{
    std::vector<uint8_t> record = DeviceRecord();
    // Location and TRAP are filled to the longest length tested as accepted, 80 and 30 characters.
    // The doubled blank in the community and the second word after the time server show where a
    // value ends.
    ASSERT_EQ(Import("SwitchName\tPlant 3 east\nLocation\t" + Chars(80) + "\nTRAP\t" + Chars(30) +
                         "\nV1_V2c_RCommunity\tpublic  ring\n1stTimeSrv\tntp.example second",
                     record),
              0u);
    EXPECT_EQ(FieldText(record, kSwitchName, 40), "Plant 3 east");
    // Reading 81 bytes covers one more than the text, so an 80-character value must be followed by
    // a terminator to match.
    EXPECT_EQ(FieldText(record, kLocation, 81), Chars(80));
    EXPECT_EQ(FieldText(record, kTrapServer, 40), Chars(30));
    EXPECT_EQ(FieldText(record, kSnmpReadCommunity, 32), "public  ring");
    // Unlike the other texts here, the time server is a single word, so everything after the first
    // blank is dropped.
    EXPECT_EQ(FieldText(record, kTimeServer1, 40), "ntp.example");
}

// The user password and the mail account and password are read whole from an
// indented line too; the other texts keep the first-column rule.
TEST(Import350v111Errors, IndentedUserNamesAndPasswordsReadWhole)
{
    std::vector<uint8_t> record = DeviceRecord();
    // The three accepted keys are indented by a blank, by a tab and by both, and the last one is
    // parted from its value by a blank. The # inside that password is part of it and does not
    // start a comment.
    ASSERT_EQ(Import(" UserPassword\tsecret 1\n\tSMTPAccount\talerts\n  \tSMTPPassword pw #2\n"
                     " SwitchName\tindented",
                     record),
              0u);
    EXPECT_EQ(FieldText(record, kUserPassword, 16), "secret 1");
    EXPECT_EQ(FieldText(record, kSmtpAccount, 46), "alerts");
    EXPECT_EQ(FieldText(record, kSmtpPassword, 46), "pw #2");
    // An indented SwitchName is passed over without an error, so the import still returns 0.
    EXPECT_EQ(FieldText(record, kSwitchName, 40), "");
    // The 17 characters are one more than the 16-byte password field holds.
    EXPECT_EQ(Import(" UserPassword\t" + Chars(17), record), 0x2u);  // still checked for its length
}

TEST(Import350v111Errors, AFileWithoutKeysLeavesTheRecordAsTheDeviceSentIt)
{
    std::vector<uint8_t> record = DeviceRecord();
    // The import works on the record in place, so the copy has to be taken before it runs.
    const std::vector<uint8_t> expected = record;  // the lists included
    ASSERT_EQ(Import("# nothing but a comment", record), 0u);
    EXPECT_TRUE(record == expected);
}

TEST(Import350v111Errors, DottedAddressTexts)
{
    const std::pair<const char*, int> cases[] = {
        {"255.255.255.255", 1}, {"255.255.255.", 1}, {"192.168.1.1", 1}, {"0.0.0.0", 1},
        {"10.1.2", 0},          {"1.2.3.4.5", 0},    {"1.2.3.256", 0},   {"1.2.3.x", 0},
        {"", 0},
    };
    for (auto [text, valid] : cases)
        EXPECT_EQ(IsValidIpText(text), valid) << text;
}

TEST(Import350v111Errors, AKeyWrittenTwiceCountsWithItsFirstLine)
{
    std::vector<uint8_t> record = DeviceRecord();
    // 99 is beyond the accepted time zones, so a result of 0 shows that the second line is not
    // even checked.
    ASSERT_EQ(Import("TimeZone\t5\nTimeZone\t99", record), 0u);
    EXPECT_EQ(record[kTimeZone], 5);
}

// The password is no key of the file but a separate argument of the import. With these SNMP
// settings seven characters are refused and eight are enough.
TEST(Import350v111Errors, TheAdminPasswordReachesTheSnmpRules)
{
    const std::string v3 = "SNMPVERSION\t2\nAdmin_AuthType\t1\nAdmin_ADEEnable\t0\nUser_AuthType\t0";
    std::vector<uint8_t> record = DeviceRecord();
    EXPECT_EQ(Import(v3, record, 0x0C08, "seven77"), 0x800000u);
    // The record is renewed so that the second import differs from the first in the password
    // alone.
    record = DeviceRecord();
    EXPECT_EQ(Import(v3, record, 0x0C08, "eight888"), 0u);
}

}  // namespace
