// A video server's own configuration file, copied to the PC and back without
// being read: fetched over HTTP (GET /ulvo-cgi/sys_config.ini), posted as a
// multipart form written by hand on a socket of its own, or uploaded with
// message 0x1F of the command connection. The credentials are the web user name
// and password typed for the device (server->webUser, server->webPassword); the
// port is server->webPort, 80 when it is 0. Paths are full local paths. Nothing
// here shows a message; the callers turn the results into their own texts.
#pragma once
#include "device/ServerInfo.h"

// An export's result when the local file could not be written (the device
// answered, or was not asked).
inline constexpr int kExportFileFailed = -3;

// Fetches the configuration file into path (created 0600: it holds passwords).
// 0 success; -2 the device refused the user name or password;
// kExportFileFailed the file cannot be written; -1 any other failure,
// including an HTTP error status, a reply cut off by the connection, a stall
// or the overall limit, an empty reply or one beyond 800000 bytes. On a
// failure nothing is left behind and an earlier file at path stays as it was.
int ExportConfigHttp(const ServerInfo* server, const char* path);

// Posts the file path as the device's configuration. 0 success; -6 or -7 the
// device's reply lacks the success text of its kind (low byte of the model code
// 0x88: "Sueecess", 0x80: "Config File Import Success", any other: -7);
// kVideoImportFileRefused, before any connection, when the local file cannot
// be opened or read whole, is no regular file or is larger than
// Limits().videoConfigImportBytes; a positive value is the errno of the socket
// step that failed (ETIMEDOUT when a wait ran out).
inline constexpr int kVideoImportFileRefused = -1;
int ImportConfigHttp(const ServerInfo* server, const char* path);

// Sends the file path with message 0x1F on a logged-in connection; server gives
// the address settings of the header. 0 success; -2 the device named a function
// with invalid settings, copied into functionName (at least 31 bytes,
// terminated); -1 any other failure, a file that cannot be read or is refused
// as ImportConfigHttp refuses it included. The file keeps the transfer pace,
// and the device's 32-byte verdict is read whole within its wait once the
// device has every byte.
int UploadConfigFile(int socket, const ServerInfo* server, const char* path, char* functionName);
