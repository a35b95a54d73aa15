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
