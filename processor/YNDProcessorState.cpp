#include "processor/YNDProcessor.h"

#include "processor/MessageThreadExclusion.h"
#include "processor/SafeXml.h"
#include "processor/StateIds.h"

namespace ynd
{
const juce::Identifier programPropertyId ("program");
}

namespace
{
const juce::Identifier compareType ("COMPARE");
const juce::Identifier idId ("id");
const juce::Identifier valueId ("value");
} // namespace

// The framework's copy writes only values that changed since it last wrote
// them, so after a restore of a partial or odd document some children would
// carry no value, or the stored text instead of the value in force. Every
// parameter's present value is written into the copy, into each child the
// framework may take as that parameter's (it matches children by "id" alone).
juce::ValueTree YNDProcessor::copyStateWithValues()
{
    auto tree = apvts.copyState();
    for (auto child : tree)
        if (const auto* cell = apvts.getRawParameterValue (child[idId].toString()))
            child.setProperty (valueId, cell->load(), nullptr);
    return tree;
}

void YNDProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    const ynd::MessageThreadExclusion exclusion;
    auto tree = copyStateWithValues();
    tree.setProperty (ynd::programPropertyId, currentProgram, nullptr);
    tree.appendChild (writeCompareState(), nullptr);
    if (auto xml = tree.createXml())
        copyXmlToBinary (*xml, destData);
}

void YNDProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto xml = ynd::xmlFromBinary (data, sizeInBytes);
    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (apvts.state.getType().toString()))
        return;

    // The tree keeps its own type even when the stored root was written in other letter case.
    juce::ValueTree tree (apvts.state.getType());
    tree.copyPropertiesAndChildrenFrom (ynd::treeFromXml (*xml), nullptr);
    const int program = tree[ynd::programPropertyId].toString().getIntValue();
    tree.removeProperty (ynd::programPropertyId, nullptr);
    // The first "COMPARE" child is the A/B store; any further one is dropped
    // too, so that the parameter tree never carries one into the next state.
    const auto compare = tree.getChildWithName (compareType);
    for (auto c = compare; c.isValid(); c = tree.getChildWithName (compareType))
        tree.removeChild (c, nullptr);

    const ynd::MessageThreadExclusion exclusion;
    apvts.replaceState (tree);
    currentProgram = (program >= 0 && program < getNumPrograms()) ? program : 0;
    pushRestoredValuesToHost();
    midiLearn.loadFromState();
    readCompareState (compare);

    ynd::UndoHistory::Stacks empty;
    undoHistory.swapStacks (empty);
    otherStacks = {};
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
