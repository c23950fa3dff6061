/*
 * Tracks which preset is in force through two fields, the factory program number and the user
 * preset name, where a non-empty name outranks the number. Choosing a program or resetting records
 * an undo step first, then sets both fields and moves the parameters. The identity text made here
 * travels with undo snapshots and is turned back into the two fields on restore.
 */
#include "processor/YNDProcessor.h"

#include "processor/FactoryPresets.h"
#include "processor/MessageThreadExclusion.h"
#include "processor/ProgramNumber.h"

namespace
{
constexpr const char* userPrefix = "user:";
constexpr const char* programPrefix = "program:";
} // namespace

juce::String YNDProcessor::captureIdentity() const
{
    // A user preset named "Hall" gives "user:Hall"; with no name, program 3 gives "program:3".
    if (userPresetName.isNotEmpty())
        return userPrefix + userPresetName;
    return programPrefix + juce::String (currentProgram.load());
}

void YNDProcessor::restoreIdentity (const juce::String& identity)
{
    if (identity.startsWith (userPrefix))
    {
        // Only the first prefix is cut, so a name that itself contains "user:" survives. The
        // program number stays as it was.
        userPresetName = identity.fromFirstOccurrenceOf (userPrefix, false, false);
    }
    else if (identity.startsWith (programPrefix))
    {
        // A name left in place would still outrank the restored number. Text with neither prefix
        // changes nothing.
        userPresetName.clear();
        currentProgram = ynd::programFromText (identity.fromFirstOccurrenceOf (programPrefix, false, false),
                                               getNumPrograms());
    }
}

int YNDProcessor::getNumPrograms() { return (int) ynd::getFactoryPresets().size(); }
int YNDProcessor::getCurrentProgram() { return currentProgram.load(); }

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
    // Taken before the name is touched and held until the preset has been applied.
    const ynd::MessageThreadExclusion exclusion;
    auto* mm = juce::MessageManager::getInstanceWithoutCreating();
    // The step must capture the settings being left, so it comes before any change; a call from
    // another thread records none.
    if (mm != nullptr && mm->isThisTheMessageThread())
        undoHistory.push();
    // Applying the preset opens a gesture for each parameter it moves, and each would otherwise
    // record a step of its own.
    const ynd::UndoHistory::ScopedSuppress suppress (undoHistory);
    currentProgram = index;
    userPresetName.clear();
    ynd::applyFactoryPreset (ynd::getFactoryPresets()[(size_t) index], apvts);
}

void YNDProcessor::resetToDefault()
{
    // Pushes without the thread check or exclusion of setCurrentProgram, so this belongs on the
    // message thread.
    undoHistory.push();
    const ynd::UndoHistory::ScopedSuppress suppress (undoHistory);
    currentProgram = 0;
    userPresetName.clear();
    ynd::applyFactoryPreset (ynd::getFactoryPresets().front(), apvts);
}

bool YNDProcessor::isFactoryProgramInForce()
{
    const int program = currentProgram.load();
    if (userPresetName.isNotEmpty() || program < 0 || program >= getNumPrograms())
        return false;
    return ynd::isFactoryPresetInForce (ynd::getFactoryPresets()[(size_t) program], apvts);
}

void YNDProcessor::setIComponentHandler (Steinberg::FUnknown* handler) { hostUnits.take (handler); }
