// Makes a found device reachable by unicast whatever its IP setting: a static
// neighbour (ARP) entry on the interface that heard it and, when its address
// lies outside that interface's subnet, a host route through that interface.
// Plain functions without state; any thread may call them. Addresses are IPv4
// in network byte order. Callers set both before an exchange and delete both
// (by the device's address) after it.
#pragma once
#include <cstdint>

// Static entry device -> mac on the interface whose address is interfaceAddress.
// An interface address that no interface holds changes nothing.
void DoSetIpNetEntry(uint32_t interfaceAddress, const uint8_t mac[6], uint32_t deviceAddress);

// Deletes every neighbour entry for deviceAddress on every interface, dynamic ones too.
void DoDeleteIpNetEntry(uint32_t deviceAddress);

// 1 when the neighbour table holds an entry for deviceAddress on any interface, else 0.
int HasIpNetEntry(uint32_t deviceAddress);

// Host route to deviceAddress through the interface whose address is
// interfaceAddress, when deviceAddress lies outside that interface's subnet.
void DoSetIpForwardEntry(uint32_t interfaceAddress, uint32_t deviceAddress);

// Deletes every main-table route whose destination is deviceAddress, whatever
// its mask, interface or origin; the host's own and kernel routes stay.
void DoDeleteIpForwardEntry(uint32_t deviceAddress);
