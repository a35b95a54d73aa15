#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <cstring>

#include "dialogs/IpAddressLogic.h"
#include "app/ListLogic.h"

namespace {
ServerInfo Record(const char* model, const char* ip, uint8_t flags = 0, const char* password = "")
{
    ServerInfo s;
    std::strncpy(s.modelName, model, sizeof s.modelName - 1);
    s.ipAddress = inet_addr(ip);
    s.flags = flags;
    std::strncpy(s.password, password, sizeof s.password - 1);
    return s;
}
}  // namespace

TEST(ListLogic, StatusTexts)
{
    struct Case {
        uint8_t flags;
        const char* password;
        const char* expected;
    } cases[] = {
        {0x00, "", ""},
        {0x00, "pw", ""},
        {0x01, "", "Locked"},
        {0x01, "pw", "Unlocked"},
        {0x02, "", " Inaccessible"},
        {0x03, "", "Locked Inaccessible"},
        {0x03, "pw", "Unlocked Inaccessible"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StatusText(Record("m", "1.2.3.4", c.flags, c.password)), c.expected)
            << int(c.flags) << " " << c.password;
}

TEST(ListLogic, Formats)
{
    const uint8_t mac[6] = {0x00, 0x0a, 0xFF, 0x12, 0x3b, 0x01};
    EXPECT_EQ(FormatMac(mac), "00:0A:FF:12:3B:01");
    EXPECT_EQ(FormatAddress(inet_addr("192.168.1.10")), "192.168.1.10");
    EXPECT_EQ(FormatAddress(inet_addr("255.255.255.255")), "255.255.255.255");
    EXPECT_EQ(FormatAddress(0), "0.0.0.0");

    struct Serial {
        uint16_t value;
        const char* text;
    } serials[] = {{7, "00007"}, {0, "00000"}, {12345, "12345"}, {65535, "65535"}};
    for (const Serial& s : serials)
        EXPECT_EQ(FormatSerial(s.value), s.text);

    struct Firmware {
        uint32_t version;
        const char* text;
    } firmware[] = {
        {FirmwareVersion(1, 4, 1, 0), "1.4.1"},   {FirmwareVersion(2, 0, 6, 0), "2.0.6"},
        {FirmwareVersion(1, 5, 0, 0), "1.5"},     {FirmwareVersion(1, 5, 0x30, 0), "1.5"},
        {FirmwareVersion(1, 0x10, 0, 0), "1.10"}, {FirmwareVersion(1, 0x0A, 0, 0), "1.A"},
        {FirmwareVersion(1, 4, 0x30, 9), "1.4"},  {FirmwareVersion(0xAB, 0xCD, 0xEF, 0xFF), "AB.CD.EF"},
    };
    for (const Firmware& f : firmware)
        EXPECT_EQ(FormatFirmware(f.version), f.text) << std::hex << f.version;
}

TEST(ListLogic, CellsAndMessages)
{
    ServerInfo s = Record("ORV-350", "10.0.0.2", 0x01);
    std::memcpy(s.mac, "\x00\x11\x22\x33\x44\x55", 6);
    std::strcpy(s.serverName, "core");
    std::strcpy(s.location, "hall 2");
    const char* cells[] = {"ORV-350", "10.0.0.2", "00:11:22:33:44:55", "Locked", "core", "hall 2"};
    for (int c = 0; c < kColumnCount; ++c)
        EXPECT_EQ(CellText(s, c), cells[c]);
    // A name filling its field to the brim still reads within the record.
    std::memset(s.serverName, 'x', sizeof s.serverName);
    EXPECT_EQ(CellText(s, kColumnName), std::string(sizeof s.serverName, 'x'));

    EXPECT_EQ(CannotConnectText(s),
              "Can not connect to the device !\n Model : ORV-350\n Mac : 00:11:22:33:44:55");
    // A model name cannot add lines of its own to the box.
    std::strcpy(s.modelName, "ORV\n Mac : 1\r");
    EXPECT_EQ(CannotConnectText(s),
              "Can not connect to the device !\n Model : ORV\\n Mac : 1\\r\n Mac : 00:11:22:33:44:55");
    EXPECT_EQ(SearchStatusText(0, 0), "Total Count = 0, timeout = 0sec\n");
    EXPECT_EQ(SearchStatusText(3, 4800), "Total Count = 3, timeout = 4sec\n");
    EXPECT_EQ(SearchStatusText(1, 5000), "Total Count = 1, timeout = 5sec\n");
}

TEST(ListLogic, SortKeys)
{
    ServerInfo a = Record("KV4120", "10.0.0.2", 0x02), b = Record("Kamio 1", "192.168.0.1", 0x01);
    std::memcpy(a.mac, "\x00\x00\x00\x00\x00\x80", 6);
    std::memcpy(b.mac, "\x00\x00\x00\x00\x01\x00", 6);
    std::strcpy(a.serverName, "\xE9t\xE9");  // bytes above 0x7F sort after ASCII
    std::strcpy(b.serverName, "zeta");
    std::strcpy(a.location, "");
    std::strcpy(b.location, "a");
    struct Case {
        int column;
        bool aBeforeB;
    } cases[] = {
        {kColumnModel, true},       // 'V' < 'a'
        {kColumnIpAddress, true},   // compared in host order
        {kColumnMacAddress, true},  // byte-wise, unsigned
        {kColumnStatus, false},     // flags 2 above flags 1
        {kColumnName, false},
        {kColumnLocation, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SortKeyLess(a, b, c.column), c.aBeforeB) << c.column;
        EXPECT_EQ(SortKeyLess(b, a, c.column), !c.aBeforeB) << c.column;
        EXPECT_FALSE(SortKeyLess(a, a, c.column)) << c.column;
    }
    // Equal flags are equal keys, whatever password is held.
    EXPECT_FALSE(SortKeyLess(Record("m", "1.1.1.1", 1, "pw"), Record("m", "1.1.1.1", 1), kColumnStatus));
    EXPECT_FALSE(SortKeyLess(Record("m", "1.1.1.1", 1), Record("m", "1.1.1.1", 1, "pw"), kColumnStatus));
}

TEST(ListLogic, SortDirectionsAndEqualKeys)
{
    std::vector<ServerInfo> list;
    for (const char* ip : {"192.168.0.1", "10.0.0.2", "172.16.0.9"})
        list.push_back(Record("m", ip));
    SortServerList(list, kColumnIpAddress, true);
    EXPECT_EQ(FormatAddress(list[0].ipAddress), "192.168.0.1");
    EXPECT_EQ(FormatAddress(list[2].ipAddress), "10.0.0.2");
    SortServerList(list, kColumnIpAddress, false);
    EXPECT_EQ(FormatAddress(list[0].ipAddress), "10.0.0.2");
    EXPECT_EQ(FormatAddress(list[2].ipAddress), "192.168.0.1");

    // Many equal keys: the sort completes and keeps every record once.
    std::vector<ServerInfo> same;
    for (int i = 0; i < 40; ++i) {
        ServerInfo s = Record("ORV-570", "10.0.0.1");
        s.serialNumber = uint16_t(i);
        same.push_back(s);
    }
    for (int column = 0; column < kColumnCount; ++column)
        for (bool descending : {true, false}) {
            SortServerList(same, column, descending);
            std::vector<bool> seen(40, false);
            for (const ServerInfo& s : same)
                seen[s.serialNumber] = true;
            EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 40);
        }
}

TEST(ListLogic, NamedVideoServer)
{
    EXPECT_TRUE(IsNamedVideoServer(Record("Kamio VS-100", "1.1.1.1")));
    EXPECT_TRUE(IsNamedVideoServer(Record("NewKamio", "1.1.1.1")));
    EXPECT_FALSE(IsNamedVideoServer(Record("kamio", "1.1.1.1")));
    EXPECT_FALSE(IsNamedVideoServer(Record("ORV-350", "1.1.1.1")));
}

TEST(IpAddressLogic, Fields)
{
    struct Case {
        const char* fields[4];
        uint32_t expected;
    } cases[] = {
        {{"192", "168", "1", "10"}, 0xC0A8010A},
        {{"", "", "", ""}, 0},
        {{"10", "", "", "1"}, 0x0A000001},
        {{"300", "256", "255", "0"}, 0xFFFFFF00},
        {{"007", "0", "0", "0"}, 0x07000000},
    };
    for (const Case& c : cases) {
        std::string f[4] = {c.fields[0], c.fields[1], c.fields[2], c.fields[3]};
        EXPECT_EQ(IpAddressFromFields(f), c.expected);
    }
}
