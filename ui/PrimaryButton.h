#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tessel
{
// A button drawn in the light "primary" style: toggled on, given the
// component ID "primary", or labelled exactly "Save" or "OK".
bool isPrimaryButton (const juce::Button& button);
} // namespace tessel
