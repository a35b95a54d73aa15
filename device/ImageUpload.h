// Image upload over the command connection: firmware (0x0D), BIOS (0x25),
// FB.bin (0x27, followed by the 32-bit sum of its words) and Plus30 (0x2A).
// Header [opcode][length LE32], the device's go-ahead, the image in pieces of
// up to 1024 bytes, then the final reply once the switch has stored it.
#pragma once
#include "device/UpgradeJob.h"

// Sends the image job->filePath with the opcode job->kind on a logged-in
// connection; writes job->state (1 while sending, 2 once all is sent) and
// job->progress. Returns 0 or a negative UpgradeError: -1, -3, -4, -6, -10, -13
// or -14. A file that cannot be opened or read, is no regular file (it is
// opened without waiting on a pipe) or is longer than the header's 32-bit
// length fails with -6, and an FB.bin
// image whose length is not a multiple of 4 with -10, before anything is sent;
// so does a kind that is not one of the four (-6).
// The final reply is read whole within its wait, however it is cut into segments.
// A set job->cancel ends the transfer with -3. Without a final reply the upload
// succeeds only when the device has every byte, otherwise -6: when the wait
// runs out, every byte acknowledged; when the device closes or resets first,
// every byte sent. The connection is the caller's.
int UploadFile(int socket, UpgradeJob* job);

// Sum modulo 2^32 of the length / 4 little-endian 32-bit words at data.
unsigned SumDwords(const void* data, unsigned length);

// The result for a failure status of the device (read as a signed byte).
int MapUploadStatus(unsigned char status);
