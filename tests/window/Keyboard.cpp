/*
 * Runs xdotool as a child process to type keys, then pumps messages briefly.
 */
#include "Keyboard.h"

#include "WindowTestSupport.h"

namespace yndwindow
{
bool typeKeys (const juce::String& keys)
{
    juce::ChildProcess xdotool;
    juce::StringArray command { "xdotool", "key", "--delay", "40" };
    // "a b c" becomes three arguments, typed as three keys in turn.
    command.addTokens (keys, " ", {});
    command.removeEmptyStrings();
    if (! xdotool.start (command))
        return false;
    const bool finished = xdotool.waitForProcessToFinish (10000);
    pump (60);
    return finished && xdotool.getExitCode() == 0;
}
} // namespace yndwindow
