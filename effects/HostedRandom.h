#pragma once

#include <random>

namespace halvern::airwindows
{
// The generator installed on this thread, null when none is.
extern thread_local std::mt19937* currentRandomEngine;

// This thread's generator for draws made outside any instance: made on
// first use, seeded with 0.
std::mt19937& fallbackRandomEngine();

// The effect algorithms' random function: 0 to 32767 from the installed
// generator, or from the fallback when none is installed.
int hostedRand();

// Installs a generator as this thread's current one for the guard's
// lifetime and then puts the previous one back. Guards nest.
class ScopedRandomEngine
{
public:
    explicit ScopedRandomEngine (std::mt19937& engine) noexcept : previous (currentRandomEngine)
    {
        currentRandomEngine = &engine;
    }

    ~ScopedRandomEngine() { currentRandomEngine = previous; }

    ScopedRandomEngine (const ScopedRandomEngine&) = delete;
    ScopedRandomEngine& operator= (const ScopedRandomEngine&) = delete;

private:
    std::mt19937* previous;
};
} // namespace halvern::airwindows
