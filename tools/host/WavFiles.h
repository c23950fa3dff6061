#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

namespace yndhost
{
// Reads a WAV (or AIFF) file, resampled to the given rate and spread to the
// given channel count. Returns false with an error text on failure.
bool readAudioFile (const juce::File& file, double sampleRate, int channels, juce::AudioBuffer<float>& audio,
                    juce::String& error);

// Writes 24-bit WAV. Returns false with an error text on failure.
bool writeWav (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate, juce::String& error);
} // namespace yndhost
