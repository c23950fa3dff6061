#pragma once

#include <juce_core/juce_core.h>

namespace yndwindow
{
// A person's keyboard: keys typed through the X server (xdotool, which sends them
// through the XTEST extension), such as "Escape", "Return" or "ctrl+z". They go
// to whichever window has the keyboard, as a person's keys do. False when the
// keys could not be typed.
bool typeKeys (const juce::String& keys);
} // namespace yndwindow
