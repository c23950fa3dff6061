#pragma once

#include <juce_core/juce_core.h>

namespace ynd
{
// The distance curve: a 0..1 control position to metres (0.5 m to 100 m).
float normalisedToMetres (float x);

// Editor texts, with capital units and a space before the percent sign.
juce::String metresText (float metres);
juce::String distanceValueText (float x);
juce::String percentText (float x);

// Host texts of the parameters; the maximum length is ignored.
juce::String distanceParamText (float x, int maximumLength);
juce::String percentParamText (float x, int maximumLength);
juce::String decibelText (float decibels, int maximumLength);

// Host text back to a parameter value.
float distanceFromText (const juce::String& text);
float percentFromText (const juce::String& text);
} // namespace ynd
