// Small operations of converter row 1 shared by the item access, the export and
// the import: the text copies of this record, the per-port VLAN lists, the
// list-table reset before an import, the port-list parser and two value tests.
// They work on a Config350v111Record passed by pointer.
#pragma once
#include <cstddef>
#include <cstdint>

// Set by the VID list parsers on a conflict (0x400, the 802.1Q VLAN bit of the
// import result); nothing here clears it: the import does before its VLAN keys.
extern uint32_t VlanConflictWord350v111;

// Zeroes size bytes of field, copies the first maxChars bytes of text (which
// must hold that many), then turns trailing NULs, CRs and blanks into NUL.
void StoreTrimmedText350v111(uint8_t* field, const char* text, size_t size, size_t maxChars);
// Zeroes outSize bytes of out, then copies the field's text up to its first NUL,
// at most maxChars bytes (outSize > maxChars).
void LoadText350v111(char* out, const uint8_t* field, size_t outSize, size_t maxChars);
// The 16-byte user password field: up to 16 characters, then (when shorter)
// one NUL and blanks up to byte 15.
void StorePassword350v111(uint8_t* field, const char* text);

inline constexpr size_t kVlanListTextSize = 320;
// Port p's (0..7) fixed or forbidden VIDs as an ascending list "2,54,88"; the
// empty text when there is none. out holds kVlanListTextSize bytes.
void FormatFixedVlans350v111(int p, char* out, const uint8_t* record);
void FormatForbiddenVlans350v111(int p, char* out, const uint8_t* record);
// Makes port p a fixed (forbidden) member of each VID of the list text,
// claiming free entries as needed; stops with 0x400 in VlanConflictWord350v111
// at a VID equal to the port's PVID, or (fixed list) already forbidden.
void ParseFixedVlans350v111(int p, int enable, const char* text, uint8_t* record);
void ParseForbiddenVlans350v111(int p, int enable, const char* text, uint8_t* record);
// Makes sure vid has an in-use VLAN entry; p is not used.
void FindOrAddVlan350v111(int p, int vid, uint8_t* record);

// Marks every VLAN entry free and empties its membership.
void ClearVlanTable350v111(uint8_t* record);
// Marks every static unicast, static multicast and VLAN entry free.
void ClearConfigTables350v111(uint8_t* record);

// "1,3,12" to a port mask (bit j for port j + 1, ports 1..12). 0 for a valid or
// empty list, 1 at the first bad token (the ports before it stay set).
int ParsePortList350v111(uint16_t* mask, const char* text);
int ParsePortList32_350v111(uint32_t* mask, const char* text);

// 1 when an Access port (isTrunk 0) is given a non-empty VLAN list.
int IsFixedListMisplaced350v111(int isTrunk, const char* text);
int IsForbiddenListMisplaced350v111(int isTrunk, const char* text);

// 0.0.0.0, 255.255.255.255 and multicast addresses (224..239 first octet);
// address in network order.
bool IsReservedHostIp350v111(uint32_t address);
