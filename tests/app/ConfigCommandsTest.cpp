#include <gtest/gtest.h>
#include <arpa/inet.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "app/CommandRulesLogic.h"
#include "app/ConfigCommandsLogic.h"
#include "app/JobCommandsLogic.h"
#include "config/ConfigStream.h"
#include "app/CommandIds.h"

namespace {
ServerInfo Switch350()
{
    ServerInfo s;
    std::strcpy(s.modelName, "ORV-350-MM-SC");
    s.modelCode = 0x0350;
    s.ipAddress = inet_addr("10.1.0.2");
    s.netmask = inet_addr("255.255.255.0");
    s.gateway = inet_addr("10.1.0.254");
    s.dns1 = inet_addr("10.1.0.53");
    s.dns2 = inet_addr("10.1.0.54");
    s.addressMode = kAddressStatic;
    return s;
}

class PreParse : public testing::Test {
protected:
    void SetUp() override
    {
        char name[] = "/tmp/preparse-XXXXXX";
        int fd = mkstemp(name);
        ASSERT_GE(fd, 0);
        ::close(fd);
        path_ = name;
    }
    void TearDown() override { std::filesystem::remove(path_); }
    PreParseResult Run(const std::string& text, ServerInfo* edited, uint64_t* mask)
    {
        std::ofstream(path_, std::ios::binary) << text;
        return PreParseImportFile(path_, focused_, edited, mask);
    }
    std::string path_;
    ServerInfo focused_ = Switch350();
};

const char kHead[] = "[Lanterra Server Configuration File]\r\n# Model Name\r\nModelName\tORV-350-MM-SC\r\n";
const std::string kEnd = "\r\n# ----------End of File----------\r\n";
}  // namespace

TEST_F(PreParse, HeaderAndModelChecks)
{
    struct Case {
        std::string file;
        PreParseResult result;
    } cases[] = {
        {"", PreParseResult::FormatError},
        {"[Lanterra Server Config]\nModelName ORV-350\n" + kEnd, PreParseResult::FormatError},
        {" [Lanterra Server Configuration File]\n" + kEnd, PreParseResult::FormatError},
        {"[Lanterra Server Configuration File\nModelName ORV-350\n" + kEnd, PreParseResult::Ok},  // no closing bracket
        {"[Lanterra Server Configuration File]\nModelName ORV-350\n", PreParseResult::FileCut},  // no end line
        {"\xEF\xBB\xBF[Lanterra Server Configuration File]\nModelName ORV-350\n" + kEnd, PreParseResult::Ok},
        {std::string("\xFF\xFE[\0L\0", 6), PreParseResult::NotPlainText},
        {"[Lanterra Server Configuration File]\nModelName ORV-350-MM-SC-X\n" + kEnd, PreParseResult::ModelMismatch},
        {"[Lanterra Server Configuration File]\nModelName KV4120\n" + kEnd, PreParseResult::ModelMismatch},
        {"[Lanterra Server Configuration File]\nModelName\n" + kEnd, PreParseResult::Ok},          // empty value
        {"[Lanterra Server Configuration File]\nIPAddress 1.2.3.4\n" + kEnd, PreParseResult::Ok},  // no ModelName
    };
    for (const Case& c : cases) {
        ServerInfo edited;
        uint64_t mask = 99;
        EXPECT_EQ(Run(c.file, &edited, &mask), c.result) << c.file;
    }
    ServerInfo edited;
    uint64_t mask = 0;
    EXPECT_EQ(PreParseImportFile(path_ + ".missing", focused_, &edited, &mask), PreParseResult::FormatError);
}

// A file far larger than any export is refused before its lines are read.
TEST_F(PreParse, OversizedFileIsAFormatError)
{
    std::string big = kHead;
    big += "IPAddress\t10.1.0.9\r\n";
    big += kEnd;
    std::string at = big;
    at.resize(size_t(kConfigImportMaxBytes), '#');
    ServerInfo edited;
    uint64_t mask = 0;
    EXPECT_EQ(Run(at, &edited, &mask), PreParseResult::Ok);
    EXPECT_EQ(edited.ipAddress, inet_addr("10.1.0.9"));
    EXPECT_EQ(Run(at + "#", &edited, &mask), PreParseResult::FormatError);
    big.resize(size_t(10) << 20, 'x');  // one 10 MB line
    EXPECT_EQ(Run(big, &edited, &mask), PreParseResult::FormatError);
}

TEST_F(PreParse, AddressLines)
{
    struct Case {
        const char* lines;
        uint64_t mask;
        uint32_t ip, netmask, gateway, dns1, dns2, mode;
    };
    const ServerInfo f = focused_;
    Case cases[] = {
        {"", 0, f.ipAddress, f.netmask, f.gateway, f.dns1, f.dns2, 0},
        {"AUTOIP\t1\r\nIPAddress\t10.1.0.9\r\n# Netmask 1.1.1.1\r\nNetmask\t255.255.255.0\r\n", kFieldAddressMode | kFieldIpAddress,
         inet_addr("10.1.0.9"), f.netmask, f.gateway, f.dns1, f.dns2, 1},
        {"DNSIP1\t8.8.4.4\nDNSIP\t8.8.8.8\n", kFieldDns1 | kFieldDns2, f.ipAddress, f.netmask, f.gateway,
         inet_addr("8.8.8.8"), inet_addr("8.8.4.4"), 0},
        // Keys match whole, as the importers match them.
        {"DNSIPX 9.9.9.9\nipaddress 9.9.9.8\n", 0, f.ipAddress, f.netmask, f.gateway, f.dns1, f.dns2, 0},
        {"IPAddress nonsense\n", kFieldIpAddress, 0xFFFFFFFF, f.netmask, f.gateway, f.dns1, f.dns2, 0},
        {"Gateway 10.1\n", kFieldGateway, f.ipAddress, f.netmask, inet_addr("10.0.0.1"), f.dns1, f.dns2, 0},
        // The same key twice: the first line counts, as the importer of the
        // device's row reads it, and a duplicate pushes no other line out.
        {"IPAddress 1.1.1.1\nIPAddress 1.1.1.2\nx\nNetmask 255.0.0.0\nGateway 1.0.0.1\nDNSIP 1.0.0.2\n"
         "DNSIP1 1.0.0.3\nAUTOIP 2\n",
         kFieldIpAddress | kFieldNetmask | kFieldGateway | kFieldDns1 | kFieldDns2 | kFieldAddressMode,
         inet_addr("1.1.1.1"), inet_addr("255.0.0.0"), inet_addr("1.0.0.1"), inet_addr("1.0.0.2"),
         inet_addr("1.0.0.3"), 2},
        {"AUTOIP 0\n", 0, f.ipAddress, f.netmask, f.gateway, f.dns1, f.dns2, 0},  // equal: no bit
        // A key without a value is how the exports write an address of 0.
        {"IPAddress\r\nNetmask\t\t\r\nGateway\t\t\r\nDNSIP\t\r\nDNSIP1\r\n",
         kFieldIpAddress | kFieldNetmask | kFieldGateway | kFieldDns1 | kFieldDns2, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        ServerInfo edited;
        uint64_t mask = 99;
        ASSERT_EQ(Run(std::string(kHead) + c.lines + kEnd, &edited, &mask), PreParseResult::Ok) << c.lines;
        EXPECT_EQ(mask, c.mask) << c.lines;
        EXPECT_EQ(edited.ipAddress, c.ip) << c.lines;
        EXPECT_EQ(edited.netmask, c.netmask) << c.lines;
        EXPECT_EQ(edited.gateway, c.gateway) << c.lines;
        EXPECT_EQ(edited.dns1, c.dns1) << c.lines;
        EXPECT_EQ(edited.dns2, c.dns2) << c.lines;
        EXPECT_EQ(edited.addressMode, c.mode) << c.lines;
        EXPECT_STREQ(edited.modelName, f.modelName);
    }
}

TEST(ConfigCommands, WebConsoleAddress)
{
    ServerInfo sw = Switch350();
    sw.webPort = 8080;
    EXPECT_EQ(WebConsoleAddress(sw), "http://10.1.0.2");
    ServerInfo vs = sw;
    std::strcpy(vs.modelName, "Kamio VS-100");
    EXPECT_EQ(WebConsoleAddress(vs), "http://10.1.0.2:8080");
    vs.webPort = 65535;
    EXPECT_EQ(WebConsoleAddress(vs), "http://10.1.0.2:65535");
    vs.webPort = 0;  // a device that reports no port serves on the HTTP default
    EXPECT_EQ(WebConsoleAddress(vs), "http://10.1.0.2:80");
}

TEST(ConfigCommands, DefaultExtension)
{
    EXPECT_EQ(WithDefaultExtension("/tmp/a/switch", "ini"), "/tmp/a/switch.ini");
    EXPECT_EQ(WithDefaultExtension("/tmp/a/switch.ini", "ini"), "/tmp/a/switch.ini");
    EXPECT_EQ(WithDefaultExtension("/tmp/a/switch.cfg", "ini"), "/tmp/a/switch.cfg");
    EXPECT_EQ(WithDefaultExtension("/tmp/a.b/switch", "ini"), "/tmp/a.b/switch.ini");
}

TEST(ConfigCommands, RecordsDiffer)
{
    ServerInfo a = Switch350(), b;
    std::memcpy(&b, &a, sizeof a);
    EXPECT_FALSE(RecordsDiffer(a, b));
    b.gateway ^= 1;
    EXPECT_TRUE(RecordsDiffer(a, b));
}

TEST(AccessCheck, RefusalTexts)
{
    ServerInfo s;
    const uint8_t mac[6] = {0x00, 0x40, 0x8C, 0x0A, 0xBC, 0x01};
    std::memcpy(s.mac, mac, 6);
    EXPECT_EQ(AccessRefusalText(s), "");
    s.flags = kServerFlagLocked;
    EXPECT_EQ(AccessRefusalText(s),
              "00:40:8C:0A:BC:01 is password protected.\n Please select \"unlock\" function to get the rights.");
    std::strcpy(s.password, "pw");
    EXPECT_EQ(AccessRefusalText(s), "");
    s.flags = kServerFlagLocked | kServerFlagInaccessible;
    EXPECT_EQ(AccessRefusalText(s), "00:40:8C:0A:BC:01 is not accessable!");
}

TEST(JobCommands, KindsAndFiles)
{
    ServerInfo sw, vs, sw88, kamio;
    sw.modelCode = 0x0350;
    vs.modelCode = 0x1280;
    sw88.modelCode = 0x4B88;  // a switch whose code reads as a video server's
    kamio.modelCode = 0x1201;
    std::strcpy(kamio.modelName, "Kamio X");
    struct Case {
        int command;
        const ServerInfo* device;
        int kind;
        const char* extension;
    } cases[] = {
        {ID_UPGRADE, &sw, 13, "rom"},   {ID_UPGRADE, &vs, 38, "rom"},  {ID_UPGRADE, &sw88, 38, "rom"},
        {ID_UPGRADE, &kamio, 13, "rom"}, {ID_BIOS, &sw, 37, "rom"},    {ID_FB_BIN, &sw, 39, "bin"},
        {ID_PLUS30, &vs, 42, "p30"},    {ID_PLUS30, &sw, 42, "p30"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UpgradeKindFor(c.command, *c.device), c.kind) << c.command;
        EXPECT_STREQ(ImageFileAskFor(c.command).defaultExtension, c.extension);
    }
    EXPECT_STREQ(ImageFileAskFor(ID_PLUS30).filter, "Plus30 files (*.p30)|*.p30|All files (*.*)|*");
    EXPECT_EQ(EotFlagId(true), 256);
    EXPECT_EQ(EotFlagId(false), 7);
}
