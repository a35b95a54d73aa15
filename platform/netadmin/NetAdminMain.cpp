// orv-netadmin: adds or deletes one permanent neighbour or one /32 link route,
// for a caller without CAP_NET_ADMIN. Every argument is checked; nothing else
// can be asked of it. It holds its capability for the members of one group
// only, and even for them it leaves alone every entry the host's own traffic
// depends on (its addresses, its gateways, its subnets' network and broadcast
// addresses) and every route but the /32 link routes the tool adds. The exit
// code carries the result (NetAdminProtocol.h).
//
//   orv-netadmin neigh-set IFINDEX ADDRESS MAC
//   orv-netadmin neigh-del IFINDEX ADDRESS
//   orv-netadmin route-add IFINDEX ADDRESS SOURCE
//   orv-netadmin route-change IFINDEX ADDRESS SOURCE
//   orv-netadmin route-del IFINDEX ADDRESS PREFIX PRIORITY PROTOCOL TOS TABLE TYPE
#include <arpa/inet.h>
#include <linux/rtnetlink.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/AddressText.h"
#include "platform/NetAdminProtocol.h"
#include "platform/NetLink.h"

namespace {

bool ParseNumber(const char* text, uint32_t max, uint32_t* out)
{
    if (!text || !*text || std::strlen(text) > 10)
        return false;
    uint64_t v = 0;
    for (const char* p = text; *p; ++p) {
        if (*p < '0' || *p > '9')
            return false;
        v = v * 10 + uint32_t(*p - '0');
    }
    if (v > max)
        return false;
    *out = uint32_t(v);
    return true;
}

bool ParseAddress(const char* text, uint32_t* out)
{
    in_addr a{};
    if (!text || inet_pton(AF_INET, text, &a) != 1)
        return false;
    *out = a.s_addr;
    return true;
}

// Exactly six two-digit hex groups separated by ':'.
bool ParseMac(const char* text, uint8_t mac[6])
{
    return text && ParseMacGroups(text, std::strlen(text), ':', mac);
}

// A route with the key route-change replaces (destination/32, main table,
// priority kHostRouteMetric, tos 0) that is not one of ours stays as it is.
bool ReplacesOnlyOurRoute(uint32_t destination)
{
    for (const IpForwardRow& r : GetIpForwardTable()) {
        if (r.destination != destination || r.mask != 0xFFFFFFFFu || r.table != RT_TABLE_MAIN ||
            r.metric1 != kHostRouteMetric || r.tos != 0)
            continue;
        if (r.type != kIpForwardDirect || r.routeType != RTN_UNICAST ||
            r.scope != RT_SCOPE_LINK || r.protocol != RTPROT_STATIC)
            return false;
    }
    return true;
}

int Refused()
{
    return NetResultToExitCode(kNetInvalidParameter);
}

int Usage()
{
    std::fputs("usage: orv-netadmin neigh-set|neigh-del|route-add|route-change|route-del ...\n",
               stderr);
    return Refused();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return Usage();
    std::string op = argv[1];
    uint32_t ifindex = 0, address = 0;
    int result;
    if (op == "neigh-set" && argc == 5) {
        uint8_t mac[6];
        if (!ParseNumber(argv[2], 0x7FFFFFFF, &ifindex) || !ParseAddress(argv[3], &address) ||
            !ParseMac(argv[4], mac))
            return Usage();
        if (!MayChangeEntryFor(address, true))
            return Refused();
        result = NetlinkSetNeighbour(ifindex, address, mac);
    } else if (op == "neigh-del" && argc == 4) {
        if (!ParseNumber(argv[2], 0x7FFFFFFF, &ifindex) || !ParseAddress(argv[3], &address))
            return Usage();
        if (!MayChangeEntryFor(address, true))
            return Refused();
        result = NetlinkDeleteNeighbour(ifindex, address);
    } else if ((op == "route-add" || op == "route-change") && argc == 5) {
        uint32_t source = 0;
        if (!ParseNumber(argv[2], 0x7FFFFFFF, &ifindex) || !ParseAddress(argv[3], &address) ||
            !ParseAddress(argv[4], &source))
            return Usage();
        bool create = op == "route-add";
        if (!MayChangeEntryFor(address, true) || (!create && !ReplacesOnlyOurRoute(address)))
            return Refused();
        result = NetlinkPutHostRoute(ifindex, address, source, kHostRouteMetric, create);
    } else if (op == "route-del" && argc == 10) {
        IpForwardRow row;
        uint32_t prefix = 0;
        if (!ParseNumber(argv[2], 0x7FFFFFFF, &row.ifindex) ||
            !ParseAddress(argv[3], &row.destination) || !ParseNumber(argv[4], 32, &prefix) ||
            !ParseNumber(argv[5], 0xFFFFFFFF, &row.metric1) ||
            !ParseNumber(argv[6], 255, &row.protocol) || !ParseNumber(argv[7], 255, &row.tos) ||
            !ParseNumber(argv[8], 0xFFFFFFFF, &row.table) ||
            !ParseNumber(argv[9], 255, &row.routeType))
            return Usage();
        // The tool adds /32 host routes only; a wider route is the administrator's.
        if (prefix != 32 || !MayChangeEntryFor(row.destination, true))
            return Refused();
        row.mask = 0xFFFFFFFFu;
        result = NetlinkDeleteRoute(row);
    } else {
        return Usage();
    }
    return NetResultToExitCode(result);
}
