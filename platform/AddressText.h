// Address texts as every list, view and configuration file shows them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

std::string FormatAddress(uint32_t address);

// "%02X:%02X:%02X:%02X:%02X:%02X", as every list and dialog shows a MAC address.
std::string FormatMac(const uint8_t mac[6]);

// A MAC address written as exactly six two-digit hex groups (either case)
// joined by separator, length characters in all. False, mac untouched or
// partly written, on anything else.
bool ParseMacGroups(const char* text, size_t length, char separator, uint8_t mac[6]);
