// Dotted-decimal text of an IPv4 address held in network order, as every list,
// view and configuration file shows it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

std::string FormatAddress(uint32_t address);

// A MAC address written as exactly six two-digit hex groups (either case)
// joined by separator, length characters in all. False, mac untouched or
// partly written, on anything else.
bool ParseMacGroups(const char* text, size_t length, char separator, uint8_t mac[6]);
