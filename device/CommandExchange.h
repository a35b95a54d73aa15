// The reply conventions every exchange of the command connection shares:
// one request out, then a wait of the exchange's own limit before each receive.
// Used by the connection, command, record and upload code; not a public face.
#pragma once
#include <cstddef>
#include <cstdint>

class ByteWriter;
struct ServerInfo;

// Hands the whole request to the socket; a short send (a signal mid-way) goes
// on with the rest after a writability wait. false when the peer is gone.
bool SendRequest(int socket, const void* data, size_t length);

// Waits up to waitMs for readability, then one receive of exactly length bytes.
// Fewer bytes, a failed or expired wait: false. Bytes beyond stay in the socket.
bool ReceiveFixed(int socket, void* reply, size_t length, uint32_t waitMs);

// Sends the request and accepts only the 2-byte reply [opcode][1].
int ExchangeStatus(int socket, const void* request, size_t length, uint32_t waitMs);

// Receives exactly length bytes in as many receives as they take, each after its
// own wait of waitMs; a receive of 0 or an error fails. Bytes go to out, or are
// dropped when out is null (data nobody may keep).
bool ReceiveData(int socket, void* out, size_t length, uint32_t waitMs);

// The IP settings as the address-setting and config-upload requests carry
// them: address, mask, gateway, two DNS servers (network order), then the
// address mode (le32).
void WriteIpSettings(ByteWriter& out, const ServerInfo& server);
