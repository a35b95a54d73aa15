/*
 * Reads the host's address, neighbour and route tables into plain rows, and changes neighbour
 * entries and /32 link routes. A read dumps its tables over netlink and labels the rows with
 * NetPolicy's predicates; a failed dump gives an empty list. A change takes one of two ways: a
 * process that holds CAP_NET_ADMIN calls NetPolicy itself, while another runs the helper with the
 * same values as text and takes its exit code as the result. The helper's path and the flag for
 * the one-time notice are shared by the whole process.
 */
#include "platform/NetTables.h"

#include <arpa/inet.h>
#include <linux/capability.h>
#include <linux/if.h>
#include <linux/neighbour.h>
#include <linux/rtnetlink.h>
#include <fcntl.h>
#include <poll.h>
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
#include <sstream>

#include "platform/MessageSink.h"
#include "platform/NetAdminGrant.h"
#include "platform/NetAdminProtocol.h"
#include "platform/NetLink.h"
#include "platform/NetPolicy.h"
#include "platform/TickCount.h"
#include "platform/Trace.h"

#ifndef ORV_NETADMIN_BUILT
#define ORV_NETADMIN_BUILT "orv-netadmin"
#endif

namespace {

// The mask is in network order, like the addresses beside it: prefix 24 gives ~0u << 8 =
// 0xFFFFFF00, then htonl. Prefixes 0 and 32 are handled apart, because shifting a 32-bit value by
// 32 is undefined.
uint32_t MaskFromPrefix(int prefix)
{
    return prefix <= 0 ? 0 : htonl(prefix >= 32 ? ~0u : ~0u << (32 - prefix));
}

// Guards the two variables below, which are read and set together.
std::mutex g_helperLock;
std::string g_helperPath;
// Kept apart from the path, so that an empty path, set or looked up, counts as the answer and is
// not looked up again.
bool g_helperPathSet = false;

// Why a change could not be made without the capability.
enum class HelperFault { Missing, NotExecutable, NoCapability };

std::atomic<bool> g_noticeShown{false};

// Falls back to the numeric user id when the password database has no entry or the entry does not
// fit the buffer.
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
    // Only text made wholly of these characters goes unquoted; an empty word must be quoted, or it
    // would vanish from the command line.
    if (!text.empty() && text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                                "0123456789/._-+=:@") == std::string::npos)
        return text;
    std::string quoted = "'";
    // A single quote cannot be escaped inside single quotes, so the quoting is closed, an escaped
    // quote added, and quoting opened again: it's becomes 'it'\''s'.
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// The words of grant.txt's commands, comments and blank lines left out.
std::vector<std::vector<std::string>> GrantWords()
{
    std::vector<std::vector<std::string>> commands;
    std::istringstream lines(kNetAdminGrantText);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream in(line);
        std::vector<std::string> words;
        for (std::string w; in >> w;)
            words.push_back(w);
        if (!words.empty() && words[0][0] != '#')
            commands.push_back(words);
    }
    return commands;
}

// The first change of a run refused for want of the capability tells the user
// why and what grants it; each later one is a trace line.
void ReportHelperFault(HelperFault fault, const std::string& path, const std::string& op)
{
    // An empty path means none was found, so the message names the program instead.
    const std::string helper = path.empty() ? kNetAdminProgram : path;
    std::string cause, brief;
    switch (fault) {
    case HelperFault::Missing:
        cause = "the network helper " + helper + " is missing (scripts/run.sh installs it)";
        brief = "helper " + helper + " missing";
        break;
    case HelperFault::NotExecutable:
        cause = "this user may not run the network helper " + helper + " (only members of the group " +
                kNetAdminGroup + " may; a new membership takes effect at the next login)";
        brief = "helper " + helper + " not executable for this user";
        break;
    case HelperFault::NoCapability:
        cause = "the network helper " + helper +
                " lacks the capability CAP_NET_ADMIN (a copy of it has none)";
        brief = "helper " + helper + " without the capability";
        break;
    }
    // The exchange sets the flag and reads its old value in one step, so of several threads that
    // fail at once only one shows the message.
    if (!g_noticeShown.exchange(true)) {
        const std::string user = UserName();
        ShowMessageBox("Devices outside this host's subnets cannot be reached: " + cause +
                           ".\n\nTo let " + user + " reach them, run:\n" +
                           NetAdminGrantCommands(ORV_NETADMIN_BUILT, user) +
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

// Waits for the child that holds the pipe's other end as its output (its
// end closes as it exits) at most ms, then reaps it; kills it past that.
bool WaitForHelper(pid_t pid, int output, uint32_t ms, int* status)
{
    const uint32_t start = GetTickCount32();
    for (;;) {
        // The time left is worked out anew on each turn, so output from the helper or an
        // interrupting signal cannot stretch the wait past ms.
        const uint32_t spent = TicksSince(start);
        if (spent >= ms)
            break;
        pollfd p{output, POLLIN, 0};
        int ready = poll(&p, 1, int(ms - spent));
        if (ready < 0 && errno != EINTR)
            break;
        if (ready <= 0)
            continue;
        char drain[256];
        ssize_t n = read(output, drain, sizeof drain);
        if (n > 0 || (n < 0 && errno == EINTR))
            continue;  // it has nothing to say; what it writes is dropped
        // Reached at end of file, when no process holds the write end any more. The child is
        // reaped here so that it leaves no zombie and its status can be read.
        while (waitpid(pid, status, 0) < 0)
            if (errno != EINTR)
                return false;
        return true;
    }
    kill(pid, SIGKILL);
    // A killed child must be reaped too; its status is of no use, since the caller is told false.
    while (waitpid(pid, status, 0) < 0 && errno == EINTR) {
    }
    return false;
}

// Runs the helper with argv (no shell, no inherited output: what it has to say
// is its exit code) and waits for it past its own bound.
int RunHelper(std::vector<std::string> args)
{
    std::string path = NetAdminHelperPath();
    if (path.empty() || access(path.c_str(), X_OK) != 0) {
        // access() left its reason in errno, which must be read before another call can overwrite
        // it.
        int error = path.empty() ? ENOENT : errno;
        ReportHelperFault(FaultOfErrno(error), path, args[0]);
        return kNetAccessDenied;
    }
    // From here on args[0] is the path and args[1] the operation, which is why the later reports
    // name args[1].
    args.insert(args.begin(), path);
    // These pointers lead into the strings of args, so they are taken after the insert, which
    // moves the strings, and args must stay unchanged until the spawn.
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    // The helper starts with an empty environment, so nothing set in the caller's reaches it.
    char* envp[] = {nullptr};
    int out[2];
    // Close-on-exec keeps both ends out of other programs started meanwhile; one that inherited
    // the write end would hold back the end of file WaitForHelper waits for. The copy made as
    // descriptor 1 below does not carry the flag.
    if (pipe2(out, O_CLOEXEC) != 0) {
        Trace("netadmin: cannot start %s\n", path.c_str());
        return kNetGeneralFailure;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid;
    int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), envp);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's own write end must go before the wait, or the pipe would never reach its end.
    close(out[1]);
    // posix_spawn returns the error number instead of setting errno. These errors can still come
    // after access() succeeded, for instance when the file was removed in between.
    if (spawned == ENOENT || spawned == ENOTDIR || spawned == EACCES || spawned == EPERM) {
        close(out[0]);
        ReportHelperFault(FaultOfErrno(spawned), path, args[1]);
        return kNetAccessDenied;
    }
    if (spawned != 0) {
        close(out[0]);
        Trace("netadmin: cannot start %s\n", path.c_str());
        return kNetGeneralFailure;
    }
    int status = 0;
    bool ended = WaitForHelper(pid, out[0], kNetAdminWaitMs, &status);
    close(out[0]);
    if (!ended) {
        Trace("netadmin: %s did not finish\n", path.c_str());
        return kNetGeneralFailure;
    }
    // A helper ended by a signal has no exit code to translate.
    if (!WIFEXITED(status))
        return kNetGeneralFailure;
    int result = NetResultFromExitCode(WEXITSTATUS(status));
    // The helper did run, so a denial now means that it lacked the capability itself.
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

std::string MacText(const uint8_t mac[6])
{
    // Six pairs of digits, five colons and the terminating zero make 18.
    char text[18];
    std::snprintf(text, sizeof text, "%02x:%02x:%02x:%02x:%02x:%02x", mac[0], mac[1], mac[2],
                  mac[3], mac[4], mac[5]);
    return text;
}

// A change refused because the tables were busy says so in the trace.
int Noted(int result, const char* op)
{
    if (result == kNetBusy)
        Trace("netadmin: %s not done: another change held the tables past the wait, or they kept "
              "changing\n",
              op);
    return result;
}

// For a direct route nextHop holds the source address, not a gateway; NetPolicy requires that the
// interface owns it. Rows that are not /32, direct and of the tool's metric are turned away before
// the tables are locked or a helper is started.
int PutHostRoute(const IpForwardRow& row, bool create)
{
    if (row.mask != 0xFFFFFFFFu || row.type != kIpForwardDirect || row.metric1 != kHostRouteMetric)
        return kNetNotSupported;
    const char* op = create ? "route-add" : "route-change";
    if (HasNetAdminCapability())
        return Noted(PutToolHostRoute(row.ifindex, row.destination, row.nextHop, create), op);
    return Noted(RunHelper({op, std::to_string(row.ifindex), Dotted(row.destination),
                            Dotted(row.nextHop)}),
                 op);
}

}  // namespace

std::vector<IpAddrRow> GetIpAddrTable()
{
    std::vector<IpAddrRow> rows;
    std::vector<NlAddress> addresses;
    std::vector<NlLink> links;
    if (!NlDumpAddresses(&addresses) || !NlDumpLinks(&links))
        return rows;
    for (const NlAddress& a : addresses) {
        IpAddrRow row;
        row.address = a.local;
        row.ifindex = a.ifindex;
        row.netmask = MaskFromPrefix(a.prefix);
        for (const NlLink& link : links)
            if (link.ifindex == a.ifindex) {
                row.arp = DoesArp(link);
                row.carrier = (link.flags & IFF_LOWER_UP) != 0;
            }
        rows.push_back(row);
    }
    std::stable_sort(rows.begin(), rows.end(), [](const IpAddrRow& x, const IpAddrRow& y) {
        return ntohl(x.address) < ntohl(y.address);
    });
    return rows;
}

std::vector<IpNetRow> GetIpNetTable()
{
    std::vector<IpNetRow> rows;
    std::vector<NlNeighbour> neighbours;
    if (!NlDumpNeighbours(&neighbours))
        return rows;
    for (const NlNeighbour& n : neighbours) {
        IpNetRow row;
        row.ifindex = n.ifindex;
        row.address = n.address;
        // Longer link-layer addresses are cut to what the row can hold, so the copy stays in
        // bounds.
        row.physAddrLength = std::min<uint32_t>(n.lladdrLength, sizeof row.physAddr);
        std::memcpy(row.physAddr, n.lladdr, row.physAddrLength);
        // The order matters: IsDynamicNeighbour is also false for permanent entries, so these are
        // taken out first. What then fails it is a NOARP, proxy or externally learned entry; a
        // dynamic one without a usable address is invalid.
        if (n.state & NUD_PERMANENT)
            row.type = kIpNetStatic;
        else if (!IsDynamicNeighbour(n))
            row.type = kIpNetOther;
        else if (n.state & (NUD_INCOMPLETE | NUD_FAILED))
            row.type = kIpNetInvalid;
        else
            row.type = kIpNetDynamic;
        row.toolsOwn = IsToolsNeighbour(n) || IsEarlierToolsNeighbour(n);
        rows.push_back(row);
    }
    return rows;
}

std::vector<IpForwardRow> GetIpForwardTable()
{
    std::vector<IpForwardRow> rows;
    std::vector<NlRoute> routes;
    if (!NlDumpRoutes(&routes))
        return rows;
    for (const NlRoute& r : routes) {
        IpForwardRow row;
        row.destination = r.destination;
        row.mask = MaskFromPrefix(r.prefix);
        row.protocol = r.protocol;
        row.metric1 = r.priority;
        row.table = r.table;
        row.routeType = r.type;
        row.tos = r.tos;
        row.scope = r.scope;
        row.ifindex = r.oif;
        row.type = r.gateways.empty() ? kIpForwardDirect : kIpForwardIndirect;
        // Without a gateway this is the preferred source, the same meaning PutHostRoute gives the
        // field. Of several gateways only the first is shown.
        row.nextHop = r.gateways.empty() ? r.prefsrc : r.gateways[0];
        row.toolsOwn = IsToolsRoute(r);
        rows.push_back(row);
    }
    return rows;
}

bool HasNetAdminCapability()
{
    // Version 3 spreads each capability set over two 32-bit words, hence the array of two; pid 0
    // asks about the calling thread.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    if (syscall(SYS_capget, &header, data) != 0)
        return false;
    // CAP_NET_ADMIN is 12, so this tests bit 12 of word 0. Only the effective set counts: a
    // capability that is merely permitted does not let a change through.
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
        // Runs with g_helperLock held, so InstalledNetAdminPath must not take that lock.
        g_helperPath = InstalledNetAdminPath();
        g_helperPathSet = true;
    }
    return g_helperPath;
}

void ForgetNetAdminNotice()
{
    // The next fault shows the message box again instead of a trace line.
    g_noticeShown = false;
}

std::string InstalledNetAdminPath()
{
    // setcap takes the file after the capabilities, so the last word of its command is the
    // installed helper.
    for (const std::vector<std::string>& words : GrantWords())
        if (words[0] == "setcap")
            return words.back();
    return "";
}

std::string NetAdminGrantCommands(const std::string& built, const std::string& user)
{
    std::string text;
    for (std::vector<std::string> words : GrantWords()) {
        text += "sudo";
        // Only a whole word BUILT or USER is replaced, and quoted for the shell; other words are
        // printed as the grant text has them.
        for (std::string& w : words)
            text += " " + (w == "BUILT" ? ShellWord(built) : w == "USER" ? ShellWord(user) : w);
        text += "\n";
    }
    return text;
}

int SetIpNetEntry(const IpNetRow& row)
{
    if (row.physAddrLength != 6)
        return kNetInvalidParameter;
    if (HasNetAdminCapability())
        return Noted(SetToolNeighbour(row.ifindex, row.address, row.physAddr), "neigh-set");
    return Noted(RunHelper({"neigh-set", std::to_string(row.ifindex), Dotted(row.address),
                            MacText(row.physAddr)}),
                 "neigh-set");
}

int DeleteIpNetEntry(const IpNetRow& row)
{
    // A dynamic entry has no address of the tool's to match: any will do.
    const uint8_t none[6] = {};
    // For a permanent entry of the tool's the address must match, or the judgement answers
    // kNetInvalidParameter.
    const uint8_t* mac = row.physAddrLength == 6 ? row.physAddr : none;
    if (HasNetAdminCapability())
        return Noted(DeleteToolNeighbour(row.ifindex, row.address, mac), "neigh-del");
    return Noted(RunHelper({"neigh-del", std::to_string(row.ifindex), Dotted(row.address), MacText(mac)}),
                 "neigh-del");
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
    // A quick refusal based on the caller's row, which may be out of date; JudgeDeleteHostRoute
    // decides again from tables read under the lock. Only interface and destination are passed on,
    // as the tool's routes share the rest of their key.
    if (!row.toolsOwn)
        return kNetInvalidParameter;
    if (HasNetAdminCapability())
        return Noted(DeleteToolHostRoute(row.ifindex, row.destination), "route-del");
    return Noted(RunHelper({"route-del", std::to_string(row.ifindex), Dotted(row.destination)}),
                 "route-del");
}
