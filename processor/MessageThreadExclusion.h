#pragma once

#include <juce_events/juce_events.h>

#include <optional>

namespace ynd
{
// Hosts may select a program from a thread of their own. The preset name
// belongs to the message thread (editor, timers); while a host thread changes
// it, the program selection holds the message thread between two messages.
// On the message thread itself, or without a message manager, nothing is
// locked. (State save and restore do not use this: they never wait for the
// message thread.)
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
