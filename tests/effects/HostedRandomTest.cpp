/*
 * Checks where hostedRand takes its numbers from: the generator installed on the current thread by
 * ScopedRandomEngine, or else a fallback that belongs to the thread and starts from seed 0. Both
 * the installed pointer and the fallback outlive a single test, so tests that count draws or
 * expect no generator run on a new thread.
 */
#include "effects/HostedRandom.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <thread>

using namespace halvern::airwindows;

namespace
{
// Joining before the return lets the body capture the caller's locals by reference and makes its
// results visible afterwards.
template <typename Body> void onFreshThread (Body body)
{
    std::thread thread (body);
    thread.join();
}
} // namespace

TEST (HostedRandom, FirstDrawOnAFreshThreadComesFromTheZeroSeededFallback)
{
    int first = -1;
    onFreshThread ([&] { first = hostedRand(); });
    // The first output of mt19937 with seed 0 is 2357136044, and its low 15 bits are 2732.
    EXPECT_EQ (first, 2732);
}

TEST (HostedRandom, DrawsAreMaskedToFifteenBits)
{
    onFreshThread (
        []
        {
            std::mt19937 reference (0u);
            for (int i = 0; i < 1000; ++i)
                ASSERT_EQ (hostedRand(), static_cast<int> (reference() & 0x7FFFu));
        });
}

TEST (HostedRandom, InstalledGeneratorLeavesTheFallbackUntouched)
{
    onFreshThread (
        []
        {
            std::mt19937 instance (1234u);
            // A twin with the same seed predicts the draws without advancing the installed
            // generator.
            std::mt19937 expected (1234u);
            {
                ScopedRandomEngine guard (instance);
                for (int i = 0; i < 5; ++i)
                    EXPECT_EQ (hostedRand(), static_cast<int> (expected() & 0x7FFFu));
            }
            // Still the fallback's first number, so the five draws above did not touch it.
            EXPECT_EQ (hostedRand(), 2732);
        });
}

TEST (HostedRandom, GuardsNestAndRestoreInReverseOrder)
{
    onFreshThread (
        []
        {
            std::mt19937 outer (1u), inner (2u);
            EXPECT_EQ (currentRandomEngine, nullptr);
            {
                ScopedRandomEngine first (outer);
                EXPECT_EQ (currentRandomEngine, &outer);
                {
                    ScopedRandomEngine second (inner);
                    EXPECT_EQ (currentRandomEngine, &inner);
                }
                EXPECT_EQ (currentRandomEngine, &outer);
            }
            EXPECT_EQ (currentRandomEngine, nullptr);
        });
}

TEST (HostedRandom, GuardRestoresWhenLeftByAnException)
{
    std::mt19937 engine (7u);
    // This test runs on the shared test thread, so it compares with the earlier pointer and does
    // not assume null.
    auto* before = currentRandomEngine;
    try
    {
        ScopedRandomEngine guard (engine);
        throw std::runtime_error ("leaving");
    }
    catch (const std::runtime_error&)
    {
    }
    EXPECT_EQ (currentRandomEngine, before);
}

TEST (HostedRandom, InstallingOnOneThreadDoesNotReachAnother)
{
    std::mt19937 engine (9u);
    ScopedRandomEngine guard (engine);
    // Starts as non-null, so a null afterwards proves that the other thread wrote it.
    std::mt19937* seenElsewhere = &engine;
    onFreshThread ([&] { seenElsewhere = currentRandomEngine; });
    EXPECT_EQ (seenElsewhere, nullptr);
    EXPECT_EQ (currentRandomEngine, &engine);
}
