#include "device/ExportFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

ExportFile::ExportFile(const char* path)
{
    if (!path || !*path)
        return;
    char real[PATH_MAX];
    target_ = ::realpath(path, real) ? real : path;  // a dangling link is replaced itself
    struct stat st;
    if (::stat(target_.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        return;
    size_t slash = target_.rfind('/');
    std::string folder = slash == std::string::npos ? "" : target_.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? target_ : target_.substr(slash + 1);
    temporary_ = folder + "." + name + ".XXXXXX";
    int fd = ::mkostemp(temporary_.data(), O_CLOEXEC);  // mode 0600
    if (fd < 0) {
        temporary_.clear();
        return;
    }
    file_ = ::fdopen(fd, "wb");
    if (!file_) {
        ::close(fd);
        Discard();
    }
}

ExportFile::~ExportFile()
{
    if (file_)
        std::fclose(file_);
    file_ = nullptr;
    Discard();
}

void ExportFile::Discard()
{
    if (!temporary_.empty())
        ::unlink(temporary_.c_str());
    temporary_.clear();
}

bool ExportFile::Commit()
{
    if (!file_)
        return false;
    bool ok = std::fflush(file_) == 0 && !std::ferror(file_) && ::fsync(fileno(file_)) == 0;
    if (std::fclose(file_) != 0)
        ok = false;
    file_ = nullptr;
    if (ok && ::rename(temporary_.c_str(), target_.c_str()) == 0) {
        temporary_.clear();
        return true;
    }
    Discard();
    return false;
}
