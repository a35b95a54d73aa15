#include "platform/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// OpenRegularFile, with *st the file as the open found it.
FILE* OpenChecked(const char* path, off_t maxBytes, bool followLinks, struct stat* st)
{
    if (!path || !*path) {
        errno = ENOENT;
        return nullptr;
    }
    int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | (followLinks ? 0 : O_NOFOLLOW));
    if (fd < 0)
        return nullptr;
    int error = 0;
    if (::fstat(fd, st) != 0)
        error = errno;
    else if (!S_ISREG(st->st_mode))
        error = EINVAL;
    else if (maxBytes > 0 && st->st_size > maxBytes)
        error = EFBIG;
    else if (int flags = ::fcntl(fd, F_GETFL); flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
        error = errno;
    FILE* file = error ? nullptr : ::fdopen(fd, "rb");
    if (!file) {
        if (!error)
            error = errno;
        ::close(fd);
        errno = error;
    }
    return file;
}

}  // namespace

FILE* OpenRegularFile(const char* path, off_t maxBytes, bool followLinks)
{
    struct stat st;
    return OpenChecked(path, maxBytes, followLinks, &st);
}

bool ReadRegularFile(const char* path, off_t maxBytes, std::string* contents, bool followLinks)
{
    // The length the open judged, so that a file growing meanwhile is never
    // read past it: at most one byte more, which tells it changed.
    struct stat st;
    FILE* file = OpenChecked(path, maxBytes, followLinks, &st);
    if (!file)
        return false;
    contents->resize(size_t(st.st_size));
    // Neither shorter nor longer than it was: a file that changed is no copy of it.
    bool whole = std::fread(contents->data(), 1, contents->size(), file) == contents->size() &&
                 std::fgetc(file) == EOF && !std::ferror(file);
    std::fclose(file);
    if (!whole)
        errno = EIO;
    return whole;
}

std::string OpenFailureReason(int error)
{
    switch (error) {
    case EINVAL: return "it is not a regular file";
    case EFBIG: return "it is too large";
    default: return std::strerror(error);
    }
}
