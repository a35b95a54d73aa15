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

// Each list of a fresh export deleted, deleted with the rest of its section,
// left empty and changed: a list replaces the device's only where the file
// holds it, as every other setting does.
TEST(V09EditedFile, AListIsReplacedOnlyWhereTheFileHoldsIt)
{
    using namespace edited;
    Record device = ExampleRecord();
    ASSERT_EQ(Import(device, Export(Server(0x0C08), device)), 0u);  // as a round trip leaves it
    const std::string f = Export(Server(0x0C08), device);
    std::vector<ListEdit> edits = FramedListEdits(f, "multicast", "MMAC", 1, "# Add Static Multicast MAC",
                                                  "MMAC 01-00-5E-00-00-02 2,4");
    for (const ListEdit& e :
         FramedListEdits(f, "unicast", "UMAC", 2, "# Add Static unicast MAC", "UMAC 00-11-22-33-44-66 2 1"))
        edits.push_back(e);
    edits.insert(edits.end(), {
        // Each port's fixed and forbidden VLAN lists are lines of their own.
        Kept("every VLAN list line deleted", WithoutKeyLines(f, {"FixVid", "FrbVid"}), f),
        Kept("port 7's VLAN list lines deleted", WithoutKeyLines(f, {"FixVid7", "FrbVid7"}), f),
        Kept("port 7's fixed VLAN line deleted", WithoutKeyLines(f, {"FixVid7"}), f),
        Kept("802.1Q VLAN section deleted", WithoutSection(f, "# 802.1Q VLAN", "FrbVid8"), f),
        Kept("ports 7 and 8's PVID lines deleted", WithoutKeyLines(f, {"VLANPvid7", "VLANPvid8"}), f),
        Taken("VLAN lists left empty",
              ReplaceLines(f, {{"FixVid7", "FixVid7\t"}, {"FrbVid7", "FrbVid7\t"}, {"FixVid8", "FixVid8\t"}})),
        Taken("a fixed VLAN list changed", ReplaceLine(f, "FixVid7", "FixVid7\t10").text),
        // So are the entries of the access list.
        Kept("every access list line deleted", WithoutKeyLines(f, {"AccessIp"}), f),
        Kept("an access list line deleted", WithoutKeyLines(f, {"AccessIp2"}), f),
        Kept("access list section deleted", WithoutSection(f, "#     Accessible IP List", "AccessIp10"), f),
        Taken("access list left empty", ReplaceLines(f, {{"AccessIp1", "AccessIp1\t"}, {"AccessIp2", "AccessIp2\t"}})),
        Taken("an access list line changed", ReplaceLine(f, "AccessIp2", "AccessIp2\t10.2.0.0/255.255.0.0").text),
    });
    ExpectListEdits(edits, [&](const std::string& text) {
        Record r = device;
        EXPECT_NE(text, f);  // the edit found its lines
        EXPECT_EQ(Import(r, text), 0u);
        // Every PVID names a VLAN of the table, as on the device.
        auto inTable = [&](uint32_t vid) {
            for (int i = 0; i < 64; ++i)
                if ((Le16(r, VlanEntry(i)) & 0x8FFF) == (0x8000 | vid))
                    return true;
            return false;
        };
        for (int p = 0; p < 8; ++p)
            EXPECT_TRUE(inTable(Le32(r, 5388 + 4 * p) & 0xFFF)) << "port " << p + 1;
        return Export(Server(0x0C08), r);
    });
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
