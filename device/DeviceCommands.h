// Single exchanges of the command connection: commit, set flag, the bare
// factory commands, a video server's address settings and the information
// texts. Each returns 0 on success and -1 on any failure and shows nothing.
// All but FetchServerInfoText run on a connection the caller has opened and,
// except for the information texts, logged in (Connection.h).
#pragma once
#include "device/ServerInfo.h"

// Opcodes of the bare device command of SendServerCommand.
enum DeviceCommand : uint8_t {
    kCommandSetDefault = 0x29,
    kCommandClearPlus30 = 0x2B,
};

// 0x0C: the device stores its settings; the longest single wait (40 s).
int CommitSettings(int socket);

// 0x23: flag number and value, both 32-bit little-endian. The job dialogs send
// 256 for a ticked EOT flag and 7 for an unticked one, the burn-in hours as value.
int SetServerFlag(int socket, unsigned flagId, unsigned value);

// A bare 11-byte command with the given opcode.
int SendServerCommand(int socket, DeviceCommand opcode);

// 0x22: the address settings held in server (the edited copy): IP, netmask,
// gateway, both DNS servers in network order and the address mode.
int SetVideoServerAddress(const ServerInfo* server, int socket);

// 0x21: reads the information text into buffer, which holds at least
// maxLength + 1 bytes, NUL-terminated. A text longer than maxLength is refused
// whole. buffer holds the empty text whenever the result is -1.
int GetInfoText(int socket, char* buffer, int maxLength);

// The same exchange with 0x24, the second information text.
int GetInfoText2(int socket, char* buffer, int maxLength);

// Connects to server->ipAddress without a login, reads the information text
// into server->infoText (limit 1023) and closes the connection.
int FetchServerInfoText(ServerInfo* server);
