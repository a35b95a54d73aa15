// The directory scanner. Each folder's names are taken in a case-insensitive
// name order, so the list reads the same on every file system.
#include "video/SADirRead.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>

namespace {

bool IsDotName(const char* n) { return n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0)); }

// The names of one folder, or false when it cannot be read.
bool ReadNames(const std::string& folder, std::vector<std::string>& names)
{
    DIR* d = opendir(folder.c_str());
    if (!d)
        return false;
    while (const dirent* e = readdir(d))
        if (!IsDotName(e->d_name))
            names.emplace_back(e->d_name);
    closedir(d);
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const int c = strcasecmp(a.c_str(), b.c_str());
        return c != 0 ? c < 0 : a < b;
    });
    return true;
}

std::string Join(const std::string& folder, const std::string& name)
{
    return folder == "/" ? "/" + name : folder + "/" + name;
}

uint64_t Nanoseconds(int64_t sec, uint32_t nsec) { return sec < 0 ? 0 : uint64_t(sec) * 1000000000u + nsec; }

}  // namespace

void SADirRead::StripTrailingSeparator(std::string& path)
{
    for (;;) {
        std::string copy = path;
        while (!copy.empty() && std::isspace(static_cast<unsigned char>(copy.back())))
            copy.pop_back();
        // The root keeps its one separator: an empty folder would be skipped.
        if (copy.size() < 2 || copy.back() != '/')
            return;
        copy.pop_back();
        path = copy;
    }
}

bool SADirRead::ScanDirectory(const char* folder, bool withSubfolders)
{
    directory = folder ? folder : "";
    StripTrailingSeparator(directory);
    if (withSubfolders)
        CollectSubdirectories(directories, directory);
    directories.push_back(directory);
    return true;
}

bool SADirRead::CollectSubdirectories(std::vector<std::string>& list, const std::string& folder)
{
    std::vector<std::string> names;
    if (!ReadNames(folder, names))
        return false;
    bool ok = true;
    for (const std::string& name : names) {
        const std::string sub = Join(folder, name);
        struct stat st;
        // Symbolic links to folders are not followed: a loop would never end.
        if (lstat(sub.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
            continue;
        ok = CollectSubdirectories(list, sub) && ok;
        list.push_back(sub);
    }
    return ok;
}

bool SADirRead::ListFiles(const char* mask, bool wantFiles, bool wantFolders)
{
    for (const std::string& folder : directories) {
        if (folder.empty())
            continue;
        if (!ListFilesInDirectory(folder, mask ? mask : "*", wantFiles, wantFolders))
            return false;
    }
    return true;
}

bool SADirRead::ListFilesInDirectory(std::string folder, std::string mask, bool wantFiles, bool wantFolders)
{
    StripTrailingSeparator(folder);
    if (mask == "*.*")
        mask = "*";  // the find-file meaning: every name, with a dot or without
    std::vector<std::string> names;
    if (!ReadNames(folder, names))
        return false;
    for (const std::string& name : names) {
        // File-name masks match regardless of case, as the recorders' own systems do.
        if (fnmatch(mask.c_str(), name.c_str(), FNM_CASEFOLD) != 0)
            continue;
        FileEntry e;
        e.path = Join(folder, name);
        struct statx sx;
        if (statx(AT_FDCWD, e.path.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0 &&
            statx(AT_FDCWD, e.path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS, &sx) != 0)
            continue;  // gone since the folder was read
        e.isDirectory = S_ISDIR(sx.stx_mode);
        if (e.isDirectory ? !wantFolders : !wantFiles)
            continue;
        e.attributes = sx.stx_mode;
        if (sx.stx_mask & STATX_BTIME)
            e.creationTime = Nanoseconds(sx.stx_btime.tv_sec, sx.stx_btime.tv_nsec);
        e.lastWriteTime = Nanoseconds(sx.stx_mtime.tv_sec, sx.stx_mtime.tv_nsec);
        e.size = sx.stx_size;
        entries.push_back(std::move(e));
    }
    return true;
}

bool SADirRead::SortEntries(int kind, bool descending)
{
    auto sortBy = [&](auto less) {
        if (descending)
            std::stable_sort(entries.begin(), entries.end(), [&](const FileEntry& a, const FileEntry& b) { return less(b, a); });
        else
            std::stable_sort(entries.begin(), entries.end(), less);
    };
    switch (kind) {
    case 1: sortBy([](const FileEntry& a, const FileEntry& b) { return strcasecmp(a.path.c_str(), b.path.c_str()) < 0; }); break;
    case 2: sortBy([](const FileEntry& a, const FileEntry& b) { return a.lastWriteTime < b.lastWriteTime; }); break;
    case 3: sortBy([](const FileEntry& a, const FileEntry& b) { return a.size < b.size; }); break;
    default: break;
    }
    return true;
}
