/*
 * Writes the sound settings as a preset element and applies such an element as a single undo step.
 * Saving starts from the same value-complete tree copy as the host state, but leaves out the MIDI
 * mappings and the A/B store. Loading sets every ranged parameter except bypass, so the resulting
 * sound does not depend on what was set before.
 */
#include "processor/YNDProcessor.h"

#include "processor/ParameterChange.h"
#include "processor/ParameterIds.h"
#include "processor/ProgramNumber.h"
#include "processor/SafeXml.h"
#include "processor/StateIds.h"

#include <cmath>

namespace
{
const juce::Identifier mappingsType ("MIDI_MAPPINGS");
const juce::Identifier idId ("id");
const juce::Identifier valueId ("value");

// The plain value a preset tree holds for a parameter, or none. A value
// written as "nan" holds no setting, so the parameter takes its default.
std::optional<double> storedValue (const juce::ValueTree& tree, const juce::String& parameterId)
{
    for (const auto& child : tree)
    {
        // A child with the right id but no value is passed over, so a later one may still supply
        // it.
        if (child[idId].toString() == parameterId && child.hasProperty (valueId))
        {
            const double v = child[valueId].toString().getDoubleValue();
            if (std::isnan (v))
                return std::nullopt;
            return v;
        }
    }
    return std::nullopt;
}
} // namespace

std::unique_ptr<juce::XmlElement> YNDProcessor::getPresetState()
{
    auto tree = copyStateWithValues();
    tree.setProperty (ynd::programPropertyId, currentProgram.load(), nullptr);
    tree.removeChild (tree.getChildWithName (mappingsType), nullptr);
    return tree.createXml();
}

bool YNDProcessor::loadPresetXml (const juce::XmlElement& element, const juce::String& name)
{
    // Checked before the push, so a refused element leaves no undo step.
    if (! element.getTagName().equalsIgnoreCase (ynd::stateType.toString()))
        return false;
    const auto tree = ynd::treeFromXml (element);
    undoHistory.push();
    {
        // The push above covers the whole preset; gestures started in the loop add no steps of
        // their own.
        const ynd::UndoHistory::ScopedSuppress suppress (undoHistory);
        for (auto* p : getParameters())
        {
            auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p);
            if (ranged == nullptr || ranged->getParameterID() == ynd::ids::bypass)
                continue;
            float target = ranged->getDefaultValue();
            // The tree holds plain values while the parameters are set with normalised ones, hence
            // the conversion; the default is normalised already.
            if (const auto v = storedValue (tree, ranged->getParameterID()))
                target = ranged->convertTo0to1 ((float) *v);
            ynd::changeWithGesture (*ranged, target);
        }
    }
    currentProgram = ynd::programFromText (tree[ynd::programPropertyId].toString(), getNumPrograms());
    userPresetName = name;
    return true;
}
