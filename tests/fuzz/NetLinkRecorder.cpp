/*
 * Each of the four change functions fills a RecordedChange and hands it to Record, which appends
 * it to one process-wide list; without a Reset before each run, the changes of earlier runs would
 * still be counted.
 */
#include "NetLinkRecorder.h"

#include <cstring>

#include "platform/NetPolicy.h"

namespace {
std::vector<RecordedChange> g_changes;
int g_result = 0;

int Record(RecordedChange change)
{
    // Kept whatever g_result is, so a change answered with an error still shows as asked for.
    g_changes.push_back(change);
    return g_result;
}
}  // namespace

void NetLinkRecorder::Reset(int result)
{
    g_changes.clear();
    g_result = result;
}

// The live list, not a copy: the next Reset empties it under the caller.
const std::vector<RecordedChange>& NetLinkRecorder::Changes() { return g_changes; }

int SetToolNeighbour(uint32_t ifindex, uint32_t address, const uint8_t mac[6])
{
    RecordedChange c{RecordedChange::SetNeighbour};
    c.ifindex = ifindex;
    c.address = address;
    std::memcpy(c.mac, mac, 6);
    return Record(c);
}

int DeleteToolNeighbour(uint32_t ifindex, uint32_t address, const uint8_t mac[6])
{
    RecordedChange c{RecordedChange::DeleteNeighbour};
    c.ifindex = ifindex;
    c.address = address;
    std::memcpy(c.mac, mac, 6);
    return Record(c);
}

int PutToolHostRoute(uint32_t ifindex, uint32_t destination, uint32_t source, bool create)
{
    RecordedChange c{RecordedChange::PutRoute};
    c.ifindex = ifindex;
    c.address = destination;
    c.source = source;
    c.create = create;
    return Record(c);
}

int DeleteToolHostRoute(uint32_t ifindex, uint32_t destination)
{
    // source, mac and create keep their defaults here.
    RecordedChange c{RecordedChange::DeleteRoute};
    c.ifindex = ifindex;
    c.address = destination;
    return Record(c);
}
