// Row 0 reads a fresh export as an administrator has edited it: a file cut
// short or saved as UTF-16 keeps the device's lists and changes nothing else,
// and a value that cannot be taken refuses the file and names its key and line.
#include <gtest/gtest.h>

#include "V09TestSupport.h"
#include "device/ConfigImportError.h"
#include "tests/support/EditedFile.h"

namespace {

// The device's record, the example with another name and a third multicast
// entry, and the example's own file.
struct Given {
    Record device;
    std::string file;
};

Given Fresh()
{
    Record other = ExampleRecord();
    Given s{other, Export(Server(0x0C08), ExampleRecord())};
    s.device[844 + 8] = 1;  // a third static multicast entry
    std::memcpy(&s.device[844 + 8 + 2], "\x01\x00\x5E\x7F\x00\x09", 6);
    s.device[844 + 8 + 1] = 0x03;
    SetText(s.device, 16, "Other name");
    return s;
}

uint32_t ReadFile(Record& r, ConfigStream& in)
{
    ServerInfo server = Server(0x0C08);
    ChangedGroupMask mask;
    return Row0().ImportText(server, r.data(), in, mask);
}

TEST(V09EditedFile, WholeFilesOnly)
{
    Given s = Fresh();
    struct {
        const char* what;
        std::string text;
        uint32_t result;
    } cases[] = {
        {"cut in half", edited::CutInHalf(s.file), kImportErrFileCut},
        {"cut in the unicast list", s.file.substr(0, s.file.find("UMAC 00-11")), kImportErrFileCut},
        {"UTF-16", edited::AsUtf16(s.file), kImportErrNotPlainText},
        {"whole", s.file, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Record r = s.device;
        ConfigStream in(c.text);
        EXPECT_EQ(ReadFile(r, in), c.result);
        if (c.result != 0)
            EXPECT_EQ(r, s.device);  // lists and all
        else
            EXPECT_EQ(GetText(r, 16), "Plant-A Switch 07");
    }
}

struct Edit {
    const char* key;
    const char* line;  // what replaces the key's line
    uint32_t error;    // the group refused, 0 when the value is taken
};

const Edit kEdits[] = {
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
    Given s = Fresh();
    for (const Edit& e : kEdits) {
        SCOPED_TRACE(e.line);
        edited::File file = edited::ReplaceLine(s.file, e.key, e.line);
        ASSERT_NE(file.line, 0u);
        Record r = s.device;
        ConfigStream in(file.text);
        EXPECT_EQ(ReadFile(r, in), e.error);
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
