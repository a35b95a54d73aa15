#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/JobCommandsLogic.h"
#include "platform/ProfileFile.h"
#include "platform/Trace.h"
#include "support/OtherUser.h"

#include <sys/stat.h>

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

namespace {
struct TraceLines {
    std::vector<std::string> lines;
    TraceLines() { SetTraceSink([this](const std::string& line) { lines.push_back(line); }); }
    ~TraceLines() { SetTraceSink(nullptr); }
};
}  // namespace

// Root running the program from a tree a user owns: the user's links at the
// settings file's name are never read through and never written through; the
// write replaces the link with a file of its own.
TEST_F(ProfileFile, RootNeverFollowsAUsersLink)
{
    using namespace otheruser;
    if (!Available())
        GTEST_SKIP() << "acting as two users needs root";
    const std::string tree = folder_ + "/tree", shared = folder_ + "/shared", secret = folder_ + "/root-only";
    ASSERT_EQ(chmod(folder_.c_str(), 0755), 0);
    MakeFolder(tree, 0755, kVictim);
    MakeFolder(shared, 01777, 0);
    const std::string kSecret = "[factory]\nEOTTime=12\nroot's own line\n";
    const struct {
        const char* name;
        std::string folder;
        std::string target;
    } cases[] = {
        {"a link to a root-only file", tree, secret},
        {"a link to /dev/zero", tree, "/dev/zero"},
        {"another user's link in a sticky shared folder", shared, secret},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakeFile(secret, kSecret, 0600, 0);
        const std::string ini = c.folder + "/orvcfg.ini";
        PlantLink(ini, c.target, kVictim);
        EXPECT_EQ(GetPrivateProfileString("factory", "EOTTime", "dflt", 20, ini), "dflt");
        EXPECT_EQ(ReadEotTimePreset(ini), 40);
        EXPECT_FALSE(IsLink(ini));
        std::ifstream in(ini, std::ios::binary);
        std::stringstream written;
        written << in.rdbuf();
        EXPECT_EQ(written.str(), "[factory]\r\nEOTTime=40\r\n");
        std::ifstream kept(secret, std::ios::binary);
        std::stringstream after;
        after << kept.rdbuf();
        EXPECT_EQ(after.str(), kSecret);
        std::filesystem::remove(ini);
    }
}

// A pipe, a folder or a file far larger than the settings ever are reads as no
// settings, with a trace line, at once; it is not rewritten.
TEST_F(ProfileFile, SpecialOrOversizedFilesReadAsNoSettingsAndStay)
{
    const std::string large = "[factory]\r\nEOTTime=12\r\n" + std::string(9000, '#');
    enum Kind { Pipe, Large, Folder };
    const struct {
        Kind kind;
        const char* reason;
    } cases[] = {
        {Pipe, "it is not a regular file"},
        {Large, "it is too large"},
        {Folder, "it is not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        std::filesystem::remove_all(path_);
        if (c.kind == Pipe)
            ASSERT_EQ(mkfifo(path_.c_str(), 0644), 0);
        else if (c.kind == Large)
            Put(large);
        else
            std::filesystem::create_directory(path_);
        TraceLines traces;
        int preset = 0;
        EXPECT_TRUE(otheruser::ReturnsWithoutAWriter(path_, [&] { preset = ReadEotTimePreset(path_); }));
        EXPECT_EQ(preset, 40);
        struct stat st {};
        EXPECT_EQ(stat(path_.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & S_IFMT, c.kind == Pipe ? S_IFIFO : c.kind == Large ? S_IFREG : S_IFDIR);
        if (c.kind == Large) {
            EXPECT_EQ(Get(), large);  // never rewritten
        }
        EXPECT_EQ(traces.lines.empty() ? "" : traces.lines[0], path_ + ": " + c.reason + "; read as no settings\n");
    }
}

TEST(SettingsFile, NextToTheProgram)
{
    std::string path = SettingsFilePath();
    EXPECT_EQ(std::filesystem::path(path).filename(), "orvcfg.ini");
    EXPECT_EQ(std::filesystem::path(path).parent_path(),
              std::filesystem::canonical("/proc/self/exe").parent_path());
}
