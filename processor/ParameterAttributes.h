#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace ynd
{
// Labels and text functions of the float parameters.
juce::AudioParameterFloatAttributes distanceAttributes();
juce::AudioParameterFloatAttributes percentAttributes();
juce::AudioParameterFloatAttributes decibelAttributes();
} // namespace ynd
