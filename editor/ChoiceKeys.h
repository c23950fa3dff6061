#pragma once

#include "ui/Segmented.h"

#include <functional>

namespace yndkit
{
// The TYPE selector: a kit segmented selector with a tooltip per segment and
// a right press that goes to `rightClick` (MIDI learn) without selecting.
class ChoiceKeys : public tesselkit::Segmented, public juce::SettableTooltipClient
{
public:
    ChoiceKeys (const tessel::FontPair* fonts, int look, const juce::String& name, const juce::StringArray& labels,
                juce::Colour accent);

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    juce::String getTooltip() override;

    // The tooltip for the mouse at horizontal position x.
    juce::String tooltipAt (int x);

    std::function<void (const juce::MouseEvent&)> rightClick;
    juce::StringArray segmentTooltips;
    bool rightPressed = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChoiceKeys)
};
} // namespace yndkit
