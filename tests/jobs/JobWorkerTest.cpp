// A stopped worker that does not end within the dialog's wait is let go and
// keeps its job alive; one that ends in time is joined.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "dialogs/JobWorker.h"

namespace {

// However busy the machine, far above the dialog's wait of 100 ms.
constexpr auto kCeiling = std::chrono::seconds(10);

struct FakeJob {
    std::thread thread;
    std::atomic<bool> release{false};
    std::atomic<int> touched{0};
};

void Blocked(FakeJob* job)
{
    // Ends by itself past the ceiling, so a wait that joins it fails the test
    // rather than hanging it.
    auto giveUp = std::chrono::steady_clock::now() + 3 * kCeiling;
    while (!job->release.load() && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    job->touched.store(1);  // writes its job after the dialog has let it go
}

void Quick(FakeJob* job)
{
    job->touched.store(1);
}

TEST(JobWorker, EndedWorkerIsJoined)
{
    auto job = std::make_shared<FakeJob>();
    auto done = std::make_shared<WorkerDone>();
    StartJobWorker(&job->thread, job, job.get(), done, Quick);
    EXPECT_TRUE(EndJobWorker(&job->thread, done.get(), 1000));
    EXPECT_FALSE(job->thread.joinable());
    EXPECT_EQ(job->touched.load(), 1);
    EXPECT_EQ(job.use_count(), 1);  // the worker's reference is gone
}

TEST(JobWorker, LateWorkerIsLetGoAndOwnsItsJob)
{
    std::weak_ptr<FakeJob> watch;
    FakeJob* raw = nullptr;
    {
        auto job = std::make_shared<FakeJob>();
        auto done = std::make_shared<WorkerDone>();
        watch = job;
        raw = job.get();
        StartJobWorker(&job->thread, job, job.get(), done, Blocked);
        auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(EndJobWorker(&job->thread, done.get(), 100));
        auto waited = std::chrono::steady_clock::now() - start;
        EXPECT_GE(waited, std::chrono::milliseconds(100));
        EXPECT_LT(waited, kCeiling);  // let go at its wait, not when the worker ends
        EXPECT_FALSE(job->thread.joinable());
    }
    // The dialog's references are gone; the worker's keeps the job alive.
    ASSERT_FALSE(watch.expired());
    raw->release.store(true);
    auto end = std::chrono::steady_clock::now() + kCeiling;
    while (!watch.expired() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(watch.expired());
}

TEST(JobWorker, NeverStartedWorkerEndsAtOnce)
{
    std::thread none;
    EXPECT_TRUE(EndJobWorker(&none, nullptr, 100));
}

}  // namespace
