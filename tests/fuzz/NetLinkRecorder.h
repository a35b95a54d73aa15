// Stands in for the judged table changes (platform/NetPolicy.h) in the
// helper's fuzz entry: each change is recorded with its arguments and answered
// with a chosen result, so the fuzzer never changes or depends on the host's
// tables.
#pragma once
#include <cstdint>
#include <vector>

struct RecordedChange {
    enum Kind { SetNeighbour, DeleteNeighbour, PutRoute, DeleteRoute } kind;
    uint32_t ifindex = 0, address = 0, source = 0;
    uint8_t mac[6] = {};
    bool create = false;
};

namespace NetLinkRecorder {
// Forgets the calls so far; later changes return result.
void Reset(int result);
const std::vector<RecordedChange>& Changes();
}  // namespace NetLinkRecorder
