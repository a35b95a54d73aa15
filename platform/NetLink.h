// The table changes over rtnetlink (libnl-route-3), for a process that holds
// CAP_NET_ADMIN: NetTables.cpp and the orv-netadmin helper use them. Every call
// opens its own netlink socket (libnl sockets are not thread-safe). Arguments
// are validated here, so the helper cannot be talked into anything else.
#pragma once
#include <cstdint>

#include "platform/NetTables.h"

int NetlinkSetNeighbour(uint32_t ifindex, uint32_t address, const uint8_t mac[6]);
int NetlinkDeleteNeighbour(uint32_t ifindex, uint32_t address);
// A /32 main-table unicast link-scope route to destination through ifindex, with
// source as preferred source (it must be an address of that interface), priority
// metric and protocol static. create false: replace an existing one only.
int NetlinkPutHostRoute(uint32_t ifindex, uint32_t destination, uint32_t source, uint32_t metric,
                        bool create);
// Deletes one main-table unicast route that is not a kernel route.
int NetlinkDeleteRoute(const IpForwardRow& row);

// Error numbers of the tables' face from a negative libnl result.
int NetResultFromNl(int nlError);
