/*
 * Builds the label and the two text conversions, value to text and typed text back to value, that
 * the parameter layout attaches to its float parameters.
 */
#include "processor/ParameterAttributes.h"

#include "processor/ValueTexts.h"

namespace ynd
{
juce::AudioParameterFloatAttributes distanceAttributes()
{
    return juce::AudioParameterFloatAttributes()
        .withLabel ("m")
        .withStringFromValueFunction (distanceParamText)
        .withValueFromStringFunction (distanceFromText);
}

juce::AudioParameterFloatAttributes percentAttributes()
{
    return juce::AudioParameterFloatAttributes()
        .withLabel ("%")
        .withStringFromValueFunction (percentParamText)
        .withValueFromStringFunction (percentFromText);
}

juce::AudioParameterFloatAttributes decibelAttributes()
{
    // getFloatValue reads the leading number, so "-6 dB" gives -6 and text without a number gives
    // 0.
    return juce::AudioParameterFloatAttributes()
        .withLabel ("dB")
        .withStringFromValueFunction (decibelText)
        .withValueFromStringFunction ([] (const juce::String& text) { return text.getFloatValue(); });
}
} // namespace ynd
