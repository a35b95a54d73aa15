// Shared by the network tests: recorded message boxes and trace lines, and a
// search run on a real thread.
#pragma once
#include <mutex>
#include <string>
#include <vector>

#include "device/SearchContext.h"
#include "platform/MessageSink.h"

struct RecordedMessage {
    std::string text;
    MessageIcon icon;
};

// Installs message and trace sinks for its lifetime.
class Recorder {
public:
    Recorder();
    ~Recorder();
    std::vector<RecordedMessage> Messages() const;
    std::vector<std::string> Traces() const;

private:
    mutable std::mutex lock_;
    std::vector<RecordedMessage> messages_;
    std::vector<std::string> traces_;
};

// Runs broadcast_search until count devices are found or untilMs have passed,
// then sets the stop flag and joins. Returns the milliseconds the join took.
uint32_t RunSearch(SearchContext* context, size_t count, uint32_t untilMs);

// Short listening so a test spans few seconds; the 200 ms slice stays real.
void UseShortSearchCycles();
