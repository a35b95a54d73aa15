// The text file of row 5: one golden file, reviewed line by line against the
// layout of the file, and the value and model rules line by line.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "Records.h"
#include "config/ConfigStream.h"

namespace {

// Zeroes the whole server record first, so the file depends only on the model code, the password
// and the record. The password is cut to the size of its field; the default is the one ValueForms
// expects in the Password line.
std::string Export(const Record206& r, uint16_t model, const char* password = "Adm1n pass")
{
    ServerInfo server{};
    server.modelCode = model;
    std::snprintf(server.password, sizeof server.password, "%s", password);
    ConfigStream out;
    ExportConfigKV4120v206(out, server, r.data());
    return out.contents();
}

// The line must stand between two CR LF pairs, so the very first line of a file is not found. The
// text may span lines: one that itself ends in CR LF also demands an empty line after it.
bool HasLine(const std::string& file, const std::string& line)
{
    return file.find("\r\n" + line + "\r\n") != std::string::npos;
}

// The tab closes the key, so a longer key with the same beginning does not count.
bool HasKey(const std::string& file, const std::string& key)
{
    return file.find("\r\n" + key + "\t") != std::string::npos;
}

TEST(KV4120v206Export, GoldenFileForModel4B08)
{
    std::string file = Export(DeviceRecord(), 0x4B08);
    std::string path = std::string(KV206_GOLDEN_DIR) + "/KV4120-v206-4B08.ini";
    // Rewriting ends in a skip instead of a pass. The variable counts as set even when its value
    // is empty.
    if (std::getenv("ORV_UPDATE_GOLDEN")) {
        std::ofstream(path, std::ios::binary) << file;
        GTEST_SKIP() << "golden file rewritten: review it";
    }
    // Binary mode keeps the CR LF pairs as they are, so the comparison covers the line ends too.
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path;
    std::stringstream golden;
    golden << in.rdbuf();
    EXPECT_EQ(file, golden.str());
}

TEST(KV4120v206Export, EmptyAddressValues)
{
    Record206 r = DeviceRecord();
    Set32(r, ITEM_ETH_IPADDR, 0);
    Set32(r, ITEM_ETH_IPMASK, 0);
    // All ones in the gateway gives the same blank value as zero in the netmask, whereas a zero
    // IPAddress is written out as 0.0.0.0.
    Set32(r, ITEM_ETH_GATEWAY, 0xFFFFFFFF);
    Set32(r, ITEM_ETH_DNSSIP, 0);
    Set32(r, ITEM_ETH_PCFG_DEVIP1 + 2, 0);
    Set32(r, ITEM_ETH_PCFG_DEVIP1 + 7, 0);
    std::string f = Export(r, 0x4B08);
    EXPECT_TRUE(HasLine(f, "IPAddress\t0.0.0.0\r\n"));
    EXPECT_TRUE(HasLine(f, "Netmask\t\t\r\n"));
    EXPECT_TRUE(HasLine(f, "Gateway\t\t\r\n"));
    EXPECT_TRUE(HasLine(f, "DNSIP\t\r\n"));
    // Both lines are matched in one piece: port 3 is blank, and port 4 follows directly with host
    // 103, which is 100 + 3 in DeviceRecord.
    EXPECT_TRUE(HasLine(f, "Device3_IP\t\r\nDevice4_IP\t192.168.10.103"));
    EXPECT_TRUE(HasLine(f, "Device8_IP\t\r\n"));
}

TEST(KV4120v206Export, MdiFlagLinesOfPorts7And8ByModel)
{
    struct Case {
        uint16_t model;
        bool port7, port8;
    } cases[] = {
        {0x4B08, true, true},   {0x4B58, true, true},   {0x4B18, true, false}, {0x4B28, true, false},
        {0x4B68, true, false},  {0x4B78, true, false},  {0x4B38, false, false}, {0x4B48, false, false},
        {0x4B88, false, false}, {0x4B98, false, false},
    };
    for (const Case& c : cases) {
        std::string f = Export(DeviceRecord(), c.model);
        EXPECT_EQ(HasKey(f, "Port7_MDIFlag"), c.port7) << std::hex << c.model;
        EXPECT_EQ(HasKey(f, "Port8_MDIFlag"), c.port8) << std::hex << c.model;
        EXPECT_TRUE(HasKey(f, "Port6_MDIFlag") && HasKey(f, "Port7_Speed") && HasKey(f, "Port8_Speed"));
    }
}

TEST(KV4120v206Export, RedundancyProtocolMasterAndCoupling)
{
    // Bit 0x02 turns the ring on, and only then does 0x40 choose between 1 and 2: 0x40 alone gives
    // 0, 0x42 gives 2, 0x12 gives 1. Bits 0x10 and 0x20 appear as IsMaster and Coupling with or
    // without the ring, as 0x30 shows.
    struct Case {
        uint32_t word;
        const char* protocol;
        const char* master;
        const char* coupling;
    } cases[] = {
        {0x40, "0", "0", "0"}, {0x42, "2", "0", "0"}, {0x12, "1", "1", "0"},
        {0x22, "1", "0", "1"}, {0x72, "2", "1", "1"}, {0x30, "0", "1", "1"},
    };
    for (const Case& c : cases) {
        Record206 r = DeviceRecord();
        Set32(r, ITEM_REDUNDANCY_WORD, c.word);
        std::string f = Export(r, 0x4B08);
        EXPECT_TRUE(HasLine(f, std::string("WhichRedundant\t") + c.protocol)) << c.word;
        EXPECT_TRUE(HasLine(f, std::string("IsMaster\t") + c.master)) << c.word;
        EXPECT_TRUE(HasLine(f, std::string("Coupling\t") + c.coupling)) << c.word;
        EXPECT_TRUE(HasKey(f, "STP_EN8") && HasKey(f, "HelloTime")) << c.word;
    }
}

TEST(KV4120v206Export, ValueForms)
{
    Record206 r = DeviceRecord();
    // 250 hundredths of a second are cut to whole seconds, which gives the 2sec. expected below.
    r[640] = 250;
    r[641] = 0;
    Set8(r, ITEM_ETH_SPAN_PORT1_ID, 128);
    Set32(r, ITEM_ETH_WARN_PLOAD1, 80);
    Set32(r, ITEM_ETH_WARN_PLOADTIME1, 5);
    Set32(r, ITEM_ETH_WARN_SFLAG, 0x3F);
    r[1128] = 0x03;  // both link bits: reads as off->on
    r[1129] = 0xFE;  // link bit 1 and traffic bit
    std::string f = Export(r, 0x4B08);
    EXPECT_TRUE(HasLine(f, "HelloTime\t2sec."));
    EXPECT_TRUE(HasLine(f, "Port_ID1\t128"));
    EXPECT_TRUE(HasLine(f, "Traffic-Threshold1\t80%\r\nTraffic-Duration1\t5 sec"));
    EXPECT_TRUE(HasLine(f, "ServerEvents\t3f"));
    EXPECT_TRUE(HasLine(f, "PortLink_1\t1"));
    EXPECT_TRUE(HasLine(f, "PortLink_2\t2"));
    EXPECT_TRUE(HasLine(f, "PortTraf_2\t\t1"));
    EXPECT_FALSE(HasKey(f, "HidePicture"));
    EXPECT_TRUE(HasLine(f, "Password\tAdm1n pass"));
}

}  // namespace
