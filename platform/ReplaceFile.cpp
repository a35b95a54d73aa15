#include "platform/ReplaceFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "platform/Trace.h"

namespace {

constexpr int kLinkHops = 40;  // the kernel's own limit
constexpr int kNameAttempts = 100;
constexpr mode_t kNoMode = mode_t(-1);
constexpr char kNamePrefix[] = ".orv-";
constexpr char kNameSuffix[] = ".tmp";
constexpr size_t kNameLetters = 10;
constexpr size_t kNameLength = sizeof kNamePrefix - 1 + kNameLetters + sizeof kNameSuffix - 1;

struct PathParts {
    std::string folder;  // "." when the path has none
    std::string name;    // the last name
};

PathParts Split(const std::string& path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {std::string("."), path};
    return {slash == 0 ? std::string("/") : path.substr(0, slash), path.substr(slash + 1)};
}

// A sticky folder anyone may write (the system's temporary folder): there the
// kernel's fs.protected_symlinks rule holds for links.
bool SharedFolder(const struct stat& folder)
{
    return (folder.st_mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH);
}

const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// A fixed-length hidden name, fresh for each attempt.
std::string TemporaryName()
{
    static std::atomic<unsigned> counter{0};
    unsigned char bytes[kNameLetters];
    if (::getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != ssize_t(sizeof bytes)) {
        timespec now{};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        unsigned long long seed = (unsigned long long)now.tv_nsec ^ ((unsigned long long)::getpid() << 32) ^
                                  (unsigned long long)(counter++ * 2654435761u);
        for (unsigned char& b : bytes) {
            seed = seed * 6364136223846793005ull + 1442695040888963407ull;
            b = static_cast<unsigned char>(seed >> 56);
        }
    }
    std::string name = kNamePrefix;
    for (unsigned char b : bytes)
        name += kLetters[b % (sizeof kLetters - 1)];
    return name + kNameSuffix;
}

bool IsTemporaryName(const char* name)
{
    if (std::strlen(name) != kNameLength || std::strncmp(name, kNamePrefix, sizeof kNamePrefix - 1) != 0 ||
        std::strcmp(name + kNameLength - (sizeof kNameSuffix - 1), kNameSuffix) != 0)
        return false;
    for (size_t i = sizeof kNamePrefix - 1; i < sizeof kNamePrefix - 1 + kNameLetters; ++i)
        if (!std::strchr(kLetters, name[i]))
            return false;
    return true;
}

// The temporary files of this process that have a name, for a SIGTERM or
// SIGINT to remove before the program ends: a fixed table that the handler
// reads with atomics alone, removing with unlinkat alone.
struct NamedTemporary {
    std::atomic<int> state{0};  // 0 free, 1 being filled in, 2 in use
    int folder = -1;
    char name[kNameLength + 1] = {};
};
constexpr int kNamedTemporaries = 64;
NamedTemporary namedTemporaries[kNamedTemporaries];
const int kEndingSignals[] = {SIGTERM, SIGINT};

extern "C" void RemoveNamedTemporaries(int signal)
{
    int saved = errno;
    for (NamedTemporary& t : namedTemporaries)
        if (t.state.load(std::memory_order_acquire) == 2)
            ::unlinkat(t.folder, t.name, 0);
    errno = saved;
    // SA_RESETHAND has put back the default: once this returns, the signal
    // ends the program as it would have.
    ::raise(signal);
}

// Only where the program keeps the default: a handler of its own, or an
// ignored signal, stays as it is.
void CatchEndingSignals()
{
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction catching {};
        catching.sa_handler = RemoveNamedTemporaries;
        sigemptyset(&catching.sa_mask);
        for (int signal : kEndingSignals)
            sigaddset(&catching.sa_mask, signal);
        catching.sa_flags = SA_RESETHAND;
        for (int signal : kEndingSignals) {
            struct sigaction now {};
            if (::sigaction(signal, nullptr, &now) == 0 && !(now.sa_flags & SA_SIGINFO) && now.sa_handler == SIG_DFL)
                ::sigaction(signal, &catching, nullptr);
        }
    });
}

// The slot of a name now in use, or -1 when the table is full (a kill then
// leaves that file to the next replace in its folder).
int NoteNamedTemporary(int folder, const std::string& name)
{
    CatchEndingSignals();
    for (int i = 0; i < kNamedTemporaries; ++i) {
        NamedTemporary& t = namedTemporaries[i];
        int free = 0;
        if (t.state.compare_exchange_strong(free, 1, std::memory_order_acq_rel)) {
            t.folder = folder;
            std::memcpy(t.name, name.c_str(), kNameLength + 1);
            t.state.store(2, std::memory_order_release);
            return i;
        }
    }
    return -1;
}

void ForgetNamedTemporary(int* slot)
{
    if (*slot >= 0)
        namedTemporaries[*slot].state.store(0, std::memory_order_release);
    *slot = -1;
}

// Removes from the folder the temporary files of runs that were killed: named
// as this class names them, this user's, holding data, and locked by no
// process. Every writer locks its file before it writes a byte (an unnamed one
// before it has a name), so one locked, or still empty, may be at work.
void RemoveDeadTemporaries(int folder)
{
    int dir = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return;  // a folder this user may not list keeps them
    DIR* entries = ::fdopendir(dir);
    if (!entries) {
        ::close(dir);
        return;
    }
    const uid_t me = ::geteuid();
    while (const dirent* entry = ::readdir(entries)) {
        if (!IsTemporaryName(entry->d_name))
            continue;
        int fd = ::openat(dir, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat held, named;
        if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_uid == me && held.st_nlink == 1 &&
            held.st_size > 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::fstatat(dir, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == held.st_dev &&
            named.st_ino == held.st_ino) {
            Trace("removing %s, left by a run that was killed\n", entry->d_name);
            ::unlinkat(dir, entry->d_name, 0);
        }
        ::close(fd);
    }
    ::closedir(entries);
}

// The calling thread's own view, which a thread running as another user (as
// the tests' do) may read as well.
std::string ProcLink(int fd)
{
    return "/proc/thread-self/fd/" + std::to_string(fd);
}

// An unnamed file in the folder (O_TMPFILE), which dies with the program
// until Commit names it; -1 where the file system makes none, or where it
// could not be named through /proc later.
int CreateUnnamed(int folder, mode_t mode)
{
    int fd = ::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (fd < 0)
        return -1;
    struct stat made, linked;
    if (::fstat(fd, &made) != 0 || ::stat(ProcLink(fd).c_str(), &linked) != 0 || made.st_dev != linked.st_dev ||
        made.st_ino != linked.st_ino) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The file systems that cannot hold a mode (vfat, exFAT) refuse any change of it.
bool ModeRefused(int error)
{
    return error == EPERM || error == EOPNOTSUPP;
}

}  // namespace

ReplaceFile::ReplaceFile(const std::string& path, ReplaceKind kind, ReplaceSync sync) : path_(path)
{
    mode_t keep = kNoMode;
    if (path.empty()) {
        FailErrno(ENOENT);
        return;
    }
    if (!Resolve(kind, &keep))
        return;
    // keep is set exactly when a regular file stands at the target.
    sync_ = sync == ReplaceSync::Always || keep != kNoMode;
    RemoveDeadTemporaries(folder_);
    const mode_t mode = kind == ReplaceKind::Private ? 0600 : 0666;
    int fd = CreateUnnamed(folder_, mode);
    unnamed_ = fd >= 0;
    if (!unnamed_) {
        int error = 0;
        fd = CreateNamed(mode, &error);
        if (fd < 0) {
            FailErrno(error);
            return;
        }
    }
    struct stat made;
    int error = ::fstat(fd, &made) == 0 ? 0 : errno;
    if (!error) {
        madeDevice_ = made.st_dev;
        madeInode_ = made.st_ino;
    } else if (!unnamed_) {
        // It was made O_EXCL a moment ago: it is this file, nothing else.
        ::unlinkat(folder_, temporary_.c_str(), 0);
        temporary_.clear();
    }
    // The lock, taken before a byte is written, tells a later replace that this
    // file is at work; a second descriptor keeps it until the rename.
    if (!error && (hold_ = ::fcntl(fd, F_DUPFD_CLOEXEC, 0)) < 0)
        error = errno;
    if (!error && ::flock(hold_, LOCK_EX | LOCK_NB) != 0)
        Trace("replace %s: the temporary file is not locked: %s\n", path_.c_str(), std::strerror(errno));
    if (!error && keep != kNoMode && ::fchmod(fd, keep) != 0) {
        if (ModeRefused(errno))
            Trace("replace %s: the file system keeps its own mode\n", path_.c_str());
        else
            error = errno;
    }
    if (!error && !(file_ = ::fdopen(fd, "wb")))
        error = errno;
    if (error) {
        if (!file_)
            ::close(fd);
        Discard();
        FailErrno(error);
    }
}

ReplaceFile::~ReplaceFile()
{
    Discard();
    if (folder_ >= 0)
        ::close(folder_);
}

void ReplaceFile::Fail(const std::string& reason)
{
    reason_ = reason;
}

void ReplaceFile::FailErrno(int error)
{
    error_ = error ? error : EIO;
    Fail(std::strerror(error_));
}

// A new temporary name in the folder, made O_CREAT|O_EXCL; -1 with *error set.
int ReplaceFile::CreateNamed(mode_t mode, int* error)
{
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        temporary_ = TemporaryName();
        int fd = ::openat(folder_, temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0) {
            // Only once it is this file: the name may have been another's.
            slot_ = NoteNamedTemporary(folder_, temporary_);
            return fd;
        }
        *error = errno;
        temporary_.clear();
        if (*error != EEXIST)
            break;
    }
    return -1;
}

// Gives the unnamed file a fresh temporary name, through the descriptor that
// holds its lock; 0 or the errno.
int ReplaceFile::NameUnnamed()
{
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        temporary_ = TemporaryName();
        if (::linkat(AT_FDCWD, ProcLink(hold_).c_str(), folder_, temporary_.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            slot_ = NoteNamedTemporary(folder_, temporary_);
            return 0;
        }
        int error = errno;
        temporary_.clear();
        if (error != EEXIST)
            return error;
    }
    return EEXIST;
}

// Opens the final folder and finds the target's name in it, following links
// at the target as kind allows. false (reason set) for a target that is not
// to be replaced. *keep: the mode a replaced regular file passes on.
bool ReplaceFile::Resolve(ReplaceKind kind, mode_t* keep)
{
    PathParts parts = Split(path_);
    name_ = parts.name;
    folder_ = ::open(parts.folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder_ < 0) {
        FailErrno(errno);
        return false;
    }
    const uid_t me = ::geteuid();
    for (int hops = 0;; ++hops) {
        if (name_.empty() || name_ == "." || name_ == "..") {
            FailErrno(EISDIR);
            return false;
        }
        // The entry itself, never what it names: its owner and the link text
        // then come from the same inode.
        int entryFd = ::openat(folder_, name_.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        if (entryFd < 0) {
            if (errno == ENOENT)
                return true;  // a new file
            FailErrno(errno);
            return false;
        }
        struct stat entry, here;
        if (::fstat(entryFd, &entry) != 0 || ::fstat(folder_, &here) != 0) {
            int error = errno;
            ::close(entryFd);
            FailErrno(error);
            return false;
        }
        if (S_ISLNK(entry.st_mode) && kind == ReplaceKind::Private) {
            if (hops >= kLinkHops || (SharedFolder(here) && entry.st_uid != me && entry.st_uid != here.st_uid)) {
                ::close(entryFd);
                if (hops >= kLinkHops)
                    FailErrno(ELOOP);
                else
                    Fail("it is a symbolic link another user made in a shared folder; it is not followed");
                return false;
            }
            char target[PATH_MAX];
            ssize_t n = ::readlinkat(entryFd, "", target, sizeof target);
            int error = errno;
            ::close(entryFd);
            if (n < 0 || size_t(n) >= sizeof target) {
                FailErrno(n < 0 ? error : ENAMETOOLONG);
                return false;
            }
            parts = Split(std::string(target, size_t(n)));
            name_ = parts.name;
            int next = ::openat(folder_, parts.folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
            error = errno;
            ::close(folder_);
            folder_ = next;
            if (folder_ < 0) {
                FailErrno(error);
                return false;
            }
            continue;
        }
        ::close(entryFd);
        if (S_ISDIR(entry.st_mode)) {
            FailErrno(EISDIR);
            return false;
        }
        if (!S_ISREG(entry.st_mode) && !S_ISLNK(entry.st_mode)) {
            Fail("it is not a regular file");
            return false;
        }
        // The kernel would refuse the rename at the end, after all the work.
        if ((here.st_mode & S_ISVTX) && entry.st_uid != me && here.st_uid != me && me != 0) {
            Fail("it belongs to another user in a shared folder");
            return false;
        }
        if (S_ISREG(entry.st_mode)) {
            if (kind == ReplaceKind::Private && entry.st_nlink > 1) {
                Fail("it has other hard links, which would keep the old contents");
                return false;
            }
            // Never more open than the old file, and for passwords never more than 0600.
            *keep = entry.st_mode & (kind == ReplaceKind::Private ? 0600 : 0777);
        }
        return true;
    }
}

void ReplaceFile::Discard()
{
    if (file_)
        std::fclose(file_);
    file_ = nullptr;
    if (!temporary_.empty() && folder_ >= 0) {
        // Only the file made here: the name may have been taken over meanwhile.
        struct stat st;
        if (::fstatat(folder_, temporary_.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && st.st_dev == madeDevice_ &&
            st.st_ino == madeInode_)
            ::unlinkat(folder_, temporary_.c_str(), 0);
    }
    temporary_.clear();
    ForgetNamedTemporary(&slot_);
    // Last: the lock goes once the name has gone.
    if (hold_ >= 0)
        ::close(hold_);
    hold_ = -1;
}

bool ReplaceFile::Commit()
{
    if (!file_)
        return false;
    // A write that failed before left its errno; nothing since has cleared the stream's error.
    int error = std::ferror(file_) ? (errno ? errno : EIO) : 0;
    if (std::fflush(file_) != 0 && !error)
        error = errno ? errno : EIO;
    if (!error && sync_ && ::fsync(::fileno(file_)) != 0)
        error = errno;
    if (std::fclose(file_) != 0 && !error)
        error = errno ? errno : EIO;
    file_ = nullptr;
    // An unnamed file is named only now that it is whole; a name cannot take
    // the target's place atomically, so it gets a temporary one, renamed over.
    if (!error && unnamed_)
        error = NameUnnamed();
    if (!error && ::renameat(folder_, temporary_.c_str(), folder_, name_.c_str()) != 0)
        error = errno;
    if (error) {
        Discard();
        FailErrno(error);
        return false;
    }
    temporary_.clear();
    Discard();  // lets go of the lock and the signal table's slot
    // The new name on disk too; a folder this user may not read is synced by the kernel in its time.
    int folder = ::openat(folder_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}
