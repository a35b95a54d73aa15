// The directory scanner: separators, subfolder order, masks and bad folders.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "RecordingBuilder.h"
#include "TempDir.h"
#include "video/SADirRead.h"

namespace {

std::vector<std::string> Paths(SADirRead& s)
{
    std::vector<std::string> out;
    for (const FileEntry& e : s.GetFileList())
        out.push_back(e.path);
    return out;
}

// The path is changed in place. A trailing space goes only along with a separator before it, so
// "/rec/ " becomes "/rec" while "/rec " stays, and a path of nothing but slashes keeps one.
TEST(SADirRead, StripTrailingSeparator)
{
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"/rec//", "/rec"}, {"/rec/ ", "/rec"}, {"/rec ", "/rec "}, {"/rec", "/rec"},
                 {"/", "/"},         {"//", "/"},        {"rec/", "rec"},    {"", ""}};
    for (const Case& k : cases) {
        std::string p = k.in;
        SADirRead::StripTrailingSeparator(p);
        EXPECT_EQ(p, k.out) << '"' << k.in << '"';
    }
}

TEST(SADirRead, ListsRecordingsOfOneFolder)
{
    TempDir d;
    // The mask has to match the whole name, whatever its case: "*.pes" takes A.PES but not
    // d.pes.txt.
    for (const char* f : {"b.pes", "A.PES", "c.avi", "d.pes.txt", "e.pes"})
        WriteFile(d / f, Bytes(7, 1));
    // A folder whose name fits the mask: the files-only listing must leave it out, and the
    // folders-only one below must find it.
    mkdir((d / "dir.pes").c_str(), 0755);
    SADirRead s;
    EXPECT_TRUE(s.ScanDirectory((d.path + "/").c_str(), false));
    EXPECT_EQ(s.GetDirList(), std::vector<std::string>{d.path});
    // Listing goes through the folders that ScanDirectory stored, so the scan has to come first.
    EXPECT_TRUE(s.ListFiles("*.pes", true, false));
    EXPECT_EQ(Paths(s), (std::vector<std::string>{d / "A.PES", d / "b.pes", d / "e.pes"}));
    EXPECT_EQ(s.GetFileList()[0].size, 7u);
    EXPECT_FALSE(s.GetFileList()[0].isDirectory);
    EXPECT_NE(s.GetFileList()[0].lastWriteTime, 0u);

    // A second listing appends; only ClearFiles empties.
    EXPECT_TRUE(s.ListFiles("*.pes", false, true));
    EXPECT_EQ(Paths(s).back(), d / "dir.pes");
    EXPECT_TRUE(s.GetFileList().back().isDirectory);
    EXPECT_TRUE(s.ClearFiles());
    EXPECT_TRUE(s.ListFiles("*.mov", true, true));
    EXPECT_TRUE(s.GetFileList().empty());
}

TEST(SADirRead, SubfoldersDeepestFirstAndTheFolderLast)
{
    TempDir d;
    mkdir((d / "A").c_str(), 0755);
    mkdir((d / "A/A1").c_str(), 0755);
    mkdir((d / "B").c_str(), 0755);
    // The link leads back to the scanned folder, so following it would reach A and B all over
    // again.
    symlink(d.path.c_str(), (d / "B/loop").c_str());  // never followed
    WriteFile(d / "A/A1/x.pes", {1});
    WriteFile(d / "B/y.pes", {1});
    SADirRead s;
    EXPECT_TRUE(s.ScanDirectory((d.path + "//").c_str(), true));
    EXPECT_EQ(s.GetDirList(), (std::vector<std::string>{d / "A/A1", d / "A", d / "B", d.path}));
    EXPECT_TRUE(s.ListFiles("*.pes", true, false));
    // Files come in the order of the folder list, here A/A1 before B.
    EXPECT_EQ(Paths(s), (std::vector<std::string>{d / "A/A1/x.pes", d / "B/y.pes"}));
    s.ClearDirs();
    EXPECT_TRUE(s.GetDirList().empty());
}

TEST(SADirRead, RootAndEmptyAndUnreadableFolders)
{
    SADirRead root;
    root.ScanDirectory("/", false);
    EXPECT_EQ(root.GetDirList(), std::vector<std::string>{"/"});
    // The root keeps its slash, yet the joined path must be "/tmp" and not "//tmp".
    EXPECT_TRUE(root.ListFiles("tmp", false, true));
    EXPECT_EQ(Paths(root), std::vector<std::string>{"/tmp"});

    SADirRead s;
    // The list is handed out by reference, so folders can be set here without a scan.
    s.GetDirList() = {"", "/nonexistent-orv-folder"};
    EXPECT_FALSE(s.ListFiles("*.pes", true, false));  // the empty entry is skipped, the missing one fails
    s.GetDirList() = {""};
    EXPECT_TRUE(s.ListFiles("*.pes", true, false));
}

TEST(SADirRead, SortEntries)
{
    SADirRead s;
    auto& e = s.GetFileList();
    // The last two numbers are the sort keys: kind 2 goes by the fifth value (A 10, c 20, b 30),
    // kind 3 by the sixth (b 1, c 2, A 3).
    e = {{"/b", false, 0, 0, 30, 1}, {"/A", false, 0, 0, 10, 3}, {"/c", false, 0, 0, 20, 2}};
    auto names = [&] {
        std::string out;
        for (const FileEntry& f : e)
            out += f.path.substr(1);
        return out;
    };
    struct Case {
        int kind;
        bool descending;
        const char* order;
    } cases[] = {{1, false, "Abc"}, {1, true, "cbA"}, {2, false, "Acb"}, {2, true, "bcA"},
                 {3, false, "bcA"}, {3, true, "Acb"}, {9, false, "Acb"}};
    // All cases sort the same list, each starting from the order the last one left. Kind 9
    // therefore begins with "Acb" from descending kind 3 and must still show it.
    for (const Case& k : cases) {
        EXPECT_TRUE(s.SortEntries(k.kind, k.descending));
        EXPECT_EQ(names(), k.order) << k.kind << k.descending;
    }
}

}  // namespace
