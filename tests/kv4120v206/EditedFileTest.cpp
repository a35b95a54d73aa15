// Row 5 reads a fresh export as an administrator has edited it: a file cut
// short or saved as UTF-16 changes nothing, and a value that cannot be taken
// refuses the file and names its key and line.
#include <gtest/gtest.h>

#include <cstdio>

#include "Records.h"
#include "config/ConfigStream.h"
#include "device/ConfigImportError.h"
#include "tests/support/EditedFile.h"

namespace {

// The device's record, and the file of another switch.
struct Given {
    Record206 device = DeviceRecord();
    std::string file;
};

Given Fresh()
{
    Given s;
    ServerInfo other{};
    other.modelCode = 0x4B08;
    std::snprintf(other.password, sizeof other.password, "%s", "file pw");
    ConfigStream out;
    ExportConfigKV4120v206(out, other, DeviceRecord(0x51, 1).data());
    s.file = out.contents();
    return s;
}

uint32_t Read(Record206& r, ServerInfo& server, ConfigStream& in)
{
    ChangedGroupMask mask;
    return ImportConfigKV4120v206(server, r.data(), in, mask);
}

ServerInfo Device(const char* password = "keep")
{
    ServerInfo s{};
    s.modelCode = 0x4B08;
    std::snprintf(s.password, sizeof s.password, "%s", password);
    return s;
}

TEST(KV4120v206EditedFile, WholeFilesOnly)
{
    Given s = Fresh();
    struct {
        const char* what;
        std::string text;
        uint32_t result;
    } cases[] = {
        {"cut in half", edited::CutInHalf(s.file), kImportErrFileCut},
        {"cut before the last section", s.file.substr(0, s.file.find("WhichRedundant")), kImportErrFileCut},
        {"UTF-16", edited::AsUtf16(s.file), kImportErrNotPlainText},
        {"whole", s.file, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Record206 r = s.device;
        ServerInfo server = Device();
        ConfigStream in(c.text);
        EXPECT_EQ(Read(r, server, in), c.result);
        if (c.result != 0) {
            EXPECT_EQ(r, s.device);
            EXPECT_STREQ(server.password, "keep");
        } else {
            EXPECT_NE(r, s.device);
        }
    }
}

struct Edit {
    const char* key;
    const char* line;  // what replaces the key's line
    uint32_t error;    // the group refused, 0 when the value is taken
};

const Edit kEdits[] = {
    {"MirrorPort", "MirrorPort\t70000", kImportErrMirror},
    {"Device3_IP", "Device3_IP\t300.1.1.1", kImportErrDeviceIp},
    {"Port3_Speed", "Port3_Speed\t9", kImportErrPort},
    {"Traffic-Threshold1", "Traffic-Threshold1\t150%", kImportErrEmailWarning},
    {"Port3_Speed", "Port3_Speed = 1", kImportErrPort},
    {"Port3_Speed", "Port3_Speed", kImportErrPort},
    {"Port2_Enable", "Port2_Enable\t2", kImportErrPort},
    {"DNSIP", "DNSIP\t10.0.0.256", kImportErrNetwork},
    {"PortLink_4", "PortLink_4\t3", kImportErrRelayAlarm},
    {"Traffic_Duration_2", "Traffic_Duration_2\t0 sec", kImportErrRelayAlarm},
    {"Power_Input_1_failure(On->Off)", "Power_Input_1_failure(On->Off)\t2", kImportErrRelayAlarm},
    {"WhichRedundant", "WhichRedundant\tring", kImportErrRedundancy},
    {"PortEvents_1", "PortEvents_1\t\tq", kImportErrEmailWarning},
    // Taken as before.
    {"Port3_Speed", "Port3_Speed\t260", 0},  // the low byte, 4
    {"DNSIP", "DNSIP\t", 0},                 // no server: left as it was
    {"PortLink_4", "PortLink_4\t2", 0},
    {"Traffic_Duration_2", "Traffic_Duration_2\t300 sec", 0},
};

TEST(KV4120v206EditedFile, ValueThatCannotBeTakenRefusesTheFileAndNamesItsLine)
{
    Given s = Fresh();
    for (const Edit& e : kEdits) {
        SCOPED_TRACE(e.line);
        edited::File file = edited::ReplaceLine(s.file, e.key, e.line);
        ASSERT_NE(file.line, 0u);
        Record206 r = s.device;
        ServerInfo server = Device();
        ConfigStream in(file.text);
        EXPECT_EQ(Read(r, server, in), e.error);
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
