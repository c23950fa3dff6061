#include "processor/YNDProcessor.h"

#include "processor/FactoryPresets.h"
#include "processor/MessageThreadExclusion.h"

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

int YNDProcessor::getNumPrograms() { return (int) ynd::getFactoryPresets().size(); }
int YNDProcessor::getCurrentProgram() { return currentProgram; }

const juce::String YNDProcessor::getProgramName (int index)
{
    if (index < 0 || index >= getNumPrograms())
        return {};
    return ynd::getFactoryPresets()[(size_t) index].name;
}

void YNDProcessor::changeProgramName (int, const juce::String&) {}

void YNDProcessor::setCurrentProgram (int index)
{
    if (index < 0 || index >= getNumPrograms())
        return;
    const ynd::MessageThreadExclusion exclusion;
    auto* mm = juce::MessageManager::getInstanceWithoutCreating();
    if (mm != nullptr && mm->isThisTheMessageThread())
        undoHistory.push();
    const ynd::UndoHistory::ScopedSuppress suppress (undoHistory);
    currentProgram = index;
    userPresetName.clear();
    ynd::applyFactoryPreset (ynd::getFactoryPresets()[(size_t) index], apvts);
}

void YNDProcessor::resetToDefault()
{
    undoHistory.push();
    const ynd::UndoHistory::ScopedSuppress suppress (undoHistory);
    currentProgram = 0;
    userPresetName.clear();
    ynd::applyFactoryPreset (ynd::getFactoryPresets().front(), apvts);
}
