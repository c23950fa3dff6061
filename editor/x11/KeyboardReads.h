#pragma once

#include "editor/KeyboardHolder.h"

#include <vector>

namespace yndkit
{
// Who holds the X keyboard focus when none of the window's own windows (own:
// itself, its popups, its alerts and dialogs) has it: nobody, windowFrame,
// host or otherProgram. A read of a window that closes meanwhile fails, and
// the window then counts as none of those it was read for: in the end, as
// another program's. Without an X display the answer is otherProgram.
KeyboardHolder findOutsideHolder (const juce::Component& window, const std::vector<juce::ComponentPeer*>& own);
} // namespace yndkit
