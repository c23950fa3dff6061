/*
 * Paints a caption beside a round disc and limits the mouse to the disc's surroundings. The hit
 * test and the painting each work out the disc's place from the component's size, so a change to
 * one must be matched in the other.
 */
#include "ui/EngageKey.h"

#include "ui/Glyph.h"
#include "ui/Palette.h"

namespace tessel
{
EngageKey::EngageKey (const FontPair* fontPair) : juce::Button ("Engage"), fonts (fontPair)
{
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    setTitle ("Engage");
    setWantsKeyboardFocus (false);
}

void EngageKey::mouseDown (const juce::MouseEvent& e)
{
    // The base class never sees a right press, so the button doesn't go down and the release has
    // nothing to click.
    if (e.mods.isRightButtonDown())
    {
        if (rightClick)
            rightClick (e);
        return;
    }
    juce::Button::mouseDown (e);
}

bool EngageKey::hitTest (int x, int y)
{
    // The disc (radius 17 around (w - 19, h / 2)) plus a 4-pixel margin.
    const float left = (float) getWidth() - 40.0f;
    // In a 120 by 40 key the square starts at (80, -1) and ends before (122, 41), with the disc's
    // centre at (101, 20).
    const float top = (float) getHeight() / 2.0f - 21.0f;
    const float fx = (float) x, fy = (float) y;
    return fx >= left && fy >= top && fx < left + 42.0f && fy < top + 42.0f;
}

Layout EngageKey::layout() const
{
    Layout result;
    result.runs.push_back ({ "ENGAGE", fonts->font (true, 11.0f, 0.16f),
                             { 0.0f, 0.0f, (float) getWidth() - 50.0f, (float) getHeight() },
                             juce::Justification::centredRight, palette()[4] });
    return result;
}

void EngageKey::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto& p = palette();
    const float w = (float) getWidth(), h = (float) getHeight();
    const juce::Rectangle<float> disc (w - 36.0f, h / 2.0f - 17.0f, 34.0f, 34.0f);

    juce::Colour glyphColour;
    if (lit)
    {
        g.setColour (down ? p[4].darker (0.15f) : p[4]);
        g.fillEllipse (disc);
        glyphColour = p[6];
    }
    else
    {
        g.setColour (highlighted ? p[2] : p[1]);
        g.fillEllipse (disc);
        g.setColour (p[3].brighter (0.3f));
        g.drawEllipse (disc.reduced (0.5f), 1.0f);
        glyphColour = p[5];
    }

    // Taking 8 off each side of the 34-pixel disc leaves 18 by 18, the glyph's natural size.
    drawGlyph (g, 9, disc.reduced (8.0f), glyphColour);
    drawLayout (g, layout());
}
} // namespace tessel
