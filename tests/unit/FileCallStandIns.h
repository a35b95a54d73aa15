// Stand-ins for calls of the C library, linked into a test program ahead of
// it, so that a test can meet the file systems this machine has none of: one
// that refuses a change of mode (vfat and exFAT without "quiet"), and one that
// has no unnamed files (O_TMPFILE); and a file that changes between two looks
// at it. Off, each passes the call on unchanged.
#pragma once
#include <atomic>
#include <functional>

namespace standin {

// The errno fchmod fails with; 0: the real call.
extern std::atomic<int> fchmodError;
// openat with O_TMPFILE fails with EOPNOTSUPP.
extern std::atomic<bool> noUnnamedFiles;
// Run once, right after the next fstat, then dropped (the test's own thread only).
extern std::function<void()> afterNextFstat;

}  // namespace standin
