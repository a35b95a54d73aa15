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

// Each list of a fresh export deleted, deleted with the rest of its section,
// left empty and changed: a list replaces the device's only where the file
// holds it, as every other setting does.
TEST(Import350v111EditedFile, AListIsReplacedOnlyWhereTheFileHoldsIt)
{
    using namespace edited;
    const std::vector<uint8_t> settled = SettledRecord();
    const std::string f = FileOf(settled);
    std::vector<ListEdit> edits = FramedListEdits(f, "multicast", "MMAC", 1, "# Add Static Multicast MAC",
                                                  "MMAC 01-00-5E-0A-0B-0D 4,5");
    edits.insert(edits.end(), {
        // The ports locked keep their addresses.
        Kept("unicast lines and their pair deleted", WithoutPair(WithoutKeyLines(f, {"UMAC"}), 2), f),
        Kept("unicast section deleted", WithoutSection(f, "# Add Static unicast MAC", "# end-of-list"), f),
        Taken("unicast list left empty with its ports unlocked",
              WithoutKeyLines(ReplaceLines(f, {{"LockPort1", "LockPort1\t\t0"}, {"LockPort4", "LockPort4\t\t0"}}),
                              {"UMAC"})),
        Taken("unicast line changed", ReplaceLine(f, "UMAC", "UMAC 00-11-22-33-44-57 1 3").text),
        // Each port's fixed and forbidden VLAN lists are lines of their own.
        Kept("every VLAN list line deleted", WithoutKeyLines(f, {"FixVid", "FrbVid"}), f),
        Kept("port 1's VLAN list lines deleted", WithoutKeyLines(f, {"FixVid1", "FrbVid1"}), f),
        Kept("port 1's fixed VLAN line deleted", WithoutKeyLines(f, {"FixVid1"}), f),
        Kept("802.1Q VLAN section deleted", WithoutSection(f, "# 802.1Q VLAN", "FrbVid8"), f),
        Kept("the lines that name VLAN 10 deleted", WithoutKeyLines(f, {"SysVID", "VLANPvid1", "FixVid3"}), f),
        Taken("port 3's VLAN lists left empty", ReplaceLine(f, "FixVid3", "FixVid3\t").text),
        Taken("a fixed VLAN list changed", ReplaceLine(f, "FixVid1", "FixVid1\t23").text),
    });
    ExpectListEdits(edits, [&](const std::string& text) {
        std::vector<uint8_t> r = settled;
        ConfigStream in(text);
        EXPECT_NE(text, f);  // the edit found its lines
        EXPECT_EQ(Read(r, in), 0u);
        // The management VID and every PVID name a VLAN of the table, as on the device.
        auto inTable = [&](uint32_t vid) {
            for (int e = 0; e < kVlanEntries; ++e)
                if ((le16(r.data(), VlanEntry(e)) & (kVlanInUse | kVidMask)) == (kVlanInUse | vid))
                    return true;
            return false;
        };
        EXPECT_TRUE(inTable(le16(r.data(), kManagementVid)));
        for (int p = 0; p < kPorts; ++p)
            EXPECT_TRUE(inTable(le32(r.data(), kVlanPort + 4 * p) & kVidMask)) << "port " << p + 1;
        return FileOf(r);
    });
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
