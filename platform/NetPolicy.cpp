#include "platform/NetPolicy.h"

#include <fcntl.h>
#include <linux/neighbour.h>
#include <net/if.h>
#include <net/if_arp.h>
#include <netinet/in.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <thread>
#include <unordered_map>

#include "platform/NetTables.h"

namespace {

using Clock = std::chrono::steady_clock;

// Tables that changed under this many reads in a row are not judged.
constexpr int kReadTries = 5;

// The tables' lock: an open-file write lock on the network namespace's
// write-only route flush control, which only root and holders of
// CAP_NET_ADMIN may open for writing (opening it flushes nothing). No member
// of the tool's group can take it but through the helper, and the helper ends
// itself at its bound, so none can hold it for ever. It is the namespace's
// own, like the tables it guards.
constexpr const char* kTableLockPath = "/proc/sys/net/ipv4/route/flush";

class TableLock {
public:
    explicit TableLock(Clock::time_point until)
    {
        fd_ = open(kTableLockPath, O_WRONLY | O_CLOEXEC | O_NOCTTY);
        if (fd_ < 0) {
            result_ = errno == EACCES || errno == EPERM ? kNetAccessDenied : kNetGeneralFailure;
            return;
        }
        auto pause = std::chrono::milliseconds(1);
        for (;;) {
            struct flock whole {};
            whole.l_type = F_WRLCK;
            whole.l_whence = SEEK_SET;
            if (fcntl(fd_, F_OFD_SETLK, &whole) == 0) {
                result_ = kNetOk;
                return;
            }
            if (errno != EAGAIN && errno != EACCES && errno != EINTR) {
                result_ = kNetGeneralFailure;
                return;
            }
            if (Clock::now() + pause > until) {
                result_ = kNetBusy;
                return;
            }
            std::this_thread::sleep_for(pause);
            pause = std::min(pause * 2, std::chrono::milliseconds(16));
        }
    }
    ~TableLock()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    TableLock(const TableLock&) = delete;
    TableLock& operator=(const TableLock&) = delete;
    // kNetOk while it is held.
    int result() const { return result_; }

private:
    int fd_ = -1;
    int result_ = kNetGeneralFailure;
};

// What a judgement decided: the verdict, and the change to make when it is kNetOk.
struct Decision {
    int verdict = kNetGeneralFailure;
    std::function<int()> change;
    // The change's result that says the entry it was judged on has gone or
    // come since (judge again), kNetOk for none.
    int stale = kNetOk;
};

// Takes the lock, reads the tables while watching them, and judges; tables
// that changed under the read or the judgement are read and judged again.
int JudgedChange(bool neighbours, const std::function<Decision(NetSnapshot&)>& decide)
{
    const Clock::time_point start = Clock::now();
    const Clock::time_point sendBy = start + std::chrono::milliseconds(kTableChangeBudgetMs);
    TableLock lock(std::min(start + std::chrono::milliseconds(kTableLockWaitMs), sendBy));
    if (lock.result() != kNetOk)
        return lock.result();
    for (int attempt = 0; attempt < kReadTries; ++attempt) {
        NlWatch watch;
        NetSnapshot s;
        if (!ReadNetSnapshot(&s, neighbours))
            return kNetGeneralFailure;
        Decision d = decide(s);
        if (watch.Changed())
            continue;
        if (d.verdict != kNetOk)
            return d.verdict;
        // Sent later, the change could outlast the helper's own bound and be
        // made while its caller hears of a failure.
        if (Clock::now() > sendBy)
            return kNetBusy;
        int result = d.change();
        if (d.stale == kNetOk || result != d.stale)
            return result;
    }
    return kNetBusy;
}

// Puts the entry of (ifindex, address) as asked for alone in place of what the
// dump gave there; false when it cannot be read.
bool ReadExactNeighbour(NetSnapshot* s, uint32_t ifindex, uint32_t address, bool* there)
{
    s->neighbours.erase(std::remove_if(s->neighbours.begin(), s->neighbours.end(),
                                       [&](const NlNeighbour& n) {
                                           return n.ifindex == ifindex && n.address == address;
                                       }),
                        s->neighbours.end());
    NlNeighbour exact;
    int got = NlGetNeighbour(ifindex, address, &exact);
    *there = got == kNetOk;
    if (*there)
        s->neighbours.push_back(exact);
    return got == kNetOk || got == kNetNotFound;
}

bool IsHostAddressValue(uint32_t address)
{
    // Network order in memory: the first octet is the first byte.
    const uint8_t first = reinterpret_cast<const uint8_t*>(&address)[0];
    return first != 0 && first != 127 && first < 224;
}

const NlNeighbour* FindNeighbour(const NetSnapshot& s, uint32_t ifindex, uint32_t address)
{
    for (const NlNeighbour& n : s.neighbours)
        if (n.ifindex == ifindex && n.address == address)
            return &n;
    return nullptr;
}

bool InterfaceOwns(const NetSnapshot& s, uint32_t ifindex, uint32_t address)
{
    for (const NlAddress& a : s.addresses)
        if (a.ifindex == ifindex && a.local == address)
            return true;
    return false;
}

// The key under which the kernel replaces a route: table, destination, tos, priority.
bool SharesHostRouteKey(const NlRoute& r, uint32_t destination)
{
    return r.table == RT_TABLE_MAIN && r.prefix == 32 && r.destination == destination &&
           r.tos == 0 && r.priority == kHostRouteMetric;
}

}  // namespace

void NetSnapshot::Index()
{
    untouchable.clear();
    unreadableNexthop = false;
    for (const NlAddress& a : addresses) {
        untouchable.insert(a.local);
        if (a.broadcast)
            untouchable.insert(a.broadcast);
        if (a.prefix >= 1 && a.prefix <= 30) {  // a /31 or /32 has no network or broadcast address
            uint32_t mask = htonl(~0u << (32 - a.prefix));
            untouchable.insert(a.local & mask);
            untouchable.insert(a.local | ~mask);
        }
    }
    std::unordered_map<uint32_t, const NlNexthop*> byId;
    for (const NlNexthop& n : nexthops) {
        byId[n.id] = &n;
        if (n.gateway)
            untouchable.insert(n.gateway);
    }
    for (const NlRoute& r : routes) {
        untouchable.insert(r.gateways.begin(), r.gateways.end());
        if (r.nexthopId == 0)
            continue;
        // A group's members are plain nexthops (the kernel nests no groups); each
        // gateway above is already in the set, so only their presence is checked.
        auto found = byId.find(r.nexthopId);
        if (found == byId.end()) {
            unreadableNexthop = true;
            continue;
        }
        for (uint32_t member : found->second->members)
            if (byId.find(member) == byId.end())
                unreadableNexthop = true;
    }
}

bool ReadNetSnapshot(NetSnapshot* out, bool neighbours)
{
    *out = NetSnapshot();
    if (!NlDumpLinks(&out->links) || !NlDumpAddresses(&out->addresses) ||
        !NlDumpRoutes(&out->routes) || (neighbours && !NlDumpNeighbours(&out->neighbours)))
        return false;
    // A kernel without nexthop objects has no route that uses one; when one does
    // and the objects cannot be read, Index() says so.
    if (!NlDumpNexthops(&out->nexthops))
        out->nexthops.clear();
    out->Index();
    return true;
}

bool DoesArp(const NlLink& link)
{
    return link.type == ARPHRD_ETHER && (link.flags & IFF_UP) &&
           !(link.flags & (IFF_LOOPBACK | IFF_POINTOPOINT | IFF_NOARP));
}

bool DoesArp(const NetSnapshot& s, uint32_t ifindex)
{
    for (const NlLink& link : s.links)
        if (link.ifindex == ifindex)
            return ifindex != 0 && DoesArp(link);
    return false;
}

bool MayChangeEntryFor(const NetSnapshot& s, uint32_t address)
{
    return IsHostAddressValue(address) && !s.unreadableNexthop && !s.untouchable.count(address);
}

bool IsDynamicNeighbour(const NlNeighbour& n)
{
    return !(n.state & (NUD_PERMANENT | NUD_NOARP)) && !(n.flags & (NTF_EXT_LEARNED | NTF_PROXY));
}

bool IsToolsNeighbour(const NlNeighbour& n)
{
    return (n.state & NUD_PERMANENT) && n.protocol == kToolProtocol;
}

bool IsEarlierToolsNeighbour(const NlNeighbour& n)
{
    return (n.state & NUD_PERMANENT) && n.protocol == kEarlierToolProtocol;
}

bool IsDeviceMac(const uint8_t mac[6])
{
    // The group bit is set in multicast and broadcast addresses.
    return !(mac[0] & 0x01) && std::any_of(mac, mac + 6, [](uint8_t b) { return b != 0; });
}

bool IsToolsRoute(const NlRoute& r)
{
    return r.table == RT_TABLE_MAIN && r.prefix == 32 && r.type == RTN_UNICAST &&
           r.scope == RT_SCOPE_LINK && r.protocol == kToolProtocol &&
           r.priority == kHostRouteMetric && r.tos == 0 && r.nexthopId == 0 && r.legs == 1 &&
           r.gateways.empty() && r.oif != 0;
}

int JudgeSetNeighbour(const NetSnapshot& s, uint32_t ifindex, uint32_t address)
{
    if (!DoesArp(s, ifindex) || !MayChangeEntryFor(s, address))
        return kNetInvalidParameter;
    const NlNeighbour* there = FindNeighbour(s, ifindex, address);
    if (there && IsToolsNeighbour(*there))
        return kNetOk;  // ours: replaced, not added
    if (there && !IsDynamicNeighbour(*there))
        return kNetAlreadyExists;  // the administrator's (or the kernel's) stays
    size_t ours = size_t(std::count_if(s.neighbours.begin(), s.neighbours.end(), IsToolsNeighbour));
    return ours < kMaxToolEntries ? kNetOk : kNetNoResources;
}

int JudgeDeleteNeighbour(const NetSnapshot& s, uint32_t ifindex, uint32_t address,
                         const uint8_t mac[6])
{
    const NlNeighbour* there = FindNeighbour(s, ifindex, address);
    if (!there)
        return kNetNotFound;
    if (IsToolsNeighbour(*there) || IsEarlierToolsNeighbour(*there))
        return there->lladdrLength == 6 && std::memcmp(there->lladdr, mac, 6) == 0
                   ? kNetOk
                   : kNetInvalidParameter;
    if (IsDynamicNeighbour(*there) && DoesArp(s, ifindex) && MayChangeEntryFor(s, address))
        return kNetOk;
    return kNetInvalidParameter;
}

int JudgePutHostRoute(const NetSnapshot& s, uint32_t ifindex, uint32_t destination,
                      uint32_t source, bool create)
{
    if (!DoesArp(s, ifindex) || !MayChangeEntryFor(s, destination) ||
        !InterfaceOwns(s, ifindex, source))
        return kNetInvalidParameter;
    bool exists = false;
    for (const NlRoute& r : s.routes) {
        if (!SharesHostRouteKey(r, destination))
            continue;
        if (create)
            return kNetAlreadyExists;
        if (!IsToolsRoute(r))
            return kNetInvalidParameter;  // a replace would take the administrator's
        exists = true;
    }
    if (!create)
        return exists ? kNetOk : kNetNotFound;
    size_t ours = size_t(std::count_if(s.routes.begin(), s.routes.end(), IsToolsRoute));
    return ours < kMaxToolEntries ? kNetOk : kNetNoResources;
}

int JudgeDeleteHostRoute(const NetSnapshot& s, uint32_t ifindex, uint32_t destination)
{
    // Every route the exact delete request could match must be ours.
    bool found = false;
    for (const NlRoute& r : s.routes) {
        if (!SharesHostRouteKey(r, destination) || r.type != RTN_UNICAST ||
            r.scope != RT_SCOPE_LINK || r.protocol != kToolProtocol || r.oif != ifindex)
            continue;
        if (!IsToolsRoute(r))
            return kNetInvalidParameter;
        found = true;
    }
    return found ? kNetOk : kNetNotFound;
}

int SetToolNeighbour(uint32_t ifindex, uint32_t address, const uint8_t mac[6])
{
    if (!IsDeviceMac(mac))
        return kNetInvalidParameter;
    return JudgedChange(true, [&](NetSnapshot& s) {
        Decision d;
        bool there = false;
        if (!ReadExactNeighbour(&s, ifindex, address, &there))
            return d;
        d.verdict = JudgeSetNeighbour(s, ifindex, address);
        // Created only where the judgement saw none, so that an entry it did
        // not see is never replaced; else only the entry judged.
        d.change = [=] { return NlSetNeighbour(ifindex, address, mac, kToolProtocol, !there); };
        d.stale = there ? kNetNotFound : kNetAlreadyExists;
        return d;
    });
}

int DeleteToolNeighbour(uint32_t ifindex, uint32_t address, const uint8_t mac[6])
{
    return JudgedChange(true, [&](NetSnapshot& s) {
        Decision d;
        bool there = false;
        if (!ReadExactNeighbour(&s, ifindex, address, &there))
            return d;
        d.verdict = JudgeDeleteNeighbour(s, ifindex, address, mac);
        d.change = [=] { return NlDeleteNeighbour(ifindex, address); };
        return d;
    });
}

int PutToolHostRoute(uint32_t ifindex, uint32_t destination, uint32_t source, bool create)
{
    return JudgedChange(false, [&](NetSnapshot& s) {
        Decision d;
        d.verdict = JudgePutHostRoute(s, ifindex, destination, source, create);
        d.change = [=] {
            return NlPutHostRoute({ifindex, destination, source, kToolProtocol, kHostRouteMetric},
                                  create);
        };
        return d;
    });
}

int DeleteToolHostRoute(uint32_t ifindex, uint32_t destination)
{
    return JudgedChange(false, [&](NetSnapshot& s) {
        Decision d;
        d.verdict = JudgeDeleteHostRoute(s, ifindex, destination);
        d.change = [=] {
            return NlDeleteHostRoute({ifindex, destination, 0, kToolProtocol, kHostRouteMetric});
        };
        return d;
    });
}
