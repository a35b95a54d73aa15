// The reader of row 5, one table of small files: for each, the items it must
// store (everything else in the record unchanged) and the groups it marks.
#include <gtest/gtest.h>

#include <functional>

#include "Records.h"
#include "config/ConfigStream.h"

namespace {

// Frames the lines of each case, so that a row holds only the lines it is about. The empty file is
// these two parts with nothing between them; it is accepted and marks no group.
constexpr const char* kHead = "[Lanterra Server Configuration File]\r\n# Model Name\r\nModelName\tKV4120\r\n";
constexpr const char* kEnd = "\r\n# ----------End of File----------\r\n";

// expect edits a copy of the record that the reader starts from, so a byte it leaves alone must
// come out unchanged. A refused row pairs kNothing with two zero masks: a refusal may neither
// store nor mark.
struct Case {
    const char* name;
    std::string lines;
    uint16_t model;
    std::function<void(Record206&)> expect;  // applied to the prior record
    uint32_t first, second;                  // ChangedGroupMask
    bool refused = false;                    // the file is refused: nothing of it counts
};

// The prior record: IEEE 802.1D in use (ring bit clear), DHCP off.
Record206 Prior()
{
    Record206 r = DeviceRecord();
    // Master (0x10), coupling (0x20) and 0x40 are set while the ring bit 0x02 is clear, so the
    // rows that change the protocol show which of these bits a file clears and which it keeps.
    Set32(r, ITEM_REDUNDANCY_WORD, 0x70);
    return r;
}

const std::function<void(Record206&)> kNothing = [](Record206&) {};

// A group mark does not prove that a value was stored. An all-ones IPAddress, an empty DNSIP and a
// port line that the model does not take leave the record alone and still mark their group, while
// an unchanged DHCP or IPAddress marks nothing. Port groups start at 0x4000 for port 1 and move
// left one bit per port: port 7 gives 0x4000 << 6 = 0x100000.
std::vector<Case> Cases()
{
    // A port speed loses its high bits before the range check: 260 becomes 260 - 256 = 4 and
    // passes, while 5 is refused. PortEvents is read as hex, so 100 is 0x100 and leaves 0. From
    // the prior word 0x70, protocol 1 alone leaves 0x02, as master, coupling and 0x40 all go;
    // protocol 2 with master 1 and coupling 0 gives 0x02 + 0x10 + 0x40 = 0x52; protocol 0 leaves
    // 0x70. HelloTime is skipped under protocol 1, and BridgeId is read under protocol 0.
    return {
        {"empty file", "", 0x4B08, kNothing, 0, 0},
        {"dhcp on", "DHCP\t1\r\n", 0x4B08, [](Record206& r) { Set32(r, ITEM_ETH_FLAG_DHCP, 1); }, 0, 0x200000},
        {"dhcp 2 refused", "DHCP\t2\r\n", 0x4B08, kNothing, 0, 0, true},
        {"dhcp unchanged", "DHCP\t0\r\n", 0x4B08, kNothing, 0, 0},
        {"netmask all ones", "Netmask\t255.255.255.255\r\n", 0x4B08,
         [](Record206& r) { Set32(r, ITEM_ETH_IPMASK, 0xFFFFFFFF); }, 0x4, 0},
        {"ip all ones ignored", "IPAddress\t255.255.255.255\r\n", 0x4B08, kNothing, 0x2, 0},
        {"ip 300 refused", "IPAddress\t300.1.1.1\r\n", 0x4B08, kNothing, 0, 0, true},
        {"ip the same", "IPAddress\t192.168.10.20\r\n", 0x4B08, kNothing, 0, 0},
        {"ip new", "IPAddress\t10.0.0.1\r\n", 0x4B08,
         [](Record206& r) { Set32(r, ITEM_ETH_IPADDR, Addr("10.0.0.1")); }, 0x2, 0},
        {"dns empty is no address", "DNSIP\t\r\n", 0x4B08, kNothing, 0x1, 0},
        {"speed 260 is 4", "Port1_Speed\t260\r\n", 0x4B08,
         [](Record206& r) { Set8(r, ITEM_ETH_PCFG_SPEED1, 4); }, 0x4000, 0},
        {"speed 5 refused", "Port1_Speed\t5\r\n", 0x4B08, kNothing, 0, 0, true},
        {"speed without value refused", "Port1_Speed\r\n", 0x4B08, kNothing, 0, 0, true},
        {"port 7 fixed on 4B38", "Port7_MDIFlag\t1\r\nPort7_Speed\t1\r\n", 0x4B38, kNothing, 0x100000, 0},
        {"port 7 on 4B08", "Port7_MDIFlag\t1\r\nPort7_Speed\t1\r\n", 0x4B08,
         [](Record206& r) {
             // A port has six ids in this block, so port 7 lies 6 * 6 = 36 after port 1, and port
             // 8 further down 6 * 7 = 42. On 4B38 the same two lines store nothing.
             Set8(r, ITEM_ETH_PCFG_FLAG1 + 36, 1);
             Set8(r, ITEM_ETH_PCFG_SPEED1 + 36, 1);
         },
         0x100000, 0},
        {"port 8 speed on 4B18 ignored", "Port8_Speed\t1\r\n", 0x4B18, kNothing, 0x200000, 0},
        {"port 8 speed on 4B58", "Port8_Speed\t1\r\n", 0x4B58,
         [](Record206& r) { Set8(r, ITEM_ETH_PCFG_SPEED1 + 42, 1); }, 0x200000, 0},
        {"port 2 enable 7 refused", "Port2_Enable\t7\r\n", 0x4B08, kNothing, 0, 0, true},
        {"port 2 enable 1", "Port2_Enable\t1\r\n", 0x4B08,
         [](Record206& r) { Set8(r, ITEM_ETH_PCFG_DISABLE1 + 6, 1); }, 0x8000, 0},
        {"port 3 enable 7 refused", "Port3_Enable\t7\r\n", 0x4B08, kNothing, 0, 0, true},
        {"device ip empty is no address", "Device3_IP\t\r\n", 0x4B08, kNothing, 0x10000, 0},
        {"power 2 on", "Power_Input_2_failure(On->Off)\t1\r\n", 0x4B08,
         [](Record206& r) { r[1124] |= 0x40; }, 0, 0x4},
        {"power 1 off", "Power_Input_1_failure(On->Off)\t0\r\n", 0x4B08,
         [](Record206& r) { r[1124] &= ~0x10; }, 0, 0x4},
        {"power 2 value 2 refused", "Power_Input_2_failure(On->Off)\t2\r\n", 0x4B08, kNothing, 0, 0, true},
        {"override on", "Override_Relay_Warning_Settings\t1\r\n", 0x4B08,
         [](Record206& r) { r[1124] |= 0x01; }, 0, 0x4},
        {"relay traffic port 3", "PortTraf_3\t1\r\n", 0x4B08, [](Record206& r) { r[1130] |= 0x04; }, 0, 0x8},
        {"relay link 3 refused", "PortLink_3\t3\r\n", 0x4B08, kNothing, 0, 0, true},
        {"relay link 2", "PortLink_3\t2\r\n", 0x4B08,
         [](Record206& r) { r[1130] = uint8_t((r[1130] & ~0x03) | 0x02); }, 0, 0x8},
        {"relay threshold 101 refused", "Traffic_Threshold_1\t101\r\n", 0x4B08, kNothing, 0, 0, true},
        {"relay duration 300", "Traffic_Duration_2\t300 sec\r\n", 0x4B08,
         [](Record206& r) { Set32(r, ITEM_ETH_RELAY_PLOADTIME1 + 1, 300); }, 0, 0x10},
        {"server events 7f", "ServerEvents\t7f\r\n", 0x4B08,
         [](Record206& r) { Set32(r, ITEM_ETH_WARN_SFLAG, 0x7F); }, 0x8000000, 0},
        {"server events 80 refused", "ServerEvents\t80\r\n", 0x4B08, kNothing, 0, 0, true},
        {"server events zz refused", "ServerEvents\tzz\r\n", 0x4B08, kNothing, 0, 0, true},
        {"port events 100 is 0", "PortEvents_1\t\t100\r\n", 0x4B08,
         [](Record206& r) { Set8(r, ITEM_ETH_WARN_PFLAG1, 0); }, 0x10000000, 0},
        {"duration without value refused", "Traffic-Duration1\r\n", 0x4B08, kNothing, 0, 0, true},
        {"threshold 80%", "Traffic-Threshold1\t80%\r\n", 0x4B08,
         [](Record206& r) { Set32(r, ITEM_ETH_WARN_PLOAD1, 80); }, 0x20000000, 0},
        {"spanning tree times", "HelloTime\t0sec.\r\nMaxAge\t\t6sec.\r\nForwarding\t30sec.\r\n", 0x4B08,
         [](Record206& r) {
             // MaxAge 6 and Forwarding 30 are the edge of what is accepted: the rows after this
             // one refuse 5 and 31. Zero is allowed for HelloTime. The items take seconds, as the
             // file does.
             Set16(r, ITEM_ETH_SPAN_HELLO_TIME, 0);
             Set16(r, ITEM_ETH_SPAN_MAX_AGE, 6);
             Set16(r, ITEM_ETH_SPAN_FD_DELAY, 30);
         },
         0x40000000, 0},
        {"max age 5 refused", "MaxAge\t\t5sec.\r\n", 0x4B08, kNothing, 0, 0, true},
        {"forward delay 31 refused", "Forwarding\t31sec.\r\n", 0x4B08, kNothing, 0, 0, true},
        {"protocol 1 alone", "WhichRedundant\t1\r\nHelloTime\t3sec.\r\n", 0x4B08,
         [](Record206& r) { Set32(r, ITEM_REDUNDANCY_WORD, 0x02); }, 0x40000000, 0},
        {"protocol 2 with master", "WhichRedundant\t2\r\nIsMaster\t1\r\nCoupling\t0\r\n", 0x4B08,
         [](Record206& r) { Set32(r, ITEM_REDUNDANCY_WORD, 0x52); }, 0x40000000, 0},
        {"protocol 0 keeps bits and reads 802.1D", "WhichRedundant\t0\r\nIsMaster\t0\r\nBridgeId\t4096\r\n",
         0x4B08, [](Record206& r) { Set16(r, ITEM_ETH_SPAN_BRIDGE_ID, 4096); }, 0x40000000, 0},
        {"hide picture", "HidePicture\t1\r\n", 0x4B08, [](Record206& r) { Set32(r, ITEM_ETH_FLAG_HIDE, 1); },
         0x10, 0},
        {"trap without value", "TRAP\r\n", 0x4B08, [](Record206& r) { SetText(r, ITEM_ETH_TRAPS, ""); },
         0x800, 0},
        {"location of 80 characters", "Location\t" + std::string(90, 'x') + "\r\n", 0x4B08,
         [](Record206& r) { std::memset(&r[1168], 'x', 80); }, 0x1000, 0},
        {"location with blanks", "Location\tHall 3, rack 12  \r\n", 0x4B08,
         [](Record206& r) { SetText(r, ITEM_ETH_LOCATION, "Hall 3, rack 12"); }, 0x1000, 0},
        {"user name whole", "Username\tnight shift\r\n", 0x4B08,
         [](Record206& r) { SetText(r, ITEM_ETH_USERNAME, "night shift"); }, 0x100, 0},
        // User names and passwords are read whole from an indented line too.
        {"user name indented by blanks", " Username\toperator\r\n", 0x4B08,
         [](Record206& r) { SetText(r, ITEM_ETH_USERNAME, "operator"); }, 0x100, 0},
        {"user name indented by a tab", "\tUsername night shift\r\n", 0x4B08,
         [](Record206& r) { SetText(r, ITEM_ETH_USERNAME, "night shift"); }, 0x100, 0},
        {"mail account indented", " SMTPAccount\talerts 2\r\n", 0x4B08,
         [](Record206& r) { SetText(r, ITEM_ETH_WARN_SMTP_UNAME, "alerts 2"); }, 0, 0x1},
        {"mail password indented", "\t SMTPPassword\tpw #2\r\n", 0x4B08,
         [](Record206& r) { SetText(r, ITEM_ETH_WARN_SMTP_PASSWD, "pw #2"); }, 0, 0x2},
    };
}

TEST(KV4120v206Import, BoundaryTable)
{
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        Record206 record = Prior();
        Record206 expected = record;
        // Applied to a copy taken before the import, because the reader writes into record itself.
        c.expect(expected);
        ServerInfo server{};
        server.modelCode = c.model;
        // No file of the table has a line for the device password, so this text must survive
        // accepted and refused files alike.
        std::strcpy(server.password, "kept");
        ChangedGroupMask mask;
        ConfigStream in(kHead + c.lines + kEnd);
        // The result is nonzero for a refused file; which nonzero value it is does not matter
        // here.
        EXPECT_EQ(ImportConfigKV4120v206(server, record.data(), in, mask) != 0, c.refused);
        for (int i = 0; i < kConfigKV4120v206Size; ++i)
            EXPECT_EQ(record[i], expected[i]) << "byte " << i;
        EXPECT_EQ(mask.first, c.first);
        EXPECT_EQ(mask.second, c.second);
        EXPECT_STREQ(server.password, "kept");
    }
}

TEST(KV4120v206Import, PasswordLineGoesToTheServerRecord)
{
    // The password is cut at 16 characters: of the 20 letters a to t, a to p remain. A line
    // without a value empties the password instead of keeping the old one, and blanks or a tab
    // before the key do not matter.
    struct {
        const char* line;
        const char* password;
    } cases[] = {
        {"Password\tabcdefghijklmnopqrst\r\n", "abcdefghijklmnop"},
        {"Password\r\n", ""},
        {"Password\tgood pass\r\n", "good pass"},
        {" Password\tsecret\r\n", "secret"},
        {"\tPassword\tsecret\r\n", "secret"},
        {"  Password\r\n", ""},
    };
    for (const auto& c : cases) {
        Record206 record = Prior();
        const Record206 before = record;
        ServerInfo server{};
        server.modelCode = 0x4B08;
        // Not empty, so that the rows expecting an empty password show that it was cleared.
        std::strcpy(server.password, "old");
        ChangedGroupMask mask;
        ConfigStream in(std::string(kHead) + c.line + kEnd);
        ImportConfigKV4120v206(server, record.data(), in, mask);
        EXPECT_STREQ(server.password, c.password) << c.line;
        EXPECT_EQ(record, before);
        // The password has its own mark, 0x200, which is set even when the new value is empty.
        EXPECT_EQ(mask.first, 0x200u);
    }
}

}  // namespace
