#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "device/GetInfo.h"

namespace {

const uint16_t kId = 0x0BCD;

// A reply of the given length built from the wire table, with every field marked.
std::vector<uint8_t> Reply(size_t length)
{
    std::vector<uint8_t> b(1186, 0);
    b[0] = 0x81;
    b[2] = 0xEE;  // not examined
    b[4] = 0xCD, b[5] = 0x0B;
    b[22] = 0x00, b[23] = 0x01, b[24] = 0x04, b[25] = 0x01;  // 1.4.1.0
    b[26] = 0x03;
    std::memset(&b[28], 'n', 30);  // a name of exactly 30 characters
    b[78] = 255, b[79] = 255, b[80] = 255, b[81] = 0;
    b[82] = 10, b[83] = 0, b[84] = 0, b[85] = 1;
    if (length >= 98) {
        b[86] = 8, b[87] = 8, b[88] = 8, b[89] = 8;
        b[90] = 1, b[91] = 1, b[92] = 1, b[93] = 1;
        b[94] = 2;  // BOOTP
        if (length >= 178)
            std::memcpy(&b[98], "Hall 3", 6);
    }
    if (length >= 1185) {
        for (int i = 0; i < 8; ++i) {
            b[90 + i] = uint8_t(i & 1);
            std::memset(&b[98 + 16 * i], 'A' + i, 16);  // full width, no terminator
            std::memcpy(&b[226 + 120 * i], "module", 6);
        }
    }
    b.resize(length);
    return b;
}

struct Case {
    const char* what;
    uint32_t kind;
    uint16_t model;
    size_t length;
    int poke;
    uint8_t value;
    bool accepted;
};

const Case kCases[] = {
    {"86 from a switch", 0, 0x4B08, 86, -1, 0, true},
    {"86 from a video server", 1, 0x1280, 86, -1, 0, true},
    {"98 from a video server", 1, 0x1280, 98, -1, 0, true},
    {"178 from a video server", 1, 0x1280, 178, -1, 0, true},
    {"178 from a switch", 0, 0x4B08, 178, -1, 0, false},
    {"98 from a switch", 0, 0x0570, 98, -1, 0, false},
    {"1186 from an ORV-570", 0, 0x0570, 1186, -1, 0, true},
    {"1186 from another switch", 0, 0x4B08, 1186, -1, 0, false},
    {"1186 from a video server", 1, 0x1280, 1186, -1, 0, false},
    {"status 1", 0, 0x4B08, 86, 1, 1, false},
    {"status 1, long form", 1, 0x1280, 178, 1, 1, false},
    {"wrong opcode", 0, 0x4B08, 86, 0, 0x01, false},
    {"wrong id", 1, 0x1280, 98, 5, 0x0C, false},
    {"85 bytes", 0, 0x4B08, 85, -1, 0, false},
    {"87 bytes", 0, 0x4B08, 87, -1, 0, false},
    {"177 bytes", 1, 0x1280, 177, -1, 0, false},
    {"1185 bytes", 0, 0x0570, 1185, -1, 0, false},
    {"empty", 0, 0x4B08, 0, -1, 0, false},
};

TEST(GetInfoJudge, FormsPerKindAndModel)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> b = Reply(c.length);
        if (c.poke >= 0)
            b[size_t(c.poke)] = c.value;
        ServerInfo s;
        s.kind = c.kind;
        s.modelCode = c.model;
        s.dns1 = 0x01020304;  // must survive forms without DNS
        std::strcpy(s.location, "old");
        std::strcpy(s.moduleName[0], "old");
        bool ok = JudgeGetInfoReply(b.data(), b.size(), kId, &s);
        ASSERT_EQ(ok, c.accepted);
        if (!ok) {
            EXPECT_EQ(s.firmwareVersion, 0u);
            EXPECT_EQ(s.netmask, 0u);
            continue;
        }
        EXPECT_EQ(s.firmwareVersion, 0x01040100u);
        EXPECT_EQ(s.flags, 0x03);
        EXPECT_EQ(std::strlen(s.serverName), 30u);
        const uint8_t mask[4] = {255, 255, 255, 0}, gw[4] = {10, 0, 0, 1};
        EXPECT_EQ(std::memcmp(&s.netmask, mask, 4), 0);
        EXPECT_EQ(std::memcmp(&s.gateway, gw, 4), 0);
        bool video = c.length == 98 || c.length == 178;
        EXPECT_EQ(s.dns1, video ? 0x08080808u : 0x01020304u);
        EXPECT_EQ(s.addressMode, video ? 2u : 0u);
        EXPECT_STREQ(s.location, c.length == 178 ? "Hall 3" : "old");
        if (c.length == 1186) {
            EXPECT_EQ(s.moduleType[1], 1);
            EXPECT_EQ(std::string(s.moduleName[0]), std::string(16, 'A'));
            EXPECT_EQ(std::string(s.moduleName[7]), std::string(16, 'H'));
            EXPECT_STREQ(s.moduleText[3], "module");
        } else {
            EXPECT_STREQ(s.moduleName[0], "old");
        }
    }
}

}  // namespace
