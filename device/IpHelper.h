// Makes a found device reachable by unicast whatever its IP setting: a static
// neighbour (ARP) entry on the interface that heard it and, when the kernel
// would not send to its address through that interface, a host route there.
// Any thread may call them. Addresses are IPv4 in network byte order; the
// interface is the one the search heard the device on, by its address and
// index (ServerInfo.localAddress, .localInterface; index 0: not known). Callers
// set both before an exchange and delete both (by the device's interface and
// address) after it. Only interfaces that do ARP are used, and the deletes remove only what
// the tool made (platform/NetPolicy.h); for that the setter remembers, for the
// run, which MAC address it set for each address on each interface. Nothing is
// set for an address no device can have (platform/PeerAddress.h).
#pragma once
#include <cstdint>

#include "device/ServerInfo.h"

// Static entry device -> mac on interface interfaceIndex, which holds
// interfaceAddress. Where the index is 0, or that interface no longer holds
// the address with ARP (a record from before), the first interface that does
// takes it, one whose link is up first; where none does, nothing changes.
void DoSetIpNetEntry(uint32_t interfaceAddress, uint32_t interfaceIndex, const uint8_t mac[6],
                     uint32_t deviceAddress);

// Deletes the neighbour entries for deviceAddress that this run set on the
// device's interface (where the set naming interfaceIndex put them), as it set
// them, and the dynamic one there; an administrator's static entry stays, and
// so does another host's with that address on another link. Index 0, or an
// interface the host no longer has, takes every interface this run set an
// entry for the address on, and the dynamic entry where it last set one (else
// where the kernel sends to it).
void DoDeleteIpNetEntry(uint32_t interfaceIndex, uint32_t deviceAddress);

// 1 when the neighbour table holds an entry for deviceAddress on any interface, else 0.
int HasIpNetEntry(uint32_t deviceAddress);

// Host route to deviceAddress through the device's interface, chosen as the
// neighbour entry's, unless the kernel's own route to deviceAddress leaves
// through that interface without a gateway already (the device is on its
// subnet, and no other interface's subnet takes the address).
void DoSetIpForwardEntry(uint32_t interfaceAddress, uint32_t interfaceIndex, uint32_t deviceAddress);

// Deletes the host routes to deviceAddress of the tool's own kind (a /32 link
// route with the tool's protocol and metric) through the device's interface,
// chosen as the neighbour delete chooses it (every interface for index 0);
// every other route stays. Neither delete removes anything while another
// process of this host holds a TCP connection to deviceAddress (a second
// instance in its exchange).
void DoDeleteIpForwardEntry(uint32_t interfaceIndex, uint32_t deviceAddress);

// Both for a listed device, through the interface that heard it: the entry and
// the route before its exchanges, and both deleted after them.
void SetDeviceEntries(const ServerInfo& server);
void DeleteDeviceEntries(const ServerInfo& server);
