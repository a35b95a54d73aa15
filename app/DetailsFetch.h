// One device's details for the search dialog: the neighbour entry and host
// route, up to ten get-info exchanges, then the entries removed again, on a
// worker thread of its own. So the dialog keeps answering while a slow device
// is asked, and the fetches of several devices overlap. The worker works on a
// copy of the record, which the dialog takes back once the fetch has ended.
#pragma once
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "device/ServerInfo.h"

class DetailsFetch {
public:
    enum Outcome { kRunning, kAnswered, kTimeout, kCancelled };

    explicit DetailsFetch(const ServerInfo& server) : server_(server) {}
    // Cancels and joins a worker that still runs.
    ~DetailsFetch();
    DetailsFetch(const DetailsFetch&) = delete;
    DetailsFetch& operator=(const DetailsFetch&) = delete;

    // Runs the fetch on a new thread, which calls ended (it must not block) as
    // its last act. false when no thread could be had.
    bool Start(std::function<void()> ended);
    // Runs the fetch on the calling thread.
    void Run();
    // The worker stops before its next exchange or during the pause between
    // two; one exchange under way runs to its end (at most its three waits).
    void Cancel();
    void Join();

    // kRunning until the fetch has ended; then the record as fetched.
    Outcome outcome() const { return outcome_.load(std::memory_order_acquire); }
    const ServerInfo& record() const { return server_; }

private:
    Outcome Fetch();
    bool Paused(int ms);  // true when cancelled during the pause

    ServerInfo server_;
    std::atomic<Outcome> outcome_{kRunning};
    std::mutex lock_;
    std::condition_variable cancelled_;
    bool cancel_ = false;
    std::thread thread_;
};
