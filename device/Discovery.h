// Discovery: the two broadcast search requests on UDP port 21 and the search
// thread that collects the answers into a SearchContext.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "device/SearchContext.h"
#include "device/ServerInfo.h"
#include "platform/NetTables.h"

inline constexpr uint16_t kDevicePort = 21;
inline constexpr size_t kSearchListMax = 32;      // devices named per request
inline constexpr size_t kSearchRequestIMax = 6 + 4 * kSearchListMax;  // 134
inline constexpr size_t kSearchRequestHMax = 6 + 6 * kSearchListMax;  // 198
inline constexpr size_t kSearchReplyShort = 24;   // a switch
inline constexpr size_t kSearchReplyLong = 64;    // a video server

// The search thread. Sends both requests on every local IPv4 address (but
// 127.0.0.1 and 0.0.0.0) each cycle, listens searchListenMs in waits of at most
// searchWaitSliceMs, and appends every newly answering device to context->found
// (with the address and interface of the socket that heard it), resetting
// context->countdown. Ends, returning 0, once it sees context->stop.
int broadcast_search(SearchContext* context);

// 0 when found already holds server's MAC, else appends a copy and returns 1.
// The caller holds the search lock.
int AddFoundServer(std::vector<ServerInfo>* found, const ServerInfo* server);

struct SearchRequests {
    uint8_t i[kSearchRequestIMax] = {};  // 'I': model code and serial of KV4120 devices
    size_t iLength = 0;
    uint8_t h[kSearchRequestHMax] = {};  // 'H': MAC of every other device
    size_t hLength = 0;
};

// Both requests naming the found devices (at most 32 per list), with headers.
void BuildSearchRequests(const std::vector<ServerInfo>& found, uint16_t id, SearchRequests* out);

enum class SearchVerdict {
    Accepted,
    Filtered,      // sender outside the source filter
    BadLength,     // neither 24 nor 64 bytes (longer datagrams included)
    BadOpcode,
    BadId,
    BadInterface,  // bytes 14-17 name another interface
    UnknownModel,  // short reply of a model without a name
};

// Judges one datagram of length bytes (its real length; data holds at least
// min(length, 64) bytes) received on the socket of interfaceAddress from
// sender. On Accepted, *out is the new record. Pure: no sockets, no lock.
SearchVerdict JudgeSearchReply(const uint8_t* data, size_t length, uint16_t id,
                               uint32_t interfaceAddress, uint32_t sender, uint32_t filter,
                               ServerInfo* out);

// The local address of a device at deviceAddress that answered the socket of
// the row heardOn on interface ifindex: the address of that interface whose
// subnet holds the device (heardOn's own first), so that the device sees its
// own subnet's address as the sender; else, for a device with a foreign
// address, heardOn. table is the address table the search read.
uint32_t LocalAddressFor(const std::vector<IpAddrRow>& table, uint32_t ifindex, uint32_t heardOn,
                         uint32_t deviceAddress);

// Request ids, 0..32767, from a generator of the calling thread seeded with the time.
uint16_t DrawRequestId();
void SeedRequestIds(uint32_t seed);
