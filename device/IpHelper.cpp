#include "device/IpHelper.h"

#include <array>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>

#include "platform/MessageSink.h"
#include "platform/NetPolicy.h"
#include "platform/NetTables.h"

namespace {

// The MAC address this run set for each (interface, address): what a delete
// may remove of a static entry. Workers set and delete at the same time.
std::mutex g_setLock;
std::map<std::pair<uint32_t, uint32_t>, std::array<uint8_t, 6>> g_set;

void RememberSet(uint32_t ifindex, uint32_t address, const uint8_t mac[6])
{
    std::lock_guard<std::mutex> hold(g_setLock);
    std::memcpy(g_set[{ifindex, address}].data(), mac, 6);
}

// Whether row is the static entry this run set there, as it set it.
bool WasSetAsIs(const IpNetRow& row)
{
    std::lock_guard<std::mutex> hold(g_setLock);
    auto found = g_set.find({row.ifindex, row.address});
    return found != g_set.end() && row.physAddrLength == 6 &&
           std::memcmp(found->second.data(), row.physAddr, 6) == 0;
}

void Forget(uint32_t ifindex, uint32_t address)
{
    std::lock_guard<std::mutex> hold(g_setLock);
    g_set.erase({ifindex, address});
}

}  // namespace

void DoSetIpNetEntry(uint32_t interfaceAddress, const uint8_t mac[6], uint32_t deviceAddress)
{
    std::vector<IpAddrRow> addresses = GetIpAddrTable();
    if (addresses.empty()) {
        ShowMessageBox("SetIpNetEntry table not found.", MessageIcon::Error);
        return;
    }
    for (const IpAddrRow& a : addresses) {
        if (a.address != interfaceAddress)
            continue;
        if (!a.arp)
            return;
        IpNetRow row;
        row.ifindex = a.ifindex;
        row.physAddrLength = 6;
        std::memcpy(row.physAddr, mac, 6);
        row.address = deviceAddress;
        row.type = kIpNetStatic;
        if (SetIpNetEntry(row) == kNetOk)
            RememberSet(row.ifindex, deviceAddress, mac);
        return;
    }
}

void DoDeleteIpNetEntry(uint32_t deviceAddress)
{
    for (const IpNetRow& row : GetIpNetTable()) {
        if (row.address != deviceAddress)
            continue;
        if (row.type == kIpNetStatic) {
            // The administrator's entry, or one replaced since: it stays.
            if (row.toolsOwn && WasSetAsIs(row) && DeleteIpNetEntry(row) == kNetOk)
                Forget(row.ifindex, row.address);
            continue;
        }
        if (row.type == kIpNetDynamic || row.type == kIpNetInvalid)
            DeleteIpNetEntry(row);
    }
}

int HasIpNetEntry(uint32_t deviceAddress)
{
    for (const IpNetRow& row : GetIpNetTable())
        if (row.address == deviceAddress)
            return 1;
    return 0;
}

void DoSetIpForwardEntry(uint32_t interfaceAddress, uint32_t deviceAddress)
{
    std::vector<IpAddrRow> addresses = GetIpAddrTable();
    if (addresses.empty()) {
        ShowMessageBox("DoSetIpForwardEntry table not found.", MessageIcon::Error);
        return;
    }
    for (const IpAddrRow& a : addresses) {
        if (a.address != interfaceAddress || !a.arp)
            continue;
        if ((interfaceAddress & a.netmask) == (deviceAddress & a.netmask))
            continue;  // on the interface's subnet: the neighbour entry suffices
        IpForwardRow route;
        route.destination = deviceAddress;
        route.mask = 0xFFFFFFFFu;
        route.nextHop = interfaceAddress;
        route.ifindex = a.ifindex;
        route.type = kIpForwardDirect;
        route.protocol = kToolProtocol;
        route.metric1 = kHostRouteMetric;
        int result = SetIpForwardEntry(route);
        if (result == kNetOk)
            continue;
        if (result == kNetNotSupported || result == kNetInvalidParameter) {
            ShowMessageBox("Set forward entry fail", MessageIcon::None);
            continue;
        }
        // Without the right to change routes, or with the tables held past
        // the wait, a create is refused alike; one refusal (and its one trace
        // line) is enough.
        if (result != kNetAccessDenied && result != kNetBusy)
            CreateIpForwardEntry(route);
    }
}

void DoDeleteIpForwardEntry(uint32_t deviceAddress)
{
    std::vector<IpForwardRow> routes = GetIpForwardTable();
    if (routes.empty()) {
        ShowMessageBox("DoDeleteIpForwardEntry table not found.", MessageIcon::Error);
        return;
    }
    for (const IpForwardRow& row : routes)
        if (row.destination == deviceAddress && row.toolsOwn)
            DeleteIpForwardEntry(row);
}
