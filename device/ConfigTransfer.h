// The configuration record (0x08 read, 0x09 write), the device password (0x15)
// and the protected text (0x17 write, 0x18 read) on a logged-in connection.
// Password and protected text travel masked with K = MD5(current password,
// serial LE, N-LE) and carry the check digest MD5(text, serial, N-BE), where N
// is the millisecond tick count when the message is built. The current password
// is server->password, which the caller sets to what the device has now.
// Results: 0 on success, -1 on any failure; nothing is shown.
#pragma once
#include "device/ServerInfo.h"

// Every record buffer holds at least this many bytes (the largest record).
constexpr int kMaxConfigRecordSize = 21136;

// Reads the device's record. record is zeroed first; the read succeeds only when
// the device sends exactly size bytes (the serving row's record size), so a
// short or long record never reaches an export or a write-back. On failure the
// record is all zero.
int ReadConfigRecord(int socket, void* record, int size);

// Sends size bytes of record (at most 65535) as the device's new record.
int WriteConfigRecord(int socket, const void* record, int size);

// Sets the device password to newPassword (at most 16 characters, read up to
// its NUL), keyed with server->password and server->serialNumber.
int SetServerPassword(int socket, const ServerInfo* server, const char* newPassword);

// Sends 0x18 and receives the reply into reply (at least 100 bytes): the 3-byte
// head, then exactly the announced length L. Only 24 <= L <= 69 is accepted,
// the lengths of a 0- to 45-character text.
int RequestProtectedField(unsigned char* reply, int* socket);

// Fills textOut (at least 46 bytes) with the decoded protected text. -1, with
// the empty text, when the exchange failed or the reply's check digest (and
// its second copy of N) does not vouch for the text: an export must not take
// a text it cannot trust for the device's own.
int GetProtectedField(char* textOut, const ServerInfo* server, int* socket);

// Writes text (up to its NUL, at most 45 characters) as the protected text.
int SetProtectedField(int socket, const ServerInfo* server, const char* text);
