#include "device/IpHelper.h"

#include <array>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>

#include "platform/AddressText.h"
#include "platform/MessageSink.h"
#include "platform/NetPolicy.h"
#include "platform/NetTables.h"
#include "platform/PeerAddress.h"
#include "platform/RouteLookup.h"
#include "platform/SocketTable.h"
#include "platform/Trace.h"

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

// The interface each device address was last made reachable on in this run:
// the one whose dynamic entry for it a clean-up naming no interface may take.
// The same address on another of the host's links is another host.
std::map<uint32_t, uint32_t> g_deviceInterface;
// And by the interface the caller named: where a delete naming it works, the
// same interface unless the set found that one without the address.
std::map<std::pair<uint32_t, uint32_t>, uint32_t> g_placed;

void RememberInterface(uint32_t named, uint32_t address, uint32_t ifindex)
{
    std::lock_guard<std::mutex> hold(g_setLock);
    g_deviceInterface[address] = ifindex;
    if (named != 0)
        g_placed[{named, address}] = ifindex;
}

// The one interface a delete naming interfaceIndex takes the device's entries
// from; 0 for every interface, for a record that names none or an interface
// that is gone (what was set on it went with it).
uint32_t DeleteInterface(uint32_t interfaceIndex, uint32_t address)
{
    if (interfaceIndex == 0)
        return 0;
    {
        std::lock_guard<std::mutex> hold(g_setLock);
        auto found = g_placed.find({interfaceIndex, address});
        if (found != g_placed.end())
            return found->second;
    }
    for (const IpAddrRow& a : GetIpAddrTable())
        if (a.ifindex == interfaceIndex)
            return interfaceIndex;
    Trace("%s was heard on interface %u, which is gone: its entries go wherever this run set them\n",
          FormatAddress(address).c_str(), interfaceIndex);
    return 0;
}

// That interface; for an address this run never set up, the one the kernel
// sends to it through. 0 when neither is known.
uint32_t DeviceInterface(uint32_t address)
{
    {
        std::lock_guard<std::mutex> hold(g_setLock);
        auto found = g_deviceInterface.find(address);
        if (found != g_deviceInterface.end())
            return found->second;
    }
    KernelRoute route;
    return LookUpRoute(address, &route) == RouteAnswer::Found ? route.oif : 0;
}

// The row of the interface that heard the device, for its entry and its route
// alike. Where that is not known, or no longer holds the address with ARP, the
// first with the address that does, one whose link is up before one whose
// link is down (no device answers there).
const IpAddrRow* InterfaceRow(const std::vector<IpAddrRow>& rows, uint32_t interfaceAddress,
                              uint32_t interfaceIndex, uint32_t deviceAddress)
{
    if (interfaceIndex != 0) {
        for (const IpAddrRow& a : rows)
            if (a.ifindex == interfaceIndex && a.address == interfaceAddress && a.arp)
                return &a;
        Trace("%s was heard on interface %u, which no longer holds %s with ARP: the first that does "
              "takes its entries\n",
              FormatAddress(deviceAddress).c_str(), interfaceIndex, FormatAddress(interfaceAddress).c_str());
    }
    const IpAddrRow* found = nullptr;
    for (const IpAddrRow& a : rows) {
        if (a.address != interfaceAddress || !a.arp)
            continue;
        if (a.carrier)
            return &a;
        if (!found)
            found = &a;
    }
    return found;
}

// The row a set acts on, remembered for the deletes: nullptr for an address
// no device can have, or where no interface doing ARP holds interfaceAddress.
const IpAddrRow* DeviceRow(const std::vector<IpAddrRow>& rows, uint32_t interfaceAddress, uint32_t interfaceIndex,
                           uint32_t deviceAddress)
{
    if (!IsUsablePeerAddress(deviceAddress))
        return nullptr;  // no device can be there: the command says so
    const IpAddrRow* a = InterfaceRow(rows, interfaceAddress, interfaceIndex, deviceAddress);
    if (a)
        RememberInterface(interfaceIndex, deviceAddress, a->ifindex);
    return a;
}

// Whether the kernel's own route to the device already leaves through the
// row's interface without a gateway (the subnet's route, or another on that
// link), so that the neighbour entry suffices. Another interface on the same
// or an overlapping subnet would take the device's traffic elsewhere.
bool KernelSendsOnLink(const IpAddrRow& row, uint32_t deviceAddress)
{
    KernelRoute route;
    switch (LookUpRoute(deviceAddress, &route)) {
    case RouteAnswer::Found:
        return route.oif == row.ifindex && route.gateway == 0 && !route.foreignGateway;
    case RouteAnswer::NoRoute:
        return false;
    case RouteAnswer::Unknown:
        break;
    }
    return (row.address & row.netmask) == (deviceAddress & row.netmask);
}

// Another instance of the program (or any other process) still talks to the
// device through the entry and route, whichever instance set them: they stay,
// and the last one to finish removes them. A socket table that cannot be read
// holds nothing back, as before there was such a check.
bool InUseElsewhere(uint32_t deviceAddress)
{
    if (AnotherProcessConnectedTo(deviceAddress) != SocketAnswer::Connected)
        return false;
    Trace("the entries for %s stay: another process is connected to it\n",
          FormatAddress(deviceAddress).c_str());
    return true;
}

}  // namespace

void DoSetIpNetEntry(uint32_t interfaceAddress, uint32_t interfaceIndex, const uint8_t mac[6],
                     uint32_t deviceAddress)
{
    std::vector<IpAddrRow> addresses = GetIpAddrTable();
    if (addresses.empty()) {
        ShowMessageBox("SetIpNetEntry table not found.", MessageIcon::Error);
        return;
    }
    const IpAddrRow* a = DeviceRow(addresses, interfaceAddress, interfaceIndex, deviceAddress);
    if (!a)
        return;
    IpNetRow row;
    row.ifindex = a->ifindex;
    row.physAddrLength = 6;
    std::memcpy(row.physAddr, mac, 6);
    row.address = deviceAddress;
    row.type = kIpNetStatic;
    if (SetIpNetEntry(row) == kNetOk)
        RememberSet(row.ifindex, deviceAddress, mac);
}

void DoDeleteIpNetEntry(uint32_t interfaceIndex, uint32_t deviceAddress)
{
    if (InUseElsewhere(deviceAddress))
        return;
    const uint32_t only = DeleteInterface(interfaceIndex, deviceAddress);
    const uint32_t deviceInterface = only ? only : DeviceInterface(deviceAddress);
    for (const IpNetRow& row : GetIpNetTable()) {
        if (row.address != deviceAddress || (only && row.ifindex != only))
            continue;
        if (row.type == kIpNetStatic) {
            // The administrator's entry, or one replaced since: it stays.
            if (row.toolsOwn && WasSetAsIs(row) && DeleteIpNetEntry(row) == kNetOk)
                Forget(row.ifindex, row.address);
            continue;
        }
        if ((row.type == kIpNetDynamic || row.type == kIpNetInvalid) && row.ifindex == deviceInterface)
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

void DoSetIpForwardEntry(uint32_t interfaceAddress, uint32_t interfaceIndex, uint32_t deviceAddress)
{
    std::vector<IpAddrRow> addresses = GetIpAddrTable();
    if (addresses.empty()) {
        ShowMessageBox("DoSetIpForwardEntry table not found.", MessageIcon::Error);
        return;
    }
    const IpAddrRow* a = DeviceRow(addresses, interfaceAddress, interfaceIndex, deviceAddress);
    if (!a || KernelSendsOnLink(*a, deviceAddress))
        return;
    IpForwardRow route;
    route.destination = deviceAddress;
    route.mask = 0xFFFFFFFFu;
    route.nextHop = interfaceAddress;
    route.ifindex = a->ifindex;
    route.type = kIpForwardDirect;
    route.protocol = kToolProtocol;
    route.metric1 = kHostRouteMetric;
    int result = SetIpForwardEntry(route);
    if (result == kNetOk)
        return;
    if (result == kNetNotSupported || result == kNetInvalidParameter) {
        ShowMessageBox("Set forward entry fail", MessageIcon::None);
        return;
    }
    // Without the right to change routes, or with the tables held past the
    // wait, a create is refused alike; one refusal (and its one trace line)
    // is enough.
    if (result != kNetAccessDenied && result != kNetBusy)
        CreateIpForwardEntry(route);
}

void DoDeleteIpForwardEntry(uint32_t interfaceIndex, uint32_t deviceAddress)
{
    std::vector<IpForwardRow> routes = GetIpForwardTable();
    if (routes.empty()) {
        ShowMessageBox("DoDeleteIpForwardEntry table not found.", MessageIcon::Error);
        return;
    }
    if (InUseElsewhere(deviceAddress))
        return;
    const uint32_t only = DeleteInterface(interfaceIndex, deviceAddress);
    for (const IpForwardRow& row : routes)
        if (row.destination == deviceAddress && row.toolsOwn && (!only || row.ifindex == only))
            DeleteIpForwardEntry(row);
}

void SetDeviceEntries(const ServerInfo& server)
{
    DoSetIpNetEntry(server.localAddress, server.localInterface, server.mac, server.ipAddress);
    DoSetIpForwardEntry(server.localAddress, server.localInterface, server.ipAddress);
}

void DeleteDeviceEntries(const ServerInfo& server)
{
    DoDeleteIpNetEntry(server.localInterface, server.ipAddress);
    DoDeleteIpForwardEntry(server.localInterface, server.ipAddress);
}
