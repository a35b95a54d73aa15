#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <cstring>

#include "app/InfoLayoutLogic.h"
#include "device/ModelCodes.h"

namespace {
// Every character 7 pixels wide; lines 14 pixels high.
constexpr int kH = 14;
int Extent(const std::string& text) { return int(text.size()) * 7; }

InfoLayout Layout(const ServerInfo& s) { return LayoutServerInfo(s, kH, Extent); }

ServerInfo Video(const char* text)
{
    ServerInfo s;
    s.kind = kServerKindVideoServer;
    std::strncpy(s.infoText, text, sizeof s.infoText - 1);
    return s;
}

struct Drawn {
    int x, y;
    const char* text;
};

void ExpectItems(const InfoLayout& layout, std::initializer_list<Drawn> expected)
{
    ASSERT_EQ(layout.items.size(), expected.size());
    size_t i = 0;
    for (const Drawn& d : expected) {
        EXPECT_EQ(layout.items[i].x, d.x) << i;
        EXPECT_EQ(layout.items[i].y, d.y) << i;
        EXPECT_EQ(layout.items[i].text, d.text) << i;
        ++i;
    }
}

uint16_t Orv570Code()
{
    for (const ModelNameRow& row : ModelNameTable)
        if (row.name && IsOrv570Model(row.code))
            return row.code;
    return 0;
}
}  // namespace

TEST(InfoLayout, VideoServerText)
{
    struct Case {
        const char* text;
        std::initializer_list<Drawn> items;
        int width, height;
    } cases[] = {
        {"A\tB\nC\n", {{0, 0, "A"}, {105, 0, "B"}, {0, kH, "C"}}, 105 + 7, 2 * kH},
        {"A\n\nB\n", {{0, 0, "A"}, {0, kH, ""}, {0, 2 * kH, "B"}}, 7, 3 * kH},
        {"A\n\tB\n", {{0, 0, "A"}, {0, kH, ""}, {105, kH, "B"}}, 105 + 7, 2 * kH},
        {"A\nlast", {{0, 0, "A"}}, 7, kH},               // no final line feed: not drawn
        {"", {}, 0, 0},
        {"AAAA\tB\r\n", {{0, 0, "AAAA"}, {105, 0, "B\r"}}, 105 + 14, kH},  // width counts the last cell
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        InfoLayout layout = Layout(Video(c.text));
        ExpectItems(layout, c.items);
        EXPECT_EQ(layout.width, c.width);
        EXPECT_EQ(layout.height, c.height);
    }
}

TEST(InfoLayout, LongSegmentsAreCut)
{
    std::string text = std::string(200, 'x') + "\t" + std::string(130, 'y') + "\n";
    InfoLayout layout = Layout(Video(text.c_str()));
    ASSERT_EQ(layout.items.size(), 2u);
    EXPECT_EQ(layout.items[0].text, std::string(127, 'x'));
    EXPECT_EQ(layout.items[1].text, std::string(127, 'y'));
    EXPECT_EQ(layout.width, 105 + 127 * 7);
    // A text that fills the whole field is read only within it.
    ServerInfo full;
    full.kind = kServerKindVideoServer;
    std::memset(full.infoText, '\n', sizeof full.infoText);
    EXPECT_EQ(Layout(full).height, int(sizeof full.infoText) * kH);
}

TEST(InfoLayout, SwitchLines)
{
    ServerInfo s;
    std::strcpy(s.modelName, "ORV-350");
    std::strcpy(s.serverName, "core");
    s.ipAddress = inet_addr("192.168.1.10");
    s.netmask = inet_addr("255.255.255.0");
    s.gateway = inet_addr("192.168.1.1");
    std::memcpy(s.mac, "\x00\x0A\x0B\x0C\x0D\x0E", 6);
    s.serialNumber = 7;
    s.firmwareVersion = FirmwareVersion(1, 4, 1, 0);
    s.moduleType[0] = 1;  // module slots count only on an ORV-570
    InfoLayout layout = Layout(s);
    ExpectItems(layout, {{0, 0, "Model"},        {105, 0, "ORV-350"},
                         {0, kH, "Name"},        {105, kH, "core"},
                         {0, 2 * kH, "IP Address"}, {105, 2 * kH, "192.168.1.10"},
                         {0, 3 * kH, "Netmask"},  {105, 3 * kH, "255.255.255.0"},
                         {0, 4 * kH, "Gateway"},  {105, 4 * kH, "192.168.1.1"},
                         {0, 5 * kH, "MAC Address"}, {105, 5 * kH, "00:0A:0B:0C:0D:0E"},
                         {0, 6 * kH, "Serial No"}, {105, 6 * kH, "00007"},
                         {0, 7 * kH, "Firmware Ver."}, {105, 7 * kH, "1.4.1"}});
    EXPECT_EQ(layout.height, 8 * kH);
    EXPECT_EQ(layout.width, 105 + 17 * 7);  // the MAC address is the widest value
}

TEST(InfoLayout, Orv570Modules)
{
    uint16_t code = Orv570Code();
    ASSERT_NE(code, 0);
    ServerInfo s;
    s.modelCode = code;
    s.moduleType[0] = 1;
    s.moduleType[3] = 2;  // other types are skipped
    s.moduleType[5] = 1;
    s.moduleType[6] = 1;
    std::strcpy(s.moduleName[0], "TX4");
    std::strcpy(s.moduleText[0], "copper");
    std::strcpy(s.moduleName[6], "GX");
    InfoLayout layout = Layout(s);
    ASSERT_EQ(layout.items.size(), 16u + 2u + 3u * 6u);
    EXPECT_EQ(layout.items[16].text, std::string(46, '-'));
    EXPECT_EQ(layout.items[16].y, 8 * kH);
    EXPECT_EQ(layout.items[17].text, "Module Information");
    EXPECT_TRUE(layout.items[17].heading);
    const char* expected[] = {"Module", "TX4", "Port", "1-1,1-2,1-3,1-4", "Description", "copper"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(layout.items[18 + i].text, expected[i]);
    EXPECT_EQ(layout.items[18].y, 10 * kH);
    EXPECT_EQ(layout.items[24 + 3].text, "6-1,6-2,6-3,6-4");
    EXPECT_EQ(layout.items[24].y, 14 * kH);  // four lines per block, the last one empty
    EXPECT_EQ(layout.items[30 + 3].text, "G-1");
    EXPECT_EQ(layout.height, (10 + 3 * 4) * kH);
    EXPECT_EQ(layout.width, 46 * 7);
}
