/*
 * Runs ExportFile against real files. Export drives one export from opening the file to Commit,
 * then Mode and ReadFile look at what stands at the path. The mode must be 0600 with or without an
 * earlier file there, and nothing of the earlier contents may remain.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "config/ConfigStream.h"
#include "device/ExportFile.h"

namespace {

std::string TempPath(const char* name)
{
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir ? dir : "/tmp") + "/" + name + std::to_string(::getpid());
}

std::string ReadFile(const std::string& path)
{
    std::string data;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return data;
    char buf[256];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        data.append(buf, n);
    std::fclose(f);
    return data;
}

// The export text through a configuration stream, as the exports write it.
bool Export(const std::string& path, const char* text)
{
    ExportFile file(path.c_str());
    if (!file.file())
        return false;
    ConfigStream stream(file.file(), false);
    stream.Write(text);
    // Commit runs only once Close has succeeded; a failed Close ends the export as false.
    return stream.Close() && file.Commit();
}

mode_t Mode(const std::string& path)
{
    struct stat st;
    // A missing file gives 0, which cannot pass for the expected 0600.
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
}

}  // namespace

TEST(ExportFile, ReplacesAnOlderFileWithAPrivateWholeOne)
{
    std::string path = TempPath("orv-export-");
    FILE* old = std::fopen(path.c_str(), "wb");
    ASSERT_NE(old, nullptr);
    std::fputs("old contents that are longer than the new ones", old);
    std::fclose(old);
    // The umask shapes the mode fopen gives, so chmod fixes it: a mode carried over from the old
    // file would show as 0644.
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);

    ASSERT_TRUE(Export(path, "Password\tsecret\n"));
    EXPECT_EQ(Mode(path), 0600u);
    EXPECT_EQ(ReadFile(path), "Password\tsecret\r\n");
    ::unlink(path.c_str());

    ASSERT_TRUE(Export(path, ""));
    EXPECT_EQ(Mode(path), 0600u);
    ::unlink(path.c_str());

    EXPECT_FALSE(Export("/nonexistent-dir/x.ini", "x\n"));
    EXPECT_FALSE(Export("/dev/full", "x\n"));  // no regular file: refused
}
