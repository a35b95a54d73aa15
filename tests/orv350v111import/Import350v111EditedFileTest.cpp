// Row 1 reads a fresh export as an administrator has edited it: a file cut
// short or saved as UTF-16 keeps the device's lists, a number that is not one
// is refused rather than stored as 0, and every refusal names its key and line.
#include <gtest/gtest.h>

#include "Import350v111Support.h"
#include "tests/support/EditedFile.h"

namespace {

using namespace support350v111;

ServerInfo Switch()
{
    ServerInfo info;
    info.modelCode = 0x0C08;
    info.firmwareVersion = 0x01010100;
    std::strcpy(info.password, "admin123");
    return info;
}

// The settled record's own export.
std::string FileOf(const std::vector<uint8_t>& settled)
{
    ConfigStream out;
    ServerInfo info = Switch();
    std::string smtp = FieldText(settled, kSmtpPassword, 46);
    std::strncpy(info.protectedText, smtp.c_str(), 45);
    ExportConfig350v111(out, info, settled.data());
    return out.contents();
}

// The device holds the settled record with one more multicast and unicast entry.
std::vector<uint8_t> Device(const std::vector<uint8_t>& settled)
{
    std::vector<uint8_t> device = settled;
    EXPECT_EQ(Import("MMAC\t01-00-5E-01-02-03\t1,3\nMMAC\t01-00-5E-0A-0B-0C\t2\nMMAC\t01-00-5E-7F-00-09\t4\n"
                     "UMAC\t00-11-22-33-44-55 1 2\nUMAC\t00-11-22-33-44-66 4 0\nUMAC\t00-11-22-33-44-77 6 1\n",
                     device),
              0u);
    return device;
}

uint32_t Read(std::vector<uint8_t>& r, ConfigStream& in)
{
    ServerInfo info = Switch();
    ChangedGroupMask mask;
    return ImportConfig350v111(info, r.data(), in, mask);
}

TEST(Import350v111EditedFile, WholeFilesOnly)
{
    const std::vector<uint8_t> settled = SettledRecord(), device = Device(settled);
    for (const edited::FileCase& c : edited::WholeFileCases(FileOf(settled), "# Rate Limiting")) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> r = device;
        ConfigStream in(c.text);
        EXPECT_EQ(Read(r, in), c.result);
        EXPECT_EQ(r == device, c.result != 0);  // the lists included
    }
}

const edited::Edit kEdits[] = {
    // Stored as 0 until now.
    {"Port2_Speed", "Port2_Speed = 1", kImportErrPort},
    {"Port2_Speed", "Port2_Speed\t", kImportErrPort},
    {"WebConfig", "WebConfig\t", kImportErrSystem},
    {"AUTOIP", "AUTOIP = 0", kImportErrNetwork},
    {"QosMechanism", "QosMechanism\tstrict", kImportErrQos},
    {"LockPort1", "LockPort1\t", kImportErrPortLock},
    // Refused before too: the message now names them.
    {"Port2_Speed", "Port2_Speed\t9", kImportErrPort},
    {"VLANPvid1", "VLANPvid1\t5000", kImportErrVlan},
    {"Gateway", "Gateway\t300.1.1.1", kImportErrNetwork},
    {"MirrorPort", "MirrorPort\t70000", kImportErrMirror},
    {"Traffic-Threshold1", "Traffic-Threshold1\t150%", kImportErrEmailWarning},
    // Taken as before.
    {"Port2_Speed", "Port2_Speed\t 3", 0},
    {"Gateway", "Gateway\t", 0},
};

TEST(Import350v111EditedFile, ValueThatCannotBeTakenRefusesTheFileAndNamesItsLine)
{
    const std::vector<uint8_t> settled = SettledRecord(), device = Device(settled);
    edited::ExpectEdits(FileOf(settled), kEdits, [&](ConfigStream& in) {
        std::vector<uint8_t> r = device;
        return Read(r, in);
    });
}

}  // namespace
