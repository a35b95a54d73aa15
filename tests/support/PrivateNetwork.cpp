#include "support/PrivateNetwork.h"

#include <fcntl.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "platform/PeerAddress.h"

namespace {

bool WriteFile(const char* path, const std::string& text)
{
    int fd = open(path, O_WRONLY);
    if (fd < 0)
        return false;
    bool ok = write(fd, text.data(), text.size()) == ssize_t(text.size());
    close(fd);
    return ok;
}

bool LoopbackUp(std::string* why)
{
    int s = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (s < 0) {
        *why = std::string("socket: ") + std::strerror(errno);
        return false;
    }
    ifreq req{};
    std::strncpy(req.ifr_name, "lo", IFNAMSIZ - 1);
    bool ok = ioctl(s, SIOCGIFFLAGS, &req) == 0;
    if (ok) {
        req.ifr_flags |= IFF_UP;
        ok = ioctl(s, SIOCSIFFLAGS, &req) == 0;
    }
    if (!ok)
        *why = std::string("loopback up: ") + std::strerror(errno);
    close(s);
    return ok;
}

}  // namespace

bool EnterPrivateNetwork(std::string* why)
{
    if (unshare(CLONE_NEWNET) != 0) {
        if (errno != EPERM) {
            *why = std::string("unshare(CLONE_NEWNET): ") + std::strerror(errno);
            return false;
        }
        // Unprivileged: a user namespace of our own makes us root inside it.
        uid_t uid = getuid();
        gid_t gid = getgid();
        if (unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0) {
            *why = std::string("no root and no user namespaces: ") + std::strerror(errno);
            return false;
        }
        WriteFile("/proc/self/setgroups", "deny");
        char map[64];
        std::snprintf(map, sizeof map, "0 %u 1", unsigned(uid));
        WriteFile("/proc/self/uid_map", map);
        std::snprintf(map, sizeof map, "0 %u 1", unsigned(gid));
        WriteFile("/proc/self/gid_map", map);
    }
    return LoopbackUp(why);
}

bool EnterPrivateNetworkOnce(std::string* why)
{
    static std::once_flag once;
    static bool entered = false;
    static std::string reason;
    std::call_once(once, [] {
        entered = EnterPrivateNetwork(&reason);
        // The emulated devices of these tests listen on loopback addresses.
        AllowLoopbackPeers(entered);
    });
    *why = reason;
    return entered;
}
