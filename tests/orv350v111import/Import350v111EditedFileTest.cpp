// Row 1 reads a fresh export as an administrator has edited it: a file cut
// short or saved as UTF-16 keeps the device's lists, a number that is not one
// is refused rather than stored as 0, and every refusal names its key and line.
#include <gtest/gtest.h>

#include "Import350v111Support.h"
#include "device/ConfigImportError.h"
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

// The device holds the settled record with one more multicast and unicast
// entry; the file is the settled record's own export.
struct Given {
    std::vector<uint8_t> device;
    std::string file;
};

Given Fresh()
{
    std::vector<uint8_t> settled = SettledRecord();
    ConfigStream out;
    ServerInfo info = Switch();
    std::string smtp = FieldText(settled, kSmtpPassword, 46);
    std::strncpy(info.protectedText, smtp.c_str(), 45);
    ExportConfig350v111(out, info, settled.data());
    Given s{settled, out.contents()};
    EXPECT_EQ(Import("MMAC\t01-00-5E-01-02-03\t1,3\nMMAC\t01-00-5E-0A-0B-0C\t2\nMMAC\t01-00-5E-7F-00-09\t4\n"
                     "UMAC\t00-11-22-33-44-55 1 2\nUMAC\t00-11-22-33-44-66 4 0\nUMAC\t00-11-22-33-44-77 6 1\n",
                     s.device),
              0u);
    return s;
}

uint32_t Read(std::vector<uint8_t>& r, ConfigStream& in)
{
    ServerInfo info = Switch();
    ChangedGroupMask mask;
    return ImportConfig350v111(info, r.data(), in, mask);
}

TEST(Import350v111EditedFile, WholeFilesOnly)
{
    Given s = Fresh();
    struct {
        const char* what;
        std::string text;
        uint32_t result;
    } cases[] = {
        {"cut in half", edited::CutInHalf(s.file), kImportErrFileCut},
        {"cut after the multicast list", s.file.substr(0, s.file.find("# Rate Limiting")), kImportErrFileCut},
        {"UTF-16", edited::AsUtf16(s.file), kImportErrNotPlainText},
        {"whole", s.file, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> r = s.device;
        ConfigStream in(c.text);
        EXPECT_EQ(Read(r, in), c.result);
        if (c.result != 0)
            EXPECT_TRUE(r == s.device);  // the lists included
        else
            EXPECT_FALSE(r == s.device);
    }
}

struct Edit {
    const char* key;
    const char* line;  // what replaces the key's line
    uint32_t error;    // the group refused, 0 when the value is taken
};

const Edit kEdits[] = {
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
    Given s = Fresh();
    for (const Edit& e : kEdits) {
        SCOPED_TRACE(e.line);
        edited::File file = edited::ReplaceLine(s.file, e.key, e.line);
        ASSERT_NE(file.line, 0u);
        std::vector<uint8_t> r = s.device;
        ConfigStream in(file.text);
        EXPECT_EQ(Read(r, in), e.error);
        if (e.error == 0) {
            EXPECT_FALSE(in.refusal());
            continue;
        }
        ASSERT_TRUE(in.refusal());
        EXPECT_EQ(in.refusal()->key, e.key);
        EXPECT_EQ(in.refusal()->line, file.line);
        EXPECT_EQ(in.refusal()->group, e.error);
    }
}

}  // namespace
