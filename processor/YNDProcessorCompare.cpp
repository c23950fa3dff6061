/*
 * Implements the A/B compare. The active slot lives in the parameters and undoHistory, while the
 * other slot is parked in otherSnapshot and otherStacks; selecting a slot exchanges the two.
 * compareLock guards the parked snapshot and changes of the slot number, because state saving and
 * restoring may run on another thread; the parked stacks are used outside it. The parked setting
 * is saved as normalised values by parameter ID, without its undo steps.
 */
#include "processor/YNDProcessor.h"

#include <cmath>

namespace
{
const juce::Identifier compareType ("COMPARE");
const juce::Identifier otherType ("OTHER");
const juce::Identifier pType ("P");
const juce::Identifier activeId ("active");
const juce::Identifier presetId ("preset");
const juce::Identifier idId ("id");
const juce::Identifier vId ("v");

// Below 0 gives 0, above 1 gives 1; a stored value that is not a number
// (written as "nan") is no setting at all and gives the default.
float clampUnit (double v, float defaultValue)
{
    // Tested first, because NaN fails both comparisons below and would come out as 1.
    if (std::isnan (v))
        return defaultValue;
    return v <= 0.0 ? 0.0f : (v < 1.0 ? (float) v : 1.0f);
}
} // namespace

void YNDProcessor::selectCompareSlot (int slot)
{
    if (slot == compareSlot)
        return;
    const auto current = undoHistory.capture();
    ynd::UndoHistory::Snapshot target;
    {
        const juce::ScopedLock lock (compareLock);
        // Until something is parked, the other slot starts as a copy of the present setting.
        target = otherSnapshot.values.empty() ? current : otherSnapshot;
        otherSnapshot = current;
        compareSlot = slot;
    }
    // lastRecorded is swapped along with the stacks, so each slot's redo steps are judged against
    // its own last setting. The lock is already released here, so it is not held while apply()
    // notifies the host.
    undoHistory.swapStacks (otherStacks);
    const ynd::UndoHistory::ScopedSuppress suppress (undoHistory);
    undoHistory.apply (target);
}

void YNDProcessor::copyAToB()
{
    const auto current = undoHistory.capture();
    // With B active, A is the parked slot: B's setting becomes an undo step and A's is applied
    // over it.
    if (compareSlot != 0)
    {
        ynd::UndoHistory::Snapshot a;
        {
            const juce::ScopedLock lock (compareLock);
            a = otherSnapshot;
        }
        // Nothing is parked after restoring a state that names B as active but holds no other
        // slot. Leaving early also avoids an undo step that changes nothing.
        if (a.values.empty() || a == current)
            return;
        undoHistory.push();
        const ynd::UndoHistory::ScopedSuppress suppress (undoHistory);
        undoHistory.apply (a);
        return;
    }

    ynd::UndoHistory::Snapshot old;
    {
        const juce::ScopedLock lock (compareLock);
        old = otherSnapshot;
        otherSnapshot = current;
    }
    auto& parkedUndo = otherStacks.undoStack;
    // With A active, B is overwritten while parked, so its old setting goes straight onto its
    // parked undo stack and can be undone after switching to B.
    if (! old.values.empty() && old != current)
    {
        parkedUndo.push_back (old);
        if ((int) parkedUndo.size() > undoHistory.maxDepth)
            parkedUndo.erase (parkedUndo.begin());
    }
    otherStacks.redoStack.clear();
    // B's last record must match its new setting, as push() would have left it.
    otherStacks.lastRecorded = current;
}

juce::ValueTree YNDProcessor::writeCompareState() const
{
    const juce::ScopedLock lock (compareLock);
    juce::ValueTree compare (compareType);
    compare.setProperty (activeId, compareSlot.load() == 1 ? "B" : "A", nullptr);
    if (otherSnapshot.values.empty())
        return compare;

    juce::ValueTree other (otherType);
    other.setProperty (presetId, otherSnapshot.identity, nullptr);
    const auto& params = getParameters();
    // The parked values are in parameter order, so index i means the same parameter in both lists.
    const int n = juce::jmin ((int) otherSnapshot.values.size(), params.size());
    for (int i = 0; i < n; ++i)
    {
        auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (params[i]);
        if (withId == nullptr)
            continue;
        juce::ValueTree p (pType);
        p.setProperty (idId, withId->getParameterID(), nullptr);
        p.setProperty (vId, (double) otherSnapshot.values[(size_t) i], nullptr);
        other.appendChild (p, nullptr);
    }
    compare.appendChild (other, nullptr);
    return compare;
}

void YNDProcessor::readCompareState (const juce::ValueTree& compare)
{
    ynd::UndoHistory::Snapshot stored;
    const auto other = compare.getChildWithName (otherType);
    // Without a stored slot the snapshot stays empty, which the other methods take as nothing
    // parked.
    if (other.isValid())
    {
        stored.identity = other[presetId].toString();
        // Walking the parameters, not the stored children, gives one value per parameter in the
        // order capture() uses; one missing from the document gets its default.
        for (auto* param : getParameters())
        {
            float v = param->getDefaultValue();
            if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (param))
            {
                const auto p = other.getChildWithProperty (idId, withId->getParameterID());
                if (p.isValid() && p.hasProperty (vId))
                    v = clampUnit ((double) p[vId], v);
            }
            stored.values.push_back (v);
        }
    }
    const juce::ScopedLock lock (compareLock);
    otherSnapshot = std::move (stored);
    // A missing or unknown "active" value selects A.
    compareSlot = compare[activeId].toString() == "B" ? 1 : 0;
}
