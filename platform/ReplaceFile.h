// A file written whole or not at all: the data goes to a new temporary file
// in the target's folder, which is flushed, synced and renamed over the target
// only by Commit. A failure, or an object destroyed without Commit, leaves
// whatever stood at the target as it was. The temporary name has a fixed
// length, so any name a plain create accepts can be replaced.
//
// Where the file system has unnamed files (O_TMPFILE), the temporary file has
// no name until it is whole, so a program killed meanwhile leaves nothing;
// elsewhere it is created O_CREAT|O_EXCL (never a file someone else made or
// linked), and a SIGTERM or SIGINT of the program removes it (where the
// program keeps those signals' default). Each temporary file is locked while
// it is written (flock): a replace removes from its folder the temporary files
// of killed runs, which no process holds locked.
//
// The final folder is opened once and everything after that happens relative
// to it (fstatat, openat, linkat, renameat), so no path is looked up twice.
#pragma once
#include <sys/types.h>

#include <cstdio>
#include <string>

enum class ReplaceKind {
    // A file that holds passwords (the configuration exports): created 0600;
    // a replaced file's mode is kept where it is stricter (where the file
    // system holds modes at all: vfat and exFAT give their own). A link at the
    // target is followed only where the kernel's fs.protected_symlinks rule
    // lets it be followed: in a sticky world-writable folder only a link of
    // this user or of the folder's owner. A file with other hard links is
    // refused: they would keep the old contents under a new inode.
    Private,
    // Any other file the program writes (the AVI output, the settings file):
    // created 0666 less the umask, or with the permission bits of the file it
    // replaces. A link at the target is never followed: it is replaced.
    Plain,
};

// When Commit waits for the data to reach the disk before the rename.
enum class ReplaceSync {
    Always,
    // Only when an earlier file stands at the target, the one thing a crash
    // right after the rename could lose. For large outputs made again from
    // what stays (the AVI from its recording): a new file costs no wait.
    WhenReplacing,
};

class ReplaceFile {
public:
    ReplaceFile(const std::string& path, ReplaceKind kind, ReplaceSync sync = ReplaceSync::Always);
    // Discards the temporary file unless Commit succeeded.
    ~ReplaceFile();
    ReplaceFile(const ReplaceFile&) = delete;
    ReplaceFile& operator=(const ReplaceFile&) = delete;

    // The temporary file to write to; nullptr when it could not be made (see
    // reason()). A target that exists and is no regular file (a folder, a
    // device, a pipe) is refused, and so is one this user could not replace.
    FILE* file() const { return file_; }
    // Flushes and syncs the file (see ReplaceSync) and renames it over the target. false when
    // anything failed, a write before it included; the target is then as it was.
    bool Commit();
    // Closes and removes the temporary file; the target stays as it was.
    void Discard();

    // The path as given, and why the file could not be made or committed, in
    // words a user can be shown ("Permission denied", "File name too long",
    // "it is not a regular file"); empty while nothing failed.
    const std::string& path() const { return path_; }
    const std::string& reason() const { return reason_; }
    // The system's error number behind reason(); 0 when the reason is none of
    // the system's ("it is not a regular file") or nothing failed.
    int error() const { return error_; }

private:
    bool Resolve(ReplaceKind kind, mode_t* keep);
    int CreateNamed(mode_t mode, int* error);
    int NameUnnamed();
    void Fail(const std::string& reason);
    void FailErrno(int error);

    std::string path_;
    std::string reason_;
    int error_ = 0;
    int folder_ = -1;       // the final folder, O_PATH
    std::string name_;      // the target's name in it
    std::string temporary_; // the temporary file's name in it, while it exists
    dev_t madeDevice_ = 0;  // and its inode, so that only that file is ever removed
    ino_t madeInode_ = 0;
    FILE* file_ = nullptr;
    int hold_ = -1;         // a second descriptor of the file: holds its lock, names an unnamed one
    bool unnamed_ = false;  // made O_TMPFILE: no name until Commit
    int slot_ = -1;         // in the table a SIGTERM or SIGINT empties, while named
    bool sync_ = true;      // Commit syncs the file
};
