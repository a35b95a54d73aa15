// KV4120 firmware 1.4.1 to 2.0.5: the 1124-byte configuration record shared by
// converter rows 3 (1.4.1 to 1.5.0) and 4 (1.5.1 to 2.0.5), its item access,
// and the export writers and import readers of both rows. The rows differ only
// in how their files spell the redundancy word.
#pragma once
#include <cstdint>
#include <span>

#include "config/ConfigConverter.h"
#include "config/KV4120Fields.h"

inline constexpr int kConfigKV4120v141Size = 1124;

// The field table behind GetConfigItemKV4120v141 and SetConfigItemKV4120v141.
std::span<const ConfigField> KV4120v141Fields();

int32_t ConfigSizeKV4120v141();
void GetConfigItemKV4120v141(ConfigItemId id, const uint8_t* record, void* out, const int* index);
void SetConfigItemKV4120v141(ConfigItemId id, uint8_t* record, const void* in, const int* index);
void ExportConfigKV4120v141(ConfigStream& stream, const ServerInfo& server, const uint8_t* record);
uint32_t ImportConfigKV4120v141(ServerInfo& server, uint8_t* record, ConfigStream& stream,
                                ChangedGroupMask& mask);

int32_t ConfigSizeKV4120v151();
void GetConfigItemKV4120v151(ConfigItemId id, const uint8_t* record, void* out, const int* index);
void SetConfigItemKV4120v151(ConfigItemId id, uint8_t* record, const void* in, const int* index);
void ExportConfigKV4120v151(ConfigStream& stream, const ServerInfo& server, const uint8_t* record);
uint32_t ImportConfigKV4120v151(ServerInfo& server, uint8_t* record, ConfigStream& stream,
                                ChangedGroupMask& mask);
