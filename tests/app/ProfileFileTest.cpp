#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/JobCommandsLogic.h"
#include "platform/ProfileFile.h"

namespace {
class ProfileFile : public testing::Test {
protected:
    void SetUp() override
    {
        char folder[] = "/tmp/profile-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        folder_ = folder;
        path_ = folder_ + "/orvcfg.ini";
    }
    void TearDown() override
    {
        std::filesystem::remove_all(folder_);
    }
    void Put(const std::string& text) { std::ofstream(path_, std::ios::binary) << text; }
    std::string Get()
    {
        std::ifstream in(path_, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string folder_, path_;
};
}  // namespace

TEST_F(ProfileFile, ReadsLikeTheProfileFunctions)
{
    struct Case {
        const char* file;
        const char* expected;
    } cases[] = {
        {"[factory]\r\nEOTTime=12\r\n", "12"},
        {"[Factory]\neottime = 12 \n", "12"},           // names without case, blanks trimmed
        {"[other]\nEOTTime=5\n[factory]\nEOTTime=7\n", "7"},
        {"[factory]\nOther=1\n", "dflt"},
        {"EOTTime=3\n", "dflt"},                        // outside any section
        {"[factory]\nEOTTime=\"33\"\n", "33"},
        {"[factory]\nEOTTime=1234567890123456789012345\n", "1234567890123456789"},  // 20-character buffer
    };
    for (const Case& c : cases) {
        Put(c.file);
        EXPECT_EQ(GetPrivateProfileString("factory", "EOTTime", "dflt", 20, path_), c.expected) << c.file;
    }
    std::filesystem::remove(path_);
    EXPECT_EQ(GetPrivateProfileString("factory", "EOTTime", "dflt", 20, path_), "dflt");
}

TEST_F(ProfileFile, WritesKeepOtherLines)
{
    struct Case {
        const char* before;  // nullptr: no file
        const char* after;
    } cases[] = {
        {nullptr, "[factory]\r\nEOTTime=40\r\n"},
        {"[other]\r\nA=1\r\n", "[other]\r\nA=1\r\n[factory]\r\nEOTTime=40\r\n"},
        {"[factory]\r\nA=1\r\n\r\n[other]\r\nB=2\r\n", "[factory]\r\nA=1\r\nEOTTime=40\r\n\r\n[other]\r\nB=2\r\n"},
        {"; note\n[FACTORY]\nEOTTime=abc\nZ=9\n", "; note\r\n[FACTORY]\r\nEOTTime=40\r\nZ=9\r\n"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(path_);
        if (c.before)
            Put(c.before);
        ASSERT_TRUE(WritePrivateProfileString("factory", "EOTTime", "40", path_));
        EXPECT_EQ(Get(), c.after) << (c.before ? c.before : "(none)");
    }
}

TEST_F(ProfileFile, EotTimePreset)
{
    struct Case {
        const char* before;  // nullptr: no file
        int preset;
        const char* after;   // the file afterwards
    } cases[] = {
        {nullptr, 40, "[factory]\r\nEOTTime=40\r\n"},
        {"[factory]\nEOTTime=12\n", 12, "[factory]\nEOTTime=12\n"},  // left untouched
        {"[factory]\nEOTTime=0\n", 40, "[factory]\r\nEOTTime=40\r\n"},
        {"[factory]\nEOTTime=hours\n", 40, "[factory]\r\nEOTTime=40\r\n"},
        {"[factory]\nEOTTime=300\n", 300, "[factory]\nEOTTime=300\n"},  // the dialog refuses it later
    };
    for (const Case& c : cases) {
        std::filesystem::remove(path_);
        if (c.before)
            Put(c.before);
        EXPECT_EQ(ReadEotTimePreset(path_), c.preset) << (c.before ? c.before : "(none)");
        EXPECT_EQ(Get(), c.after);
    }
}

TEST_F(ProfileFile, UnwritableFolderGivesFortySilently)
{
    // A folder that cannot take the file (also for root: it does not exist).
    std::string path = folder_ + "/gone/orvcfg.ini";
    EXPECT_FALSE(WritePrivateProfileString("factory", "EOTTime", "40", path));
    EXPECT_EQ(ReadEotTimePreset(path), 40);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(SettingsFile, NextToTheProgram)
{
    std::string path = SettingsFilePath();
    EXPECT_EQ(std::filesystem::path(path).filename(), "orvcfg.ini");
    EXPECT_EQ(std::filesystem::path(path).parent_path(),
              std::filesystem::canonical("/proc/self/exe").parent_path());
}
