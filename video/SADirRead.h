// Lists the entries of a folder (and, on request, of all its subfolders) that
// match a file-name mask, with their attributes, times and sizes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct FileEntry {
    std::string path;          // folder, "/" and the entry's name
    bool isDirectory = false;
    uint32_t attributes = 0;   // st_mode of the entry
    uint64_t creationTime = 0;   // birth time, nanoseconds since 1970 (0 when unknown)
    uint64_t lastWriteTime = 0;  // modification time, nanoseconds since 1970
    uint64_t size = 0;
};

class SADirRead {
public:
    virtual ~SADirRead() = default;

    bool ScanDirectory(const char* folder, bool withSubfolders);
    bool ListFiles(const char* mask, bool wantFiles, bool wantFolders);

    std::vector<std::string>& GetDirList() { return directories; }
    std::vector<FileEntry>& GetFileList() { return entries; }

    bool ClearFiles()
    {
        entries.clear();
        return true;
    }
    bool ClearDirs()
    {
        directories.clear();
        return true;
    }
    // 1 by name, 2 by last write time, 3 by size; other kinds leave the list.
    bool SortEntries(int kind, bool descending);

    static void StripTrailingSeparator(std::string& path);

private:
    bool CollectSubdirectories(std::vector<std::string>& list, const std::string& folder);
    bool ListFilesInDirectory(std::string folder, std::string mask, bool wantFiles, bool wantFolders);

    std::string directory;
    std::vector<std::string> directories;
    std::vector<FileEntry> entries;
};
