// Millisecond tick count as the protocol code expects it: 32 bits, wrapping.
// Elapsed time is always computed by unsigned subtraction.
#pragma once
#include <cstdint>

uint32_t GetTickCount32();

inline uint32_t TicksSince(uint32_t start) { return GetTickCount32() - start; }
