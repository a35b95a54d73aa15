// One question to the kernel's socket table (sock_diag): whether another
// process of this host is still talking TCP to an address. A neighbour entry
// or host route that another instance of the program relies on must stay
// until it is done, whichever of them set it. Needs no privilege.
#pragma once
#include <cstdint>

enum class SocketAnswer { Connected, None, Unknown };  // Unknown: the table could not be read whole

// Connected when a TCP socket that another process holds open is connected,
// or connecting, to address (network order; any port).
SocketAnswer AnotherProcessConnectedTo(uint32_t address);
