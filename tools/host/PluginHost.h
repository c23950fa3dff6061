#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace yndhost
{
// Loads a VST3 bundle through JUCE's own hosting, as a host would.
class PluginHost
{
public:
    PluginHost();

    // Creates a fresh instance of the bundle's first plug-in, or null with an error text.
    std::unique_ptr<juce::AudioPluginInstance> load (const juce::File& bundle, double sampleRate, int blockSize,
                                                     juce::String& error);

    juce::AudioPluginFormatManager& formats() { return formatManager; }

private:
    juce::AudioPluginFormatManager formatManager;
};

// The plug-in's own parameter with this name (hosts add hidden "MIDI CC"
// parameters, so position in the list means nothing), or null.
juce::AudioProcessorParameter* findParameter (juce::AudioProcessor& processor, const juce::String& name);

// Normalised value of a plain value of one of the plug-in's parameters,
// from the ranges the plug-in publishes; unknown names take the value as normalised.
float normalisedFromPlain (const juce::String& name, float plain);

// Sets a parameter by name from a plain value ("0.35", "-6") or from text
// parsed by the plug-in itself ("text:8 m"). Returns false for an unknown name.
bool setParameter (juce::AudioProcessor& processor, const juce::String& name, const juce::String& value);

// Runs a buffer through the processor in blocks of at most blockSize samples.
void processInBlocks (juce::AudioProcessor& processor, juce::AudioBuffer<float>& audio, int blockSize);
} // namespace yndhost
