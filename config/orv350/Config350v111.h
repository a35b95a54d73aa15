// ORV-350 and LTS switches with firmware 1.1.1 and later: converter row 1.
// The record layout is in Config350v111Record.h, the list helpers that the
// item access, export and import share in Config350v111Lists.h.
#pragma once
#include <cstdint>

#include "config/ConfigItemId.h"
#include "config/ConfigStream.h"
#include "device/ServerInfo.h"

inline constexpr int kConfig350v111Size = 12364;

// 12364: the bytes read from and written to the device.
int32_t ConfigSize350v111();

// One item of the record, by ConfigItemId (1..711; any other id does nothing).
// Numbers pass as their width (byte, u16 or u32, little-endian); a byte item
// reads only the first byte of in. Texts: get fills the field's buffer size
// (40 for the 30-character fields, 32 for the communities, 81 for the location,
// 46 for the SMTP texts, 17 for the user password, 32 for an accessible-IP
// entry, 320 for a VLAN list); set reads the field's character count from in
// (the import's 330-byte value buffer always holds that many). A value that an
// item does not accept leaves the record as it is. index is not used.
void GetConfigItem350v111(ConfigItemId id, const uint8_t* record, void* out, const int* index);
void SetConfigItem350v111(ConfigItemId id, uint8_t* record, const void* in, const int* index);

// Writes the record as a configuration text file; stores server.protectedText
// as the record's SMTP password first (the record is the walker's own copy).
// Leaves the stream open.
void ExportConfig350v111(ConfigStream& stream, const ServerInfo& server, const uint8_t* record);

// The admin password that the import copied at its start (17 bytes, NUL
// terminated); the final check measures it for the SNMPv3 rules. The import
// fills it before it reads any key.
extern char PasswordCopy350v111[17];

// The last step of an import: the rules that span several fields, checked on
// the imported record against the snapshot of the device's record taken before
// the first key. Repairs the address settings (DHCP/BOOTP), flow control, and
// resets what port trunking overrides; clears byte 92 and restores the
// preserved word. Gives 0 or exactly one ConfigImportError bit.
uint32_t CheckConfig350v111(uint8_t* record, const uint8_t* snapshot);

// Helpers of the final check (the export uses HasTrunkedPort350v111).
// 0 sound; 1 a group has more than four members; 3 a member with speed 0;
// 4 two members of one group of different speed classes.
int CheckTrunkGroups350v111(const uint8_t* record);
// Ports outside a trunk plus trunk groups 1..4 in use: 0..12.
int CountLogicalPorts350v111(const uint8_t* record);
// 1 when any of the eight ports is in a trunk group, else 0.
int HasTrunkedPort350v111(const uint8_t* record);
// IEEE 802.1D: 2 x (forward delay - 1 s) >= max age >= 2 x (hello + 1 s), all in
// 1/100 s. 0 when it holds, else -1.
int CheckStpTimers350v111(uint16_t forwardDelay, uint16_t maxAge, uint16_t helloTime);
