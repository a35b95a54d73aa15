#include "NetLinkRecorder.h"

#include <cstring>

#include "platform/NetLink.h"

namespace {
std::vector<RecordedChange> g_changes;
std::vector<uint32_t> g_strict;
bool g_loose = false;
int g_result = 0;
bool g_permit = true;

int Record(RecordedChange change)
{
    g_changes.push_back(change);
    return g_result;
}
}  // namespace

void NetLinkRecorder::Reset(int result, bool permit)
{
    g_changes.clear();
    g_strict.clear();
    g_loose = false;
    g_result = result;
    g_permit = permit;
}

const std::vector<RecordedChange>& NetLinkRecorder::Changes() { return g_changes; }
const std::vector<uint32_t>& NetLinkRecorder::StrictlyChecked() { return g_strict; }
bool NetLinkRecorder::LooselyChecked() { return g_loose; }

bool MayChangeEntryFor(uint32_t address, bool strict)
{
    if (strict)
        g_strict.push_back(address);
    else
        g_loose = true;
    return g_permit;
}

std::vector<IpForwardRow> GetIpForwardTable() { return {}; }

int NetlinkSetNeighbour(uint32_t ifindex, uint32_t address, const uint8_t mac[6])
{
    RecordedChange c{RecordedChange::SetNeighbour};
    c.ifindex = ifindex;
    c.address = address;
    std::memcpy(c.mac, mac, 6);
    return Record(c);
}

int NetlinkDeleteNeighbour(uint32_t ifindex, uint32_t address)
{
    RecordedChange c{RecordedChange::DeleteNeighbour};
    c.ifindex = ifindex;
    c.address = address;
    return Record(c);
}

int NetlinkPutHostRoute(uint32_t ifindex, uint32_t destination, uint32_t source, uint32_t metric,
                        bool create)
{
    RecordedChange c{RecordedChange::PutRoute};
    c.ifindex = ifindex;
    c.address = destination;
    c.source = source;
    c.metric = metric;
    c.create = create;
    return Record(c);
}

int NetlinkDeleteRoute(const IpForwardRow& row)
{
    RecordedChange c{RecordedChange::DeleteRoute};
    c.ifindex = row.ifindex;
    c.address = row.destination;
    c.mask = row.mask;
    c.metric = row.metric1;
    c.protocol = row.protocol;
    c.tos = row.tos;
    c.table = row.table;
    c.routeType = row.routeType;
    return Record(c);
}
