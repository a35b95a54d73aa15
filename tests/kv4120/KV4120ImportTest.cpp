// The import readers of rows 2 to 4 on single-key files: which values are
// stored, which are left as they were, which refuse the file, and which
// settings groups are marked.
#include <gtest/gtest.h>

#include "KV4120TestSupport.h"

namespace {

constexpr uint32_t kUnchanged = 0xDEADBEEF;
constexpr uint32_t kRefused = 0xBAD0BAD0;  // the file is refused, the record as it was

struct BoundaryCase {
    const char* line;      // the file's one item line
    ConfigItemId id;       // the item it reaches
    int width;             // 1, 2 or 4 bytes read back
    uint32_t expected;     // the item's value after the import, or kUnchanged
    uint16_t model = 0x4B08;
};

// Cases every row shares.
const BoundaryCase kShared[] = {
    {"Netmask\t255.255.255.255", 5, 4, 0xFFFFFFFF},
    {"IPAddress\t255.255.255.255", 4, 4, kUnchanged},
    {"IPAddress\t10.1", 4, 4, 0x0100000A},  // the classic conversion: 10.0.0.1
    {"IPAddress\t", 4, 4, kUnchanged},
    {"Gateway\t255.255.255.255", 6, 4, kUnchanged},
    {"Gateway\tnot-an-address", 6, 4, kRefused},
    {"DNSIP\t10.0.0.99", 9, 4, 0x6300000A},
    {"DHCP\t2", 7, 4, kRefused},
    {"DHCP\t1", 7, 4, 1},
    {"HidePicture\t1", 112, 4, 1},
    {"Port1_Enable\t2", 26, 1, kRefused},
    {"Port1_Enable\t257", 26, 1, 1},
    {"Port1_Speed\t5", 28, 1, kRefused},
    {"Port1_Speed\t4", 28, 1, 4},
    {"Port1_MDIFlag\t3", 27, 1, kRefused},
    {"MirrorPort\t8", 22, 1, 8},
    {"MirrorPort\t9", 22, 1, kRefused},
    {"WatchDirection\t3", 24, 1, kRefused},
    {"Traffic-Duration3\t0", 144, 4, kRefused},
    {"Traffic-Duration3\t300", 144, 4, 300},
    {"Traffic-Duration1\t301", 142, 4, kRefused},
    {"Traffic-Duration1\t1 sec", 142, 4, 1},
    {"Traffic-Threshold1\t101", 80, 4, kRefused},
    {"Traffic-Threshold1\t100%", 80, 4, 100},
    {"Traffic-Threshold1\t-1", 80, 4, kRefused},
    {"HelloTime\t0", 137, 2, 0},
    {"HelloTime\t11", 137, 2, kRefused},
    {"MaxAge\t5", 138, 2, kRefused},
    {"MaxAge\t41", 138, 2, kRefused},
    {"MaxAge\t40sec.", 138, 2, 40},
    {"Forwarding\t3", 139, 2, kRefused},
    {"Forwarding\t4", 139, 2, 4},
    {"Forwarding\t31", 139, 2, kRefused},
    {"BridgeId\t65535", 140, 2, 65535},
    {"BridgeId\t65536", 140, 2, kRefused},
    {"Port_ID1\t256", 551, 1, kRefused},
    {"Port_ID1\t255", 551, 1, 255},
    {"PortCost1\t65535", 601, 2, 65535},
    {"STP_EN1\t2", 501, 1, kRefused},
    {"ServerEvents\t3f", 79, 4, 0x3F},
    {"ServerEvents\t40", 79, 4, kRefused},
    {"PortEvents_2\t107", 89, 1, 7},
    {"PortEvents_2\t8", 89, 1, kRefused},
    {"PortEvents_1\t100", 88, 1, 0},
    {"PortEvents_1\tzz", 88, 1, kRefused},
    {"Device3_IP\t10.0.0.3", 653, 4, 0x0300000A},
    {"Device3_IP\t", 653, 4, kUnchanged},
    {"Port7_MDIFlag\t1", 63, 1, kUnchanged, 0x4B38},
    {"Port7_MDIFlag\t1", 63, 1, 1, 0x4B08},
    {"Port7_Speed\t1", 64, 1, kUnchanged, 0x4B38},
    {"Port7_Speed\t1", 64, 1, 1, 0x4B18},
    {"Port8_MDIFlag\t1", 69, 1, kUnchanged, 0x4B18},
    {"Port8_MDIFlag\t1", 69, 1, 1, 0x4B58},
    {"Port8_Speed\t1", 70, 1, 1, 0x4B58},
    {"Port8_Speed\t1", 70, 1, kUnchanged, 0x4B18},
};

// Rows 2 and 3 read QuickSetup; row 2 also reads the second DNS server.
const BoundaryCase kQuickSetup[] = {
    {"QuickSetup\t1", 141, 4, 1},
    {"QuickSetup\t2", 141, 4, kRefused},
};

const BoundaryCase kRow2Only[] = {
    {"DNSIP1\t10.0.0.54", 10, 4, 0x3600000A},
    {"DNSIP1\tbogus", 10, 4, kRefused},
    {"MailServer\tsmtp.example.com", 74, 1, 's'},
};

const BoundaryCase kRows34Only[] = {
    {"DNSIP1\t10.0.0.54", 10, 4, kUnchanged},
    {"MailServer\tsmtp.example.com", 74, 1, kUnchanged},
    {"SMTPServer\tsmtp.example.com", 74, 1, 's'},
};

Record Base(const ConfigConverterEntry& row)
{
    Record r = ExampleRecord(row, 1);
    Set32(row, r, ITEM_REDUNDANCY_WORD, 0);  // row 4 then reads the IEEE 802.1D keys
    return r;
}

uint32_t ImportFile(const ConfigConverterEntry& row, Record& r, ServerInfo& server, const std::string& body,
                    ChangedGroupMask& mask)
{
    ConfigStream in("[Lanterra Server Configuration File]\r\n# Model Name\r\nModelName\tKV4120\r\n" + body +
                    "\r\n# ----------End of File----------\r\n");
    return row.ImportText(server, r.data(), in, mask);
}

void RunCases(const ConfigConverterEntry& row, const char* rowName, const BoundaryCase* begin,
              const BoundaryCase* end)
{
    for (const BoundaryCase* c = begin; c != end; ++c) {
        SCOPED_TRACE(std::string(rowName) + ": " + c->line + " model " + std::to_string(c->model));
        Record before = Base(row), r = before;
        ServerInfo server = ExampleServer(c->model);
        ChangedGroupMask mask;
        const bool refused = c->expected == kRefused;
        EXPECT_EQ(ImportFile(row, r, server, std::string(c->line) + "\r\n", mask) != 0, refused);
        Record expected = before;
        if (c->expected != kUnchanged && !refused) {
            uint32_t v = c->expected;
            row.SetItem(c->id, expected.data(), &v, nullptr);
            uint8_t value[100] = {};  // wide enough for the text items too
            row.GetItem(c->id, r.data(), value, nullptr);
            uint32_t got;
            std::memcpy(&got, value, 4);
            uint32_t widthMask = c->width == 4 ? 0xFFFFFFFF : (1u << (8 * c->width)) - 1;
            EXPECT_EQ(got & widthMask, c->expected);
        }
        if (c->id != 74) {  // a text case checks only its first letter above
            EXPECT_EQ(r, expected);
        }
        EXPECT_TRUE(mask.first || mask.second || c->expected == kUnchanged || refused);
    }
}

TEST(KV4120Import, BoundaryTable)
{
    for (auto [row, name] : {std::pair{&kRow2, "row2"}, {&kRow3, "row3"}, {&kRow4, "row4"}})
        RunCases(*row, name, std::begin(kShared), std::end(kShared));
    RunCases(kRow2, "row2", std::begin(kQuickSetup), std::end(kQuickSetup));
    RunCases(kRow3, "row3", std::begin(kQuickSetup), std::end(kQuickSetup));
    RunCases(kRow2, "row2", std::begin(kRow2Only), std::end(kRow2Only));
    RunCases(kRow3, "row3", std::begin(kRows34Only), std::end(kRows34Only));
    RunCases(kRow4, "row4", std::begin(kRows34Only), std::end(kRows34Only));
    // Row 4 has no QuickSetup key.
    const BoundaryCase noQuickSetup[] = {{"QuickSetup\t1", 141, 4, kUnchanged}};
    RunCases(kRow4, "row4", std::begin(noQuickSetup), std::end(noQuickSetup));
}

TEST(KV4120Import, HeaderOnlyChangesNothing)
{
    for (const ConfigConverterEntry* row : {&kRow2, &kRow3, &kRow4}) {
        Record r = Base(*row), before = r;
        ServerInfo server = ExampleServer(0x4B08, "keep");
        ChangedGroupMask mask;
        EXPECT_EQ(ImportFile(*row, r, server, "# only comments\r\n", mask), 0u);
        EXPECT_EQ(r, before);
        EXPECT_STREQ(server.password, "keep");
        EXPECT_EQ(mask.first, 0u);
        EXPECT_EQ(mask.second, 0u);
    }
}

TEST(KV4120Import, TextsUserNameAndPassword)
{
    for (const ConfigConverterEntry* row : {&kRow2, &kRow3, &kRow4}) {
        Record r = Base(*row);
        ServerInfo server = ExampleServer(0x4B08, "keep");
        ChangedGroupMask mask;
        ImportFile(*row, r, server,
                   "ServerName\tHall 3, rack 12 and a name longer than thirty\r\n"
                   "Username\tnight shift\r\n"
                   "Password\tpass word 1234567890\r\n", mask);
        EXPECT_EQ(GetText(*row, r, ITEM_ETH_NAME), "Hall 3, rack 12 and a name lon");
        // Taken whole, as the writer writes them.
        EXPECT_EQ(GetText(*row, r, ITEM_ETH_USERNAME), "night shift");
        EXPECT_STREQ(server.password, "pass word 123456");
        EXPECT_EQ(mask.first & (kGroupDeviceName | kGroupUserName | kGroupPassword),
                  uint32_t(kGroupDeviceName | kGroupUserName | kGroupPassword));

        ImportFile(*row, r, server, "Username\r\nPassword\r\n", mask);
        EXPECT_EQ(0, std::memcmp(&r[72], "                ", 16));
        EXPECT_STREQ(server.password, "");
    }
}

// User names and passwords are read whole from an indented line too: an
// indented "Password" line must not leave the device without a password.
struct WholeTextCase {
    const char* line;
    ConfigItemId id;  // 0: the typed password
    int word;
    uint32_t bit;
    const char* expected;
};

const WholeTextCase kWholeTexts[] = {
    {" Password\tsecret", 0, 0, kGroupPassword, "secret"},
    {"\tPassword\tsecret", 0, 0, kGroupPassword, "secret"},
    {"  \t Password  pass word ", 0, 0, kGroupPassword, "pass word"},
    {" Password", 0, 0, kGroupPassword, ""},  // an empty value is an empty password
    {" Username\toperator", ITEM_ETH_USERNAME, 0, kGroupUserName, "operator"},
    {"\tUsername night shift", ITEM_ETH_USERNAME, 0, kGroupUserName, "night shift"},
};

// Rows 3 to 5 also take the mail account and its password.
const WholeTextCase kWholeMailTexts[] = {
    {" SMTPAccount\talerts2", ITEM_ETH_WARN_SMTP_UNAME, 1, kGroup2SmtpAccount, "alerts2"},
    {"\tSMTPPassword\tpw #2 x", ITEM_ETH_WARN_SMTP_PASSWD, 1, kGroup2SmtpPassword, "pw #2 x"},
};

void RunWholeTexts(const ConfigConverterEntry& row, const char* rowName, const WholeTextCase* begin,
                   const WholeTextCase* end)
{
    for (const WholeTextCase* c = begin; c != end; ++c) {
        SCOPED_TRACE(std::string(rowName) + ": " + c->line);
        Record r = Base(row);
        ServerInfo server = ExampleServer(0x4B08, "keep");
        ChangedGroupMask mask;
        ImportFile(row, r, server, std::string(c->line) + "\r\n", mask);
        EXPECT_EQ(c->id ? GetText(row, r, c->id) : std::string(server.password), c->expected);
        EXPECT_EQ(c->word ? mask.second : mask.first, c->bit);
    }
}

TEST(KV4120Import, IndentedUserNamesAndPasswordsReadWhole)
{
    for (auto [row, name] : {std::pair{&kRow2, "row2"}, {&kRow3, "row3"}, {&kRow4, "row4"}})
        RunWholeTexts(*row, name, std::begin(kWholeTexts), std::end(kWholeTexts));
    RunWholeTexts(kRow3, "row3", std::begin(kWholeMailTexts), std::end(kWholeMailTexts));
    RunWholeTexts(kRow4, "row4", std::begin(kWholeMailTexts), std::end(kWholeMailTexts));
}

TEST(KV4120Import, ChangedGroupsOfTheAddresses)
{
    Record r = Base(kRow3);
    ServerInfo server = ExampleServer(0x4B08);
    ChangedGroupMask mask;
    // Same IP and mask, another gateway, a DNS server not set, DHCP as it was.
    ImportFile(kRow3, r, server,
               "IPAddress\t10.1.2.3\r\nNetmask\t255.0.0.0\r\nGateway\t10.0.0.1\r\nDNSIP\t255.255.255.255\r\n"
               "DHCP\t0\r\nPort3_Enable\t1\r\nSMTPAccount\tx\r\nMirrorPort\t1\r\n", mask);
    EXPECT_EQ(mask.first, uint32_t(kGroupGateway | kGroupDns1 | PortGroupBit(3) | kGroupMirroring));
    EXPECT_EQ(mask.second, uint32_t(kGroup2SmtpAccount));
    mask = {};
    ImportFile(kRow3, r, server, "DHCP\t1\r\n", mask);
    EXPECT_EQ(mask.second, uint32_t(kGroup2AddressMode));
}

struct RingCase {
    const char* name;
    uint32_t before;
    const char* file;
    uint32_t after;
    bool ieeeRead;  // HelloTime 9 taken
    bool refused = false;
};

TEST(KV4120Import, Row4RedundancyBranches)
{
    const RingCase cases[] = {
        {"ring master", 0x00, "WhichRedundant\t1\r\nIsMaster\t1\r\nCoupling\t0\r\n", 0x12, false},
        {"ring, no ring keys", 0x32, "WhichRedundant\t1\r\n", 0x02, false},
        {"protocol 7 acts as 1", 0x00, "WhichRedundant\t7\r\nCoupling\t1\r\n", 0x22, false},
        {"ieee keeps the other bits", 0x32, "WhichRedundant\t0\r\nIsMaster\t1\r\nCoupling\t0\r\n", 0x30, true},
        {"text without digits refuses the file", 0x12, "WhichRedundant\tno\r\n", 0x12, false, true},
        {"no protocol, device on ring", 0x02, "IsMaster\t1\r\n", 0x12, false},
        {"no protocol, device on ieee", 0x20, "IsMaster\t1\r\n", 0x20, true},
        {"row 3 file", 0x12, "QuickSetup\t0\r\n", 0x12, false},
    };
    for (const RingCase& c : cases) {
        SCOPED_TRACE(c.name);
        Record r = Base(kRow4);
        Set32(kRow4, r, ITEM_REDUNDANCY_WORD, c.before);
        uint16_t hello = 0;
        kRow4.GetItem(ITEM_ETH_SPAN_HELLO_TIME, r.data(), &hello, nullptr);
        ServerInfo server = ExampleServer(0x4B08);
        ChangedGroupMask mask;
        EXPECT_EQ(ImportFile(kRow4, r, server, std::string(c.file) + "HelloTime\t9\r\n", mask) != 0, c.refused);
        EXPECT_EQ(Get32(kRow4, r, ITEM_REDUNDANCY_WORD), c.after);
        uint16_t helloAfter = 0;
        kRow4.GetItem(ITEM_ETH_SPAN_HELLO_TIME, r.data(), &helloAfter, nullptr);
        EXPECT_EQ(helloAfter, c.ieeeRead ? 9 : hello);
    }
}

}  // namespace
