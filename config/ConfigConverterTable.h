// The converter table: each row binds a device family and firmware range to
// the operations on that row's configuration record. Callers find the row that
// serves a device with FindConfigConverter and nothing else.
#pragma once
#include <cstdint>

#include "config/ConfigConverter.h"

inline constexpr int kConfigConverterRows = 7;

// Rows 0 to 6 and a row of zeros that ends the table.
extern const ConfigConverterEntry ConfigConverterTable[kConfigConverterRows + 1];

// The size of the largest record of any row (the ORV-570's): what a caller
// holds before it knows the row.
inline constexpr int kConfigRecordBufferSize = 21136;

// The first row in table order that serves the device, or nullptr when none
// does (a firmware below or between the ranges of its family, or an unknown
// family). A row serves the device when its family matches, the version is at
// least firmwareFrom and, unless firmwareTo is 0, at most firmwareTo (compared
// unsigned). A device that no row serves has no configuration to export, import
// or change.
const ConfigConverterEntry* FindConfigConverter(int modelCode, uint32_t firmwareVersion);
