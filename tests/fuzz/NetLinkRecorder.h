// Stands in for the rtnetlink changes (platform/NetLink.h) in the helper's
// fuzz entry: each call is recorded with its arguments and answered with a
// chosen result, so the fuzzer never changes the host's tables.
#pragma once
#include <cstdint>
#include <vector>

struct RecordedChange {
    enum Kind { SetNeighbour, DeleteNeighbour, PutRoute, DeleteRoute } kind;
    uint32_t ifindex = 0, address = 0, source = 0, metric = 0, mask = 0;
    uint32_t protocol = 0, tos = 0, table = 0, routeType = 0;
    uint8_t mac[6] = {};
    bool create = false;
};

namespace NetLinkRecorder {
// Forgets the calls so far; later calls return result.
void Reset(int result);
const std::vector<RecordedChange>& Changes();
}  // namespace NetLinkRecorder
