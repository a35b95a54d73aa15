#include "platform/ReplaceFile.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>

namespace {

constexpr int kLinkHops = 40;  // the kernel's own limit
constexpr int kNameAttempts = 100;
constexpr mode_t kNoMode = mode_t(-1);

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

// A fixed-length hidden name, fresh for each attempt.
std::string TemporaryName()
{
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::atomic<unsigned> counter{0};
    unsigned char bytes[10];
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
    std::string name = ".orv-";
    for (unsigned char b : bytes)
        name += kLetters[b % (sizeof kLetters - 1)];
    return name + ".tmp";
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
    int fd = -1;
    for (int attempt = 0; attempt < kNameAttempts && fd < 0; ++attempt) {
        temporary_ = TemporaryName();
        fd = ::openat(folder_, temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                      kind == ReplaceKind::Private ? 0600 : 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        int error = errno;
        temporary_.clear();
        FailErrno(error);
        return;
    }
    struct stat made;
    if (::fstat(fd, &made) != 0 || (keep != kNoMode && ::fchmod(fd, keep) != 0) ||
        !(file_ = ::fdopen(fd, "wb"))) {
        int error = errno;
        ::close(fd);
        Discard();
        FailErrno(error);
        return;
    }
    madeDevice_ = made.st_dev;
    madeInode_ = made.st_ino;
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
    if (!error && ::renameat(folder_, temporary_.c_str(), folder_, name_.c_str()) != 0)
        error = errno;
    if (error) {
        Discard();
        FailErrno(error);
        return false;
    }
    temporary_.clear();
    // The new name on disk too; a folder this user may not read is synced by the kernel in its time.
    int folder = ::openat(folder_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}
