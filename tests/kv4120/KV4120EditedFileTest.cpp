// Rows 2 to 4 read a fresh export as an administrator has edited it: a file
// cut short or saved as UTF-16 changes nothing, and a value that cannot be
// taken refuses the file and names its key and line.
#include <gtest/gtest.h>

#include <vector>

#include "KV4120TestSupport.h"
#include "platform/Trace.h"
#include "tests/support/EditedFile.h"

namespace {

const std::pair<const ConfigConverterEntry*, const char*> kRows[] = {
    {&kRow2, "row2"}, {&kRow3, "row3"}, {&kRow4, "row4"}};

// The device's record, and the file another switch's export makes.
struct Given {
    Record device;
    std::string file;
};

Given Fresh(const ConfigConverterEntry& row)
{
    Record device = ExampleRecord(row);
    Set32(row, device, ITEM_REDUNDANCY_WORD, 0);  // row 4 then reads the IEEE 802.1D keys
    Record other = ExampleRecord(row, 1);
    Set32(row, other, ITEM_REDUNDANCY_WORD, 0);
    return {device, Export(row, ExampleServer(0x4B08, "file pw"), other)};
}

uint32_t Read(const ConfigConverterEntry& row, Record& r, ServerInfo& server, ConfigStream& in)
{
    ChangedGroupMask mask;
    return row.ImportText(server, r.data(), in, mask);
}

TEST(KV4120EditedFile, WholeFilesOnly)
{
    for (auto [row, name] : kRows) {
        Given s = Fresh(*row);
        for (const edited::FileCase& c : edited::WholeFileCases(s.file, "1st_e-mail_address\t")) {
            SCOPED_TRACE(std::string(name) + ": " + c.what);
            Record r = s.device;
            ServerInfo server = ExampleServer(0x4B08, "keep");
            ConfigStream in(c.text);
            EXPECT_EQ(Read(*row, r, server, in), c.result);
            EXPECT_EQ(r == s.device, c.result != 0);
            EXPECT_EQ(std::string(server.password) == "keep", c.result != 0);
        }
    }
}

// Values the rows cannot take, as administrators type them; the first rows
// were taken without a word, or stored as 0.
const edited::Edit kEdits[] = {
    {"MirrorPort", "MirrorPort\t70000", kImportErrMirror},
    {"Device3_IP", "Device3_IP\t300.1.1.1", kImportErrDeviceIp},
    {"Port3_Speed", "Port3_Speed\t9", kImportErrPort},
    {"Traffic-Threshold1", "Traffic-Threshold1\t150%", kImportErrEmailWarning},
    {"Port3_Speed", "Port3_Speed = 1", kImportErrPort},
    {"Port3_Speed", "Port3_Speed\t", kImportErrPort},
    {"Port3_Enable", "Port3_Enable\tyes", kImportErrPort},
    {"IPAddress", "IPAddress\t300.1.1.1", kImportErrNetwork},
    {"Gateway", "Gateway\tgw.example.com", kImportErrNetwork},
    {"DHCP", "DHCP\t2", kImportErrNetwork},
    {"WebConfig", "WebConfig\t=", kImportErrSystem},
    {"ServerEvents", "ServerEvents\tzz", kImportErrEmailWarning},
    {"HelloTime", "HelloTime\t11sec.", kImportErrRedundancy},
    {"Port_ID2", "Port_ID2\t", kImportErrRedundancy},
    // Taken as before: values in range, and the forms the exports write.
    {"Port3_Speed", "Port3_Speed  4", 0},
    {"Port3_Enable", "Port3_Enable\t257", 0},  // the low byte, 1
    {"Traffic-Threshold1", "Traffic-Threshold1\t100%", 0},
    {"Device3_IP", "Device3_IP\t", 0},                 // no device: left as it was
    {"IPAddress", "IPAddress\t255.255.255.255", 0},    // "not set": left as it was
    {"MaxAge", "MaxAge\t\t40sec.", 0},
};

TEST(KV4120EditedFile, ValueThatCannotBeTakenRefusesTheFileAndNamesItsLine)
{
    for (auto [row, name] : kRows) {
        SCOPED_TRACE(name);
        Given s = Fresh(*row);
        edited::ExpectEdits(s.file, kEdits, [&](ConfigStream& in) {
            Record r = s.device;
            ServerInfo server = ExampleServer(0x4B08);
            return Read(*row, r, server, in);
        });
    }
}

// A key no converter knows, such as one in other letter case, is passed over
// as before, with a trace line that names it.
TEST(KV4120EditedFile, UnknownKeyIsPassedOverWithATraceLine)
{
    std::vector<std::string> traced;
    SetTraceSink([&](const std::string& line) { traced.push_back(line); });
    Given s = Fresh(kRow3);
    edited::File file = edited::ReplaceLine(s.file, "Port3_Speed", "port3_speed\t4");
    Record r = s.device;
    ServerInfo server = ExampleServer(0x4B08);
    ConfigStream in(file.text);
    EXPECT_EQ(Read(kRow3, r, server, in), 0u);
    SetTraceSink(nullptr);
    // The device keeps its own port 3 speed.
    uint8_t speed = 0, before = 0;
    kRow3.GetItem(ITEM_ETH_PCFG_SPEED3, r.data(), &speed, nullptr);
    kRow3.GetItem(ITEM_ETH_PCFG_SPEED3, s.device.data(), &before, nullptr);
    EXPECT_EQ(speed, before);
    ASSERT_EQ(traced.size(), 1u);
    EXPECT_NE(traced[0].find("line " + std::to_string(file.line) + ": \"port3_speed\""), std::string::npos)
        << traced[0];
}

}  // namespace
