// The reply conventions every exchange of the command connection shares:
// one request out, then a wait of the exchange's own limit before each receive.
// Used by the connection, command, record and upload code; not a public face.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/SocketWait.h"

class ByteWriter;
struct ServerInfo;

// Sends a request: first drops whatever is already queued on the socket (the
// rest of an earlier reply longer than its frame, since a device sends nothing
// unasked), then hands the whole request over as SendBytes does.
bool SendRequest(int socket, const void* data, size_t length);

// Hands all bytes to the socket; a short send (a signal mid-way) goes on with
// the rest after a writability wait. false when the peer is gone.
bool SendBytes(int socket, const void* data, size_t length);

// Receives a fixed-size reply of exactly length bytes, in as many receives as
// it arrives in, all within waitMs. A close, an error or the limit: false.
// Bytes beyond stay in the socket (the next request drops them).
bool ReceiveFixed(int socket, void* reply, size_t length, uint32_t waitMs);

// Sends the request and accepts only the 2-byte reply [opcode][1].
int ExchangeStatus(int socket, const void* request, size_t length, uint32_t waitMs);

// Receives exactly length bytes in as many receives as they take, each after its
// own wait of waitMs, all of them by deadline (a reply of a fixed size) or at
// the pace (data of any length); a receive of 0 or an error fails.
// Bytes go to out, or are dropped when out is null (data nobody may keep).
bool ReceiveData(int socket, void* out, size_t length, uint32_t waitMs, const Deadline& deadline);
bool ReceiveData(int socket, void* out, size_t length, uint32_t waitMs, LowSpeedRule& pace);

// The pace of Limits() for one transfer of a record, a text or a file.
LowSpeedRule TransferPace();

// A data exchange's start: sends the one-byte request opcode and receives the
// reply's head [opcode][length BE16] within the reply wait; *length gets the length.
bool RequestData(int socket, uint8_t opcode, size_t* length);

// The IP settings as the address-setting and config-upload requests carry
// them: address, mask, gateway, two DNS servers (network order), then the
// address mode (le32).
void WriteIpSettings(ByteWriter& out, const ServerInfo& server);
