// Dotted-decimal text of an IPv4 address held in network order, as every list,
// view and configuration file shows it.
#pragma once
#include <cstdint>
#include <string>

std::string FormatAddress(uint32_t address);
