/*
 * Builds the full parameter list, with the range, default and text attributes of each parameter.
 * Small helpers cover the repeated shapes, a 0 to 1 float and a gain in decibels, while the choice
 * and the switches are made in place. The order of the add calls matches ids::all, so the two must
 * change together.
 */
#include "processor/ParameterAttributes.h"
#include "processor/ParameterIds.h"
#include "processor/YNDProcessor.h"

namespace
{
// The 1 is the version hint that JUCE keeps with a parameter ID.
juce::ParameterID pid (const char* id) { return { id, 1 }; }

std::unique_ptr<juce::AudioParameterFloat> unitFloat (const char* id, const char* name, float def,
                                                      juce::AudioParameterFloatAttributes attributes)
{
    // With this range the plain and the normalised value are the same number.
    return std::make_unique<juce::AudioParameterFloat> (pid (id), name, juce::NormalisableRange<float> (0.0f, 1.0f),
                                                        def, std::move (attributes));
}

std::unique_ptr<juce::AudioParameterFloat> gainFloat (const char* id, const char* name)
{
    // The default of 0 dB sits mid-range: normalised, (0 + 24) / 48 = 0.5.
    return std::make_unique<juce::AudioParameterFloat> (pid (id), name, juce::NormalisableRange<float> (-24.0f, 24.0f),
                                                        0.0f, ynd::decibelAttributes());
}
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout YNDProcessor::createParameterLayout()
{
    namespace ids = ynd::ids;
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (unitFloat (ids::distance, "Distance", 0.35f, ynd::distanceAttributes()));
    layout.add (unitFloat (ids::space, "Space", 0.4f, ynd::percentAttributes()));
    layout.add (std::make_unique<juce::AudioParameterChoice> (pid (ids::type), "Type",
                                                              juce::StringArray { "Room", "Hall", "Outdoors" }, 0));
    layout.add (std::make_unique<juce::AudioParameterBool> (pid (ids::levelLock), "Level Lock", true));
    layout.add (std::make_unique<juce::AudioParameterBool> (pid (ids::follow), "Follow", false));
    layout.add (unitFloat (ids::mix, "Mix", 1.0f, ynd::percentAttributes()));
    layout.add (gainFloat (ids::input, "Input"));
    layout.add (gainFloat (ids::output, "Output"));
    layout.add (std::make_unique<juce::AudioParameterBool> (pid (ids::bypass), "Bypass", false));
    return layout;
}
