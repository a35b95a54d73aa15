#include "platform/SocketTable.h"

#include <dirent.h>
#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <vector>

#include "platform/NetLinkReader.h"

namespace {

// A connection in use: from the first SYN until this side has closed it. A
// socket nobody holds any more (closed, lingering in FIN-WAIT or TIME-WAIT)
// reports no inode and does not count.
constexpr uint32_t kInUse = (1u << TCP_SYN_SENT) | (1u << TCP_SYN_RECV) | (1u << TCP_ESTABLISHED) |
                            (1u << TCP_FIN_WAIT1) | (1u << TCP_FIN_WAIT2) | (1u << TCP_CLOSE_WAIT) |
                            (1u << TCP_LAST_ACK) | (1u << TCP_CLOSING);

// The inodes of the sockets this process holds. thread-self: the calling
// thread may run with other credentials than the process's first thread.
std::set<uint32_t> OwnSocketInodes()
{
    std::set<uint32_t> inodes;
    DIR* dir = opendir("/proc/thread-self/fd");
    if (!dir)
        return inodes;
    while (dirent* entry = readdir(dir)) {
        char target[64];
        ssize_t n = readlinkat(dirfd(dir), entry->d_name, target, sizeof target - 1);
        if (n <= 0)
            continue;
        target[n] = '\0';
        unsigned long inode = 0;
        if (std::sscanf(target, "socket:[%lu]", &inode) == 1)
            inodes.insert(uint32_t(inode));
    }
    closedir(dir);
    return inodes;
}

}  // namespace

SocketAnswer AnotherProcessConnectedTo(uint32_t address)
{
    inet_diag_req_v2 request{};
    request.sdiag_family = AF_INET;
    request.sdiag_protocol = IPPROTO_TCP;
    request.idiag_states = kInUse;
    netlink::Request r(SOCK_DIAG_BY_FAMILY, NLM_F_DUMP);
    r.Fixed(request);
    std::vector<uint32_t> held;
    auto visit = [&](const netlink::Message& m) {
        inet_diag_msg socket;
        // Its attributes are of no concern, but they must fit.
        if (!netlink::FixedPart(m, &socket) ||
            !netlink::Attributes<inet_diag_msg>(m, [](uint16_t, const uint8_t*, size_t) { return true; }))
            return false;
        if (socket.idiag_family == AF_INET && socket.id.idiag_dst[0] == address && socket.idiag_inode != 0)
            held.push_back(socket.idiag_inode);
        return true;
    };
    if (!netlink::Dump(NETLINK_SOCK_DIAG, r, SOCK_DIAG_BY_FAMILY, visit, [&] { held.clear(); }))
        return SocketAnswer::Unknown;
    if (held.empty())
        return SocketAnswer::None;
    std::set<uint32_t> own = OwnSocketInodes();
    for (uint32_t inode : held)
        if (!own.count(inode))
            return SocketAnswer::Connected;
    return SocketAnswer::None;
}
