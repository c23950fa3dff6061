#pragma once

#include "ui/FontPair.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace tesselkit
{
// A kit key with a caption (the button text) and an optional LED: a dark face
// when its toggle state is off, a pale lit one when on.
class Key : public juce::Button
{
public:
    Key (const tessel::FontPair* fonts, int look, const juce::String& caption, juce::Colour accent, bool hasLed,
         int pictogram);

    // Mirrors a value into the toggle state without notifying anyone.
    void syncToggleState (bool value);

    const tessel::FontPair* fonts;
    int look;
    juce::Colour accent;
    int pictogram;
    bool hasLed;

protected:
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Key)
};
} // namespace tesselkit
