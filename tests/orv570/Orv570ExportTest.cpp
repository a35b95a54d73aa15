// The ORV-570 export: one golden file of a record with every item set,
// reviewed line by line, and the rules of the port loops and special values.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "Orv570TestSupport.h"

namespace {

using namespace orv570test;

std::string Golden(const char* name)
{
    std::ifstream in(std::string(ORV570_GOLDEN_DIR) + "/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(Orv570Export, GoldenFile)
{
    ServerInfo s = Device();
    s.moduleType[2] = 0;             // module 3 not fitted: no e-mail or relay blocks
    s.portMaskExport &= ~(1u << 1);  // port 1-2 not exported
    std::string text = Export(ValidRecord(), s);
    if (std::getenv("ORV570_UPDATE_GOLDEN")) {
        std::ofstream(std::string(ORV570_GOLDEN_DIR) + "/orv570.ini", std::ios::binary) << text;
    }
    EXPECT_EQ(text, Golden("orv570.ini"));
}

TEST(Orv570Export, SpecialValues)
{
    std::vector<uint8_t> r = ValidRecord();
    Set(r, ITEM_ETH_IPMASK, 0xFFFFFFFFu);
    Set(r, ITEM_ETH_IPADDR, 0u);
    Set(r, ITEM_ETH_TARGET_PORT, uint8_t(0));
    Set(r, ITEM_ETH_REDUN_PORT1, uint8_t(0));
    Set(r, ITEM_ETH_DTIME_TZONE, uint8_t(0));
    std::memset(&r[0x3D20 + 20 * 5], 0, 2);  // VLAN id 0: not written
    r[0x3D20 + 20 * 5 + 1] = 0x60;
    std::string text = Export(r);
    EXPECT_TRUE(Has(text, "\r\nNetmask\r\n\r\n"));
    EXPECT_TRUE(Has(text, "IPAddress\t\t0.0.0.0\r\n"));
    EXPECT_TRUE(Has(text, "MonitoredPort\t0\r\n"));
    EXPECT_TRUE(Has(text, "RapidLoopPort1\tG-4\r\n"));
    EXPECT_TRUE(Has(text, "TimeZone\t\t\t0\r\n"));
    EXPECT_TRUE(Has(text, "# \t--> 0  : (GMT-12:00)Eniwetok, Kwajalein\r\n"));
    EXPECT_TRUE(Has(text, "# \t--> 62 : (GMT+12:00)Fiji, Kamchatka, Marshall Is.\r\n"));
    EXPECT_TRUE(Has(text, "SMTPPassword\tsmtp-secret\r\n"));
    EXPECT_FALSE(Has(text, "stale"));
    EXPECT_EQ(text.find("IGMPSNOOP\t"), text.rfind("IGMPSNOOP\t"));
}

TEST(Orv570Export, UsersNumberedByPosition)
{
    std::vector<uint8_t> r = ValidRecord();
    r[0x4330 + 104 * 1 + 100] = 0;
    SetText(r, ITEM_570_DOT1X_USER, "carol", 5);
    std::string text = Export(r);
    EXPECT_TRUE(Has(text, "Dot1xDB_User_1\t\talice\r\n"));
    EXPECT_TRUE(Has(text, "Dot1xDB_User_2\t\tcarol\r\n"));
    EXPECT_FALSE(Has(text, "bob"));
}

}  // namespace
