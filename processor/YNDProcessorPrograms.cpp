#include "processor/YNDProcessor.h"

namespace
{
constexpr const char* userPrefix = "user:";
constexpr const char* programPrefix = "program:";
} // namespace

juce::String YNDProcessor::captureIdentity() const
{
    if (userPresetName.isNotEmpty())
        return userPrefix + userPresetName;
    return programPrefix + juce::String (currentProgram);
}

void YNDProcessor::restoreIdentity (const juce::String& identity)
{
    if (identity.startsWith (userPrefix))
    {
        userPresetName = identity.fromFirstOccurrenceOf (userPrefix, false, false);
    }
    else if (identity.startsWith (programPrefix))
    {
        userPresetName.clear();
        const int n = identity.fromFirstOccurrenceOf (programPrefix, false, false).getIntValue();
        currentProgram = (n >= 0 && n < getNumPrograms()) ? n : 0;
    }
}
