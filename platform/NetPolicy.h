// What the tool may change in the host's neighbour and route tables: one rule
// set for the orv-netadmin helper and for a process that holds CAP_NET_ADMIN
// itself. A change takes the tables' lock (one change at a time, whoever asks),
// reads the tables while watching them, is judged here, and only then made;
// tables that changed under the read are read again.
//
// The tool touches only what it made: permanent neighbour entries that carry
// its protocol (and the host's dynamic ones), and /32 link routes with its
// protocol and metric. It never changes the entry of an address the host's own
// traffic depends on (its addresses, any route's or nexthop's gateway, a local
// subnet's network or broadcast address, 0/8, 127/8, multicast and above), and
// nothing on an interface that does not resolve its neighbours with ARP.
#pragma once
#include <linux/rtnetlink.h>

#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "platform/NetLink.h"

// The protocol the tool's neighbour entries and routes carry: a number of its
// own, which neither the kernel, iproute2's rt_protos nor a routing daemon
// names (those use 0-18, 42, 80, 99 and 186-198), so that nothing an
// administrator or a network manager makes (`proto static`, ...) looks like
// the tool's.
inline constexpr uint8_t kToolProtocol = 213;
// What earlier versions marked their neighbour entries with: such an entry is
// removed only where it carries the MAC address this run set there.
inline constexpr uint8_t kEarlierToolProtocol = RTPROT_STATIC;
// The only priority of the tool's host routes.
inline constexpr uint32_t kHostRouteMetric = 20;
// The tool needs a few entries per device at a time; past this many of its own
// neighbour entries, or of its own routes, a new one is refused.
inline constexpr size_t kMaxToolEntries = 1024;
// A change waits this long for another one to end, and is not sent at all
// past kTableChangeBudgetMs after it was asked for (kNetBusy then).
inline constexpr uint32_t kTableLockWaitMs = 2000;
inline constexpr uint32_t kTableChangeBudgetMs = 3000;

// The tables one judgement reads, once.
struct NetSnapshot {
    std::vector<NlLink> links;
    std::vector<NlAddress> addresses;
    std::vector<NlNeighbour> neighbours;
    std::vector<NlRoute> routes;
    std::vector<NlNexthop> nexthops;

    // Filled by Index() from the tables above.
    std::unordered_set<uint32_t> untouchable;  // addresses, gateways, subnet edges
    bool unreadableNexthop = false;            // a route's nexthop object not found
    void Index();
};

// Reads links, addresses, routes and nexthop objects (and the neighbour table
// when asked) once, then indexes them. False when a table cannot be read.
bool ReadNetSnapshot(NetSnapshot* out, bool neighbours);

// The interface is up, Ethernet, and neither loopback, point-to-point nor NOARP.
bool DoesArp(const NetSnapshot& s, uint32_t ifindex);
bool DoesArp(const NlLink& link);
// The address is a host address whose entries the host's own traffic does not
// depend on, and every route's gateway could be read.
bool MayChangeEntryFor(const NetSnapshot& s, uint32_t address);
// A neighbour entry the kernel learned and relearns by itself.
bool IsDynamicNeighbour(const NlNeighbour& n);
// A permanent neighbour entry with the tool's protocol.
bool IsToolsNeighbour(const NlNeighbour& n);
// A permanent neighbour entry as earlier versions marked theirs.
bool IsEarlierToolsNeighbour(const NlNeighbour& n);
// A MAC address a device can have: unicast and not all zero.
bool IsDeviceMac(const uint8_t mac[6]);
// A route of the tool's own kind.
bool IsToolsRoute(const NlRoute& r);

// The judgements: kNetOk when the change may be made, else the result to give.
// The neighbour judgements read s.neighbours for the entry there.
int JudgeSetNeighbour(const NetSnapshot& s, uint32_t ifindex, uint32_t address);
// mac is the one the tool set there; a dynamic entry goes whatever its address.
int JudgeDeleteNeighbour(const NetSnapshot& s, uint32_t ifindex, uint32_t address,
                         const uint8_t mac[6]);
int JudgePutHostRoute(const NetSnapshot& s, uint32_t ifindex, uint32_t destination,
                      uint32_t source, bool create);
int JudgeDeleteHostRoute(const NetSnapshot& s, uint32_t ifindex, uint32_t destination);

// Lock, read, judge, change: what the helper does for its caller, and what a
// process with the capability does itself. kNetBusy when the lock could not be
// had in time or the tables kept changing under every read; kNetAccessDenied
// without CAP_NET_ADMIN.
int SetToolNeighbour(uint32_t ifindex, uint32_t address, const uint8_t mac[6]);
int DeleteToolNeighbour(uint32_t ifindex, uint32_t address, const uint8_t mac[6]);
int PutToolHostRoute(uint32_t ifindex, uint32_t destination, uint32_t source, bool create);
int DeleteToolHostRoute(uint32_t ifindex, uint32_t destination);
