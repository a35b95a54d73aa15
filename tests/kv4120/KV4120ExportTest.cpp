// The export writers of rows 2 to 4: one golden file per row (reviewed by hand
// line for line), plus the value and model rules as line assertions.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "KV4120TestSupport.h"

namespace {

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct GoldenCase {
    const char* file;
    const ConfigConverterEntry* row;
    uint32_t redundancy;
};

// Model 0x4B18: port 7 has its MDI flag line, port 8 has not.
const GoldenCase kGolden[] = {
    {"kv4120v10.ini", &kRow2, 1},
    {"kv4120v141.ini", &kRow3, 1},
    {"kv4120v151.ini", &kRow4, 0x12},
};

TEST(KV4120Export, GoldenFiles)
{
    for (const GoldenCase& c : kGolden) {
        SCOPED_TRACE(c.file);
        Record r = ExampleRecord(*c.row);
        Set32(*c.row, r, ITEM_REDUNDANCY_WORD, c.redundancy);
        std::string file = Export(*c.row, ExampleServer(0x4B18), r);
        std::string path = std::string(KV4120_GOLDEN_DIR) + "/" + c.file;
        if (std::getenv("KV4120_WRITE_GOLDEN")) {
            std::ofstream(path, std::ios::binary) << file;
        }
        EXPECT_EQ(file, ReadFile(path));
    }
}

TEST(KV4120Export, EveryLineEndsInCrLf)
{
    std::string file = Export(kRow3, ExampleServer(0x4B08), ExampleRecord(kRow3));
    for (size_t i = 0; i < file.size(); ++i) {
        if (file[i] == '\n') {
            ASSERT_TRUE(i > 0 && file[i - 1] == '\r') << i;
        }
    }
    EXPECT_EQ(file.substr(file.size() - 2), "\r\n");
}

struct PortLineCase {
    uint16_t model;
    bool port7;
    bool port8;
};

TEST(KV4120Export, MdiFlagLinesOfPorts7And8)
{
    const PortLineCase cases[] = {
        {0x4B08, true, true}, {0x4B58, true, true}, {0x4B18, true, false}, {0x4B68, true, false},
        {0x4B38, false, false}, {0x4B98, false, false},
    };
    for (const ConfigConverterEntry* row : {&kRow2, &kRow3, &kRow4}) {
        for (const PortLineCase& c : cases) {
            SCOPED_TRACE(c.model);
            std::string file = Export(*row, ExampleServer(c.model), ExampleRecord(*row));
            EXPECT_EQ(file.find("Port7_MDIFlag\t") != std::string::npos, c.port7);
            EXPECT_EQ(file.find("Port8_MDIFlag\t") != std::string::npos, c.port8);
            EXPECT_TRUE(HasLine(file, "Port7_Speed\t2"));
            EXPECT_TRUE(HasLine(file, "Port8_Speed\t3"));
        }
    }
}

// Addresses that are not set leave an empty value; the IP address never does.
TEST(KV4120Export, EmptyAddressValues)
{
    for (const ConfigConverterEntry* row : {&kRow2, &kRow3, &kRow4}) {
        Record r = ExampleRecord(*row);
        Set32(*row, r, ITEM_ETH_IPADDR, 0);
        Set32(*row, r, ITEM_ETH_IPMASK, 0);
        Set32(*row, r, ITEM_ETH_GATEWAY, 0xFFFFFFFF);
        Set32(*row, r, ITEM_ETH_DNSSIP, 0);
        std::string file = Export(*row, ExampleServer(0x4B08), r);
        EXPECT_NE(file.find("\r\nIPAddress\t0.0.0.0\r\n\r\n"), std::string::npos);
        EXPECT_NE(file.find("\r\nNetmask\t\t\r\n\r\n"), std::string::npos);
        EXPECT_NE(file.find("\r\nGateway\t\t\r\n\r\n"), std::string::npos);
        EXPECT_NE(file.find("\r\nDNSIP\t\r\n\r\n"), std::string::npos);
        EXPECT_NE(file.find("\r\nDevice2_IP\t\r\nDevice3_IP"), std::string::npos);

        Set32(*row, r, ITEM_ETH_IPMASK, 0xFFFFFFFF);
        Set32(*row, r, ITEM_ETH_GATEWAY, 0);
        Set32(*row, r, ITEM_ETH_DNSSIP, 0xFFFFFFFF);
        Set32(*row, r, ITEM_ETH_PCFG_DEVIP8, 0);
        file = Export(*row, ExampleServer(0x4B08), r);
        EXPECT_TRUE(HasLine(file, "Netmask\t\t255.255.255.255"));
        EXPECT_NE(file.find("\r\nGateway\t\t\r\n\r\n"), std::string::npos);
        EXPECT_NE(file.find("\r\nDNSIP\t\r\n\r\n"), std::string::npos);
        EXPECT_NE(file.find("\r\nDevice8_IP\t\r\n\r\n"), std::string::npos);
    }
}

TEST(KV4120Export, ValueForms)
{
    for (const ConfigConverterEntry* row : {&kRow2, &kRow3, &kRow4}) {
        Record r = ExampleRecord(*row);
        Set32(*row, r, ITEM_ETH_WARN_SFLAG, 0x3F);
        uint8_t events = 5;
        row->SetItem(ITEM_ETH_WARN_PFLAG1, r.data(), &events, nullptr);
        uint16_t age = 20;
        row->SetItem(ITEM_ETH_SPAN_MAX_AGE, r.data(), &age, nullptr);
        std::string file = Export(*row, ExampleServer(0x4B08), r);
        EXPECT_TRUE(HasLine(file, "ServerEvents\t3f"));
        EXPECT_TRUE(HasLine(file, "PortEvents_1\t\t5"));
        EXPECT_TRUE(HasLine(file, "Traffic-Threshold1\t10%"));
        EXPECT_TRUE(HasLine(file, "Traffic-Duration1\t5 sec"));
        EXPECT_TRUE(HasLine(file, "HelloTime\t2sec."));
        EXPECT_TRUE(HasLine(file, "MaxAge\t\t20sec."));
        EXPECT_TRUE(HasLine(file, "Username\tadmin"));
        EXPECT_TRUE(HasLine(file, "Password\tsecret pw"));
        EXPECT_TRUE(HasLine(file, "STP_EN1\t\t1"));
        EXPECT_EQ(file.find("HidePicture"), std::string::npos);
        EXPECT_EQ(file.find("DNSIP1"), std::string::npos);
    }
}

struct RedundancyCase {
    uint32_t word;
    int protocol, master, coupling;
};

TEST(KV4120Export, Row4SpellsTheRedundancyWord)
{
    const RedundancyCase cases[] = {{0x12, 1, 1, 0}, {0x20, 0, 0, 1}, {0x01, 0, 0, 0}, {0xFFFFFFCD, 0, 0, 0}};
    for (const RedundancyCase& c : cases) {
        SCOPED_TRACE(c.word);
        Record r = ExampleRecord(kRow4);
        Set32(kRow4, r, ITEM_REDUNDANCY_WORD, c.word);
        std::string file = Export(kRow4, ExampleServer(0x4B08), r);
        EXPECT_TRUE(HasLine(file, "WhichRedundant\t" + std::to_string(c.protocol)));
        EXPECT_TRUE(HasLine(file, "IsMaster\t" + std::to_string(c.master)));
        EXPECT_TRUE(HasLine(file, "Coupling\t" + std::to_string(c.coupling)));
        EXPECT_EQ(file.find("QuickSetup"), std::string::npos);
        EXPECT_TRUE(HasLine(file, "STP_EN1\t\t1"));
        EXPECT_TRUE(HasLine(file, "Port_ID1\t129"));
    }
}

TEST(KV4120Export, Row4FileIsRow3FileUpToTheRedundancySection)
{
    Record r = ExampleRecord(kRow3);
    ServerInfo s = ExampleServer(0x4B58);
    std::string a = Export(kRow3, s, r), b = Export(kRow4, s, r);
    std::string banner = "\r\n###################################################\r\n# Communication redundancy";
    size_t cut = a.find(banner);
    ASSERT_NE(cut, std::string::npos);
    EXPECT_EQ(a.substr(0, cut), b.substr(0, cut));
    EXPECT_EQ(b.find(banner), cut);
}

}  // namespace
