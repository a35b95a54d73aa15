#include "platform/NetTables.h"

#include <arpa/inet.h>
#include <linux/capability.h>
#include <linux/neighbour.h>
#include <linux/rtnetlink.h>
#include <netlink/cache.h>
#include <netlink/netlink.h>
#include <netlink/route/addr.h>
#include <netlink/route/neighbour.h>
#include <netlink/route/nexthop.h>
#include <netlink/route/route.h>
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>

#include "platform/MessageSink.h"
#include "platform/NetAdminProtocol.h"
#include "platform/NetLink.h"
#include "platform/TickCount.h"
#include "platform/Trace.h"

#ifndef ORV_NETADMIN_PATH
#define ORV_NETADMIN_PATH ""
#endif

namespace {

uint32_t MaskFromPrefix(int prefix)
{
    return prefix <= 0 ? 0 : htonl(prefix >= 32 ? ~0u : ~0u << (32 - prefix));
}

// Dumps one rtnetlink cache and hands each object to visit.
template <typename Alloc, typename Visit>
void Dump(Alloc alloc, Visit visit)
{
    nl_sock* sock = nl_socket_alloc();
    if (!sock)
        return;
    nl_cache* cache = nullptr;
    if (nl_connect(sock, NETLINK_ROUTE) == 0 && alloc(sock, &cache) == 0) {
        for (nl_object* o = nl_cache_get_first(cache); o; o = nl_cache_get_next(o))
            visit(o);
        nl_cache_free(cache);
    }
    nl_socket_free(sock);
}

std::mutex g_helperLock;
std::string g_helperPath;
bool g_helperPathSet = false;

std::string DefaultHelperPath()
{
    char self[4096];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n > 0) {
        self[n] = 0;
        std::string dir(self);
        dir.erase(dir.rfind('/') + 1);
        std::string beside = dir + kNetAdminProgram;
        if (access(beside.c_str(), X_OK) == 0)
            return beside;
    }
    return ORV_NETADMIN_PATH;
}

// Why a change could not be made without the capability.
enum class HelperFault { Missing, NotExecutable, NoCapability };

std::atomic<bool> g_noticeShown{false};

std::string UserName()
{
    passwd entry{}, *found = nullptr;
    char buffer[1024];
    if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found)
        return found->pw_name;
    return std::to_string(getuid());
}

// Single quotes where a shell would split or expand the text.
std::string ShellWord(const std::string& text)
{
    if (!text.empty() && text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                                "0123456789/._-+=:@") == std::string::npos)
        return text;
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// The commands the README gives, for this helper and this user.
std::string GrantCommands(const std::string& helper, const std::string& user)
{
    const std::string group = kNetAdminGroup, h = ShellWord(helper);
    return "sudo groupadd -f -r " + group + "\n" +
           "sudo chgrp " + group + " " + h + "\n" +
           "sudo chmod 0750 " + h + "\n" +
           "sudo setcap cap_net_admin+ep " + h + "\n" +
           "sudo usermod -a -G " + group + " " + ShellWord(user) + "\n";
}

// The first change of a run refused for want of the capability tells the user
// why and what grants it; each later one is a trace line.
void ReportHelperFault(HelperFault fault, const std::string& path, const std::string& op)
{
    const std::string helper = path.empty() ? kNetAdminProgram : path;
    std::string cause, brief;
    switch (fault) {
    case HelperFault::Missing:
        cause = "the network helper " + helper + " is missing (it is built with the program)";
        brief = "helper " + helper + " missing";
        break;
    case HelperFault::NotExecutable:
        cause = "this user may not run the network helper " + helper + " (only members of the group " +
                kNetAdminGroup + " may; a new membership takes effect at the next login)";
        brief = "helper " + helper + " not executable for this user";
        break;
    case HelperFault::NoCapability:
        cause = "the network helper " + helper +
                " lacks the capability CAP_NET_ADMIN (a copy or a new build of it has none)";
        brief = "helper " + helper + " without the capability";
        break;
    }
    if (!g_noticeShown.exchange(true)) {
        const std::string user = UserName();
        ShowMessageBox("Devices outside this host's subnets cannot be reached: " + cause +
                           ".\n\nTo let " + user + " reach them, run:\n" + GrantCommands(helper, user) +
                           "and log in again.",
                       MessageIcon::Warning);
        return;
    }
    Trace("netadmin: no CAP_NET_ADMIN (%s); %s not done\n", brief.c_str(), op.c_str());
}

HelperFault FaultOfErrno(int error)
{
    return error == ENOENT || error == ENOTDIR ? HelperFault::Missing : HelperFault::NotExecutable;
}

// Runs the helper with argv (no shell, no inherited output: what it has to say
// is its exit code) and waits at most a few seconds.
int RunHelper(std::vector<std::string> args)
{
    std::string path = NetAdminHelperPath();
    if (path.empty() || access(path.c_str(), X_OK) != 0) {
        int error = path.empty() ? ENOENT : errno;
        ReportHelperFault(FaultOfErrno(error), path, args[0]);
        return kNetAccessDenied;
    }
    args.insert(args.begin(), path);
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    char* envp[] = {nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (int fd = 0; fd <= 2; ++fd)
        posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
    pid_t pid;
    int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), envp);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned == ENOENT || spawned == ENOTDIR || spawned == EACCES || spawned == EPERM) {
        ReportHelperFault(FaultOfErrno(spawned), path, args[1]);
        return kNetAccessDenied;
    }
    if (spawned != 0) {
        Trace("netadmin: cannot start %s\n", path.c_str());
        return kNetGeneralFailure;
    }
    uint32_t start = GetTickCount32();
    int status = 0;
    for (;;) {
        pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid)
            break;
        if (r < 0 && errno != EINTR)
            return kNetGeneralFailure;
        if (TicksSince(start) > kNetAdminWaitMs) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            Trace("netadmin: %s did not finish\n", path.c_str());
            return kNetGeneralFailure;
        }
        usleep(2000);
    }
    if (!WIFEXITED(status))
        return kNetGeneralFailure;
    int result = NetResultFromExitCode(WEXITSTATUS(status));
    if (result == kNetAccessDenied)
        ReportHelperFault(HelperFault::NoCapability, path, args[1]);
    return result;
}

std::string Dotted(uint32_t address)
{
    char text[INET_ADDRSTRLEN];
    inet_ntop(AF_INET, &address, text, sizeof text);
    return text;
}

bool IsOurHostRoute(const IpForwardRow& row)
{
    return row.mask == 0xFFFFFFFFu && row.type == kIpForwardDirect;
}

int PutHostRoute(const IpForwardRow& row, bool create)
{
    if (!IsOurHostRoute(row))
        return kNetNotSupported;
    if (HasNetAdminCapability())
        return NetlinkPutHostRoute(row.ifindex, row.destination, row.nextHop, row.metric1, create);
    if (row.metric1 != kHostRouteMetric)
        return kNetNotSupported;
    return RunHelper({create ? "route-add" : "route-change", std::to_string(row.ifindex),
                      Dotted(row.destination), Dotted(row.nextHop)});
}

}  // namespace

std::vector<IpAddrRow> GetIpAddrTable()
{
    std::vector<IpAddrRow> rows;
    Dump(rtnl_addr_alloc_cache, [&](nl_object* o) {
        rtnl_addr* a = reinterpret_cast<rtnl_addr*>(o);
        if (rtnl_addr_get_family(a) != AF_INET)
            return;
        IpAddrRow row;
        row.address = NlIpv4(rtnl_addr_get_local(a));
        row.ifindex = uint32_t(rtnl_addr_get_ifindex(a));
        row.netmask = MaskFromPrefix(rtnl_addr_get_prefixlen(a));
        rows.push_back(row);
    });
    std::stable_sort(rows.begin(), rows.end(), [](const IpAddrRow& x, const IpAddrRow& y) {
        return ntohl(x.address) < ntohl(y.address);
    });
    return rows;
}

std::vector<IpNetRow> GetIpNetTable()
{
    std::vector<IpNetRow> rows;
    Dump(rtnl_neigh_alloc_cache, [&](nl_object* o) {
        rtnl_neigh* n = reinterpret_cast<rtnl_neigh*>(o);
        if (rtnl_neigh_get_family(n) != AF_INET)
            return;
        IpNetRow row;
        row.ifindex = uint32_t(rtnl_neigh_get_ifindex(n));
        row.address = NlIpv4(rtnl_neigh_get_dst(n));
        if (nl_addr* ll = rtnl_neigh_get_lladdr(n)) {
            row.physAddrLength = std::min<unsigned>(nl_addr_get_len(ll), sizeof row.physAddr);
            std::memcpy(row.physAddr, nl_addr_get_binary_addr(ll), row.physAddrLength);
        }
        int state = rtnl_neigh_get_state(n);
        if (state & NUD_PERMANENT)
            row.type = kIpNetStatic;
        else if (state & NUD_NOARP)
            row.type = kIpNetOther;
        else if (state & (NUD_INCOMPLETE | NUD_FAILED))
            row.type = kIpNetInvalid;
        else
            row.type = kIpNetDynamic;
        rows.push_back(row);
    });
    return rows;
}

std::vector<IpForwardRow> GetIpForwardTable()
{
    std::vector<IpForwardRow> rows;
    auto alloc = [](nl_sock* s, nl_cache** c) { return rtnl_route_alloc_cache(s, AF_INET, 0, c); };
    Dump(alloc, [&](nl_object* o) {
        rtnl_route* r = reinterpret_cast<rtnl_route*>(o);
        if (rtnl_route_get_family(r) != AF_INET)
            return;
        IpForwardRow row;
        nl_addr* dst = rtnl_route_get_dst(r);
        row.destination = NlIpv4(dst);
        row.mask = MaskFromPrefix(dst ? nl_addr_get_prefixlen(dst) : 0);
        row.protocol = rtnl_route_get_protocol(r);
        row.metric1 = rtnl_route_get_priority(r);
        row.table = rtnl_route_get_table(r);
        row.routeType = rtnl_route_get_type(r);
        row.tos = rtnl_route_get_tos(r);
        row.scope = rtnl_route_get_scope(r);
        row.type = kIpForwardDirect;
        row.nextHop = NlIpv4(rtnl_route_get_pref_src(r));
        if (rtnl_route_get_nnexthops(r) > 0) {
            rtnl_nexthop* nh = rtnl_route_nexthop_n(r, 0);
            row.ifindex = uint32_t(rtnl_route_nh_get_ifindex(nh));
            if (uint32_t gw = NlIpv4(rtnl_route_nh_get_gateway(nh))) {
                row.nextHop = gw;
                row.type = kIpForwardIndirect;
            }
        }
        rows.push_back(row);
    });
    return rows;
}

bool HasNetAdminCapability()
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    if (syscall(SYS_capget, &header, data) != 0)
        return false;
    return (data[CAP_NET_ADMIN / 32].effective >> (CAP_NET_ADMIN % 32)) & 1;
}

void SetNetAdminHelperPath(const std::string& path)
{
    std::lock_guard<std::mutex> hold(g_helperLock);
    g_helperPath = path;
    g_helperPathSet = true;
}

std::string NetAdminHelperPath()
{
    std::lock_guard<std::mutex> hold(g_helperLock);
    if (!g_helperPathSet) {
        g_helperPath = DefaultHelperPath();
        g_helperPathSet = true;
    }
    return g_helperPath;
}

void ForgetNetAdminNotice()
{
    g_noticeShown = false;
}

int SetIpNetEntry(const IpNetRow& row)
{
    if (row.physAddrLength != 6)
        return kNetInvalidParameter;
    if (HasNetAdminCapability())
        return NetlinkSetNeighbour(row.ifindex, row.address, row.physAddr);
    char mac[18];
    std::snprintf(mac, sizeof mac, "%02x:%02x:%02x:%02x:%02x:%02x", row.physAddr[0],
                  row.physAddr[1], row.physAddr[2], row.physAddr[3], row.physAddr[4],
                  row.physAddr[5]);
    return RunHelper({"neigh-set", std::to_string(row.ifindex), Dotted(row.address), mac});
}

int DeleteIpNetEntry(const IpNetRow& row)
{
    if (HasNetAdminCapability())
        return NetlinkDeleteNeighbour(row.ifindex, row.address);
    return RunHelper({"neigh-del", std::to_string(row.ifindex), Dotted(row.address)});
}

int SetIpForwardEntry(const IpForwardRow& row)
{
    return PutHostRoute(row, false);
}

int CreateIpForwardEntry(const IpForwardRow& row)
{
    return PutHostRoute(row, true);
}

int DeleteIpForwardEntry(const IpForwardRow& row)
{
    if (HasNetAdminCapability())
        return NetlinkDeleteRoute(row);
    int prefix = __builtin_popcount(row.mask);
    return RunHelper({"route-del", std::to_string(row.ifindex), Dotted(row.destination),
                      std::to_string(prefix), std::to_string(row.metric1),
                      std::to_string(row.protocol), std::to_string(row.tos),
                      std::to_string(row.table), std::to_string(row.routeType)});
}
