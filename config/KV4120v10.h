// KV4120 firmware 1.0.0 to 1.4.0: the 656-byte configuration record and its
// item access, export writer and import reader (converter row 2).
#pragma once
#include <cstdint>
#include <span>

#include "config/ConfigConverter.h"
#include "config/KV4120Fields.h"

inline constexpr int kConfigKV4120v10Size = 656;

// The field table behind GetConfigItemKV4120v10 and SetConfigItemKV4120v10.
std::span<const ConfigField> KV4120v10Fields();

int32_t ConfigSizeKV4120v10();
void GetConfigItemKV4120v10(ConfigItemId id, const uint8_t* record, void* out, const int* index);
void SetConfigItemKV4120v10(ConfigItemId id, uint8_t* record, const void* in, const int* index);
void ExportConfigKV4120v10(ConfigStream& stream, const ServerInfo& server, const uint8_t* record);
uint32_t ImportConfigKV4120v10(ServerInfo& server, uint8_t* record, ConfigStream& stream,
                               ChangedGroupMask& mask);
