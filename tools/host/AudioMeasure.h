#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace yndhost
{
// Largest absolute sample over all channels.
float peak (const juce::AudioBuffer<float>& audio, int start = 0, int length = -1);

// Integrated loudness (LUFS) by libebur128; -inf for silence.
double integratedLoudness (const juce::AudioBuffer<float>& audio, double sampleRate, int start = 0, int length = -1);

// Share of the signal's energy above a frequency (one-pole split, 0..1).
double highFrequencyShare (const juce::AudioBuffer<float>& audio, double sampleRate, double cutoffHz, int start = 0,
                           int length = -1);

bool allFinite (const juce::AudioBuffer<float>& audio);

// Whether two buffers hold the same bits on every sample.
bool bitIdentical (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b);
} // namespace yndhost
