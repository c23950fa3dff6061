#pragma once

#include <juce_core/juce_core.h>

namespace yndhost
{
struct RenderSettings
{
    juce::File bundle;
    juce::File input;
    juce::File output;
    double sampleRate = 48000.0;
    int blockSize = 512;
    int channels = 2;
    double tailSeconds = 2.0;
    juce::StringPairArray parameters; // name -> plain value or "text:..."
};

struct RenderSummary
{
    float peak = 0.0f;
    double loudness = 0.0;
    juce::String distance; // as the plug-in shows it
};

// Loads the plug-in, sets its parameters, renders the input plus a tail into
// the output WAV file and measures the result.
bool render (const RenderSettings& settings, RenderSummary& summary, juce::String& error);

juce::String describe (const RenderSummary& summary);
} // namespace yndhost
