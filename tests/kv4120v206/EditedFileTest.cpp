// Row 5 reads a fresh export as an administrator has edited it: a file cut
// short or saved as UTF-16 changes nothing, and a value that cannot be taken
// refuses the file and names its key and line.
#include <gtest/gtest.h>

#include <cstdio>

#include "Records.h"
#include "config/ConfigStream.h"
#include "tests/support/EditedFile.h"

namespace {

ServerInfo Device(const char* password)
{
    ServerInfo s{};
    s.modelCode = 0x4B08;
    std::snprintf(s.password, sizeof s.password, "%s", password);
    return s;
}

// The file of another switch.
std::string OtherFile()
{
    ConfigStream out;
    ExportConfigKV4120v206(out, Device("file pw"), DeviceRecord(0x51, 1).data());
    return out.contents();
}

uint32_t Read(Record206& r, ServerInfo& server, ConfigStream& in)
{
    ChangedGroupMask mask;
    return ImportConfigKV4120v206(server, r.data(), in, mask);
}

TEST(KV4120v206EditedFile, WholeFilesOnly)
{
    const Record206 device = DeviceRecord();
    for (const edited::FileCase& c : edited::WholeFileCases(OtherFile(), "WhichRedundant\t")) {
        SCOPED_TRACE(c.what);
        Record206 r = device;
        ServerInfo server = Device("keep");
        ConfigStream in(c.text);
        EXPECT_EQ(Read(r, server, in), c.result);
        EXPECT_EQ(r == device, c.result != 0);
        EXPECT_EQ(std::string(server.password) == "keep", c.result != 0);
    }
}

const edited::Edit kEdits[] = {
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
    const Record206 device = DeviceRecord();
    edited::ExpectEdits(OtherFile(), kEdits, [&](ConfigStream& in) {
        Record206 r = device;
        ServerInfo server = Device("keep");
        return Read(r, server, in);
    });
}

}  // namespace
