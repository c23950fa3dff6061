/*
 * Key that hands right presses to a callback and returns, set or not, so that juce::Button sees
 * only the other presses and clicks on those.
 */
#include "editor/FootKey.h"

namespace yndkit
{
FootKey::FootKey (const tessel::FontPair* fonts, int look, const juce::String& name, const juce::String& caption,
                  juce::Colour accent, bool hasLed, int pictogram)
    : tesselkit::Key (fonts, look, caption, accent, hasLed, pictogram)
{
    setName (name);
    setTitle (name);
}

void FootKey::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
    {
        if (rightClick)
            rightClick (e);
        return;
    }
    juce::Button::mouseDown (e);
}
} // namespace yndkit
