// KV4120 firmware 2.0.6 and later: the 1256-byte configuration record of
// converter row 5, its item access, export writer and import reader. The record
// extends the 1124-byte layout with the relay warnings and an 80-character
// location; the old 30-character location is gone.
#pragma once
#include <cstdint>
#include <span>

#include "config/ConfigConverter.h"
#include "config/KV4120Fields.h"

inline constexpr int kConfigKV4120v206Size = 1256;

// The field table behind GetConfigItemKV4120v206 and SetConfigItemKV4120v206.
std::span<const ConfigField> KV4120v206Fields();

// The five operations of converter row 5 (ConfigConverterEntry). The index
// argument is not used by this row.
int32_t ConfigSizeKV4120v206();
void GetConfigItemKV4120v206(ConfigItemId id, const uint8_t* record, void* out, const int* index);
void SetConfigItemKV4120v206(ConfigItemId id, uint8_t* record, const void* in, const int* index);
void ExportConfigKV4120v206(ConfigStream& stream, const ServerInfo& server, const uint8_t* record);
// Always 0: an invalid value is ignored and the record keeps the device's value.
uint32_t ImportConfigKV4120v206(ServerInfo& server, uint8_t* record, ConfigStream& stream,
                                ChangedGroupMask& mask);
