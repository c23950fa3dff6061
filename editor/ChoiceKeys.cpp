/*
 * Segmented selector that keeps right presses apart from selection: mouseDown notes which button
 * went down, and mouseUp passes the release to the base class only if it wasn't the right one.
 */
#include "editor/ChoiceKeys.h"

namespace yndkit
{
ChoiceKeys::ChoiceKeys (const tessel::FontPair* fonts, int look, const juce::String& name,
                        const juce::StringArray& labels, juce::Colour accent)
    : tesselkit::Segmented (fonts, look, labels, accent)
{
    setName (name);
    setTitle (name);
}

void ChoiceKeys::mouseDown (const juce::MouseEvent& e)
{
    rightPressed = e.mods.isRightButtonDown();
    if (rightPressed && rightClick)
        rightClick (e);
}

void ChoiceKeys::mouseUp (const juce::MouseEvent& e)
{
    if (! rightPressed)
        tesselkit::Segmented::mouseUp (e);
    rightPressed = false;
}

juce::String ChoiceKeys::getTooltip() { return tooltipAt (getMouseXYRelative().x); }

juce::String ChoiceKeys::tooltipAt (int x)
{
    const int i = segmentAt (x);
    // Outside the segments, or when the list is too short, the component's general tooltip is
    // used.
    if (i >= 0 && i < segmentTooltips.size())
        return segmentTooltips[i];
    return juce::SettableTooltipClient::getTooltip();
}
} // namespace yndkit
