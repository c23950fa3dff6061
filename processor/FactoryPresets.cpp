/*
 * Holds the built-in presets and applies them to, or compares them with, the plugin's parameters.
 * The preset list and its display order are each built once, on first request, and shared from
 * then on; the order is a list of indices into the preset list, so the two must stay in step.
 * Applying and comparing go through the same parameter filter and the same target calculation, so
 * both agree on what a preset means.
 */
#include "processor/FactoryPresets.h"

#include "processor/ParameterChange.h"
#include "processor/ParameterIds.h"

namespace ynd
{
namespace
{
// The spaces are part of the match: a name with a bare slash counts as having no category.
constexpr const char* categorySeparator = " / ";

// The parameters a preset sets: every ranged one but "bypass".
juce::RangedAudioParameter* presetParameter (juce::AudioProcessorParameter* p)
{
    // The cast gives null for a parameter without a range, and callers skip null. Leaving bypass
    // out means that loading a preset never changes it and toggling it doesn't take a preset out
    // of force.
    auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p);
    return ranged == nullptr || ranged->getParameterID() == ids::bypass ? nullptr : ranged;
}

// The normalised value the preset gives a parameter: its default unless the
// preset lists it (the last entry wins).
float presetTarget (const FactoryPreset& preset, const juce::RangedAudioParameter& parameter)
{
    float target = parameter.getDefaultValue();
    // Settings hold plain values, so they are converted to 0..1 here, while the default is already
    // normalised. An id that matches no parameter is ignored silently.
    for (const auto& [id, value] : preset.settings)
        if (id == parameter.getParameterID())
            target = parameter.convertTo0to1 (value);
    return target;
}

std::vector<FactoryPreset> makeFactoryPresets()
{
    namespace ids = ynd::ids;
    // Whatever an entry omits follows the parameter's default, so changing a default alters these
    // presets too. The empty first entry is all defaults, and "Far Shout" differs from "Across The
    // Street" only through the default of levelLock.
    return {
        { "Behind The Lead", {}, "A voice a few steps behind the singer, in a small room." },
        { "Vocal / Louder Is Farther",
          { { ids::type, 1.0f }, { ids::distance, 0.25f }, { ids::follow, 1.0f } },
          "A hall voice that moves back as it gets louder." },
        { "Drums / Stairwell Drums",
          { { ids::type, 1.0f }, { ids::distance, 0.6f }, { ids::space, 0.7f } },
          "Drums heard down a hard, ringing stairwell." },
        { "Video / Across The Street",
          { { ids::type, 2.0f }, { ids::distance, 0.8f }, { ids::levelLock, 0.0f } },
          "Outdoors across a road, getting quieter with the distance." },
        { "Video / Far Shout",
          { { ids::type, 2.0f }, { ids::distance, 0.8f } },
          "A call from far off outdoors, kept at speaking level." },
        { "Vocal / Back Of The Room",
          { { ids::type, 0.0f }, { ids::distance, 0.55f }, { ids::space, 0.5f } },
          "A singer at the far wall of a room." },
        { "Vocal / Off-Mic Ad Lib",
          { { ids::distance, 0.22f }, { ids::space, 0.3f } },
          "An aside just off the microphone." },
        { "Mix / Middle Row",
          { { ids::distance, 0.3f }, { ids::space, 0.35f } },
          "A source sitting in the middle of the mix." },
        { "Mix / Back Row",
          { { ids::distance, 0.6f }, { ids::space, 0.45f } },
          "A source pushed to the back of the mix." },
        { "Drums / Far Room Kit",
          { { ids::type, 0.0f }, { ids::distance, 0.45f }, { ids::space, 0.75f } },
          "A kit heard from the far end of a live room." },
        { "Video / Down The Hall",
          { { ids::type, 1.0f }, { ids::distance, 0.5f }, { ids::space, 0.6f } },
          "A voice from further down a corridor." },
        { "Video / Open Field",
          { { ids::type, 2.0f }, { ids::distance, 0.5f }, { ids::space, 0.15f } },
          "Open ground with almost nothing to reflect from." },
        { "Video / Courtyard",
          { { ids::type, 2.0f }, { ids::distance, 0.45f }, { ids::space, 0.8f } },
          "Outdoors between walls that throw the sound back." },
        { "Live / Back Of The Stage",
          { { ids::type, 1.0f }, { ids::distance, 0.4f }, { ids::space, 0.45f } },
          "A player at the back of a concert stage." },
    };
}
} // namespace

const std::vector<FactoryPreset>& getFactoryPresets()
{
    static const std::vector<FactoryPreset> presets = makeFactoryPresets();
    return presets;
}

juce::String presetCategory (const FactoryPreset& preset)
{
    // Without this test a name lacking the separator would come back whole as its own category.
    // "Mix / Back Row" gives "Mix"; "Behind The Lead" gives an empty string.
    if (! preset.name.contains (categorySeparator))
        return {};
    return preset.name.upToFirstOccurrenceOf (categorySeparator, false, false);
}

std::vector<int> buildFactoryPresetOrder()
{
    const auto& presets = getFactoryPresets();
    std::vector<int> order;
    juce::StringArray categories;
    for (int i = 0; i < (int) presets.size(); ++i)
    {
        const auto category = presetCategory (presets[(size_t) i]);
        if (category.isEmpty())
            order.push_back (i);
        else
            categories.addIfNotAlreadyThere (category);
    }
    // Categories come in order of first appearance and presets keep their list order within each.
    // Here that gives 0, then Vocal 1, 5, 6, Drums 2, 9, Video 3, 4, 10, 11, 12, Mix 7, 8 and Live
    // 13.
    for (const auto& category : categories)
        for (int i = 0; i < (int) presets.size(); ++i)
            if (presetCategory (presets[(size_t) i]) == category)
                order.push_back (i);
    return order;
}

const std::vector<int>& getFactoryPresetOrder()
{
    static const std::vector<int> order = buildFactoryPresetOrder();
    return order;
}

void applyFactoryPreset (const FactoryPreset& preset, juce::AudioProcessorValueTreeState& apvts)
{
    // Parameters the preset doesn't list are written as well, so nothing from an earlier preset
    // remains.
    for (auto* p : apvts.processor.getParameters())
        if (auto* ranged = presetParameter (p))
            changeWithGesture (*ranged, presetTarget (preset, *ranged));
}

bool isFactoryPresetInForce (const FactoryPreset& preset, const juce::AudioProcessorValueTreeState& apvts)
{
    // Both sides are normalised values; the first one outside the tolerance settles the answer.
    for (auto* p : apvts.processor.getParameters())
        if (auto* ranged = presetParameter (p))
            if (! isWithinPresetTolerance (ranged->getValue(), presetTarget (preset, *ranged)))
                return false;
    return true;
}
} // namespace ynd
