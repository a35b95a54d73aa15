#include "app/DetailsFetch.h"

#include <chrono>
#include <system_error>

#include "app/DeviceAccess.h"

namespace {
constexpr int kGetInfoTries = 10;
constexpr int kRetrySleepMs = 50;
}  // namespace

DetailsFetch::~DetailsFetch()
{
    Cancel();
    Join();
}

bool DetailsFetch::Start(std::function<void()> ended)
{
    try {
        thread_ = std::thread([this, ended = std::move(ended)] {
            Run();
            ended();
        });
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void DetailsFetch::Run()
{
    outcome_.store(Fetch(), std::memory_order_release);
}

void DetailsFetch::Cancel()
{
    std::lock_guard<std::mutex> hold(lock_);
    cancel_ = true;
    cancelled_.notify_all();
}

void DetailsFetch::Join()
{
    if (thread_.joinable())
        thread_.join();
}

bool DetailsFetch::Paused(int ms)
{
    std::unique_lock<std::mutex> hold(lock_);
    return cancelled_.wait_for(hold, std::chrono::milliseconds(ms), [this] { return cancel_; });
}

DetailsFetch::Outcome DetailsFetch::Fetch()
{
    DeviceAccess& dev = Devices();
    dev.setIpNetEntry(server_.localAddress, server_.localInterface, server_.mac, server_.ipAddress);
    dev.setIpForwardEntry(server_.localAddress, server_.localInterface, server_.ipAddress);
    Outcome outcome = kTimeout;
    for (int attempt = 0; attempt < kGetInfoTries; ++attempt) {
        if (Paused(attempt > 0 ? kRetrySleepMs : 0)) {
            outcome = kCancelled;
            break;
        }
        if (dev.getServerInfo(&server_) >= 0) {
            outcome = kAnswered;
            break;
        }
    }
    // Entries go whatever the outcome: the dialog may end right after.
    dev.deleteIpNetEntry(server_.localInterface, server_.ipAddress);
    dev.deleteIpForwardEntry(server_.localInterface, server_.ipAddress);
    return outcome;
}
