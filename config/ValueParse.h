// Parsers for the values that import readers take from a configuration text
// file, with the conversions and 32-bit semantics of the runtime that wrote and
// read these files first. Values come from the readers as NUL-terminated texts
// and are taken whole.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>

#include "platform/AddressText.h"

inline constexpr uint32_t kInaddrNone = 0xFFFFFFFF;

// inet_addr: "a.b.c.d", "a.b.c" (c 16 bits), "a.b" (b 24 bits) or "a" (32 bits),
// each part decimal, octal (leading 0) or hex (0x); white space ends the text.
// The address in network order, or kInaddrNone when the text is no address
// (also the result of "255.255.255.255"). An empty text is no address.
uint32_t InetAddr(const char* text);

// An address item: nullopt for an empty value and for every text that InetAddr
// rejects, "255.255.255.255" included. An empty value leaves the record as it is.
std::optional<uint32_t> ParseAddressValue(const char* value);

// As ParseAddressValue, except that the exact text "255.255.255.255" passes: the
// netmask that selects a single host.
std::optional<uint32_t> ParseMaskValue(const char* value);

// An address value that an import refuses: not an address, and neither of the
// forms the exports write for one that is not set (empty, or 255.255.255.255),
// which leave the item as it is.
bool IsRefusedAddressText(const char* value);

// atoi/atol with a 32-bit long: sign and leading digits, clamped; 0 without digits.
int32_t ParseDecimal(const char* value);

// As ParseDecimal, but nullopt for a value without digits after the blanks and
// the sign ("", "=", "x1"): no number, which an import refuses rather than
// reads as 0. Trailing text ("2sec.", "20%") is ignored as before.
std::optional<int32_t> ParseDecimalNumber(const char* value);

// The number parsers below all refuse a value without digits.

// A flag: atol, valid when exactly 0 or 1.
std::optional<uint32_t> ParseFlagValue(const char* value);

// A small number: the low 8 bits of atoi, valid when at most max.
std::optional<uint8_t> ParseSmallValue(const char* value, uint8_t max);

// The number an export writes for a stored code that has no file value, when
// the import reads the item as a small number up to max: the code itself when
// the import refuses it, 255 otherwise. A re-import then fails loudly instead of
// storing another setting.
inline uint8_t RefusedSmallValue(uint8_t stored, uint8_t max) { return stored > max ? stored : 0xFF; }

// A number: atoi taken as unsigned 32-bit (a negative number is large), valid
// when lo <= value <= hi.
std::optional<uint32_t> ParseNumberValue(const char* value, uint32_t lo, uint32_t hi);

// sscanf "%x" into 32 bits; nullopt when the text holds no hexadecimal number.
std::optional<uint32_t> ParseHexValue(const char* value);

// The VIDs of a port's VLAN list as an export writes it ("20,30," or "10,20"),
// less those of the taken lists and pvid, as a list text the rows' parsers
// read: what of the device's list of a port can stay beside what a file gave it.
std::string VidListWithout(const std::string& list, std::initializer_list<std::string> taken, int pvid);

