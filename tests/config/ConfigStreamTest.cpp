/*
 * Exercises ConfigStream as a writer into memory, as a reader of text and round a FILE, and then
 * the opening of import files. Written line feeds come out as CR LF, and reading accepts either
 * line end and strips it. Reading moves a position and a line count forward until Rewind sets both
 * back. The import tests put real files, a pipe, a device and a directory behind the path, because
 * the kind and size of the file decide whether it opens.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <vector>
#include <unistd.h>

#include "config/ConfigStream.h"

namespace {

// The process id at the end keeps two runs at the same time from using one file.
std::string TempPath(const char* name)
{
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir ? dir : "/tmp") + "/" + name + std::to_string(::getpid());
}

TEST(ConfigStream, WritesCrLfAndReadsBothLineEnds)
{
    ConfigStream out;
    out.Write("a\nb");
    out.Printf("%s\t%x\n\n", "DHCP", 1u);
    out.Printf("%s\n", std::string(600, 'x').c_str());  // longer than the format buffer
    EXPECT_EQ(out.contents(), "a\r\nbDHCP\t1\r\n\r\n" + std::string(600, 'x') + "\r\n");
    EXPECT_TRUE(out.Close());

    // The blank line counts as a line, so the end shows in the return value and not in an empty
    // string. The last line loses its CR although no LF follows.
    ConfigStream in(std::string("one\r\ntwo\nthree\r\n\nlast\r"));
    std::string line;
    const char* expected[] = {"one", "two", "three", "", "last"};
    for (const char* text : expected) {
        ASSERT_TRUE(in.ReadLine(line));
        EXPECT_EQ(line, text);
    }
    EXPECT_FALSE(in.ReadLine(line));
    EXPECT_TRUE(in.Rewind());
    ASSERT_TRUE(in.ReadLine(line, 2));  // a long line keeps its head, the rest is consumed
    EXPECT_EQ(line, "on");
    ASSERT_TRUE(in.ReadLine(line));
    EXPECT_EQ(line, "two");
}

// What editors add to a text file reads as the file without it: a UTF-8 mark
// before the first line, and a Ctrl-Z, which ends a text file where it stands.
TEST(ConfigStream, MarkAndEndOfFileByte)
{
    // The literal of the last case is split because \x would take the following a as one more hex
    // digit. A mark alone still yields one empty line, while a leading Ctrl-Z yields none.
    const struct {
        const char* what;
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"mark", "\xEF\xBB\xBF[head]\r\nkey\tvalue\r\n", {"[head]", "key\tvalue"}},
        {"mark on a later line", "[head]\r\n\xEF\xBB\xBFkey\r\n", {"[head]", "\xEF\xBB\xBFkey"}},
        {"mark alone", "\xEF\xBB\xBF", {""}},
        {"Ctrl-Z after the last line end", "a\r\nb\r\n\x1A", {"a", "b"}},
        {"Ctrl-Z right after a value", "a\r\nb 1\x1A\r\nc\r\n", {"a", "b 1"}},
        {"Ctrl-Z first", "\x1A" "a\r\n", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ConfigStream in(c.text);
        // The second pass shows that Rewind steps over the mark again and lifts the end that a
        // Ctrl-Z had set.
        for (int pass = 0; pass < 2; ++pass) {
            std::vector<std::string> lines;
            for (std::string line; in.ReadLine(line);) {
                lines.push_back(line);
                EXPECT_EQ(in.lineNumber(), lines.size());
            }
            EXPECT_EQ(lines, c.lines);
            ASSERT_TRUE(in.Rewind());  // and the same once more from the start
            EXPECT_EQ(in.lineNumber(), 0u);
        }
    }
}

TEST(ConfigStream, FirstRefusalIsKept)
{
    ConfigStream in(std::string("a\n"));
    EXPECT_FALSE(in.refusal());
    in.NoteRefusal("Port3_Speed", 7, 0x8);
    // The second note is dropped whole: key, line and group stay those of Port3_Speed.
    in.NoteRefusal("MirrorPort", 9, 0x100000);
    ASSERT_TRUE(in.refusal());
    EXPECT_EQ(in.refusal()->key, "Port3_Speed");
    EXPECT_EQ(in.refusal()->line, 7u);
    EXPECT_EQ(in.refusal()->group, 0x8u);
}

TEST(ConfigStream, WriteFailureIsReported)
{
    // Every write to /dev/full fails for lack of space. Because stdio buffers, such a failure may
    // appear as late as the last flush, so the result of Close is the one to check.
    FILE* full = std::fopen("/dev/full", "wb");
    ASSERT_NE(full, nullptr);
    ConfigStream stream(full, true);
    stream.Write(std::string(10000, 'x'));
    EXPECT_FALSE(stream.Close());
    EXPECT_EQ(OpenConfigImport("/nonexistent-dir/x.ini"), nullptr);
}

// An import file is refused before it is read when it is larger than any
// export could be, or when it is no regular file (a pipe would never end).
TEST(ConfigStream, ImportFileBound)
{
    std::string path = TempPath("orv-import-size-");
    const std::string line = "IPAddress\t1.2.3.4\r\n";
    for (off_t size : {kConfigImportMaxBytes - 1, kConfigImportMaxBytes, kConfigImportMaxBytes + 1,
                       off_t(10) << 20}) {
        SCOPED_TRACE(size);
        std::string contents = "[Lanterra Server Configuration File]\r\n";
        // Whole lines of 19 bytes go in while they fit, then at most 18 '#' bytes bring the file
        // to the exact size.
        while (off_t(contents.size()) + off_t(line.size()) <= size)
            contents += line;
        contents.resize(size_t(size), '#');
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(std::fwrite(contents.data(), 1, contents.size(), f), contents.size());
        std::fclose(f);
        // Cleared first, so that a stale value cannot pass for the EFBIG expected below.
        errno = 0;
        auto stream = OpenConfigImport(path.c_str());
        // The limit itself is still accepted; one byte more is refused.
        if (size <= kConfigImportMaxBytes) {
            ASSERT_NE(stream, nullptr);
            std::string first;
            EXPECT_TRUE(stream->ReadLine(first));
        } else {
            EXPECT_EQ(stream, nullptr);
            EXPECT_EQ(errno, EFBIG);
            EXPECT_EQ(OpenConfigImportFile(path.c_str()), nullptr);
        }
    }
    ::unlink(path.c_str());

    // mkfifo fails on a path that exists, so the file of the loop had to be unlinked first. A
    // plain blocking open for reading would hang here until a writer came.
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    errno = 0;
    EXPECT_EQ(OpenConfigImport(path.c_str()), nullptr);  // at once, with no writer
    EXPECT_EQ(errno, EINVAL);
    ::unlink(path.c_str());
    EXPECT_EQ(OpenConfigImport("/dev/zero"), nullptr);
    EXPECT_EQ(OpenConfigImport("/tmp"), nullptr);
}

TEST(ConfigStream, ImportFileReadsLines)
{
    std::string path = TempPath("orv-import-");
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    // The X has no line end and must still be read as a line. Rewind is then called after the end
    // was reached, and reading must work again.
    std::fputs("IPAddress\t1.2.3.4\r\nX", f);
    std::fclose(f);
    auto stream = OpenConfigImport(path.c_str());
    ASSERT_NE(stream, nullptr);
    std::string line;
    ASSERT_TRUE(stream->ReadLine(line));
    EXPECT_EQ(line, "IPAddress\t1.2.3.4");
    ASSERT_TRUE(stream->ReadLine(line));
    EXPECT_EQ(line, "X");
    EXPECT_FALSE(stream->ReadLine(line));
    ASSERT_TRUE(stream->Rewind());
    ASSERT_TRUE(stream->ReadLine(line));
    EXPECT_EQ(line, "IPAddress\t1.2.3.4");
    ::unlink(path.c_str());
}

}  // namespace
