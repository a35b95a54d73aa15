// The routines that the ORV-570 item access, export and import share: port
// names, port lists, VLAN id lists, IPv4 text checks, the accessible-IP pair,
// the trunk and timer checks and the fixed-width text copies.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// The import's ConfigImportError accumulator and its per-port "VLAN trunk"
// flags. One import of this row runs at a time (on the user-interface thread);
// the list routines and items 835/836 read and OR into them.
extern uint32_t importErrorBits570;
extern uint8_t vlanTrunkPort570[30];

// Port names: "%d-%d" for 0..23, "G-1"/"G-2" for 24/25, "Trk1".."Trk4" for
// 26..29. An index below 0 names G-<n> (a stored port field of 0, minus one,
// prints "G-4"); 30 and above leave buf unchanged and give 0. buf holds 10.
int PortModuleOf570(int index);
int PortNumberOf570(int index);
int FormatPortName570(int index, char* buf);
std::string PortName570(int index);  // "" for 30 and above
// The port index of a name, or -1. Letter case of T and G is ignored.
int ParsePortName570(const char* text);

// Comma-separated port names into a mask of port indexes; a trailing comma is
// allowed. A name that is no port gives mask 0 and, for errorBit 0x800 or
// 0x1000, ORs it into importErrorBits570. False when the list was refused.
bool ParsePortList570(uint32_t& mask, const char* text, uint32_t errorBit);
// The names of the set bits 0..29, ascending, joined by commas.
std::string PortListText570(uint32_t mask);

// The VLAN ids of the used entries in which the port is a fixed (bit 2) or
// forbidden (bit 3) member, ascending, each followed by a comma.
std::string FixedVidListText570(int port, const uint8_t* record);
std::string ForbiddenVidListText570(int port, const uint8_t* record);
// Parse a VID list and make the port a fixed / forbidden member of each VLAN,
// claiming entries as needed. Refusals OR 0x400 into importErrorBits570.
void SetFixedVids570(int port, int listAllowed, const char* text, uint8_t* record);
void SetForbiddenVids570(int port, int listAllowed, const char* text, uint8_t* record);
// Claims a VLAN entry for id (PVID, management VLAN) when none is in use.
void FindOrAddVlan570(uint16_t id, uint8_t* record);
// 1 when the port may not take a list (flag 0) and the text is not empty.
int IsListRefused570(int listAllowed, const char* text);

// Exactly three dots, an address by inet_addr (or a prefix of
// "255.255.255.255"), and four numbers 0..255.
int IsValidIpText570(const char* text);
int IsMulticastOrBroadcast570(uint32_t address);
// "address/mask" into accessible-IP entry 0..9; refusals OR 0x4.
void ParseAccessIp570(const char* text, int entry, uint8_t* record);

// Trunk and timer checks over a record: non-zero / negative means refused.
int CheckTrunkTypes570(const uint8_t* record);
int CheckTrunkGroups570(const uint8_t* record);
int CheckStpTimers570(uint16_t forwardDelay, uint16_t maxAge, uint16_t helloTime);

// Text into a record field: at most limit characters, the rest NUL, trailing
// NUL, CR and blanks NUL. Never writes beyond size bytes.
void CopyTextIn570(uint8_t* field, const char* text, size_t size, size_t limit);
// A record field out into out[limit + 1]: every byte from the first NUL on NUL.
void CopyTextOut570(char* out, const uint8_t* field, size_t limit);
// A password into its 16-byte field: the text, a NUL, blanks up to byte 15.
void CopyPassword570(uint8_t* field16, const char* text);

inline uint32_t Low16Of570(uint32_t field) { return field & 0xFFFF; }
inline uint32_t High16Of570(uint32_t field) { return field >> 16; }
inline uint32_t StoreLow16570(uint32_t field, uint32_t value) { return (field & 0xFFFF0000u) | (value & 0xFFFF); }
inline uint32_t StoreHigh16570(uint32_t field, uint32_t value) { return (field & 0xFFFF) | (value << 16); }
