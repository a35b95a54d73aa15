// The worker threads of the job dialogs. A dialog waits only briefly for a
// worker it has asked to stop, and a thread is never killed; so a worker runs
// with shared ownership of everything it reads or writes, and one that still
// runs when the wait ends is let go and finds its job alive until it returns.
#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

// Set once by the worker as its last step; waited on with a time limit.
class WorkerDone {
public:
    void Set()
    {
        std::lock_guard<std::mutex> hold(lock_);
        done_ = true;
        changed_.notify_all();
    }
    bool WaitFor(uint32_t ms)
    {
        std::unique_lock<std::mutex> hold(lock_);
        return changed_.wait_for(hold, std::chrono::milliseconds(ms), [this] { return done_; });
    }

private:
    std::mutex lock_;
    std::condition_variable changed_;
    bool done_ = false;
};

// Runs proc(job) on a new thread stored in *thread. owner keeps job (and
// anything else the worker reads) alive for as long as the thread runs.
template <typename Owner, typename Job>
void StartJobWorker(std::thread* thread, std::shared_ptr<Owner> owner, Job* job,
                    std::shared_ptr<WorkerDone> done, void (*proc)(Job*))
{
    *thread = std::thread([owner = std::move(owner), job, done = std::move(done), proc] {
        proc(job);
        done->Set();
    });
}

// Waits up to ms for a started worker: joins it when it has ended, else lets
// it go (its owner reference keeps the job alive). true when it had ended.
inline bool EndJobWorker(std::thread* thread, WorkerDone* done, uint32_t ms)
{
    if (!thread->joinable())
        return true;
    if (done && done->WaitFor(ms)) {
        thread->join();
        return true;
    }
    thread->detach();
    return false;
}
