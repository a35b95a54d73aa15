#include "NetTestSupport.h"

#include <chrono>
#include <thread>

#include "device/Discovery.h"
#include "platform/ProtocolLimits.h"
#include "platform/TickCount.h"
#include "platform/Trace.h"

Recorder::Recorder()
{
    SetMessageSink([this](const std::string& text, MessageIcon icon) {
        std::lock_guard<std::mutex> hold(lock_);
        messages_.push_back({text, icon});
    });
    SetTraceSink([this](const std::string& line) {
        std::lock_guard<std::mutex> hold(lock_);
        traces_.push_back(line);
    });
}

Recorder::~Recorder()
{
    SetMessageSink(nullptr);
    SetTraceSink(nullptr);
}

std::vector<RecordedMessage> Recorder::Messages() const
{
    std::lock_guard<std::mutex> hold(lock_);
    return messages_;
}

std::vector<std::string> Recorder::Traces() const
{
    std::lock_guard<std::mutex> hold(lock_);
    return traces_;
}

uint32_t RunSearch(SearchContext* context, size_t count, uint32_t untilMs)
{
    context->thread = std::thread(broadcast_search, context);
    uint32_t start = GetTickCount32();
    while (TicksSince(start) < untilMs) {
        {
            std::lock_guard<std::mutex> hold(context->lock);
            if (count && context->found.size() >= count)
                break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    uint32_t stopAt = GetTickCount32();
    {
        std::lock_guard<std::mutex> hold(context->lock);
        context->stop = 1;
    }
    context->thread.join();
    return TicksSince(stopAt);
}

void UseShortSearchCycles()
{
    Limits().searchListenMs = 400;
    Limits().searchWaitSliceMs = 200;
    // Long enough that a loaded machine (parallel test processes) still
    // answers within one attempt; the attempt count is what the tests check.
    Limits().getInfoAttemptMs = 300;
}
