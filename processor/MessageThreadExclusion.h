#pragma once

#include <juce_events/juce_events.h>

#include <optional>

namespace ynd
{
// Hosts may restore state or select a program from a thread of their own.
// The undo stacks, the MIDI mappings, the program and the preset name belong
// to the message thread (editor, timers); while a host thread changes them it
// holds the message thread between two messages. On the message thread itself,
// or without a message manager, nothing is locked.
class MessageThreadExclusion
{
public:
    MessageThreadExclusion()
    {
        auto* mm = juce::MessageManager::getInstanceWithoutCreating();
        if (mm != nullptr && ! mm->isThisTheMessageThread())
            lock.emplace();
    }

private:
    std::optional<juce::MessageManagerLock> lock;
    JUCE_DECLARE_NON_COPYABLE (MessageThreadExclusion)
};
} // namespace ynd
