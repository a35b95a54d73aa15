// Number parsing and formatting with a 32-bit 'long', as the devices' files were
// produced and read by a runtime whose long is 32 bits. Every parser that reads
// device files or typed values goes through these so overflow behaves alike.
#pragma once
#include <cstdint>
#include <string>

// atoi/atol: leading white space, optional sign, decimal digits; clamps to the
// 32-bit range on overflow; 0 when no digit follows.
int32_t Atol32(const char* text);
inline int32_t Atoi32(const char* text) { return Atol32(text); }

// strtoul with a 32-bit unsigned long: clamps to 0xFFFFFFFF on overflow, a minus
// sign negates modulo 2^32. *end (if given) points past the digits read, or at
// text when none were. base as strtoul (0, 8, 10, 16).
uint32_t Strtoul32(const char* text, const char** end, int base);

// sscanf "%x": white space, optional sign, optional 0x, hex digits (modulo 2^32).
// Returns false when no hex digit was read (the scan converted nothing).
bool ScanHex32(const char* text, uint32_t* value);

// sscanf "%d"/"%ld" into a 32-bit value. Returns false when no digit was read.
bool ScanDec32(const char* text, int32_t* value);

// printf "%lu" / "%lx" / "%ld" of a 32-bit long.
std::string FormatUlong(uint32_t value);
std::string FormatHexLong(uint32_t value);
std::string FormatLong(int32_t value);
