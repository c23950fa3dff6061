/*
 * Creates a VST3 instance, sets its parameters by name and runs audio through it in place. The
 * caller loads first, then sets parameters, and must prepare the instance itself before
 * processInBlocks.
 */
#include "host/PluginHost.h"

namespace yndhost
{
PluginHost::PluginHost() { formatManager.addDefaultFormats(); }

std::unique_ptr<juce::AudioPluginInstance> PluginHost::load (const juce::File& bundle, double sampleRate,
                                                             int blockSize, juce::String& error)
{
    // This local format only scans the bundle. The instance comes from formatManager, which can
    // create it because the constructor registered the default formats.
    juce::VST3PluginFormat vst3;
    juce::OwnedArray<juce::PluginDescription> types;
    vst3.findAllTypesForFile (types, bundle.getFullPathName());
    if (types.isEmpty())
    {
        error = "No VST3 plug-in found in " + bundle.getFullPathName();
        return nullptr;
    }
    auto instance = formatManager.createPluginInstance (*types[0], sampleRate, blockSize, error);
    return instance;
}

// Ignores case and returns the first match.
juce::AudioProcessorParameter* findParameter (juce::AudioProcessor& processor, const juce::String& name)
{
    for (auto* p : processor.getParameters())
        if (p->getName (256).equalsIgnoreCase (name))
            return p;
    return nullptr;
}

// Input and output map -24..24 to 0..1, so -6 becomes 18 / 48 = 0.375. Type maps 0, 1, 2 to 0,
// 0.5, 1. Values out of range are clamped.
float normalisedFromPlain (const juce::String& name, float plain)
{
    const auto n = name.toLowerCase();
    if (n == "input" || n == "output")
        return juce::jlimit (0.0f, 1.0f, (plain + 24.0f) / 48.0f);
    if (n == "type")
        return juce::jlimit (0.0f, 1.0f, plain / 2.0f);
    return juce::jlimit (0.0f, 1.0f, plain);
}

bool setParameter (juce::AudioProcessor& processor, const juce::String& name, const juce::String& value)
{
    auto* param = findParameter (processor, name);
    if (param == nullptr)
        return false;
    const float normalised = value.startsWith ("text:") ? param->getValueForText (value.substring (5))
                                                        : normalisedFromPlain (name, value.getFloatValue());
    // The gesture pair marks the change as one complete edit for listeners.
    param->beginChangeGesture();
    param->setValueNotifyingHost (normalised);
    param->endChangeGesture();
    return true;
}

void processInBlocks (juce::AudioProcessor& processor, juce::AudioBuffer<float>& audio, int blockSize)
{
    juce::MidiBuffer midi;
    const int channels = audio.getNumChannels();
    for (int start = 0; start < audio.getNumSamples(); start += blockSize)
    {
        const int n = juce::jmin (blockSize, audio.getNumSamples() - start);
        // Refers to the samples in audio rather than copying them, so the output replaces the
        // input. With blockSize 512, 1000 samples run as 512 and 488. blockSize must be positive
        // or the loop never advances.
        juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), channels, start, n);
        processor.processBlock (block, midi);
        // The plug-in may leave MIDI output here, which would otherwise become input to the next
        // block.
        midi.clear();
    }
}
} // namespace yndhost
