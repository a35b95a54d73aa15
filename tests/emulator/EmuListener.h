// What the emulator's TCP servers share: the listening socket and the wait for
// their connections to finish.
#pragma once
#include <atomic>
#include <cstdint>
#include <string>

namespace emu {

// A listening TCP socket on address:port (dotted text), or -1 with the reason
// in *why (prefixed by label).
int OpenListener(const std::string& address, uint16_t port, int backlog, const std::string& label,
                 std::string* why);

// true once active reads 0, false when timeoutMs passed first.
bool WaitUntilIdle(const std::atomic<int>& active, int timeoutMs);

}  // namespace emu
