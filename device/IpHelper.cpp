#include "device/IpHelper.h"

#include <linux/rtnetlink.h>

#include <cstring>

#include "platform/MessageSink.h"
#include "platform/NetAdminProtocol.h"
#include "platform/NetTables.h"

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
        IpNetRow row;
        row.ifindex = a.ifindex;
        row.physAddrLength = 6;
        std::memcpy(row.physAddr, mac, 6);
        row.address = deviceAddress;
        row.type = kIpNetStatic;
        SetIpNetEntry(row);
        return;
    }
}

void DoDeleteIpNetEntry(uint32_t deviceAddress)
{
    for (const IpNetRow& row : GetIpNetTable())
        if (row.address == deviceAddress)
            DeleteIpNetEntry(row);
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
        if (a.address != interfaceAddress)
            continue;
        if ((interfaceAddress & a.netmask) == (deviceAddress & a.netmask))
            continue;  // on the interface's subnet: the neighbour entry suffices
        IpForwardRow route;
        route.destination = deviceAddress;
        route.mask = 0xFFFFFFFFu;
        route.nextHop = interfaceAddress;
        route.ifindex = a.ifindex;
        route.type = kIpForwardDirect;
        route.protocol = RTPROT_STATIC;
        route.metric1 = kHostRouteMetric;
        int result = SetIpForwardEntry(route);
        if (result == kNetOk)
            continue;
        if (result == kNetNotSupported || result == kNetInvalidParameter) {
            ShowMessageBox("Set forward entry fail", MessageIcon::None);
            continue;
        }
        // Without the right to change routes a create is refused alike; one
        // refusal (and its one trace line) is enough.
        if (result != kNetAccessDenied)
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
    for (const IpForwardRow& row : routes) {
        // The local table and kernel routes carry the host's own addresses and
        // subnets; they are never ours to remove.
        if (row.destination != deviceAddress || row.table != RT_TABLE_MAIN ||
            row.routeType != RTN_UNICAST || row.protocol == RTPROT_KERNEL)
            continue;
        DeleteIpForwardEntry(row);
    }
}
