#pragma once

#include "processor/YNDProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace yndfuzz
{
// JUCE's message layer for the whole run; never torn down, as libFuzzer exits directly.
inline void initialiseJuce()
{
    static auto* juce = new juce::ScopedJuceInitialiser_GUI();
    (void) juce;
}

// Serves the messages that timers and listeners post, now and then, so that
// they do not pile up over a long run.
inline void serveMessages()
{
    static int calls = 0;
    if (++calls % 64 == 0)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
}

inline void failed (const char* what, int line)
{
    std::fprintf (stderr, "check failed at line %d: %s\n", line, what);
    std::abort();
}
} // namespace yndfuzz

#define YND_FUZZ_CHECK(condition) ((condition) ? (void) 0 : yndfuzz::failed (#condition, __LINE__))

namespace yndfuzz
{

inline bool isUnit (float v) { return std::isfinite (v) && v >= 0.0f && v <= 1.0f; }

// What a processor must always hold, whatever it was given.
inline void checkInvariants (YNDProcessor& p)
{
    YND_FUZZ_CHECK (p.currentProgram >= 0 && p.currentProgram < p.getNumPrograms());
    YND_FUZZ_CHECK (p.compareSlot == 0 || p.compareSlot == 1);
    for (auto* param : p.getParameters())
        YND_FUZZ_CHECK (isUnit (param->getValue()));
    YND_FUZZ_CHECK (p.otherSnapshot.values.empty() || (int) p.otherSnapshot.values.size() == p.getParameters().size());
    for (float v : p.otherSnapshot.values)
        YND_FUZZ_CHECK (isUnit (v));
}

inline juce::MemoryBlock savedState (YNDProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return block;
}
} // namespace yndfuzz
