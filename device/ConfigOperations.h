// Export, import and address change of one device over its command connection.
// Each operation connects to port 21, logs in as "admin" with the password held
// for the device and closes the connection on every path. A switch is served by
// the converter row that FindConfigConverter picks for its model and firmware;
// a video server (kind 1) is served by its own messages (0x20 read, 0x1F upload,
// 0x22 address). Paths are full local paths. All run on the UI thread.
// Results: 0 success, -1 failure (ImportConfig also -2 and -3; the exports
// kExportFileFailed when the local file cannot be written); only ImportConfig
// shows messages, through ShowMessageBox.
#pragma once
#include "device/ServerInfo.h"
#include "device/VideoConfigTransfer.h"  // kExportFileFailed

// Every record buffer passed here holds at least this many bytes.
inline constexpr int kConfigRecordBytes = 21136;

// Before the Modify IP dialog: reads a switch's record into record and refreshes
// server->dns1 (and dns2, except for a KV4120) from it. A video server and a
// switch that no row serves read nothing and give 0.
int ReadServerConfig(ServerInfo* server, void* record);

// Writes the device's configuration to path (created 0600). Fails before any
// connection or file for a switch that no row serves or whose row has no text
// converter, and when the protected text (the SMTP password) cannot be read
// and verified. A failed export leaves nothing behind and an earlier file at
// path as it was; kExportFileFailed when the file could not be written. Writes
// server->protectedText and, for an ORV-570, server->portMaskExport and
// portMaskImport.
int ExportConfig(ServerInfo* server, const char* path);

// On a logged-in connection: puts server's address settings into record, writes
// it, sets the device password to server->password keyed with currentPassword,
// writes the record's protected text again and commits. server->password holds
// currentPassword afterwards. -1 when no row serves the device (nothing sent).
int ApplyConfigRecord(int socket, ServerInfo* server, void* record, const char* currentPassword);

// Modify IP: logged is the listed record (address and password of the
// connection), edited the dialog's copy, record what ReadServerConfig read.
// A video server gets message 0x22 and no commit.
int ModifyServerAddress(ServerInfo* logged, ServerInfo* edited, void* record);

// ImportConfig's result when the device could not be reached: no connection,
// no login, or its record (or an ORV-570's port masks) could not be read.
inline constexpr int kImportNotReached = -3;

// Reads the file path into the device: logged as for Modify IP, edited the copy
// whose address settings the user reviewed. For an ORV-570 the port masks are
// read first into both (as ExportConfig does); the import fails, writing
// nothing, when they cannot be read. Shows its own failure messages
// ("Import Process Fail.", the video server's named function, the file's
// invalid group with the key and line of the value refused); a device it could
// not reach or read gives kImportNotReached and shows nothing, for the caller
// to say so. A file too large or of the wrong kind, a video server's included,
// is refused with "File format error." before any exchange, and a switch's file
// cut short or saved as UTF-16 with its own message. The file is read once:
// what is checked is what is imported. -2 only when a video server named an
// invalid function.
int ImportConfig(ServerInfo* logged, ServerInfo* edited, const char* path);

// 0x1E: the ORV-570's export and import port masks.
int GetPortMasks(int socket, unsigned* exportMask, unsigned* importMask);

// 0x20: a video server's configuration text into path (0600, CR LF line ends).
// path is replaced only once the whole text arrived and was written;
// kExportFileFailed when it could not be written.
int ReadTextConfig(int socket, const char* path);
