// The row-0 import: the boundary of every value kind, the section rules, the
// access list and the three lists. A value that fails its check refuses the
// file; a list line that fails its rules is passed over.
#include <gtest/gtest.h>

#include "V09TestSupport.h"

namespace {

// Builds the number byte by byte, lowest byte first, so the result does not depend on the host's
// byte order or on alignment. The width may be 1 to 4.
uint32_t Field(const Record& r, int off, int width)
{
    uint32_t v = 0;
    for (int b = 0; b < width; ++b)
        v |= uint32_t(r[off + b]) << (8 * b);
    return v;
}

void PutField(Record& r, int off, int width, uint32_t v)
{
    for (int b = 0; b < width; ++b)
        r[off + b] = uint8_t(v >> (8 * b));
}

// One field before and after importing a few lines.
TEST(V09Import, ValueBoundaries)
{
    // In every refused row the field ends as it began, even where part of the line was good:
    // ToSMap33-36 with 1|9|3|0 does not store its leading 1. Numbers are cut to the field's width
    // before the range check, so speed 260 is 256 + 4 and passes as 4, and BridgeId 65539 becomes
    // 3, stored as 3 << 12 = 0x3000.
    struct Case {
        const char* lines;
        int off, width;
        uint32_t before, after;
        uint16_t model = 0x0C08;
        bool refused = false;  // the file is refused (after says what the field then holds)
    } cases[] = {
        {"Port3_Speed\t260\n", 3586, 1, 0, 4},
        {"Port3_Speed\t5\n", 3586, 1, 2, 2, 0x0C08, true},
        {"Port1_Enable\t0\n", 3448, 1, 0, 1},
        {"Port1_Enable\t2\n", 3448, 1, 0, 0, 0x0C08, true},
        {"Port1_MDIFlag\t2\n", 3449, 1, 0xF0, 0xF2},
        {"Port1_FDX\t1\n", 3449, 1, 0xF0, 0xF4},
        {"Port8_Enable\t0\n", 3924, 1, 0, 1, 0x0C28},
        {"Port8_Speed\t3\n", 3926, 1, 0, 0, 0x0C28},
        {"Port8_FDX\t1\n", 3925, 1, 0, 0, 0x0C28},
        {"Port8_MDIFlag\t1\n", 3925, 1, 0, 0, 0x0C28},
        {"Port8_Speed\t3\n", 3926, 1, 0, 3, 0x0C38},
        {"TimeZone\t-1\n", 668, 1, 7, 7, 0x0C08, true},
        {"TimeZone\t62\n", 668, 1, 7, 62},
        {"TimeZone\t63\n", 668, 1, 7, 7, 0x0C08, true},
        {"QueryTimePeriod\t0\n", 664, 4, 5, 5, 0x0C08, true},
        {"QueryTimePeriod\t9999\n", 664, 4, 5, 9999},
        {"1stTimeSrv\tpool.ntp.org and more\n", 672, 4, 0, 0x6C6F6F70},  // "pool": one word
        {"WebConfig\t0\n", 24, 4, 0, 0x10},
        {"WebConfig\t2\n", 24, 4, 0, 0, 0x0C08, true},
        {"TelnetConsole\t0\n", 24, 4, 0, 0x20},
        {"AUTOIP\t2\n", 24, 4, 0x01, 0x02},
        {"AUTOIP\t3\n", 24, 4, 0x01, 0x01, 0x0C08, true},
        {"IPAddress\t10.1\n", 12, 4, 0, 0x0100000A},
        {"IPAddress\t\n", 12, 4, 5, 5},
        {"Netmask\t255.255.255.255\n", 16, 4, 0, 0xFFFFFFFF},
        {"Netmask\t\t\n", 16, 4, 5, 5},
        {"Gateway\t255.255.255.255\n", 20, 4, 5, 5},
        {"DNSIP1\t8.8.4.4\n", 32, 4, 0, 0x04040808},
        {"RedundantProtol\t0\nHelloTime\t2sec.\n", 4904, 2, 100, 200},
        {"RedundantProtol\t0\nHelloTime\t0sec.\n", 4904, 2, 100, 0},
        {"RedundantProtol\t0\nHelloTime\t11sec.\n", 4904, 2, 100, 100, 0x0C08, true},
        {"RedundantProtol\t0\nIsMaster\t1\n", 4912, 4, 0x02, 0x00},
        {"RedundantProtol\t1\nHelloTime\t2sec.\n", 4904, 2, 100, 100},
        {"RedundantProtol\t5\nIsMaster\t1\n", 4912, 4, 0x02, 0x02, 0x0C08, true},
        {"IsMaster\t1\nHelloTime\t2sec.\n", 4912, 4, 0x02, 0x02},
        {"RedundantProtol\t1\nRapidLoopPort2\t9\n", 4989, 1, 3, 3, 0x0C08, true},
        {"RedundantProtol\t1\nControlPort\t8\n", 4991, 1, 3, 8},
        {"RedundantProtol\t0\nPortCost1\t0\n", 4872, 4, 7, 7, 0x0C08, true},
        {"RedundantProtol\t0\nPortCost1\t200000000\n", 4872, 4, 7, 200000000},
        {"RedundantProtol\t0\nPortCost1\t200000001\n", 4872, 4, 7, 7, 0x0C08, true},
        {"RedundantProtol\t0\nPort_ID2\t15\n", 4865, 1, 0, 0xF0},
        {"RedundantProtol\t0\nSTP_EN3\t2\n", 4858, 1, 0, 0, 0x0C08, true},
        {"RedundantProtol\t0\nBridgeId\t16\n", 4910, 2, 0x1000, 0x1000, 0x0C08, true},
        {"RedundantProtol\t0\nBridgeId\t65539\n", 4910, 2, 0x1000, 0x3000},
        {"QosMechanism\t1\n", 752, 1, 0, 1},
        {"QosInspectCos2\t1\n", 757, 1, 0x01, 0x03},
        {"QosPortPriority1\t4\n", 764, 1, 1, 1, 0x0C08, true},
        {"CosMap7\t3\n", 779, 1, 0, 3},
        {"ToSMap1-4 1|2\n", 780, 4, 0x03030303, 0x03030201},
        {"ToSMap33-36 1|9|3|0\n", 812, 4, 0x02020202, 0x02020202, 0x0C08, true},
        {"SysVID\t4095\n", 7980, 2, 9, 9, 0x0C08, true},
        {"EnableIGMPSnoop\t1\n", 7984, 2, 0x0001, 0x8001},
        {"QUERY_PERIOD\t10\n", 7986, 2, 100, 100, 0x0C08, true},
        {"QUERY_PERIOD\t700\n", 7986, 2, 100, 100, 0x0C08, true},
        {"QUERY_PERIOD\t125\n", 7986, 2, 100, 125},
        {"RLE_port2\t4M\n", 3418, 1, 0, 6},
        {"RLI_port2 2 512K 0 0 1\n", 3416, 2, 0, 0x4302},
        {"LockPort8\t1\n", 3411, 1, 0, 1},
        {"LockPort8\t2\n", 3411, 1, 0, 0, 0x0C08, true},
        {"SystemEvents\t10000\n", 5196, 4, 1, 0x10000},
        {"SystemEvents\t10001\n", 5196, 4, 1, 1, 0x0C08, true},
        {"SystemEvents\tx1\n", 5196, 4, 1, 1, 0x0C08, true},
        {"PortEvents_3\t107\n", 5202, 1, 0, 7},
        {"PortEvents_3\t8\n", 5202, 1, 0, 0, 0x0C08, true},
        {"Traffic-Threshold1\t20%\n", 5208, 4, 0x000A0050, 0x000A0014},
        {"Traffic-Duration1\t0 sec\n", 5208, 4, 0x000A0050, 0x000A0050, 0x0C08, true},
        {"Traffic-Duration1\t300 sec\n", 5208, 4, 0x000A0050, 0x012C0050},
        {"Relay1Override\t2\n", 5332, 4, 0, 0, 0x0C08, true},
        {"Power_Input_2_failure(On->Off)\t2\n", 5332, 4, 0, 0x20},
        {"PortLink_1\t4\n", 5340, 1, 0, 0x02},
        {"PortLink_1\t5\n", 5340, 1, 0, 0, 0x0C08, true},
        {"PortTraf_1\t\t1\n", 5340, 1, 0, 0x04},
        {"PortTraf_1\t\tabc\n", 5340, 1, 0x04, 0x04, 0x0C08, true},
        {"Traffic_Threshold_1\t101%\n", 5356, 4, 0, 0, 0x0C08, true},
        {"Device1_IP\t\n", 3992, 4, 5, 5},
        {"Device2_IP\t1.2.3.4\n", 4100, 4, 5, 0x04030201},
        {"FASTRECOVERY\t1\n", 24, 4, 0, 0x04},
        {"MirrorPort\t0\n", 3444, 1, 5, 0},
        {"MirrorPort\t9\n", 3444, 1, 5, 5, 0x0C08, true},
        {"WatchDirection\t0\n", 3446, 1, 1, 1, 0x0C08, true},
        {"WatchDirection\t3\n", 3446, 1, 1, 1, 0x0C08, true},
        {"WatchDirection\t2\n", 3446, 1, 1, 2},
    };
    // Rows with two keys test the order rule: RedundantProtol selects which redundancy keys are
    // taken after it. With 0, HelloTime 2 is stored as 200 and IsMaster is ignored; with 1,
    // HelloTime is ignored. IsMaster ahead of any RedundantProtol line changes nothing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        Record r = PatternRecord();
        // The starting value is planted so that a change and a refusal look different, and so that
        // neighbouring bits show up. Port1_FDX turns 0xF0 into 0xF4, and a threshold of 20%
        // changes only the low half of 0x000A0050, leaving the duration of 10 in the high half.
        PutField(r, c.off, c.width, c.before);
        // Only whether the import refused is compared here, not the error code. A key that does
        // not apply, such as Port8_Speed on model 0x0C28, is no refusal: the import returns 0 and
        // the field stays.
        EXPECT_EQ(Import(r, c.lines, c.model) != 0, c.refused);
        EXPECT_EQ(Field(r, c.off, c.width), c.after);
    }
}

// Spaces inside a text are kept and trailing ones are cut. The key may be followed by a tab or a
// space, as the RLI_port1 line shows.
TEST(V09Import, TextsTakeTheRestOfTheLine)
{
    Record r = PatternRecord();
    Import(r, "SwitchName\tPlant A  switch   \nLocation\t" + std::string(120, 'L') + "\n"
              "UserPassword\tsecret\nSMTPPassword\tfrom-file\nRLI_port1 1 2M 1 1 1\n");
    EXPECT_EQ(GetText(r, 16), "Plant A  switch");
    // The line carries 120 characters; the field takes 80 and the rest is dropped without an
    // error.
    EXPECT_EQ(GetText(r, 187), std::string(80, 'L'));
    EXPECT_EQ(GetText(r, 189), "secret");
    EXPECT_EQ(GetText(r, 151), "from-file");
    EXPECT_EQ(GetText(r, 251), "1 2M 1 1 1");
}

// The user password and the mail account and password are read whole from an
// indented line too; the other texts keep the first-column rule.
TEST(V09Import, IndentedUserNamesAndPasswordsReadWhole)
{
    // The three indented keys use a space, a tab and both. The "#" inside the last password
    // belongs to the value and starts no comment.
    Record r = PatternRecord();
    Import(r, " UserPassword\tsecret 1\n\tSMTPAccount\talerts\n  \tSMTPPassword pw #2\n"
              " SwitchName\tindented\n");
    EXPECT_EQ(GetText(r, 189), "secret 1");
    EXPECT_EQ(GetText(r, 150), "alerts");
    EXPECT_EQ(GetText(r, 151), "pw #2");
    EXPECT_EQ(GetText(r, 16), "");
    Import(r, "\tUserPassword\n");
    EXPECT_EQ(GetText(r, 189), "");  // only an empty value empties it
}

// Each entry the file has a line for is replaced; the others stay.
TEST(V09Import, AccessListEntriesOfTheFile)
{
    struct Case {
        const char* value;  // nullptr: no line
        const char* address;
        const char* mask;
    } cases[] = {
        {"224.1.2.3/255.255.255.0", "0.0.0.0", "255.255.255.0"},
        {"239.255.0.1/255.0.0.0", "0.0.0.0", "255.0.0.0"},
        {"223.1.2.3/255.0.0.0", "223.1.2.3", "255.0.0.0"},
        {"10.0.0.255/255.0.0.0", "0.0.0.0", "255.0.0.0"},
        {"10.1.2.3", "10.1.2.3", "0.0.0.0"},
        {"10.1.2.3/", "10.1.2.3", "0.0.0.0"},
        {"/255.0.0.0", "0.0.0.0", "0.0.0.0"},
        {"0.0.0.0/255.0.0.0", "0.0.0.0", "255.0.0.0"},
        {"10.1.2.3/0.0.0.0", "10.1.2.3", "0.0.0.0"},
        {"10.1.2.3/300.0.0.0", "10.1.2.3", "0.0.0.0"},
        {"10.1.2.3/255.255.255.255", "10.1.2.3", "255.255.255.255"},
        {"10.1.2/255.0.0.0", "0.0.0.0", "255.0.0.0"},
        {"255.255.255./255.0.0.0", "0.0.0.0", "255.0.0.0"},
        {"10.1.2.3/255.255.255.0-and-a-long-tail-well-past-the-old-buffers", "10.1.2.3", "0.0.0.0"},
        {"", "0.0.0.0", "0.0.0.0"},
        {nullptr, "10.4.4.4", "255.255.0.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(no line)");
        Record r = PatternRecord();
        // Items 194 and 310 are the address and mask of the fourth entry, at 112 + 12 and 152 +
        // 12. They start with values no line gives, so the row without a line can show that the
        // entry is kept.
        Set32(r, 194, Addr("10.4.4.4"));
        Set32(r, 310, Addr("255.255.0.0"));
        const Record before = r;
        std::string file = "Enable_AccessIp\t1\nAccessIp1\t10.9.9.9/255.255.255.0\n";
        if (c.value)
            file += std::string("AccessIp4\t") + c.value + "\n";
        Import(r, file);
        EXPECT_EQ(Le32(r, 108), 1u);
        EXPECT_EQ(Le32(r, 112 + 12), Addr(c.address));
        EXPECT_EQ(Le32(r, 152 + 12), c.mask == std::string("255.255.255.255") ? 0xFFFFFFFF : Addr(c.mask));
        EXPECT_EQ(GetText(r, 191), "10.9.9.9/255.255.255.0");
        // Indexes 0 and 3 are left out because they belong to AccessIp1 and AccessIp4, which are
        // checked above.
        for (int i : {1, 2, 4, 5, 6, 7, 8, 9}) {
            EXPECT_EQ(Le32(r, 112 + 4 * i), Le32(before, 112 + 4 * i));
            EXPECT_EQ(Le32(r, 152 + 4 * i), Le32(before, 152 + 4 * i));
        }
    }
}

// Membership is rebuilt from the file's lists: only ports made Trunk by the
// file take them, and a list the file has no line for is the device's.
TEST(V09Import, VlanMembershipRebuilt)
{
    // An entry's first word holds 0x8000 for in use and the VID in its low 12 bits. The 32-bit
    // word at offset 4 holds four bits per port, where 4 means fixed and 8 forbidden. All 64
    // entries start in use, so the new VLANs find room only if the import frees the old ones.
    Record r = PatternRecord();
    for (int i = 0; i < 64; ++i) {
        PutLe16(r, VlanEntry(i), uint16_t(0x8000 | (200 + i)));
        PutLe32(r, VlanEntry(i) + 4, 0);
    }
    for (int p = 0; p < 8; ++p)
        PutLe32(r, 5388 + 4 * p, 0x1001);  // Access, PVID 1
    PutLe32(r, 5388 + 4, 0x0007);  // port 2: Trunk in the record, not in the file
    PutLe32(r, 5388 + 12, 0x0007);  // port 4: Trunk, without lines in the file
    // Port 2 has bits 4 to 7 and port 4 has bits 12 to 15, so this word is 0x4080.
    PutLe32(r, VlanEntry(2) + 4, 0x8u << 4 | 0x4u << 12);  // 202: forbidden on 2, fixed on 4
    PutLe32(r, VlanEntry(3) + 4, 0x8u << 12);               // 203: forbidden on 4
    Import(r, "SysVID\t1\nVLANType1\t0\nVLANPvid1\t5\nFixVid1\t10,20\nFrbVid1\t30\n"
              "FixVid2\t40\nVLANType3\t1\nFixVid3\t50\n");
    EXPECT_EQ(GetText(r, 402), "10,20");
    EXPECT_EQ(GetText(r, 403), "30");
    // Item ids step by four per port: 402 and 403 are port 1's fixed and forbidden lists, 406 and
    // 407 port 2's. FixVid2 is not taken because the file has no VLANType2 line, yet port 2 keeps
    // its forbidden VLAN 202 from the device.
    EXPECT_EQ(GetText(r, 406), "");
    EXPECT_EQ(GetText(r, 407), "202");
    // Port 3 is made Access by the file, so its FixVid3 line is not taken.
    EXPECT_EQ(GetText(r, 410), "");
    EXPECT_EQ(GetText(r, 414), "202");
    EXPECT_EQ(GetText(r, 415), "203");
    // Entries are filled in the order they are claimed: the management VID 1, port 1's PVID 5, its
    // lists 10, 20 and 30, then PVID 7 of ports 2 and 4, and last the VLANs kept from the device's
    // own lists. The mask 0x8FFF leaves the other flag bits out of the comparison.
    const uint16_t vids[] = {1, 5, 10, 20, 30, 7, 202, 203};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(Le16(r, VlanEntry(i)) & 0x8FFF, 0x8000 | vids[i]);
    // The ninth entry must be free: the old VLANs without members are gone, and the lists not
    // taken, 40 and 50, have claimed nothing.
    EXPECT_EQ(Le16(r, VlanEntry(8)) & 0x8000, 0);
}

// A line is matched to an entry by VID and never adds one, so 999 has no effect. The two numbers
// after the VID set 0x4000 and 0x2000, and other flag bits survive: 0x1000 | 23 with both on
// becomes 0x7000 | 23. Ports 5 and 8 are bits 4 and 7, 0x90.
TEST(V09Import, IgmpLinesChangeOnlyTheirEntry)
{
    Record r = PatternRecord();
    for (int i = 0; i < 64; ++i)
        PutLe16(r, 7988 + 8 * i, uint16_t(1000 + i));
    PutLe16(r, 7988 + 8 * 3, 0x1000 | 23);
    // Shows that VID 0 is matched like any other and that a line without a port field clears the
    // router ports, here from 0x11 to 0.
    PutLe16(r, 7988 + 8 * 9, 0x8000);  // VID 0
    r[7990 + 8 * 9] = 0x11;
    Record before = r;
    Import(r, "IGMPSNOOP 23 1 1 5,8\nIGMPSNOOP 999 1 1 1\nIGMPSNOOP 0 0 0\n"
              "IGMPSNOOP 1001 1 0 1,9\nIGMPSNOOP 1002\n");
    EXPECT_EQ(Le16(r, 7988 + 8 * 3), 0x7000 | 23);
    EXPECT_EQ(r[7990 + 8 * 3], 0x90);
    EXPECT_EQ(Le16(r, 7988 + 8 * 9), 0x8000);
    EXPECT_EQ(r[7990 + 8 * 9], 0x00);
    EXPECT_EQ(Le16(r, 7988 + 8 * 1), 0x4000 | 1001);
    EXPECT_EQ(r[7990 + 8 * 1], 0x00);  // a bad port list leaves no router port
    // Puts the word and port byte of the three changed entries back, so that the comparison of the
    // whole table below proves that nothing else moved, including the entry of 1002, whose line
    // was too short.
    for (int i : {3, 9, 1}) {
        std::memcpy(&r[7988 + 8 * i], &before[7988 + 8 * i], 3);
    }
    for (int off = 7988; off < 8500; ++off)
        ASSERT_EQ(r[off], before[off]) << off;
}

// For the multicast table, ports is a bit mask with port 1 in bit 0. For the unicast table it
// packs the port index into the high four bits and the priority into the low four.
struct Mac {
    uint8_t inUse, ports;
    std::string mac;
};

// Lists the entries whose in-use byte is not zero, in table order, from 128 slots. The size tells
// the tables apart: 8 bytes for multicast, 12 for unicast, where byte 8 is the priority.
std::vector<Mac> Table(const Record& r, int base, int size)
{
    std::vector<Mac> t;
    for (int i = 0; i < 128; ++i) {
        const uint8_t* e = &r[base + size * i];
        if (!e[0])
            continue;
        // Six pairs of digits and five dashes make 17 characters, plus the terminator.
        char text[18];
        std::snprintf(text, sizeof text, "%02X-%02X-%02X-%02X-%02X-%02X", e[2], e[3], e[4], e[5], e[6], e[7]);
        t.push_back({e[0], uint8_t(size == 8 ? e[1] : e[1] << 4 | e[8]), text});
    }
    return t;
}

TEST(V09Import, StaticMulticastList)
{
    // A repeated address keeps its place in the table but takes the later line's ports whole: 1,3
    // followed by 8 gives 0x80, not the union 0x85. Ports 2,4,6,8 give 0xAA. Hex digits are read
    // in either case.
    Record r = PatternRecord();
    Import(r, "MMAC 01-00-5E-00-00-01 1,3\n"
              "MMAC 00-00-5E-00-00-02 1\n"            // not a group address
              "MMAC 01-00-5E-00-00-03\n"              // no ports
              "MMAC 01-00-5E-00-00-0 1\n"             // 16 characters
              "MMAC 01-00-5E-00-00-004 1\n"           // 18 characters
              "MMAC 01-00-5E-00-00-05 9\n"            // bad port
              "SomethingElse 1\n"
              "MMAC 01-00-5e-00-00-06 2,4,6,8\n"
              "MMAC 01-00-5E-00-00-01 8\n");          // the later line's ports
    std::vector<Mac> t = Table(r, 844, 8);
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].mac, "01-00-5E-00-00-01");
    EXPECT_EQ(t[0].ports, 0x80);
    EXPECT_EQ(t[1].mac, "01-00-5E-00-00-06");
    EXPECT_EQ(t[1].ports, 0xAA);
    // After the two stored entries the table must be cleared up to its end at 844 + 128 * 8 =
    // 1868. Byte 1 of each free entry, the port mask, is left out of the check.
    for (int off = 844 + 16; off < 1868; ++off) {
        if ((off - 844) % 8 != 1) {
            ASSERT_EQ(r[off], 0) << off;
        }
    }

    // A file without the list keeps it; its format comment and pair left empty empty it.
    Import(r, "SwitchName\tno lists\n");
    EXPECT_EQ(Table(r, 844, 8).size(), 2u);
    Import(r, "# MMAC [MAC address] [join ports]\n\n# begin-of-list\n# end-of-list\n");
    EXPECT_TRUE(Table(r, 844, 8).empty());
}

TEST(V09Import, StaticUnicastList)
{
    // A list line breaking a rule costs only itself; the lines around it are still taken. Port 259
    // passes because only its low byte counts, 256 + 3, and is stored as index 2 with priority 3,
    // which Table shows as 0x23.
    Record r = PatternRecord();
    Import(r, "UMAC 00-5A-C3-01-02-03 1 2\n"
              "UMAC 01-5A-C3-01-02-04 1 2\n"   // a group address
              "UMAC 00-5A-C3-01-02-05 9 2\n"   // port 9
              "UMAC 00-5A-C3-01-02-06 0 2\n"   // port 0
              "UMAC 00-5A-C3-01-02-07 3\n"     // no priority
              "UMAC 00-5A-C3-01-02-08 3 4\n"   // priority 4
              "UMAC 00-5A-C3-01-02-09 259 3\n" // port 259 counts as 3
              "UMAC 00-5A-C3-01-02-03 8 0\n"); // the later line's port and priority
    std::vector<Mac> t = Table(r, 1868, 12);
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].mac, "00-5A-C3-01-02-03");
    EXPECT_EQ(t[0].ports, 0x70);  // port index 7, priority 0
    EXPECT_EQ(t[1].mac, "00-5A-C3-01-02-09");
    EXPECT_EQ(t[1].ports, 0x23);
    EXPECT_EQ(r[1868 + 12 + 9], 0);  // reserved bytes are 0 after the import
}

TEST(V09Import, ListsStopAt128Entries)
{
    // 130 different addresses go into each list, two more than its table holds, so the last two
    // must be passed over.
    std::string file;
    for (int i = 0; i < 130; ++i) {
        char line[64];
        std::snprintf(line, sizeof line, "UMAC 00-00-00-00-%02X-%02X 1 0\n", i / 256, i % 256);
        file += line;
        // The address from i = 1 comes again while the table is filling. Had it used an entry, the
        // last address stored would end in 7E instead of 7F. Its port 2 and priority 1 replace the
        // first line's and show as 0x11.
        if (i == 5)
            file += "UMAC 00-00-00-00-00-01 2 1\n";  // a repeat uses no entry
        std::snprintf(line, sizeof line, "MMAC 01-00-00-00-%02X-%02X 1\n", i / 256, i % 256);
        file += line;
    }
    Record r = PatternRecord();
    Import(r, file);
    std::vector<Mac> u = Table(r, 1868, 12), m = Table(r, 844, 8);
    ASSERT_EQ(u.size(), 128u);
    ASSERT_EQ(m.size(), 128u);
    EXPECT_EQ(u[127].mac, "00-00-00-00-00-7F");
    EXPECT_EQ(u[1].ports, 0x11);
    EXPECT_EQ(m[127].mac, "01-00-00-00-00-7F");
}

}  // namespace

namespace {

// Long values, long list lines and stray bytes: nothing overruns, nothing
// fails, and the long VLAN list is taken whole.
TEST(V09Import, LongAndHostileLines)
{
    // The 64 numbers of four digits and 63 commas make 319 characters, which with a terminator is
    // the 320 bytes a Get of item 402 writes. There is one VLAN for each of the table's 64
    // entries.
    std::string longVlans;
    for (int v = 1; v <= 64; ++v)
        longVlans += (v > 1 ? "," : "") + std::to_string(4000 + v);
    const std::string junk(400, 'Z');
    std::string file = "VLANType1\t0\nFixVid1\t" + longVlans + "\n";
    for (const char* key : {"SwitchName\t", "Location\t", "AccessIp1\t", "RLI_port1 ", "RLE_port1\t",
                            "IGMPSNOOP 1 1 1 ", "MMAC ", "UMAC ", "1stTimeSrv\t", "SMTPPassword\t"})
        file += std::string(key) + junk + " " + junk + "\n";
    // A long value where a number or an address belongs is refused whole.
    for (const char* key : {"ToSMap1-4 ", "SystemEvents\t", "TimeZone\t", "Device1_IP\t"}) {
        // Each of these keys gets a record and an import of its own, since one refusal refuses the
        // whole file and would hide the others. The keys in the loop above must not refuse, so
        // they can share one file.
        Record refused = PatternRecord();
        EXPECT_NE(Import(refused, std::string(key) + junk + " " + junk + "\n"), 0u) << key;
    }
    // The length of 30 is given so that the string keeps the NUL and the text after it; without it
    // the string would end at the NUL. The lines that follow hold a key and nothing else.
    file += std::string("MMAC 01-00-5E-00-00-01 1\0junk\n", 30) + "UMAC\n\n\nIGMPSNOOP\n";
    Record r = PatternRecord();
    EXPECT_EQ(Import(r, file), 0u);
    EXPECT_EQ(GetText(r, 402), longVlans);
    // An overlong text is cut to its field, not refused: 30 characters for the name, 45 for the
    // mail password.
    EXPECT_EQ(GetText(r, 16), std::string(30, 'Z'));
    EXPECT_EQ(GetText(r, 151), std::string(45, 'Z'));
    // The multicast line with the NUL in it still gives the first entry, although the MMAC line of
    // junk before it was passed over.
    EXPECT_EQ(r[844], 1);
}

}  // namespace
