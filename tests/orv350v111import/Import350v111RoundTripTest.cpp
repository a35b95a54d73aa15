// The row-1 reader against the row-1 writer: a record that an import has
// settled comes back byte for byte through export and import, and an import
// into another device's record changes only what the file carries.
#include <gtest/gtest.h>

#include <string_view>
#include <utility>

#include "Import350v111Support.h"
#include "config/ConfigConverterTable.h"
#include "device/ModelCodes.h"

namespace {

using namespace support350v111;

ServerInfo Switch(const std::vector<uint8_t>& record, uint16_t model = 0x0C08)
{
    ServerInfo info;
    info.modelCode = model;
    info.firmwareVersion = 0x01010100;
    std::strcpy(info.password, "admin123");
    // The export walker fetches the protected text just before the writer runs.
    std::string smtp = FieldText(record, kSmtpPassword, 46);
    std::strncpy(info.protectedText, smtp.c_str(), 45);
    return info;
}

std::string Export(const std::vector<uint8_t>& record, uint16_t model = 0x0C08)
{
    ConfigStream out;
    ServerInfo info = Switch(record, model);
    ExportConfig350v111(out, info, record.data());
    return out.contents();
}

uint32_t ImportFile(const std::string& file, std::vector<uint8_t>& record, uint16_t model = 0x0C08)
{
    ServerInfo info = Switch(record, model);
    ConfigStream in(file);
    ChangedGroupMask mask;
    return ImportConfig350v111(info, record.data(), in, mask);
}

int FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return int(i);
    return -1;
}

TEST(Import350v111RoundTrip, RowOneReadsWhatItWrites)
{
    const ConfigConverterEntry* row = FindConfigConverter(0x0C08, 0x01010100);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->ImportText, &ImportConfig350v111);
    EXPECT_EQ(row->ExportText, &ExportConfig350v111);
}

TEST(Import350v111RoundTrip, ExportThenImportIntoACopyGivesTheSameBytes)
{
    std::vector<uint8_t> record = SettledRecord();
    std::string file = Export(record);
    std::vector<uint8_t> copy = record;
    ASSERT_EQ(ImportFile(file, copy), 0u);
    EXPECT_EQ(FirstDifference(copy, record), -1);
    EXPECT_TRUE(Export(copy) == file);
}

// A stored SNMP version code outside 5, 3 and 4 has no file value: the export
// writes a number that the import refuses, never one that stores another version.
TEST(Import350v111RoundTrip, AnOutOfSetSnmpVersionFailsTheReimport)
{
    for (uint8_t code : {0, 1, 2, 6, 7, 255}) {
        SCOPED_TRACE(int(code));
        std::vector<uint8_t> record = SettledRecord();
        record[kSnmpVersion] = code;
        std::vector<uint8_t> copy = record;
        EXPECT_EQ(ImportFile(Export(record), copy), 0x800000u);
        EXPECT_EQ(copy[kSnmpVersion], code);
    }
}

// Every code that row 1 serves: the 0x0C and 0x3C lines of fourteen codes, the
// LTS line of twelve.
std::vector<uint16_t> RowOneModels()
{
    std::vector<uint16_t> codes;
    for (auto [first, count] : {std::pair{0x0C08, 14}, {0x2C08, 12}, {0x3C08, 14}})
        for (int k = 0; k < count; ++k)
            codes.push_back(uint16_t(first + 0x10 * k));
    return codes;
}

bool HasFibrePorts7And8(std::string_view name)
{
    return name.find("SC") != name.npos || name.find("ST") != name.npos;
}

// Ports 7 and 8 as a switch of the model holds them. A name with SC or ST has
// fibre ports there: 100 Mbit/s full duplex, no flow control. The all-copper
// models keep whatever was set: here port 7 auto with flow control and cable
// type auto, port 8 10 Mbit/s full duplex, MDI, switched off.
void SetPorts7And8(std::vector<uint8_t>& r, bool fibre)
{
    uint8_t* p7 = &r[PortEntry(6)];
    uint8_t* p8 = &r[PortEntry(7)];
    p7[kPortDisabled] = 0;
    p8[kPortDisabled] = 1;
    if (fibre) {
        p7[kPortSpeed] = p8[kPortSpeed] = 1;
        p7[kPortFlags] = p8[kPortFlags] = 0;
    } else {
        p7[kPortSpeed] = 0;
        p7[kPortFlags] = 0x04;
        p8[kPortSpeed] = 3;
        p8[kPortFlags] = 2;
    }
}

TEST(Import350v111RoundTrip, EveryModelOfTheRowReadsBackItsOwnExport)
{
    const std::vector<uint8_t> settled = SettledRecord();
    for (uint16_t model : RowOneModels()) {
        const char* name = ModelNameFromCode(model);
        ASSERT_NE(name, nullptr);
        SCOPED_TRACE(::testing::Message() << std::hex << model << " " << name);
        const ConfigConverterEntry* row = FindConfigConverter(model, 0x01010100);
        ASSERT_NE(row, nullptr);
        ASSERT_EQ(row->ImportText, &ImportConfig350v111);
        const bool fibre = HasFibrePorts7And8(name);

        std::vector<uint8_t> record = settled;
        SetPorts7And8(record, fibre);
        const std::string file = Export(record, model);

        std::vector<uint8_t> copy = record;
        const uint32_t result = ImportFile(file, copy, model);
        EXPECT_EQ(result, 0u);
        if (result != 0)
            continue;
        EXPECT_EQ(FirstDifference(copy, record), -1);

        // Into another switch of the model, set otherwise: ports 7 and 8 get
        // what the file carries for them (a fibre port's cable type is not
        // carried, and both records have it 0).
        std::vector<uint8_t> other = DeviceRecord(101);
        for (int p : {6, 7}) {
            other[PortEntry(p) + kPortDisabled] = record[PortEntry(p) + kPortDisabled] ^ 1;
            other[PortEntry(p) + kPortSpeed] = fibre ? 1 : 2;
            other[PortEntry(p) + kPortFlags] = fibre ? 0x04 : 0x01;
        }
        ASSERT_EQ(ImportFile(file, other, model), 0u);
        for (int p : {6, 7})
            for (int b : {kPortDisabled, kPortFlags, kPortSpeed})
                EXPECT_EQ(other[PortEntry(p) + b], record[PortEntry(p) + b])
                    << "port " << p + 1 << " byte " << b;
    }
}

TEST(Import350v111RoundTrip, ImportIntoAnotherRecordKeepsTheBytesNotExported)
{
    std::vector<uint8_t> record = SettledRecord();
    std::string file = Export(record);

    std::vector<uint8_t> other = DeviceRecord(101);
    const std::vector<uint8_t> before = other;
    ASSERT_EQ(ImportFile(file, other), 0u);

    // Reserved ranges, the header word, the readable-only text and the spare word.
    const std::pair<int, int> kept[] = {
        {kHeaderWord, 12}, {345, 3},   {kSpareText, 40}, {468, 192}, {kPreservedWord, 4},
        {669, 3},          {753, 3},   {844, 1024},      {3447, 1},  {3992, 996},
        {4993, 3},         {5420, 32}, {8012, 492},      {kSpareWord, 4}, {12360, 4},
    };
    for (auto [off, size] : kept)
        for (int i = off; i < off + size; ++i)
            EXPECT_EQ(other[i], before[i]) << "offset " << i;
    // What the file carries now matches the exported record.
    for (auto [off, size] : std::initializer_list<std::pair<int, int>>{
             {kIpAddress, 12}, {kSwitchName, 40}, {kLocation, 81}, {kTosMap, 64},
             {kStaticMulticast, 24}, {kStaticUnicast, 24}, {kDeviceIp, 4}, {kMirrorPort, 3}})
        for (int i = off; i < off + size; ++i)
            EXPECT_EQ(other[i], record[i]) << "offset " << i;
}

}  // namespace
