// The Modify IP dialog's rules as plain values: which boxes start ticked, the
// address-mode radio choice, which controls a model shows, and the OK checks.
#pragma once
#include <cstdint>
#include <string>

#include "platform/AddressText.h"

struct ServerInfo;

// The check boxes, in the dialog's order of members.
struct NetconfBoxes {
    bool autoIp = false;         // 1028 "AUTOIP"
    bool changeIp = false;       // 1025 "IP Address"
    bool changeNetmask = false;  // 1026 "Netmask"
    bool changeGateway = false;  // 1027 "Gateway"
    bool changeDns = false;      // 1031 "DNS IP"
    bool changeDns2 = false;     // 1033 "DNS 2 IP"
};

// Boxes ticked at start by a ChangedGroupMask field mask; other bits are ignored.
NetconfBoxes NetconfBoxesFromMask(uint64_t fieldMask);

// Radio choice of an address mode: 0 "Disable", 1 "DHCP" ("Enable"), 2 "Bootp".
// KV4120 knows only bit 0x01; elsewhere 0x02 wins over 0x01.
int AddressModeChoice(int modelCode, uint32_t addressMode);
// The address mode after OK with "AUTOIP" ticked. KV4120 keeps bit 0x02;
// elsewhere both low bits follow the choice. Higher bits always stay.
uint32_t AddressModeFromChoice(int modelCode, uint32_t addressMode, int choice);

bool NetconfShowsDns2(int modelCode);   // not for the KV4120 family
bool NetconfShowsBootp(int modelCode);  // not for KV4120, nor low byte 0x88
const char* NetconfDhcpLabel(int modelCode);  // "Enable" for KV4120, else "DHCP"

// The five addresses in the order OK checks them.
enum NetconfAddress { kNetconfIp, kNetconfNetmask, kNetconfGateway, kNetconfDns1, kNetconfDns2,
                      kNetconfAddressCount };
// The refusal text of each address, by NetconfAddress.
extern const char* const kNetconfRefusals[kNetconfAddressCount];

// What the dialog's controls hold when OK is pressed.
struct NetconfEntry {
    bool autoIp = false;
    int choice = 0;
    uint32_t hostOrder[kNetconfAddressCount] = {};  // IP-address controls, by NetconfAddress
};

// OK: checks the five addresses in order with IsHostAddress. All pass: the
// record gets them (network order) and, with "AUTOIP" ticked, the new mode;
// returns -1. Otherwise returns the first refused address and leaves the
// record untouched, so Cancel after a refused OK changes nothing.
int ApplyNetconfEntry(ServerInfo& record, const NetconfEntry& entry);

std::string SerialText(uint16_t serialNumber);
