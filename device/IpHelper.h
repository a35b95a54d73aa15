// Makes a found device reachable by unicast whatever its IP setting: a static
// neighbour (ARP) entry on the interface that heard it and, when the kernel
// would not send to its address through that interface, a host route there.
// Any thread may call them. Addresses are IPv4 in network byte order. Callers
// set both before an exchange and delete both (by the device's address) after
// it. Only interfaces that do ARP are used, and the deletes remove only what
// the tool made (platform/NetPolicy.h); for that the setter remembers, for the
// run, which MAC address it set for each address on each interface. Nothing is
// set for an address no device can have (platform/PeerAddress.h).
#pragma once
#include <cstdint>

// Static entry device -> mac on the interface whose address is interfaceAddress.
// An interface address that no interface doing ARP holds changes nothing.
void DoSetIpNetEntry(uint32_t interfaceAddress, const uint8_t mac[6], uint32_t deviceAddress);

// Deletes the neighbour entries for deviceAddress that this run set, as it set
// them, and the dynamic one on the device's interface (where this run last set
// its entry, else where the kernel sends to it); an administrator's static
// entry stays, and so does another host's with that address on another link.
void DoDeleteIpNetEntry(uint32_t deviceAddress);

// 1 when the neighbour table holds an entry for deviceAddress on any interface, else 0.
int HasIpNetEntry(uint32_t deviceAddress);

// Host route to deviceAddress through the interface whose address is
// interfaceAddress, unless the kernel's own route to deviceAddress leaves
// through that interface without a gateway already (the device is on its
// subnet, and no other interface's subnet takes the address). Entry and route
// go on the same interface: with the address on several, the first whose link
// is up.
void DoSetIpForwardEntry(uint32_t interfaceAddress, uint32_t deviceAddress);

// Deletes the host routes to deviceAddress of the tool's own kind (a /32 link
// route with the tool's protocol and metric); every other route stays.
// Neither delete removes anything while another process of this host holds a
// TCP connection to deviceAddress (a second instance in its exchange).
void DoDeleteIpForwardEntry(uint32_t deviceAddress);
