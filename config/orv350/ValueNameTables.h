// Names of the time-zone and rate-limit values, shared by every switch
// converter (ORV-350/LTS rows 0 and 1, ORV-570 row 6). Read-only, indexed from 0.
#pragma once

inline constexpr int kTimeZoneCount = 63;
inline constexpr int kRateLimitCount = 11;

// Index: the time-zone value of a record (0 to 62).
extern const char* const TimeZoneNames[kTimeZoneCount];

// Index: the rate value of the ORV-350/LTS rate-limit bytes (0 to 10); "NL" is
// no limit. The file help texts offer the first eight.
extern const char* const RateLimitNames[kRateLimitCount];
