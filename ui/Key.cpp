/*
 * Turns a button's state into a call to drawKeyFace(), which does the drawing. The key itself only
 * keeps the settings that call needs.
 */
#include "ui/Key.h"

#include "ui/KeyFaces.h"

namespace tesselkit
{
Key::Key (const tessel::FontPair* fontPair, int lookNumber, const juce::String& caption, juce::Colour accentColour,
          bool withLed, int pictogramNumber)
    : juce::Button (caption),
      fonts (fontPair),
      look (lookNumber),
      accent (accentColour),
      pictogram (pictogramNumber),
      hasLed (withLed)
{
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    setTitle (caption);
}

void Key::syncToggleState (bool value)
{
    // An equal value leaves the button alone, so this can be called repeatedly.
    if (getToggleState() != value)
        setToggleState (value, juce::dontSendNotification);
}

void Key::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    // Filled by position: highlighted, down, disabled.
    const KeyState state { highlighted, down, ! isEnabled() };
    const auto b = getLocalBounds().toFloat();
    // An 80 by 24 key gets a face of 79 by 22, which leaves room for edges drawn just outside it.
    // The limits stop a tiny key from getting a negative size.
    const juce::Rectangle<float> bounds (b.getX() + 0.5f, b.getY() + 1.0f, std::max (b.getWidth() - 1.0f, 0.0f),
                                         std::max (b.getHeight() - 2.0f, 0.0f));
    drawKeyFace (g, *fonts, look, bounds, getButtonText(), getToggleState(), state, accent, pictogram, hasLed);
}
} // namespace tesselkit
