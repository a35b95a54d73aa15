#include "platform/PeerAddress.h"

#include <net/if.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/NetLink.h"
#include "platform/Trace.h"

namespace {

std::atomic<bool> g_loopbackAllowed{false};

uint8_t FirstOctet(uint32_t address)
{
    // Network order in memory: the first octet is the first byte.
    return reinterpret_cast<const uint8_t*>(&address)[0];
}

bool IsLoopbackLink(const std::vector<NlLink>& links, uint32_t ifindex)
{
    for (const NlLink& link : links)
        if (link.ifindex == ifindex)
            return (link.flags & IFF_LOOPBACK) != 0;
    return false;
}

}  // namespace

void AllowLoopbackPeers(bool allow)
{
    g_loopbackAllowed = allow;
}

bool IsUsablePeerAddress(uint32_t address)
{
    const uint8_t first = FirstOctet(address);
    const bool loopbackAllowed = g_loopbackAllowed;
    if (first == 0 || first >= 224 || (first == 127 && !loopbackAllowed))
        return false;
    std::vector<NlAddress> addresses;
    std::vector<NlLink> links;
    // Unread, the table could hold the address: this host's own is never a peer.
    errno = 0;
    if (!NlDumpAddresses(&addresses) || (loopbackAllowed && !NlDumpLinks(&links))) {
        // A cause here, not at the device (out of file descriptors, say).
        const int cause = errno;
        Trace("the host's address table could not be read here%s%s\n", cause ? ": " : "",
              cause ? std::strerror(cause) : "");
        return false;
    }
    for (const NlAddress& a : addresses)
        if (a.local == address && !(loopbackAllowed && IsLoopbackLink(links, a.ifindex)))
            return false;
    return true;
}
