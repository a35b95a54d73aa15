// Opening a file the program only reads (an import, a recording, the settings
// file) so that it can never hang or be fed without end: only a regular file
// is read, and the open itself never waits (a pipe without a writer would
// block it for good).
#pragma once
#include <sys/types.h>

#include <cstdio>
#include <string>

// Opens path for reading ("rb", close-on-exec) when it is a regular file of at
// most maxBytes bytes (0: any size). nullptr with errno set when it is not:
// EINVAL for a pipe, a device, a socket or a folder; EFBIG when it is larger;
// ELOOP for a link at path when followLinks is false; otherwise open's own.
FILE* OpenRegularFile(const char* path, off_t maxBytes, bool followLinks = true);

// The whole of a file OpenRegularFile(path, maxBytes, followLinks) accepts,
// exactly the length it had when opened (never more than one byte past it is read). false with errno set when it is
// refused (as OpenRegularFile sets it) or changed while it was read (EIO).
bool ReadRegularFile(const char* path, off_t maxBytes, std::string* contents, bool followLinks = true);

// The reason OpenRegularFile's errno gives, in words a user can be shown.
std::string OpenFailureReason(int error);
