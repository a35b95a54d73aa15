// The host's interface address, neighbour (ARP) and route tables, and the few
// changes the device layer makes to them. Rows keep IPv4 addresses in network
// order. Reading needs no privilege; a change is made over rtnetlink when the
// calling thread holds CAP_NET_ADMIN, else through the orv-netadmin helper.
// Results of the changes are error numbers the device layer understands:
// 0 success, 87 invalid parameter, 50 not supported, others below.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

enum NetResult : int {
    kNetOk = 0,
    kNetAccessDenied = 5,
    kNetGeneralFailure = 31,
    kNetNotSupported = 50,
    kNetInvalidParameter = 87,
    kNetBusy = 170,  // another change held the tables past the wait, or they kept changing
    kNetNoResources = 1450,  // past the bound on the tool's own entries
    kNetNotFound = 1168,
    kNetAlreadyExists = 5010,
};

struct IpAddrRow {
    uint32_t address = 0;
    uint32_t ifindex = 0;
    uint32_t netmask = 0;
    // The interface resolves neighbours with ARP (NetPolicy.h's DoesArp): the
    // only kind a device can be reached through with a neighbour entry.
    bool arp = false;
    bool carrier = false;  // the link is up (IFF_LOWER_UP): a device may answer there
};

enum IpNetType : uint32_t {
    kIpNetOther = 1,    // no ARP on the link, or a kernel-owned entry
    kIpNetInvalid = 2,  // incomplete or failed
    kIpNetDynamic = 3,
    kIpNetStatic = 4,   // NUD_PERMANENT
};

struct IpNetRow {
    uint32_t ifindex = 0;
    uint32_t physAddrLength = 0;
    uint8_t physAddr[8] = {};
    uint32_t address = 0;
    uint32_t type = 0;  // IpNetType; an externally learned entry is kIpNetOther
    // Permanent, with the tool's protocol or the one earlier versions used
    // (NetPolicy.h): removed only where it carries the MAC this run set there.
    bool toolsOwn = false;
};

enum IpForwardType : uint32_t {
    kIpForwardDirect = 3,    // destination on the link, no gateway
    kIpForwardIndirect = 4,  // through a gateway
};

struct IpForwardRow {
    uint32_t destination = 0;
    uint32_t mask = 0;
    uint32_t nextHop = 0;    // gateway; for a direct route the preferred source
    uint32_t ifindex = 0;
    uint32_t type = 0;       // IpForwardType
    uint32_t protocol = 0;   // rtm_protocol (2 kernel, 4 static, ...)
    uint32_t metric1 = 0;    // route priority
    // What Linux needs besides to name one route exactly.
    uint32_t table = 0;
    uint32_t routeType = 0;  // RTN_*
    uint32_t tos = 0;
    uint32_t scope = 0;
    bool toolsOwn = false;  // a host route of the tool's own kind (NetPolicy.h)
};

// Each returns the whole table (empty when it cannot be read).
// Interface addresses: one row per IPv4 address, sorted by address.
std::vector<IpAddrRow> GetIpAddrTable();
std::vector<IpNetRow> GetIpNetTable();
std::vector<IpForwardRow> GetIpForwardTable();

// Every change is judged by NetPolicy.h's rules, for the helper and for a
// caller with the capability alike.
// Adds or replaces a permanent neighbour (6-byte address) on row.ifindex; an
// administrator's permanent entry there stays (kNetAlreadyExists).
int SetIpNetEntry(const IpNetRow& row);
// Deletes the neighbour row.address on row.ifindex when it is dynamic, or the
// tool's own with the address row.physAddr; anything else stays (87).
int DeleteIpNetEntry(const IpNetRow& row);
// Changes an existing host route of the tool's (mask 255.255.255.255, direct,
// nextHop = the interface's own address, which becomes the preferred source,
// metric 20); kNetNotFound when there is none. Only such routes are supported.
int SetIpForwardEntry(const IpForwardRow& row);
// Creates that host route.
int CreateIpForwardEntry(const IpForwardRow& row);
// Deletes one route as read by GetIpForwardTable when it is of the tool's own
// kind; any other is refused (87).
int DeleteIpForwardEntry(const IpForwardRow& row);

// Where the helper program is looked for when the thread lacks CAP_NET_ADMIN.
// Default: where scripts/run.sh installs it (InstalledNetAdminPath). An empty
// path means no helper. A change that fails for want of the capability (no
// helper, one this user may not run, or one without its capability) returns 5;
// the first such failure of a run shows a message box with the cause and the
// commands that grant it, each later one writes a trace line.
void SetNetAdminHelperPath(const std::string& path);
std::string NetAdminHelperPath();
// The next such failure shows the message box again (a test's fresh run).
void ForgetNetAdminNotice();

// The root-owned copy of the helper that holds the capability, as
// platform/netadmin/grant.txt installs it.
std::string InstalledNetAdminPath();
// The commands of platform/netadmin/grant.txt, each after "sudo " and on a
// line of its own, with built standing for the helper the build made and user
// for the user to admit (both quoted for a shell where needed).
std::string NetAdminGrantCommands(const std::string& built, const std::string& user);

// Whether the calling thread may change the tables itself.
bool HasNetAdminCapability();
