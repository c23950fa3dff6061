#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <vector>

namespace ynd
{
// The plug-in's own undo history of parameter settings. A step is recorded
// when a change gesture starts on the message thread and before every preset,
// program or A/B action.
class UndoHistory : public juce::AudioProcessorParameter::Listener
{
public:
    // Every parameter's normalised value plus the identity of the preset in force.
    struct Snapshot
    {
        std::vector<float> values;
        juce::String identity;

        bool operator== (const Snapshot& other) const;
        bool operator!= (const Snapshot& other) const { return ! (*this == other); }
    };

    // One A/B slot's history.
    struct Stacks
    {
        std::vector<Snapshot> undoStack, redoStack;
        Snapshot lastRecorded;
    };

    // While one exists, gesture starts record nothing.
    class ScopedSuppress
    {
    public:
        explicit ScopedSuppress (UndoHistory& h) : history (h) { ++history.suppressCount; }
        ~ScopedSuppress() { --history.suppressCount; }

    private:
        UndoHistory& history;
        JUCE_DECLARE_NON_COPYABLE (ScopedSuppress)
    };

    UndoHistory (juce::AudioProcessor& processor, int depth);
    ~UndoHistory() override;

    void parameterValueChanged (int parameterIndex, float newValue) override;
    void parameterGestureChanged (int parameterIndex, bool gestureIsStarting) override;

    Snapshot capture() const;
    void push();
    void dropRedoIfChanged();
    void apply (const Snapshot& target);
    int findUndoIndex() const;
    void undo();
    void redo();
    void swapStacks (Stacks& other);

    std::function<juce::String()> captureIdentity;
    std::function<void (const juce::String&)> restoreIdentity;
    const juce::Array<juce::AudioProcessorParameter*> parameters;
    bool applying = false;
    std::atomic<int> suppressCount { 0 };
    std::vector<Snapshot> undoStack, redoStack;
    Snapshot lastRecorded;
    const int maxDepth;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UndoHistory)
};
} // namespace ynd
