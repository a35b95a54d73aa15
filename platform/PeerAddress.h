// Whether an IPv4 address can be a peer's at all: a device's address comes from
// whoever answered the search, and an exchange with 0.0.0.0, a loopback address
// or one of this host's own would reach this host itself (and carry the user's
// credentials to whatever listens here). Addresses in network order.
#pragma once
#include <cstdint>

// Not 0/8, not 127/8, not multicast or above (limited broadcast included), and
// not an address an interface of this host holds. Reads the host's address
// table; when it cannot be read whole, no address is usable.
bool IsUsablePeerAddress(uint32_t address);

// For emulated devices on the loopback addresses of a test's private network:
// while allowed, 127/8 and the addresses the loopback interface holds pass.
// Nothing in the program sets it.
void AllowLoopbackPeers(bool allow);
