#pragma once

#include "engine/DistanceEngine.h"
#include "engine/DistanceEngineView.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>

namespace enginetest
{
// Reproducible white noise in -amplitude..amplitude.
inline void fillNoise (juce::AudioBuffer<float>& buffer, float amplitude, uint32_t seed = 1, int start = 0,
                       int length = -1)
{
    if (length < 0)
        length = buffer.getNumSamples() - start;
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
    {
        uint32_t state = seed * 2654435761u + (uint32_t) ch * 40503u + 1u;
        auto* data = buffer.getWritePointer (ch);
        for (int i = start; i < start + length; ++i)
        {
            state = state * 1664525u + 1013904223u;
            data[i] = amplitude * ((float) (state >> 8) / 8388608.0f - 1.0f);
        }
    }
}

// Runs a buffer through the engine in host blocks of blockSize.
inline void processInBlocks (ynd::DistanceEngine& engine, juce::AudioBuffer<float>& audio,
                             const ynd::EngineParameters& p, int blockSize, int start = 0, int length = -1)
{
    if (length < 0 || start + length > audio.getNumSamples())
        length = audio.getNumSamples() - start;
    for (int pos = start; pos < start + length; pos += blockSize)
    {
        const int n = std::min (blockSize, start + length - pos);
        juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), audio.getNumChannels(), pos, n);
        engine.process (block, p);
    }
}

inline float largestMagnitude (const juce::AudioBuffer<float>& audio, int start, int length)
{
    float m = 0.0f;
    for (int ch = 0; ch < audio.getNumChannels(); ++ch)
        for (int i = start; i < start + length; ++i)
            m = std::max (m, std::abs (audio.getSample (ch, i)));
    return m;
}
} // namespace enginetest

#include "effects/EffectRegistry.h"

namespace enginetest
{
// Whether the registry makes the hosted effect; tests of the rooms and the
// far-distance colour need the real algorithms.
inline bool effectAvailable (const char* name)
{
    return halvern::airwindows::createEffect (name, { "Yondering", "probe" }) != nullptr;
}
} // namespace enginetest
