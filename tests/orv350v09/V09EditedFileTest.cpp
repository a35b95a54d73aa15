// Row 0 reads a fresh export as an administrator has edited it: a file cut
// short or saved as UTF-16 keeps the device's lists and changes nothing else,
// and a value that cannot be taken refuses the file and names its key and line.
#include <gtest/gtest.h>

#include "V09TestSupport.h"
#include "tests/support/EditedFile.h"

namespace {

// The device's record: the example with another name and a third multicast
// entry, which the example's own file does not hold.
Record Device()
{
    Record r = ExampleRecord();
    r[844 + 8] = 1;
    r[844 + 8 + 1] = 0x03;
    std::memcpy(&r[844 + 8 + 2], "\x01\x00\x5E\x7F\x00\x09", 6);
    SetText(r, 16, "Other name");
    return r;
}

uint32_t Read(Record& r, ConfigStream& in)
{
    ServerInfo server = Server(0x0C08);
    ChangedGroupMask mask;
    return Row0().ImportText(server, r.data(), in, mask);
}

TEST(V09EditedFile, WholeFilesOnly)
{
    const Record device = Device();
    for (const edited::FileCase& c : edited::WholeFileCases(Export(Server(0x0C08), ExampleRecord()), "UMAC ")) {
        SCOPED_TRACE(c.what);
        Record r = device;
        ConfigStream in(c.text);
        EXPECT_EQ(Read(r, in), c.result);
        EXPECT_EQ(r == device, c.result != 0);  // the lists and all
    }
}

const edited::Edit kEdits[] = {
    {"VLANPvid1", "VLANPvid1\t5000", kImportErrVlan},
    {"SysVID", "SysVID\t5000", kImportErrVlan},
    {"ControlPort", "ControlPort\t70000", kImportErrRedundancy},
    {"Gateway", "Gateway\t300.1.1.1", kImportErrNetwork},
    {"IPAddress", "IPAddress\t300.1.1.1", kImportErrNetwork},
    {"Port3_Speed", "Port3_Speed\t9", kImportErrPort},
    {"Port3_Speed", "Port3_Speed = 1", kImportErrPort},
    {"Port3_Speed", "Port3_Speed\t", kImportErrPort},
    {"TimeZone", "TimeZone\t-1", kImportErrTime},
    {"QUERY_PERIOD", "QUERY_PERIOD\t700", kImportErrIgmpSnooping},
    {"Relay1Override", "Relay1Override\t2", kImportErrRelayAlarm},
    {"PortTraf_1", "PortTraf_1\t\tabc", kImportErrRelayAlarm},
    {"ToSMap33-36", "ToSMap33-36 1|9|3|0", kImportErrQos},
    {"RedundantProtol", "RedundantProtol\t5", kImportErrRedundancy},
    {"SystemEvents", "SystemEvents\tx1", kImportErrEmailWarning},
    {"WatchDirection", "WatchDirection\t0", kImportErrMirror},
    {"Device1_IP", "Device1_IP\t10.0.0.300", kImportErrDeviceIp},
    {"LockPort8", "LockPort8\t=", kImportErrPortLock},
    // Taken as before.
    {"Port3_Speed", "Port3_Speed\t260", 0},  // the low byte, 4
    {"Gateway", "Gateway\t255.255.255.255", 0},
    {"Gateway", "Gateway\t", 0},
    {"VLANPvid1", "VLANPvid1\t65537", 0},  // the low 16 bits, 1
    {"MirrorPort", "MirrorPort\t0", 0},
    {"HelloTime", "HelloTime\t0sec.", 0},
};

TEST(V09EditedFile, ValueThatCannotBeTakenRefusesTheFileAndNamesItsLine)
{
    const Record device = Device();
    edited::ExpectEdits(Export(Server(0x0C08), ExampleRecord()), kEdits, [&](ConfigStream& in) {
        Record r = device;
        return Read(r, in);
    });
}

}  // namespace
