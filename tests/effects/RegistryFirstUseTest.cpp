// Its own binary so that the calls here are the first of the process.
#include "effects/Distance3/Distance3Registration.h"
#include "effects/EffectRegistry.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

using namespace halvern::airwindows;

namespace
{
// Runs body on several threads released together.
template <typename Body> void onThreadsAtOnce (int count, Body body)
{
    // These locals are captured by reference in the threads, which is valid because the function
    // joins them all before it returns. The index i is captured by value, since the loop goes on
    // changing it.
    std::mutex mutex;
    std::condition_variable released;
    bool go = false;
    std::vector<std::thread> threads;
    for (int i = 0; i < count; ++i)
        threads.emplace_back (
            [&, i]
            {
                {
                    // Waiting on the flag lets a thread that arrives after the notification go
                    // straight on, and sends a spurious wake-up back to waiting.
                    std::unique_lock<std::mutex> lock (mutex);
                    released.wait (lock, [&] { return go; });
                }
                body (i);
            });
    {
        // The flag is set under the mutex so that the change cannot fall between a thread's check
        // of it and its wait, where the notification would be lost.
        std::lock_guard<std::mutex> lock (mutex);
        go = true;
    }
    released.notify_all();
    for (auto& thread : threads)
        thread.join();
}
} // namespace

TEST (RegistryFirstUse, ConcurrentFirstCallsAllSucceedAndRegisterOnce)
{
    // This holds only if nothing in the process has created an effect yet, so another test placed
    // before this one would break it.
    ASSERT_TRUE (effectRegistry().empty());

    std::atomic<int> created{ 0 };
    onThreadsAtOnce (8,
                     [&] (int i)
                     {
                         // Four threads ask for each name, so both effects are requested during
                         // the race.
                         const char* name = i % 2 == 0 ? "ClearCoat" : "Distance3";
                         auto effect = createEffect (name, { "Yondering", "slot" + std::to_string (i) });
                         if (effect != nullptr && std::string (effect->name()) == name)
                             ++created;
                     });
    EXPECT_EQ (created.load(), 8);
    EXPECT_EQ (effectRegistry().size(), 2u);

    // A replaced built-in stays replaced: the built-ins are never registered again.
    std::atomic<int> replacementCalls{ 0 };
    // The replacement calls createEffect itself, so a lookup also happens inside a running factory
    // call.
    registerEffect ("Distance3",
                    [&] (std::uint64_t seed)
                    {
                        ++replacementCalls;
                        return createEffect ("ClearCoat", { "replacement", std::to_string (seed) });
                    });
    onThreadsAtOnce (4, [] (int) { createEffect ("Distance3", { "Yondering", "farcolour" }); });
    EXPECT_EQ (replacementCalls.load(), 4);

    // Puts the real factory back in place of the lambda, which refers to a counter local to this
    // test.
    registerDistance3();
    EXPECT_STREQ (createEffect ("Distance3", { "Yondering", "farcolour" })->name(), "Distance3");
}
