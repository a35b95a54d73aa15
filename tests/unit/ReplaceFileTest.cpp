// Replacing a file whole: its mode, the targets refused with their reasons,
// names as long as a plain create takes, and which links are followed. The
// victim's side runs as another user, against links another user planted.
// File systems this machine lacks are met through stand-ins for the calls.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FileCallStandIns.h"
#include "platform/ReplaceFile.h"
#include "support/OtherUser.h"

using namespace otheruser;

extern char** environ;

namespace {

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Outcome {
    bool ok = false;
    std::string reason;
    int error = 0;
};

Outcome Replace(const std::string& path, ReplaceKind kind, const std::string& text)
{
    ReplaceFile file(path, kind);
    Outcome o;
    if (file.file()) {
        std::fputs(text.c_str(), file.file());
        o.ok = file.Commit();
    }
    o.reason = file.reason();
    o.error = file.error();
    return o;
}

mode_t Mode(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}


mode_t CurrentUmask()
{
    mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// A scratch tree: "shared" is sticky and world-writable like /tmp, "home" is
// the victim's, with the file an attacker wants written.
class ReplaceFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/orv-replace-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        root_ = tmpl;
        ASSERT_EQ(::chmod(root_.c_str(), 0755), 0);
        if (!Available())
            GTEST_SKIP() << "acting as two users needs root";
        MakeFolder(shared_ = root_ + "/shared", 01777, 0);
        MakeFolder(home_ = root_ + "/home", 0700, kVictim);
        keys_ = home_ + "/authorized_keys";
        MakeFile(keys_, kKeys, 0600, kVictim);
    }
    void TearDown() override
    {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    void ModesAndTheEarlierFileOnce();

    static constexpr const char* kKeys = "ssh-ed25519 AAAA the victim's own key\n";
    std::string root_, shared_, home_, keys_;
};

}  // namespace

// Where the kernel would follow a link (fs.protected_symlinks), the export
// follows it; elsewhere it refuses and writes nothing anywhere.
TEST_F(ReplaceFileTest, APrivateFileFollowsALinkOnlyWhereTheKernelWould)
{
    const std::string open = root_ + "/open";
    MakeFolder(open, 0777, 0);
    const struct {
        const char* name;
        std::string folder;
        uid_t linkOwner;
        bool followed;
    } cases[] = {
        {"another user's link in a sticky world-writable folder", shared_, kAttacker, false},
        {"the user's own link there", shared_, kVictim, true},
        {"the folder owner's link there", shared_, 0, true},
        {"another user's link in a world-writable folder without the sticky bit", open, kAttacker, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakeFile(keys_, kKeys, 0600, kVictim);
        const std::string link = c.folder + "/export.ini";
        PlantLink(link, keys_, c.linkOwner);
        Outcome o;
        RunAs(kVictim, [&] { o = Replace(link, ReplaceKind::Private, "device text\n"); });
        EXPECT_EQ(o.ok, c.followed) << o.reason;
        EXPECT_EQ(ReadFile(keys_), c.followed ? "device text\n" : kKeys);
        EXPECT_EQ(Mode(keys_), 0600u);
        EXPECT_TRUE(IsLink(link));
        EXPECT_EQ(o.reason,
                  c.followed ? "" : "it is a symbolic link another user made in a shared folder; it is not followed");
        EXPECT_EQ(Names(c.folder), std::vector<std::string>{"export.ini"});
        EXPECT_EQ(Names(home_), std::vector<std::string>{"authorized_keys"});
        ::unlink(link.c_str());
    }
}

// Any other file never follows a link at its name: the link is replaced where
// this user may replace it, and refused where the kernel would not let it go.
TEST_F(ReplaceFileTest, APlainFileReplacesALinkAndNeverFollowsIt)
{
    const std::string theirs = root_ + "/theirs";  // a folder another user owns and lets everyone write
    MakeFolder(theirs, 0777, kAttacker);
    const struct {
        const char* name;
        std::string folder;
        uid_t linkOwner;
        bool replaced;
        const char* reason;
    } cases[] = {
        {"another user's link in their open folder", theirs, kAttacker, true, ""},
        {"the user's own link in a sticky folder", shared_, kVictim, true, ""},
        {"another user's link in a sticky folder", shared_, kAttacker, false,
         "it belongs to another user in a shared folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string link = c.folder + "/cam1.avi";
        PlantLink(link, keys_, c.linkOwner);
        Outcome o;
        RunAs(kVictim, [&] { o = Replace(link, ReplaceKind::Plain, "RIFF"); });
        EXPECT_EQ(o.ok, c.replaced);
        EXPECT_EQ(o.reason, c.reason);
        EXPECT_EQ(ReadFile(keys_), kKeys);
        EXPECT_EQ(IsLink(link), !c.replaced);
        if (c.replaced) {
            EXPECT_EQ(ReadFile(link), "RIFF");
            EXPECT_EQ(Mode(link), 0666u & ~CurrentUmask());
        }
        EXPECT_EQ(Names(c.folder), std::vector<std::string>{"cam1.avi"});
        ::unlink(link.c_str());
    }
}

// Targets that are not to be replaced, with the reason a user is shown; the
// thing at the name stays and nothing is left beside it.
TEST_F(ReplaceFileTest, RefusedTargetsSayWhy)
{
    const std::string mine = root_ + "/mine", locked = root_ + "/locked";
    MakeFolder(mine, 0755, kVictim);
    MakeFolder(locked, 0755, 0);
    ASSERT_EQ(::mkfifo((mine + "/pipe.ini").c_str(), 0644), 0);
    PlantLink(mine + "/zero.ini", "/dev/zero", kVictim);
    MakeFolder(mine + "/folder.ini", 0755, kVictim);
    MakeFile(mine + "/linked.ini", "old\n", 0600, kVictim);
    ASSERT_EQ(::link((mine + "/linked.ini").c_str(), (mine + "/second-name").c_str()), 0);
    MakeFile(shared_ + "/theirs.ini", "theirs\n", 0644, kAttacker);
    const struct {
        std::string path;
        ReplaceKind kind;
        const char* reason;
        int error;  // the system's error behind the reason, 0 for the program's own
    } cases[] = {
        {mine + "/pipe.ini", ReplaceKind::Private, "it is not a regular file", 0},
        {mine + "/pipe.ini", ReplaceKind::Plain, "it is not a regular file", 0},
        {mine + "/zero.ini", ReplaceKind::Private, "it is not a regular file", 0},  // the link followed
        {"/dev/full", ReplaceKind::Private, "it is not a regular file", 0},
        {mine + "/folder.ini", ReplaceKind::Private, "Is a directory", EISDIR},
        {mine + "/", ReplaceKind::Plain, "Is a directory", EISDIR},
        {locked + "/out.ini", ReplaceKind::Private, "Permission denied", EACCES},
        {root_ + "/missing/out.ini", ReplaceKind::Private, "No such file or directory", ENOENT},
        {mine + "/" + std::string(256, 'n'), ReplaceKind::Private, "File name too long", ENAMETOOLONG},
        {mine + "/linked.ini", ReplaceKind::Private, "it has other hard links, which would keep the old contents", 0},
        {shared_ + "/theirs.ini", ReplaceKind::Private, "it belongs to another user in a shared folder", 0},
        {"", ReplaceKind::Plain, "No such file or directory", ENOENT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.substr(0, 80));
        Outcome o;
        RunAs(kVictim, [&] { o = Replace(c.path, c.kind, "new\n"); });
        EXPECT_FALSE(o.ok);
        EXPECT_EQ(o.reason, c.reason);
        EXPECT_EQ(o.error, c.error);
    }
    EXPECT_EQ(Names(mine), (std::vector<std::string>{"folder.ini", "linked.ini", "pipe.ini", "second-name", "zero.ini"}));
    EXPECT_EQ(ReadFile(mine + "/second-name"), "old\n");
    EXPECT_EQ(ReadFile(shared_ + "/theirs.ini"), "theirs\n");
    EXPECT_TRUE(Names(locked).empty());
}

// The temporary name does not grow with the target's: every name a plain
// create takes can be replaced.
TEST_F(ReplaceFileTest, TheLongestNameAPlainCreateTakes)
{
    for (size_t length : {247u, 248u, 255u}) {
        const std::string path = home_ + "/" + std::string(length, 'x');
        for (ReplaceKind kind : {ReplaceKind::Private, ReplaceKind::Plain}) {
            Outcome o;
            RunAs(kVictim, [&] { o = Replace(path, kind, "whole\n"); });
            EXPECT_TRUE(o.ok) << length << ": " << o.reason;
            EXPECT_EQ(ReadFile(path), "whole\n");
        }
        ::unlink(path.c_str());
    }
}

// A replaced file's mode: a private file never opens wider than 0600 nor than
// the file it replaces; any other keeps the old permission bits. The old file
// stays until the new one is whole. The same for a file made with a name (a
// file system without unnamed files).
TEST_F(ReplaceFileTest, ModesAndTheEarlierFile)
{
    for (bool named : {false, true}) {
        SCOPED_TRACE(named ? "named" : "unnamed");
        standin::noUnnamedFiles = named;
        ModesAndTheEarlierFileOnce();
    }
    standin::noUnnamedFiles = false;
}

void ReplaceFileTest::ModesAndTheEarlierFileOnce()
{
    const struct {
        ReplaceKind kind;
        mode_t before;  // 0: no file
        mode_t after;
    } cases[] = {
        {ReplaceKind::Private, 0, 0600},      {ReplaceKind::Private, 0644, 0600},
        {ReplaceKind::Private, 0400, 0400},   {ReplaceKind::Private, 0640, 0600},
        {ReplaceKind::Plain, 0640, 0640},     {ReplaceKind::Plain, 04755, 0755},
        {ReplaceKind::Plain, 0, 0666 & ~CurrentUmask()},
    };
    const std::string path = home_ + "/file";
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::oct << c.before << " -> " << c.after);
        ::unlink(path.c_str());
        if (c.before)
            MakeFile(path, "older and longer contents\n", c.before, kVictim);
        Outcome o;
        RunAs(kVictim, [&] { o = Replace(path, c.kind, "new\n"); });
        EXPECT_TRUE(o.ok) << o.reason;
        EXPECT_EQ(ReadFile(path), "new\n");
        EXPECT_EQ(Mode(path), c.after);
    }

    // Dropped unfinished, or failing as it is committed: the earlier file stays, nothing beside it.
    MakeFile(path, "earlier\n", 0640, kVictim);
    {
        ReplaceFile file(path, ReplaceKind::Plain);
        ASSERT_NE(file.file(), nullptr);
        std::fputs("half", file.file());
    }
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 1024;
    ::setrlimit(RLIMIT_FSIZE, &small);
    Outcome full = Replace(path, ReplaceKind::Private, std::string(5000, 'x'));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldSignal);
    EXPECT_FALSE(full.ok);
    EXPECT_EQ(full.reason, "File too large");
    EXPECT_EQ(full.error, EFBIG);
    EXPECT_EQ(ReadFile(path), "earlier\n");
    EXPECT_EQ(Mode(path), 0640u);
    EXPECT_EQ(Names(home_), (std::vector<std::string>{"authorized_keys", "file"}));
}

namespace {

// A folder of its own for each test, as the user who runs it.
class ReplaceFileFolder : public testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/orv-replace-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        folder_ = tmpl;
    }
    void TearDown() override
    {
        standin::fchmodError = 0;
        standin::noUnnamedFiles = false;
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    void Write(const std::string& path, const std::string& text, mode_t mode)
    {
        std::ofstream(path, std::ios::binary) << text;
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
    }

    std::string folder_;
};

}  // namespace

// A file system that cannot hold a mode (vfat, exFAT) refuses the narrowing to
// the earlier file's mode: the replace goes on with the mode it has. Any other
// failure of the narrowing fails the replace, and leaves nothing beside the
// earlier file, whether the file was made with a name or without.
TEST_F(ReplaceFileFolder, ANarrowingTheFileSystemRefuses)
{
    const struct {
        const char* name;
        int error;
        ReplaceKind kind;
        mode_t before;
        bool replaced;
        mode_t after;
    } cases[] = {
        {"private, refused", EPERM, ReplaceKind::Private, 0400, true, 0600},
        {"plain, refused", EPERM, ReplaceKind::Plain, 0640, true, 0666 & ~CurrentUmask()},
        {"private, not supported", EOPNOTSUPP, ReplaceKind::Private, 0400, true, 0600},
        {"private, failed", EIO, ReplaceKind::Private, 0400, false, 0400},
        {"plain, failed", EIO, ReplaceKind::Plain, 0640, false, 0640},
    };
    const std::string path = folder_ + "/export.ini";
    for (bool named : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (named ? ", named" : ", unnamed"));
            Write(path, "earlier\n", c.before);
            standin::noUnnamedFiles = named;
            standin::fchmodError = c.error;
            Outcome o = Replace(path, c.kind, "new\n");
            standin::fchmodError = 0;
            EXPECT_EQ(o.ok, c.replaced) << o.reason;
            EXPECT_EQ(o.reason, c.replaced ? "" : std::strerror(c.error));
            EXPECT_EQ(ReadFile(path), c.replaced ? "new\n" : "earlier\n");
            EXPECT_EQ(Mode(path), c.after);
            EXPECT_EQ(Names(folder_), std::vector<std::string>{"export.ini"});
        }
    }
}

namespace {

// The writer program replacing path, once it has written its first megabyte;
// -1 when it never got there.
pid_t StartWriter(const std::string& path, bool named)
{
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    std::vector<std::string> args = {REPLACE_WRITER, path, named ? "named" : "unnamed"};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    std::string said;
    char buffer[64];
    pollfd p{out[0], POLLIN, 0};
    while (pid > 0 && said.find('\n') == std::string::npos && ::poll(&p, 1, 20000) == 1) {
        ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        said.append(buffer, size_t(n));
    }
    ::close(out[0]);
    if (pid > 0 && said != "writing\n") {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        return -1;
    }
    return pid;
}

// Ends the program with sig; the signal it died of, or 0.
int Kill(pid_t pid, int sig)
{
    int status = 0;
    ::kill(pid, sig);
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

}  // namespace

// A program killed while it replaces a file leaves that file as it was and
// nothing new beside it: an unnamed file dies with the program; a named one (a
// file system without unnamed files) goes with a SIGTERM or SIGINT, and after a
// SIGKILL with the next replace in the folder, which leaves alone the file of a
// writer still at work.
TEST_F(ReplaceFileFolder, AProgramKilledWhileItWritesLeavesNothingBehind)
{
    const struct {
        bool named;
        int signal;
    } cases[] = {
        {false, SIGKILL}, {false, SIGTERM}, {false, SIGINT},
        {true, SIGKILL},  {true, SIGTERM},  {true, SIGINT},
    };
    const std::string path = folder_ + "/cam1.avi";
    const std::string other = folder_ + "/cam2.avi";
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.named ? "named, " : "unnamed, ") + strsignal(c.signal));
        Write(path, "earlier AVI", 0644);
        pid_t writer = StartWriter(path, c.named);
        ASSERT_GT(writer, 0);
        // Another replace in the folder while it writes leaves its file alone.
        Outcome beside = Replace(other, ReplaceKind::Plain, "another AVI");
        EXPECT_TRUE(beside.ok) << beside.reason;
        EXPECT_EQ(Names(folder_).size(), c.named ? 3u : 2u);
        EXPECT_EQ(Kill(writer, c.signal), c.signal);
        EXPECT_EQ(ReadFile(path), "earlier AVI");
        std::vector<std::string> names = Names(folder_);
        if (c.named && c.signal == SIGKILL) {
            // Nothing could remove it as the program died: the next replace does.
            EXPECT_EQ(names.size(), 3u);
            EXPECT_TRUE(Replace(other, ReplaceKind::Plain, "a third AVI").ok);
            names = Names(folder_);
        }
        EXPECT_EQ(names, (std::vector<std::string>{"cam1.avi", "cam2.avi"}));
        ::unlink(other.c_str());
    }
}
