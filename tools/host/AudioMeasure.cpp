/*
 * Measures audio buffers: peak level, loudness, treble share, and exact checks for finite or
 * identical samples. The three measures accept a sample range, resolved by lengthOf; the two
 * checks cover the whole buffer. Nothing is kept between calls and the buffers are only read.
 */
#include "host/AudioMeasure.h"

#include <ebur128.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace yndhost
{
namespace
{
    // A negative length means up to the end: start 1000 in 48000 samples gives 47000. Other
    // lengths pass unchecked, so the caller must keep the range inside the buffer.
    int lengthOf (const juce::AudioBuffer<float>& audio, int start, int length)
    {
        return length < 0 ? audio.getNumSamples() - start : length;
    }
} // namespace

float peak (const juce::AudioBuffer<float>& audio, int start, int length)
{
    const int n = lengthOf (audio, start, length);
    float result = 0.0f;
    for (int ch = 0; ch < audio.getNumChannels(); ++ch)
        result = std::max (result, audio.getMagnitude (ch, start, n));
    return result;
}

double integratedLoudness (const juce::AudioBuffer<float>& audio, double sampleRate, int start, int length)
{
    const int n = lengthOf (audio, start, length);
    const auto channels = (unsigned) audio.getNumChannels();
    ebur128_state* state = ebur128_init (channels, (unsigned long) sampleRate, EBUR128_MODE_I);
    if (state == nullptr)
        return -std::numeric_limits<double>::infinity();
    // libebur128 wants interleaved frames while JUCE stores each channel apart; in stereo, frame i
    // goes to slots 2i and 2i + 1.
    std::vector<float> frames ((size_t) n * channels);
    for (int i = 0; i < n; ++i)
        for (unsigned ch = 0; ch < channels; ++ch)
            frames[(size_t) i * channels + ch] = audio.getSample ((int) ch, start + i);
    ebur128_add_frames_float (state, frames.data(), (size_t) n);
    // Also the result for ranges under 400 ms, which hold no complete gating block.
    double lufs = -std::numeric_limits<double>::infinity();
    ebur128_loudness_global (state, &lufs);
    ebur128_destroy (&state);
    return lufs;
}

double highFrequencyShare (const juce::AudioBuffer<float>& audio, double sampleRate, double cutoffHz, int start,
                           int length)
{
    const int n = lengthOf (audio, start, length);
    // Feedback of the one-pole low-pass: 5000 Hz at 48000 Hz gives about 0.52. What the low-pass
    // leaves over counts as high.
    const double a = std::exp (-2.0 * juce::MathConstants<double>::pi * cutoffHz / sampleRate);
    double total = 0.0, high = 0.0;
    for (int ch = 0; ch < audio.getNumChannels(); ++ch)
    {
        // Starts afresh per channel, so one channel's end cannot leak into the next.
        double low = 0.0;
        for (int i = 0; i < n; ++i)
        {
            const double x = audio.getSample (ch, start + i);
            low = (1.0 - a) * x + a * low;
            const double h = x - low;
            total += x * x;
            high += h * h;
        }
    }
    // Silence or an empty range gives 0 instead of dividing by zero.
    return total > 0.0 ? high / total : 0.0;
}

bool allFinite (const juce::AudioBuffer<float>& audio)
{
    for (int ch = 0; ch < audio.getNumChannels(); ++ch)
        for (int i = 0; i < audio.getNumSamples(); ++i)
            if (! std::isfinite (audio.getSample (ch, i)))
                return false;
    return true;
}

// Comparing bytes is stricter than ==: 0.0 and -0.0 differ, while NaNs with equal bits match.
bool bitIdentical (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
        return false;
    for (int ch = 0; ch < a.getNumChannels(); ++ch)
        if (std::memcmp (a.getReadPointer (ch), b.getReadPointer (ch), sizeof (float) * (size_t) a.getNumSamples()) != 0)
            return false;
    return true;
}
} // namespace yndhost
