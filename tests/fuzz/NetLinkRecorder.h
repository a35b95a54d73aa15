// Stands in for the rtnetlink changes and table reads (platform/NetLink.h,
// GetIpForwardTable) in the helper's fuzz entry: each change is recorded with
// its arguments and answered with a chosen result, the address check answers
// as chosen and remembers what it was asked, and the route table is empty, so
// the fuzzer never changes or depends on the host's tables.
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
// Forgets the calls so far; later changes return result, and the address
// check answers permit.
void Reset(int result, bool permit);
const std::vector<RecordedChange>& Changes();
// The addresses the check was asked about, with the helper's strict rule only.
const std::vector<uint32_t>& StrictlyChecked();
// Whether the check was ever asked without the strict rule.
bool LooselyChecked();
}  // namespace NetLinkRecorder
