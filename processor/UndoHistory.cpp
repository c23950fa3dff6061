/*
 * Keeps two stacks of whole snapshots and moves settings between them. A step holds the setting as
 * it was before a change, so undo looks for the newest entry that differs from the present
 * setting, parks the present one for redo and applies that entry. lastRecorded holds the setting
 * at the last push, undo or redo; once the present setting no longer matches it, the redo steps
 * are out of date and are cleared. The identity callbacks are optional and let the preset's
 * identity travel with the values.
 */
#include "processor/UndoHistory.h"

namespace ynd
{
bool UndoHistory::Snapshot::operator== (const Snapshot& other) const
{
    if (values.size() != other.values.size() || identity != other.identity)
        return false;
    for (size_t i = 0; i < values.size(); ++i)
        if (! (values[i] == other.values[i]))
            return false;
    return true;
}

UndoHistory::UndoHistory (juce::AudioProcessor& processor, int depth)
    : parameters (processor.getParameters()), maxDepth (depth)
{
    for (auto* p : parameters)
        p->addListener (this);
}

UndoHistory::~UndoHistory()
{
    for (auto* p : parameters)
        p->removeListener (this);
}

void UndoHistory::parameterValueChanged (int, float) {}

void UndoHistory::parameterGestureChanged (int, bool gestureIsStarting)
{
    // Host automation and host-thread program changes arrive off the message
    // thread; only the user's own gestures on the message thread are steps.
    auto* mm = juce::MessageManager::getInstanceWithoutCreating();
    if (mm == nullptr || ! mm->isThisTheMessageThread())
        return;
    // The gestures that apply() opens come back here synchronously; without the applying test an
    // undo would record steps of its own.
    if (gestureIsStarting && ! applying && suppressCount.load() == 0)
        push();
}

UndoHistory::Snapshot UndoHistory::capture() const
{
    Snapshot s;
    s.values.reserve ((size_t) parameters.size());
    for (auto* p : parameters)
        s.values.push_back (p->getValue());
    if (captureIdentity)
        s.identity = captureIdentity();
    return s;
}

void UndoHistory::dropRedoIfChanged()
{
    if (! redoStack.empty() && capture() != lastRecorded)
        redoStack.clear();
}

void UndoHistory::push()
{
    dropRedoIfChanged();
    auto s = capture();
    // A gesture that changed nothing leaves the setting equal to the newest entry, which is not
    // stored twice.
    if (undoStack.empty() || undoStack.back() != s)
    {
        undoStack.push_back (s);
        if ((int) undoStack.size() > maxDepth)
            undoStack.erase (undoStack.begin());
    }
    lastRecorded = std::move (s);
}

void UndoHistory::apply (const Snapshot& target)
{
    const juce::ScopedValueSetter<bool> applyingNow (applying, true);
    const auto n = juce::jmin ((size_t) parameters.size(), target.values.size());
    for (size_t i = 0; i < n; ++i)
    {
        auto* p = parameters[(int) i];
        const float v = target.values[i];
        // Parameters already at the target open no gesture, so the host is told only of real
        // changes.
        if (p->getValue() == v)
            continue;
        p->beginChangeGesture();
        p->setValueNotifyingHost (v);
        p->endChangeGesture();
    }
    if (restoreIdentity)
        restoreIdentity (target.identity);
}

// With [A, B] stored and B in force the result is 0; with C in force it is 1. -1 means there is
// nothing to undo.
int UndoHistory::findUndoIndex() const
{
    const auto now = capture();
    for (int i = (int) undoStack.size() - 1; i >= 0; --i)
        if (undoStack[(size_t) i] != now)
            return i;
    return -1;
}

void UndoHistory::undo()
{
    dropRedoIfChanged();
    auto now = capture();
    const int a = findUndoIndex();
    if (a < 0)
        return;
    redoStack.push_back (std::move (now));
    // Copied first, because the resize destroys this entry and the newer ones, which all equal the
    // present setting.
    auto target = undoStack[(size_t) a];
    undoStack.resize ((size_t) a);
    apply (target);
    lastRecorded = std::move (target);
}

void UndoHistory::redo()
{
    dropRedoIfChanged();
    if (redoStack.empty())
        return;
    undoStack.push_back (capture());
    auto target = redoStack.back();
    redoStack.pop_back();
    apply (target);
    lastRecorded = std::move (target);
}

void UndoHistory::swapStacks (Stacks& other)
{
    std::swap (undoStack, other.undoStack);
    std::swap (redoStack, other.redoStack);
    std::swap (lastRecorded, other.lastRecorded);
}
} // namespace ynd
