// An export is written to a temporary file beside its target and renamed over
// the target only once it is whole and on disk, so a failed export never
// destroys the user's earlier file. The temporary file is created 0600: the
// exports hold passwords. A target that exists and is no regular file (a
// device, a pipe) is refused. A symbolic link is followed: the file it names
// is replaced, the link stays.
#pragma once
#include <cstdio>
#include <string>

class ExportFile {
public:
    explicit ExportFile(const char* path);
    // Removes the temporary file unless Commit succeeded.
    ~ExportFile();
    ExportFile(const ExportFile&) = delete;
    ExportFile& operator=(const ExportFile&) = delete;

    // The temporary file to write to; nullptr when it could not be created.
    FILE* file() const { return file_; }
    // Flushes and syncs the file and renames it over the target. false when
    // anything failed; the target is then as it was.
    bool Commit();

private:
    void Discard();

    std::string target_;
    std::string temporary_;
    FILE* file_ = nullptr;
};
