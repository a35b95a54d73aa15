// Converter row 0: ORV-350 and LTS switches with firmware 0.9.0 to 1.1.0 and
// their 8508-byte Config350v09Record. The record travels as a byte image: every
// byte that no item reaches goes back to the device as it came.
#pragma once
#include <cstdint>

#include "config/ChangedGroupMask.h"
#include "config/ConfigItemId.h"
#include "config/ConfigStream.h"
#include "device/ServerInfo.h"

inline constexpr int kConfig350v09Size = 8508;

int32_t ConfigSize350v09();

// Item values pass by address, in the item's width (8, 16 or 32 bits, or a
// terminated text); a rejected value or an id the row does not carry leaves
// the record as it is, and Get of such an id writes nothing. index is not used.
void GetConfigItem350v09(ConfigItemId id, const uint8_t* record, void* out, const int* index);
void SetConfigItem350v09(ConfigItemId id, uint8_t* record, const void* in, const int* index);

// The whole configuration text file of a row-0 record. The file's SMTP
// password is server.protectedText, fetched from the device just before.
void ExportConfig350v09(ConfigStream& stream, const ServerInfo& server, const uint8_t* record);

// Reads a configuration text file into the record; a value that cannot be
// taken refuses the file with the ConfigImportError bit of its group.
uint32_t ImportConfig350v09(ServerInfo& server, uint8_t* record, ConfigStream& stream,
                            ChangedGroupMask& mask);

// The VLAN list texts and table helpers of the row. Port p is port p + 1.
// A list text holds at most 319 characters and the terminator.
void FormatFixedVlans350v09(int p, char* out, const uint8_t* record);
void FormatForbiddenVlans350v09(int p, char* out, const uint8_t* record);
// Makes sure an in-use VLAN entry holds vid; claims the first free one if not.
void FindOrAddVlan350v09(int port, uint16_t vid, uint8_t* record);
void ParseFixedVlans350v09(int p, uint32_t isTrunk, const char* text, uint8_t* record);
void ParseForbiddenVlans350v09(int p, uint32_t isTrunk, const char* text, uint8_t* record);
// Frees the 64 VLAN entries and empties their membership.
void ClearVlanTable350v09(uint8_t* record);
// Empties the static unicast and multicast tables and the VLAN membership, and
// forgets which ports this import made Trunk ports.
void ClearConfigTables350v09(uint8_t* record);

// A port list such as "1,3,8" as a mask (bit n - 1 for port n); a bad piece
// gives 0. Each port taken is traced as "port=%d".
void ParsePortList(uint8_t* mask, const char* text);

// Per port: 1 when the running import stored the VLAN type Trunk for it. Only
// such ports take fixed and forbidden VLAN lists.
extern uint32_t PortIsTrunk350v09[8];
