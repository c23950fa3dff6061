#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <utility>
#include <vector>

namespace ynd
{
// One factory preset: "Category / Title" or a plain title, and the plain
// values it sets. Parameters it does not list take their defaults.
struct FactoryPreset
{
    juce::String name;
    std::vector<std::pair<juce::String, float>> settings;
    juce::String description;
};

const std::vector<FactoryPreset>& getFactoryPresets();

// The text of the name before the first " / ", empty when there is none.
juce::String presetCategory (const FactoryPreset& preset);

// Uncategorised presets first, then each category in order of first appearance.
std::vector<int> buildFactoryPresetOrder();
const std::vector<int>& getFactoryPresetOrder();

// Sets every parameter except "bypass" to the preset, one gesture per change.
void applyFactoryPreset (const FactoryPreset& preset, juce::AudioProcessorValueTreeState& apvts);

// Whether every parameter except "bypass" holds the preset's value, within the
// tolerance under which applying the preset would leave it alone.
bool isFactoryPresetInForce (const FactoryPreset& preset, const juce::AudioProcessorValueTreeState& apvts);
} // namespace ynd
