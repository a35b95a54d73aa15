// Reading a whole file that may change under the reader: never more than its
// bound, never other than the length it had when it was opened.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "FileCallStandIns.h"
#include "platform/RegularFile.h"

namespace {

class RegularFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/orv-regular-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        folder_ = tmpl;
        path_ = folder_ + "/import.ini";
    }
    void TearDown() override
    {
        standin::afterNextFstat = nullptr;
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    std::string folder_, path_;
};

}  // namespace

// The file changes right after the open has judged its size: one that grows,
// even far past the bound, or shrinks is no copy of what was opened, and no
// more than the bound and one byte is ever read.
TEST_F(RegularFileTest, AFileThatChangesAsItIsOpenedIsRefused)
{
    const off_t kBound = 1000;
    const struct {
        const char* name;
        off_t sizeAtOpen;
        off_t sizeThen;  // -1: unchanged
        bool read;
    } cases[] = {
        {"unchanged", 1000, -1, true},
        {"grows by a byte", 1000, 1001, false},
        {"grows within the bound", 500, 900, false},
        {"grows far past the bound", 1000, off_t(64) << 20, false},
        {"shrinks", 1000, 10, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(path_, std::ios::binary | std::ios::trunc) << std::string(size_t(c.sizeAtOpen), 'i');
        if (c.sizeThen >= 0)
            standin::afterNextFstat = [&] { ASSERT_EQ(::truncate(path_.c_str(), c.sizeThen), 0); };
        std::string contents = "before";
        bool read = ReadRegularFile(path_.c_str(), kBound, &contents);
        standin::afterNextFstat = nullptr;
        EXPECT_EQ(read, c.read);
        EXPECT_LE(contents.size(), size_t(kBound) + 1);
        if (read) {
            EXPECT_TRUE(contents == std::string(size_t(c.sizeAtOpen), 'i')) << contents.size() << " bytes";
        }
    }
}
