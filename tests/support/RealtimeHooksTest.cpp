#include "support/RealtimeHooks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace
{
// Stores through a volatile pointer keep the compiler from removing the pairs.
void* volatile sink = nullptr;
} // namespace

// The counts the real-time tests rely on: every allocation and lock of the
// watched thread, nothing of other threads.
TEST (RealtimeHooks, CountWhatTheWatchedThreadDoes)
{
    std::mutex mutex;
    yndtest::RealtimeWatch watch;
    sink = new int (1);
    delete static_cast<int*> (sink);
    sink = std::malloc (40);
    std::free (sink);
    {
        std::lock_guard<std::mutex> hold (mutex);
    }
    const auto counts = watch.counts();
    EXPECT_EQ (counts.allocations, 2u);
    EXPECT_EQ (counts.locks, 1u);
    EXPECT_EQ (counts.largestAllocation, 40u);
}

TEST (RealtimeHooks, IgnoreOtherThreads)
{
    std::atomic<int> stage { 0 };
    std::thread other ([&stage] {
        while (stage.load() == 0)
            std::this_thread::yield();
        sink = new int (2);
        delete static_cast<int*> (sink);
        stage = 2;
    });
    {
        yndtest::RealtimeWatch watch;
        stage = 1;
        while (stage.load() != 2)
            std::this_thread::yield();
        EXPECT_EQ (watch.counts().allocations, 0u);
    }
    other.join();
}
