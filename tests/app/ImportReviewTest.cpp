// The import's review of each row's own export: with address settings the
// device has never been given (0) it passes untouched and reads back into the
// same record; a file it cannot take whole is refused as the import refuses
// it; a duplicated line reads as the row's importer reads it.
#include <gtest/gtest.h>
#include <arpa/inet.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "RowDevices.h"
#include "app/ConfigCommandsLogic.h"
#include "config/ConfigConverterTable.h"
#include "config/orv570/Config570.h"
#include "device/ConfigImportError.h"
#include "device/ModelCodes.h"
#include "dialogs/NetconfLogic.h"
#include "tests/support/EditedFile.h"

namespace {

struct AddressItem {
    ConfigItemId id;
    uint32_t ServerInfo::*field;
};
const AddressItem kAddressItems[] = {
    {ITEM_ETH_IPADDR, &ServerInfo::ipAddress}, {ITEM_ETH_IPMASK, &ServerInfo::netmask},
    {ITEM_ETH_GATEWAY, &ServerInfo::gateway},  {ITEM_ETH_DNSSIP, &ServerInfo::dns1},
    {ITEM_ETH_DNSSIP1, &ServerInfo::dns2},
};

// The row's device with every address set to a host's, so that only the
// addresses a case unsets are empty in the file.
RowDevice DeviceOfRow(int row)
{
    RowDevice d = (row >= 2 && row <= 5) ? KV4120Device(row) : Orv350Or570Device(row);
    if (const char* name = ModelNameFromCode(d.listed.modelCode))
        std::strcpy(d.listed.modelName, name);
    const char* sound[] = {"192.168.10.20", "255.255.255.0", "192.168.10.1", "192.168.10.2", "192.168.10.3"};
    for (size_t i = 0; i < std::size(kAddressItems); ++i) {
        uint32_t a = inet_addr(sound[i]);
        ConfigConverterTable[row].SetItem(kAddressItems[i].id, d.record.data(), &a, nullptr);
    }
    // One pass through a file drops what no file carries (list entries that
    // name no port): from then on a round trip is exact.
    ConfigStream out;
    ConfigConverterTable[row].ExportText(out, d.listed, d.record.data());
    ConfigStream in(out.contents());
    ServerInfo reader = d.listed;
    ChangedGroupMask groups;
    EXPECT_EQ(ConfigConverterTable[row].ImportText(reader, d.record.data(), in, groups), 0u) << "row " << row;
    return d;
}

uint32_t Item(const ConfigConverterEntry& row, ConfigItemId id, const std::vector<uint8_t>& record)
{
    uint32_t v = 0;
    row.GetItem(id, record.data(), &v, nullptr);
    return v;
}

// What the search lists for the device: the record's own address settings.
void ListAsTheRecordHolds(const ConfigConverterEntry& row, const std::vector<uint8_t>& record, ServerInfo& s)
{
    for (const AddressItem& a : kAddressItems)
        s.*a.field = Item(row, a.id, record);
    if (!IsKV4120Model(s.modelCode))
        s.addressMode = Item(row, IsOrv570Model(s.modelCode) ? ITEM_570_ADDRESS_MODE : ITEM_ETH_FLAG_AUTOIP, record);
}

// OK in the Modify IP dialog as the review opens it: the boxes of the mask,
// every control holding the edited copy's address.
int ReviewRefuses(ServerInfo& edited, uint64_t mask)
{
    NetconfEntry entry;
    entry.autoIp = NetconfBoxesFromMask(mask).autoIp;
    entry.choice = AddressModeChoice(edited.modelCode, edited.addressMode);
    const uint32_t ServerInfo::*order[kNetconfAddressCount] = {&ServerInfo::ipAddress, &ServerInfo::netmask,
                                                               &ServerInfo::gateway, &ServerInfo::dns1,
                                                               &ServerInfo::dns2};
    for (int i = 0; i < kNetconfAddressCount; ++i)
        entry.hostOrder[i] = ntohl(edited.*order[i]);
    return ApplyNetconfEntry(edited, entry);
}

}  // namespace

TEST(ImportReview, EveryRowsExportWithUnsetAddressesPassesAndReadsBackUnchanged)
{
    char name[] = "/tmp/import-review-XXXXXX";
    int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    ::close(fd);
    const std::string path = name;

    // The addresses a switch may be without; a static one needs its IP
    // address and netmask, and the rows' readers refuse a file without them.
    const std::vector<std::vector<ConfigItemId>> unsetCases = {
        {ITEM_ETH_GATEWAY}, {ITEM_ETH_DNSSIP}, {ITEM_ETH_DNSSIP1},
        {ITEM_ETH_GATEWAY, ITEM_ETH_DNSSIP, ITEM_ETH_DNSSIP1},
    };
    for (int r = 0; r < kConfigConverterRows; ++r) {
        const ConfigConverterEntry& row = ConfigConverterTable[r];
        for (const std::vector<ConfigItemId>& unset : unsetCases) {
            testing::Message unsetText;
            for (ConfigItemId id : unset)
                unsetText << " " << id;
            SCOPED_TRACE(testing::Message() << "row " << r << ", unset items" << unsetText);
            RowDevice device = DeviceOfRow(r);
            const uint32_t zero = 0;
            for (ConfigItemId id : unset)
                row.SetItem(id, device.record.data(), &zero, nullptr);
            ListAsTheRecordHolds(row, device.record, device.listed);

            ConfigStream out;
            row.ExportText(out, device.listed, device.record.data());
            std::ofstream(path, std::ios::binary | std::ios::trunc) << out.contents();

            ServerInfo edited;
            uint64_t mask = 99;
            ASSERT_EQ(PreParseImportFile(path, device.listed, &edited, &mask), PreParseResult::Ok);
            EXPECT_EQ(mask, 0u) << "a box starts ticked for a value the device already has";
            EXPECT_EQ(ReviewRefuses(edited, mask), -1);
            EXPECT_EQ(std::memcmp(&edited, &device.listed, sizeof edited), 0);

            std::vector<uint8_t> imported = device.record;
            ConfigStream in(out.contents());
            ChangedGroupMask groups;
            ASSERT_EQ(row.ImportText(edited, imported.data(), in, groups), 0u);
            // The reviewed addresses then go into the record as they are.
            for (const AddressItem& a : kAddressItems)
                row.SetItem(a.id, imported.data(), &(edited.*a.field), nullptr);
            EXPECT_TRUE(imported == device.record);
        }
    }
    std::filesystem::remove(path);
}

namespace {

std::string TempFile()
{
    char name[] = "/tmp/import-review-XXXXXX";
    int fd = mkstemp(name);
    EXPECT_GE(fd, 0);
    ::close(fd);
    return name;
}

PreParseResult Review(const std::string& path, const std::string& text, const ServerInfo& listed, ServerInfo* edited)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    uint64_t mask = 0;
    return PreParseImportFile(path, listed, edited, &mask);
}

std::string ExportOf(int r, const RowDevice& device)
{
    ConfigStream out;
    ConfigConverterTable[r].ExportText(out, device.listed, device.record.data());
    return out.contents();
}

}  // namespace

// The review judges the file as the import will: a file cut short or saved as
// UTF-16 is refused with its own result, a UTF-8 mark is passed over.
TEST(ImportReview, WholePlainTextFilesOnly)
{
    const std::string path = TempFile();
    for (int r = 0; r < kConfigConverterRows; ++r) {
        SCOPED_TRACE(testing::Message() << "row " << r);
        RowDevice device = DeviceOfRow(r);
        const std::string file = ExportOf(r, device);
        ServerInfo listed = device.listed, plain, edited;
        // Addresses the file does not hold, so that reading them shows.
        listed.ipAddress = inet_addr("10.9.9.9");
        listed.gateway = inet_addr("10.9.9.1");
        ASSERT_EQ(Review(path, file, listed, &plain), PreParseResult::Ok);
        ASSERT_NE(plain.ipAddress, listed.ipAddress);

        EXPECT_EQ(Review(path, edited::CutInHalf(file), listed, &edited), PreParseResult::FileCut);
        EXPECT_EQ(Review(path, edited::AsUtf16(file), listed, &edited), PreParseResult::NotPlainText);
        ASSERT_EQ(Review(path, edited::WithUtf8Mark(file), listed, &edited), PreParseResult::Ok);
        EXPECT_EQ(std::memcmp(&edited, &plain, sizeof edited), 0);

        // A Ctrl-Z ends a text file: right after the end line it costs nothing;
        // right after an address it cuts the file short there.
        std::string end = file.substr(0, file.rfind("\r\n")) + "\x1A";
        ASSERT_EQ(Review(path, end, listed, &edited), PreParseResult::Ok);
        EXPECT_EQ(std::memcmp(&edited, &plain, sizeof edited), 0);
        size_t gateway = file.find("\r\n", file.find("\nGateway"));
        std::string stopped = file.substr(0, gateway) + "\x1A" + file.substr(gateway);
        EXPECT_EQ(Review(path, stopped, listed, &edited), PreParseResult::FileCut);
        ConfigStream in(stopped);
        std::vector<uint8_t> record = device.record;
        ChangedGroupMask groups;
        ServerInfo reader = listed;
        EXPECT_EQ(ConfigConverterTable[r].ImportText(reader, record.data(), in, groups), kImportErrFileCut);
    }
    std::filesystem::remove(path);
}

// A duplicated address line: the review takes the line the row's importer
// takes (the first, on the ORV-570 the last), and the second DNS server is
// still read from the file; with the model line or without it.
TEST(ImportReview, DuplicatedAddressLineReadsAsTheImportReadsIt)
{
    const std::string path = TempFile();
    for (int pass = 0; pass < 2 * kConfigConverterRows; ++pass) {
        const int r = pass % kConfigConverterRows;
        const bool withoutModelLine = pass >= kConfigConverterRows;
        SCOPED_TRACE(testing::Message() << "row " << r << (withoutModelLine ? ", no model line" : ""));
        RowDevice device = DeviceOfRow(r);
        std::string file = ExportOf(r, device);
        if (withoutModelLine)
            file = edited::ReplaceLine(file, "ModelName", "").text;
        size_t ip = file.find("\r\n", file.find("\nIPAddress")) + 2;
        file.insert(ip, "IPAddress\t10.7.7.7\r\n");
        const bool secondDns = file.find("\nDNSIP1") != std::string::npos;

        std::vector<uint8_t> record = device.record;
        ConfigStream in(file);
        ChangedGroupMask groups;
        ServerInfo reader = device.listed;
        ASSERT_EQ(ConfigConverterTable[r].ImportText(reader, record.data(), in, groups), 0u);
        const uint32_t imported = Item(ConfigConverterTable[r], ITEM_ETH_IPADDR, record);
        EXPECT_EQ(imported == inet_addr("10.7.7.7"), r == 6);

        ServerInfo listed = device.listed, edited;
        listed.dns2 = inet_addr("10.9.9.2");
        ASSERT_EQ(Review(path, file, listed, &edited), PreParseResult::Ok);
        EXPECT_EQ(edited.ipAddress, imported);
        if (secondDns) {
            EXPECT_EQ(edited.dns2, Item(ConfigConverterTable[r], ITEM_ETH_DNSSIP1, device.record));
        }
    }
    std::filesystem::remove(path);
}
