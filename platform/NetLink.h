// The table changes over rtnetlink (libnl-route-3), for a process that holds
// CAP_NET_ADMIN: NetTables.cpp and the orv-netadmin helper use them. Every call
// opens its own netlink socket (libnl sockets are not thread-safe). Arguments
// are validated here, so the helper cannot be talked into anything else.
#pragma once
#include <cstdint>

#include "platform/NetTables.h"

struct nl_addr;

int NetlinkSetNeighbour(uint32_t ifindex, uint32_t address, const uint8_t mac[6]);
int NetlinkDeleteNeighbour(uint32_t ifindex, uint32_t address);
// A /32 main-table unicast link-scope route to destination through ifindex, with
// source as preferred source (it must be an address of that interface), priority
// metric and protocol static. create false: replace an existing one only.
int NetlinkPutHostRoute(uint32_t ifindex, uint32_t destination, uint32_t source, uint32_t metric,
                        bool create);
// Deletes one main-table unicast route that is not a kernel route.
int NetlinkDeleteRoute(const IpForwardRow& row);

// Whether a table change for address leaves the host's own traffic alone: it is
// none of the host's addresses and no gateway of any route (any table, any
// nexthop). strict, the helper's rule, also wants a host address (not 0, 127/8,
// multicast, 255.255.255.255) that is no local subnet's network or broadcast
// address. False when the tables cannot be read.
bool MayChangeEntryFor(uint32_t address, bool strict);

// An IPv4 libnl address in network order; 0 for anything else.
uint32_t NlIpv4(nl_addr* a);

// Error numbers of the tables' face from a negative libnl result.
int NetResultFromNl(int nlError);
