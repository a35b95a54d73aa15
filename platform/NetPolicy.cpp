#include "platform/NetPolicy.h"

#include <linux/neighbour.h>
#include <net/if.h>
#include <net/if_arp.h>
#include <netinet/in.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "platform/NetTables.h"

namespace {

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
    if (IsToolsNeighbour(*there))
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
    NetSnapshot s;
    if (!ReadNetSnapshot(&s, true))
        return kNetGeneralFailure;
    if (int verdict = JudgeSetNeighbour(s, ifindex, address))
        return verdict;
    return NlSetNeighbour(ifindex, address, mac, kToolProtocol);
}

int DeleteToolNeighbour(uint32_t ifindex, uint32_t address, const uint8_t mac[6])
{
    NetSnapshot s;
    if (!ReadNetSnapshot(&s, true))
        return kNetGeneralFailure;
    if (int verdict = JudgeDeleteNeighbour(s, ifindex, address, mac))
        return verdict;
    return NlDeleteNeighbour(ifindex, address);
}

int PutToolHostRoute(uint32_t ifindex, uint32_t destination, uint32_t source, bool create)
{
    NetSnapshot s;
    if (!ReadNetSnapshot(&s, false))
        return kNetGeneralFailure;
    if (int verdict = JudgePutHostRoute(s, ifindex, destination, source, create))
        return verdict;
    return NlPutHostRoute({ifindex, destination, source, kToolProtocol, kHostRouteMetric}, create);
}

int DeleteToolHostRoute(uint32_t ifindex, uint32_t destination)
{
    NetSnapshot s;
    if (!ReadNetSnapshot(&s, false))
        return kNetGeneralFailure;
    if (int verdict = JudgeDeleteHostRoute(s, ifindex, destination))
        return verdict;
    return NlDeleteHostRoute({ifindex, destination, 0, kToolProtocol, kHostRouteMetric});
}
