/*
 * Draws 15-bit random numbers from the generator installed on the calling thread, or from that
 * thread's own fallback.
 */
#include "effects/HostedRandom.h"

namespace halvern::airwindows
{
thread_local std::mt19937* currentRandomEngine = nullptr;

std::mt19937& fallbackRandomEngine()
{
    thread_local std::mt19937 engine (0u);
    return engine;
}

int hostedRand()
{
    auto& engine = currentRandomEngine != nullptr ? *currentRandomEngine : fallbackRandomEngine();
    return static_cast<int> (engine() & 0x7FFFu);
}
} // namespace halvern::airwindows
