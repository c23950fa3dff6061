#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace yndkit
{
// Who holds the keyboard (the X input focus), seen from a plug-in's window.
enum class KeyboardHolder
{
    window,       // the window itself, or one of its alerts or dialogs
    popup,        // one of the window's popups (menus, tooltips)
    nobody,       // no program: nothing, the root window, or a window manager's own window
    windowFrame,  // the host's window around the plug-in's view (its own focus window, say)
    host,         // another window of this process: one of the host's own
    otherProgram  // a window of another program
};

// Asks the X server where the keyboard is. Without an X display (other
// platforms, or tests with no display) the answer is otherProgram, which
// makes every caller leave the keyboard alone.
KeyboardHolder findKeyboardHolder (const juce::Component& window);
} // namespace yndkit
