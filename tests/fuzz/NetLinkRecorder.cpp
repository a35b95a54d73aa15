#include "NetLinkRecorder.h"

#include <cstring>

#include "platform/NetLink.h"

namespace {
std::vector<RecordedChange> g_changes;
int g_result = 0;

int Record(RecordedChange change)
{
    g_changes.push_back(change);
    return g_result;
}
}  // namespace

void NetLinkRecorder::Reset(int result)
{
    g_changes.clear();
    g_result = result;
}

const std::vector<RecordedChange>& NetLinkRecorder::Changes() { return g_changes; }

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
