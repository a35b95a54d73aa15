// The get-info exchange: one unicast request to the device's UDP port 21 and a
// reply whose length tells its form. The caller has made the device reachable
// (DoSetIpNetEntry / DoSetIpForwardEntry).
#pragma once
#include <cstddef>
#include <cstdint>

#include "device/ServerInfo.h"

inline constexpr size_t kGetInfoCommon = 86;     // any device
inline constexpr size_t kGetInfoVideo = 98;      // video servers: DNS and address mode
inline constexpr size_t kGetInfoLocation = 178;  // video servers: also the location
inline constexpr size_t kGetInfoModules = 1186;  // ORV-570: the eight module slots
inline constexpr size_t kQueryReply = 30;        // the 'J' query's reply

// Fills server from the device at server->ipAddress (reads kind and modelCode
// to choose the accepted forms). 0 when a reply was accepted and stored, -1
// after three unanswered attempts of getInfoAttemptMs. Fields of forms not
// received keep their values.
int GetServerInfo(ServerInfo* server);

// The 'J' query from every local interface; stores three raw values in
// server->queryValues. 0 or -1. Nothing calls it.
int Getinfo(ServerInfo* server);

// Accepts and stores one get-info reply of length bytes (its real length; data
// holds them all) for request id. false leaves *server untouched. Pure.
bool JudgeGetInfoReply(const uint8_t* data, size_t length, uint16_t id, ServerInfo* server);
