#include "processor/YNDProcessor.h"

#include "processor/ProgramNumber.h"
#include "processor/SafeXml.h"
#include "processor/StateIds.h"

#include <cmath>

namespace ynd
{
const juce::Identifier stateType ("Yondering");
const juce::Identifier programPropertyId ("program");
}

namespace
{
const juce::Identifier compareType ("COMPARE");
const juce::Identifier mappingsType ("MIDI_MAPPINGS");
const juce::Identifier idId ("id");
const juce::Identifier valueId ("value");

// Removes every child of this type but the first, and returns the first (or
// an invalid tree): the first is the one that is read, and a second one left in
// the parameter tree would travel on into the next saved state.
juce::ValueTree keepOnlyFirst (juce::ValueTree& tree, const juce::Identifier& type)
{
    const auto first = tree.getChildWithName (type);
    for (int i = tree.getNumChildren(); --i >= 0;)
        if (tree.getChild (i).hasType (type) && tree.getChild (i) != first)
            tree.removeChild (i, nullptr);
    return first;
}
} // namespace

// The framework's copy writes only values that changed since it last wrote
// them, so after a restore of a partial or odd document some children would
// carry no value, or the stored text instead of the value in force. Every
// parameter's present value is written into the copy, into each child the
// framework may take as that parameter's (it matches children by "id" alone).
// The mappings' lock keeps the message thread from rewriting the tree's
// "MIDI_MAPPINGS" child while it is copied.
juce::ValueTree YNDProcessor::copyStateWithValues()
{
    juce::ValueTree tree;
    {
        const juce::ScopedLock lock (midiLearn.mappingsLock);
        tree = apvts.copyState();
    }
    for (auto child : tree)
        if (const auto* cell = apvts.getRawParameterValue (child[idId].toString()))
            child.setProperty (valueId, cell->load(), nullptr);
    return tree;
}

// A stored value that is not a number ("nan") is no setting: the parameter
// takes its default, as when the value is missing. Infinities are numbers and
// the parameter's range clamps them.
void YNDProcessor::replaceNonNumbersWithDefaults (juce::ValueTree& tree) const
{
    for (auto child : tree)
        if (auto* parameter = apvts.getParameter (child[idId].toString()))
            if (child.hasProperty (valueId) && std::isnan ((double) child[valueId]))
                child.setProperty (valueId, parameter->convertFrom0to1 (parameter->getDefaultValue()), nullptr);
}

// Runs on whatever thread the host uses and never waits for the message thread.
void YNDProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    auto tree = copyStateWithValues();
    tree.setProperty (ynd::programPropertyId, currentProgram.load(), nullptr);
    tree.appendChild (writeCompareState(), nullptr);
    if (auto xml = tree.createXml())
        copyXmlToBinary (*xml, destData);
}

// Runs on whatever thread the host uses and never waits for the message thread:
// the parts the message thread shares are atomic or under their own short
// locks, and the undo histories, which only the message thread touches, are
// emptied there.
void YNDProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto xml = ynd::xmlFromBinary (data, sizeInBytes);
    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (ynd::stateType.toString()))
        return;

    // The tree keeps its own type even when the stored root was written in other letter case.
    juce::ValueTree tree (ynd::stateType);
    tree.copyPropertiesAndChildrenFrom (ynd::treeFromXml (*xml), nullptr);
    const int program = ynd::programFromText (tree[ynd::programPropertyId].toString(), getNumPrograms());
    tree.removeProperty (ynd::programPropertyId, nullptr);
    // The first "COMPARE" child is the A/B store; any further one is dropped
    // too, so that the parameter tree never carries one into the next state.
    auto compare = keepOnlyFirst (tree, compareType);
    tree.removeChild (compare, nullptr);
    keepOnlyFirst (tree, mappingsType);
    replaceNonNumbersWithDefaults (tree);

    {
        const juce::ScopedLock lock (midiLearn.mappingsLock);
        apvts.replaceState (tree);
        midiLearn.loadFromState();
    }
    currentProgram = program;
    pushRestoredValuesToHost();
    readCompareState (compare);
    clearHistoriesOnMessageThread();
}

void YNDProcessor::pushRestoredValuesToHost()
{
    for (auto* p : getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p);
        if (ranged == nullptr)
            continue;
        const auto* cell = apvts.getRawParameterValue (ranged->getParameterID());
        if (cell == nullptr)
            continue;
        const float n = ranged->convertTo0to1 (cell->load());
        if (std::abs (ranged->getValue() - n) > 1.0e-6f)
            ranged->setValueNotifyingHost (n);
    }
}

void YNDProcessor::clearHistories()
{
    ynd::UndoHistory::Stacks empty;
    undoHistory.swapStacks (empty);
    otherStacks = {};
}

// The histories belong to the message thread (the editor steps through them
// there), so a restore from another thread leaves their clearing to it. The
// flag makes a clearing that arrives after the processor has gone do nothing.
void YNDProcessor::clearHistoriesOnMessageThread()
{
    auto* mm = juce::MessageManager::getInstanceWithoutCreating();
    if (mm == nullptr || mm->isThisTheMessageThread())
    {
        clearHistories();
        return;
    }
    juce::MessageManager::callAsync ([this, alive = alive] {
        if (alive->load())
            clearHistories();
    });
}
