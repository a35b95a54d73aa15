#include "FileCallStandIns.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>

namespace standin {

std::atomic<int> fchmodError{0};
std::atomic<bool> noUnnamedFiles{false};
std::function<void()> afterNextFstat;

}  // namespace standin

extern "C" int fchmod(int fd, mode_t mode)
{
    if (int error = standin::fchmodError.load()) {
        errno = error;
        return -1;
    }
    return int(syscall(SYS_fchmod, fd, mode));
}

extern "C" int openat(int folder, const char* path, int flags, ...)
{
    const bool unnamed = (flags & O_TMPFILE) == O_TMPFILE;  // O_TMPFILE holds O_DIRECTORY's bit too
    mode_t mode = 0;
    if ((flags & O_CREAT) || unnamed) {
        va_list args;
        va_start(args, flags);
        mode = mode_t(va_arg(args, int));
        va_end(args);
    }
    if (unnamed && standin::noUnnamedFiles.load()) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return int(syscall(SYS_openat, folder, path, flags, mode));
}

extern "C" int fstat(int fd, struct stat* st)
{
    int result = int(syscall(SYS_newfstatat, fd, "", st, AT_EMPTY_PATH));
    if (standin::afterNextFstat) {
        auto then = std::move(standin::afterNextFstat);
        standin::afterNextFstat = nullptr;
        then();
    }
    return result;
}
