// The host's link, address, neighbour, route and nexthop tables over
// rtnetlink, spoken directly: the program and the orv-netadmin helper share
// it, and the helper holds CAP_NET_ADMIN, so nothing here reads the
// environment or a file (as a netlink library's start-up code would, before
// main). Every call opens its own socket. IPv4 addresses in network order.
// Replies are read as bytes, whole and in bounds (platform/NetLinkReader.h):
// a dump that is cut, ends in an error, or holds a message or attribute that
// does not parse is not read.
#pragma once
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct NlLink {
    uint32_t ifindex = 0;
    uint32_t flags = 0;  // IFF_*
    uint16_t type = 0;   // ARPHRD_*
};

struct NlAddress {
    uint32_t ifindex = 0;
    uint32_t local = 0;
    uint32_t broadcast = 0;
    uint8_t prefix = 0;
};

struct NlNeighbour {
    uint32_t ifindex = 0;
    uint32_t address = 0;
    uint16_t state = 0;    // NUD_*
    uint8_t flags = 0;     // NTF_*
    uint8_t protocol = 0;  // who set it; 0 unknown
    uint8_t lladdrLength = 0;
    uint8_t lladdr[8] = {};
};

struct NlRoute {
    uint32_t destination = 0;
    uint8_t prefix = 0;
    uint8_t tos = 0;
    uint8_t protocol = 0;
    uint8_t scope = 0;
    uint8_t type = 0;  // RTN_*
    uint32_t table = 0;
    uint32_t priority = 0;
    uint32_t prefsrc = 0;
    uint32_t oif = 0;        // the first next hop's interface
    uint32_t nexthopId = 0;  // a nexthop object (RTA_NH_ID); 0 none
    uint32_t legs = 0;       // next hops given in the route itself
    std::vector<uint32_t> gateways;  // IPv4 gateways of those, multipath legs included
};

struct NlNexthop {
    uint32_t id = 0;
    uint32_t oif = 0;
    uint32_t gateway = 0;        // IPv4 gateway; 0 none
    bool foreignGateway = false; // a gateway of another family
    bool group = false;
    std::vector<uint32_t> members;  // ids of a group's nexthops
};

// Each gives the whole table, or false when it cannot be read.
bool NlDumpLinks(std::vector<NlLink>* out);
bool NlDumpAddresses(std::vector<NlAddress>* out);
bool NlDumpNeighbours(std::vector<NlNeighbour>* out);
bool NlDumpRoutes(std::vector<NlRoute>* out);
bool NlDumpNexthops(std::vector<NlNexthop>* out);

// The one IPv4 neighbour entry of address on ifindex, asked for alone (a dump
// can miss one): kNetOk with *out, kNetNotFound when there is none.
int NlGetNeighbour(uint32_t ifindex, uint32_t address, NlNeighbour* out);

// The changes, exactly as asked; what may be asked is NetPolicy's to judge.
// Results are the tables' error numbers (NetTables.h).
// A permanent IPv4 neighbour address -> mac on ifindex marked with protocol.
// create: only where there is no entry (kNetAlreadyExists when one came);
// else it replaces the entry there (kNetNotFound when it went).
int NlSetNeighbour(uint32_t ifindex, uint32_t address, const uint8_t mac[6], uint8_t protocol,
                   bool create);
int NlDeleteNeighbour(uint32_t ifindex, uint32_t address);

// The one kind of route the tool makes: destination/32 in the main table,
// unicast, scope link through ifindex without a gateway, preferred source
// source, with protocol and priority. create false: replace the route of that
// key (table, destination, tos, priority), or kNetNotFound when there is none.
struct NlHostRoute {
    uint32_t ifindex = 0;
    uint32_t destination = 0;
    uint32_t source = 0;  // not needed to delete
    uint8_t protocol = 0;
    uint32_t priority = 0;
};
int NlPutHostRoute(const NlHostRoute& route, bool create);
// Deletes that route; every field but the source must match (a protocol of 0
// would match any, so it is refused).
int NlDeleteHostRoute(const NlHostRoute& route);

// The tables' error number for an errno of the kernel's.
int NetResultFromErrno(int error);

// The other end of every socket here: the kernel, unless a test or the fuzz
// entry stands in for it with replies of its own making.
class NlPeer {
public:
    virtual ~NlPeer() = default;
    // One request, whole.
    virtual bool Send(const uint8_t* data, size_t length) = 0;
    // The next datagram into buffer: its whole length (more than size when it
    // did not fit), 0 when none is there and wait is false, -1 when none can
    // be had. *sender is the port it came from, 0 for the kernel.
    virtual ssize_t Receive(uint8_t* buffer, size_t size, bool wait, uint32_t* sender) = 0;
};
// Opens one socket of a netlink protocol (NETLINK_ROUTE, NETLINK_SOCK_DIAG)
// that has joined these multicast groups (RTNLGRP_*).
using NlPeerOpener = std::unique_ptr<NlPeer> (*)(int protocol, const std::vector<uint32_t>& groups);
// nullptr puts the kernel back.
void NlSetPeerOpener(NlPeerOpener open);

// Watches the link, IPv4 address, IPv4 route and nexthop tables from its
// making on, so that a judgement knows whether what it read changed under it.
class NlWatch {
public:
    NlWatch();
    ~NlWatch();
    NlWatch(const NlWatch&) = delete;
    NlWatch& operator=(const NlWatch&) = delete;
    // Whether any of them changed since, or that cannot be known.
    bool Changed();

private:
    std::unique_ptr<NlPeer> peer_;
};
