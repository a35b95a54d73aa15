// orv-netadmin: sets or deletes one permanent neighbour entry or one /32 link
// route, for a caller without CAP_NET_ADMIN. Every argument is checked, and
// every change is judged by the rules of platform/NetPolicy.h, the same that
// bind a caller with the capability: only the tool's own entries and routes,
// on interfaces that do ARP, never for an address the host's own traffic
// depends on. It holds its capability for the members of one group only, and
// reads nothing its caller chose but its arguments: nothing in it, nor in any
// library it links, reads the environment or a file. The exit code carries the
// result (NetAdminProtocol.h). This is its command line; NetAdminMain.cpp its
// start.
//
//   orv-netadmin neigh-set IFINDEX ADDRESS MAC
//   orv-netadmin neigh-del IFINDEX ADDRESS MAC    (MAC: the one the tool set)
//   orv-netadmin route-add IFINDEX ADDRESS SOURCE
//   orv-netadmin route-change IFINDEX ADDRESS SOURCE
//   orv-netadmin route-del IFINDEX ADDRESS
#include "platform/netadmin/NetAdminCommand.h"

#include <arpa/inet.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/AddressText.h"
#include "platform/NetAdminProtocol.h"
#include "platform/NetPolicy.h"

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

bool ParseIfindex(const char* text, uint32_t* out)
{
    return ParseNumber(text, 0x7FFFFFFF, out) && *out != 0;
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

int Usage()
{
    std::fputs("usage: orv-netadmin neigh-set|neigh-del|route-add|route-change|route-del ...\n",
               stderr);
    return NetResultToExitCode(kNetInvalidParameter);
}

}  // namespace

int NetAdminCommand(int argc, char** argv)
{
    if (argc < 2)
        return Usage();
    const std::string op = argv[1];
    uint32_t ifindex = 0, address = 0, source = 0;
    uint8_t mac[6];
    int result;
    if ((op == "neigh-set" || op == "neigh-del") && argc == 5) {
        if (!ParseIfindex(argv[2], &ifindex) || !ParseAddress(argv[3], &address) ||
            !ParseMac(argv[4], mac))
            return Usage();
        result = op == "neigh-set" ? SetToolNeighbour(ifindex, address, mac)
                                   : DeleteToolNeighbour(ifindex, address, mac);
    } else if ((op == "route-add" || op == "route-change") && argc == 5) {
        if (!ParseIfindex(argv[2], &ifindex) || !ParseAddress(argv[3], &address) ||
            !ParseAddress(argv[4], &source))
            return Usage();
        result = PutToolHostRoute(ifindex, address, source, op == "route-add");
    } else if (op == "route-del" && argc == 4) {
        if (!ParseIfindex(argv[2], &ifindex) || !ParseAddress(argv[3], &address))
            return Usage();
        result = DeleteToolHostRoute(ifindex, address);
    } else {
        return Usage();
    }
    return NetResultToExitCode(result);
}
