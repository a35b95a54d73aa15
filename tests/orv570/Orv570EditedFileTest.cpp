// The ORV-570 reads a fresh export as an administrator has edited it: a file
// cut short or saved as UTF-16 keeps the device's lists and changes nothing
// else, a UTF-8 mark is passed over, and a refusal names its key and line.
#include <gtest/gtest.h>

#include <vector>

#include "Orv570TestSupport.h"
#include "platform/Trace.h"
#include "tests/support/EditedFile.h"

namespace {

using namespace orv570test;

// The device's record, in the form a round trip keeps (its lists are the ones
// at stake), and the file that its own export makes.
struct Given {
    std::vector<uint8_t> device;
    std::string file;
};

Given Fresh()
{
    std::vector<uint8_t> r = ValidRecord();
    Set(r, ITEM_570_PORT_ENABLE, 0u, 28);  // Trk3 disabled
    EXPECT_EQ(Import(r, Export(r)), 0u);
    return {r, Export(r)};
}

TEST(Orv570EditedFile, WholeFilesOnly)
{
    Given s = Fresh();
    std::vector<edited::FileCase> cases = edited::WholeFileCases(s.file, "UMAC ");
    cases.push_back({"empty", "", kImportErrFileCut});
    // Without its model line the file is still read, its lists with it.
    cases.push_back({"without its model line", edited::ReplaceLine(s.file, "ModelName", "").text, 0});
    for (const edited::FileCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> r = s.device;
        EXPECT_EQ(Import(r, c.text), c.result);
        EXPECT_EQ(r, s.device);  // the whole file is the device's own
    }
}

// Each list of a fresh export deleted, deleted with the rest of its section,
// left empty and changed: a list replaces the device's only where the file
// holds it, as every other setting does.
TEST(Orv570EditedFile, AListIsReplacedOnlyWhereTheFileHoldsIt)
{
    using namespace edited;
    Given s = Fresh();
    const std::string& f = s.file;
    auto renamed = [](std::string text, const std::string& from, const std::string& to) {
        return text.replace(text.find(from), from.size(), to);
    };
    const std::string noUsers = WithEmptyPair(f, 3), noMulticast = WithoutKeyLines(f, {"MMAC"});
    std::vector<ListEdit> edits;
    for (const std::vector<ListEdit>& list :
         {FramedListEdits(f, "IGMP", "IGMPSNOOP", 0, "# IGMP Snooping", "IGMPSNOOP\t24\t0\t1\t1-1"),
          FramedListEdits(f, "multicast", "MMAC", 1, "# Add Static Multicast MAC", "MMAC 01-00-5E-0A-0B-0C 2-1"),
          FramedListEdits(f, "unicast", "UMAC", 2, "# Static Port Lock", "UMAC 00-11-22-33-44-66 1-3")})
        edits.insert(edits.end(), list.begin(), list.end());
    edits.insert(edits.end(), {
        Kept("802.1X users and their pair deleted", WithoutPair(noUsers, 3), f),
        Kept("802.1X user section deleted", WithoutSection(f, "# 802.1x Loacl DataBase", "# end-of-list"), f),
        Taken("802.1X user list left empty", noUsers),
        Taken("802.1X user changed", ReplaceLine(f, "Dot1xDB_User_2", "Dot1xDB_User_2\t\tcarol").text),
        // An empty pair is known by its place when its comments say nothing.
        {"802.1X user list left empty under a renamed banner",
         renamed(noUsers, "# 802.1x Loacl DataBase", "# 802.1X local database"), noUsers},
        {"multicast list left empty without its format comments",
         WithoutLines(noMulticast,
                      [](const std::string& line, size_t) {
                          return Begins(line, "# ex: MMAC") || Begins(line, "# MMAC");
                      }),
         noMulticast},
        Kept("a multicast line moved into the unicast list",
             renamed(noMulticast, "UMAC 00-11", "MMAC 01-00-5E-01-02-03 1-1,1-3\r\nUMAC 00-11"), f),
        // Each port's fixed and forbidden VLAN lists are lines of their own.
        Kept("every VLAN list line deleted", WithoutKeyLines(f, {"FixVid_", "FrbVid_"}), f),
        Kept("port 1-3's VLAN list lines deleted", WithoutKeyLines(f, {"FixVid_1-3", "FrbVid_1-3"}), f),
        Kept("port 1-3's fixed VLAN line deleted", WithoutKeyLines(f, {"FixVid_1-3"}), f),
        Kept("802.1Q VLAN section deleted", WithoutSection(f, "# 802.1Q VLAN", "FixVid_Trk4"), f),
        Kept("port 1-3's PVID line deleted", WithoutKeyLines(f, {"VLANPvid_1-3"}), f),
        Taken("port 1-3's VLAN lists left empty",
              ReplaceLines(f, {{"FixVid_1-3", "FixVid_1-3\t\t\t"}, {"FrbVid_1-3", "FrbVid_1-3\t\t\t"}})),
        Taken("port 1-3's fixed VLAN list changed", ReplaceLine(f, "FixVid_1-3", "FixVid_1-3\t\t\t20,").text),
        // The file's line wins over what the device keeps.
        {"port 1-3's fixed VLAN line deleted, one of its VLANs forbidden",
         WithoutKeyLines(ReplaceLine(f, "FrbVid_1-3", "FrbVid_1-3\t\t\t30,").text, {"FixVid_1-3"}),
         ReplaceLines(f, {{"FrbVid_1-3", "FrbVid_1-3\t\t\t30,"}, {"FixVid_1-3", "FixVid_1-3\t\t\t20,"}})},
        // The pairs left are known by their comments.
        {"IGMP section deleted, multicast list left empty",
         WithoutKeyLines(WithoutSection(f, "# IGMP Snooping", "# end-of-list"), {"MMAC"}), noMulticast},
        Kept("IGMP section deleted, 802.1X user list left empty: its place is unknown",
             WithEmptyPair(WithoutSection(f, "# IGMP Snooping", "# end-of-list"), 2), f),
        // Only trunking lines make the trunks start enabled.
        Kept("trunking section and Trk3's enable line deleted",
             WithoutKeyLines(WithoutSection(f, "# Port Trunking", "Port_G-2_TrunkGroup"), {"Port_Trk3_EN"}), f),
    });
    ExpectListEdits(edits, [&](const std::string& text) {
        std::vector<uint8_t> r = s.device;
        EXPECT_NE(text, f);  // the edit found its lines
        EXPECT_EQ(Import(r, text), 0u);
        // Every PVID names a VLAN of the table, as on the device.
        auto inTable = [&](uint32_t vid) {
            for (int k = 0; k < 64; ++k)
                if ((Le16(r, 0x1694 + 68 * k + 32) & 0x8FFF) == (0x8000 | vid))
                    return true;
            return false;
        };
        for (int i = 0; i < 30; ++i)
            EXPECT_TRUE(inTable(Le32(r, 0x161C + 4 * i) & 0xFFF)) << "port " << i;
        return Export(r);
    });
}

// As Windows editors save a file in UTF-8: with a mark before the header.
TEST(Orv570EditedFile, Utf8MarkIsPassedOver)
{
    Given s = Fresh();
    edited::File file = edited::ReplaceLine(s.file, "SwitchName", "SwitchName\tHalle Nord");
    std::vector<uint8_t> plain = s.device, marked = s.device;
    ASSERT_EQ(Import(plain, file.text), 0u);
    EXPECT_EQ(Import(marked, edited::WithUtf8Mark(file.text)), 0u);
    EXPECT_EQ(marked, plain);
}

const edited::Edit kEdits[] = {
    {"Port_1-3_Speed", "Port_1-3_Speed = 1", 0x8},
    {"Port_1-3_Speed", "Port_1-3_Speed\t", 0x8},
    {"Port_1-3_Speed", "Port_1-3_Speed\t9", 0x8},
    {"WebConfig", "WebConfig\t=", 0x1},
    {"MirrorPort", "MirrorPort\t70000", 0x100000},
    {"VLANPvid_1-1", "VLANPvid_1-1\t5000", 0x400},
    {"Gateway", "Gateway\t300.1.1.1", 0x10},
    {"EW_TrafThreshold_1-1", "EW_TrafThreshold_1-1\t150%", 0x10000},
    {"EW_PortEvents_1-1", "EW_PortEvents_1-1\t7", 0x10000},  // without its 0x
    {"Port_1-1_TrunkGroup", "Port_1-1_TrunkGroup\t=", 0x40},
    {"AdminPassword", "AdminPassword\tpassword-of-17-ch", 0x2},
    {"Port_1-3_Speed", "Port_1-3_Speed\t 3", 0},
};

TEST(Orv570EditedFile, ValueThatCannotBeTakenRefusesTheFileAndNamesItsLine)
{
    Given s = Fresh();
    edited::ExpectEdits(s.file, kEdits, [&](ConfigStream& in) {
        std::vector<uint8_t> r = s.device;
        ChangedGroupMask mask;
        ServerInfo device = Device();
        return ImportConfig570(device, r.data(), in, mask);
    });
}

// A key that the reader does not know, such as one in another letter case, is
// passed over as before, and a trace line names it.
TEST(Orv570EditedFile, UnknownKeyIsPassedOverWithATraceLine)
{
    Given s = Fresh();
    edited::File file = edited::ReplaceLine(s.file, "Port_1-3_Speed", "port_1-3_speed\t5");
    std::vector<std::string> traced;
    SetTraceSink([&](const std::string& line) { traced.push_back(line); });
    std::vector<uint8_t> r = s.device;
    EXPECT_EQ(Import(r, file.text), 0u);
    SetTraceSink(nullptr);
    EXPECT_EQ(r, s.device);
    ASSERT_EQ(traced.size(), 1u);
    EXPECT_NE(traced[0].find("line " + std::to_string(file.line) + ": \"port_1-3_speed\""), std::string::npos)
        << traced[0];
}

}  // namespace
