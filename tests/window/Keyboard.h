#pragma once

#include <juce_core/juce_core.h>

namespace yndwindow
{
// A person's keyboard: keys typed through the X server (xdotool, which sends them
// through the XTEST extension), one after the other, such as "Escape", "ctrl+z"
// or "a b c". They go to whichever window has the keyboard, as a person's keys
// do. False when the keys could not be typed.
bool typeKeys (const juce::String& keys);
} // namespace yndwindow
