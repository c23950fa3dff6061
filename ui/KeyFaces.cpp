/*
 * Draws a key in layers: background, LED, then caption. drawKeyFace() runs the sequence,
 * drawKeyBackground() aligns the face to physical pixels and picks the dark or pale one, and
 * keyTextColour() picks a caption colour to match. The on and disabled states must reach each step
 * alike, or the text would not suit its face.
 */
#include "ui/KeyFaces.h"

#include "ui/MultilineText.h"
#include "ui/Palette.h"

#include <cmath>

namespace tesselkit
{
namespace
{
    // x, y, w, h of r grown (d > 0) or shrunk on each side, never negative in size.
    juce::Rectangle<float> inset (juce::Rectangle<float> r, float d)
    {
        // A positive d moves the edges inwards: a width of 20 becomes 18.8 with d = 0.6, and 21
        // with d = -0.5.
        return { r.getX() + d, r.getY() + d, std::max (r.getWidth() - 2.0f * d, 0.0f),
                 std::max (r.getHeight() - 2.0f * d, 0.0f) };
    }

    // Rounds to a whole physical pixel: 10.3 at scale 2 becomes 21 / 2 = 10.5. The scale must not
    // be 0.
    float snap (float v, float scale) { return std::round (v * scale) / scale; }
} // namespace

void drawDarkFace (juce::Graphics& g, juce::Rectangle<float> r, float corner, const KeyState& state, float a)
{
    const bool hi = state.highlighted;
    // Both fills are translucent, so what lies behind the key shows through. Hovering brightens it
    // with less black and more white, and a fades each layer alike.
    g.setColour (juce::Colours::black.withAlpha ((hi ? 0.16f : 0.22f) * a));
    g.fillRoundedRectangle (r, corner);
    g.setColour (juce::Colours::white.withAlpha ((hi ? 0.18f : 0.12f) * a));
    g.fillRoundedRectangle (r, corner);

    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.55f * a), r.getX(), r.getY(),
                                             juce::Colours::white.withAlpha (0.16f * a), r.getX(), r.getBottom(),
                                             false));
    // Insetting by half the line's width keeps the stroke inside r; the dark line below goes just
    // outside it.
    g.drawRoundedRectangle (inset (r, 0.6f), corner, 1.2f);

    g.setColour (juce::Colours::black.withAlpha (0.3f * a));
    g.drawRoundedRectangle (inset (r, -0.5f), corner + 0.5f, 1.0f);
}

void drawPaleFace (juce::Graphics& g, juce::Rectangle<float> r, float corner, const KeyState& state, float a)
{
    const bool hi = state.highlighted;
    g.setColour (juce::Colours::black.withAlpha (0.35f * a));
    // Drawn first and slightly larger than the face, so only a thin shadow at the sides and below
    // remains visible.
    g.fillRoundedRectangle ({ r.getX() - 0.5f, r.getY() + 1.0f, std::max (r.getWidth() + 1.0f, 0.0f),
                              std::max (r.getHeight() + 1.0f, 0.0f) },
                            corner);

    const auto top = juce::Colour (hi ? 0xffffffff : 0xfffbfbfc).withMultipliedAlpha (a);
    const auto bottom = juce::Colour (hi ? 0xffe9ebef : 0xffdfe2e7).withMultipliedAlpha (a);
    g.setGradientFill (juce::ColourGradient (top, r.getX(), r.getY(), bottom, r.getX(), r.getBottom(), false));
    g.fillRoundedRectangle (r, corner);

    g.setColour (juce::Colours::white.withAlpha (0.95f * a));
    // The line takes a whole-number y, and it stops short of the rounded corners at both ends.
    g.drawHorizontalLine ((int) std::floor (r.getY() + 1.0f), r.getX() + corner, r.getRight() - corner);

    g.setColour (juce::Colour (0xffaeb2bb).withMultipliedAlpha (a));
    g.drawRoundedRectangle (inset (r, 0.5f), corner, 1.0f);
}

void drawKeyBackground (juce::Graphics& g, int /*look*/, juce::Rectangle<float> bounds, bool on,
                        const KeyState& state, juce::Colour /*accent*/)
{
    // A height of 22 gives a radius of 6.6; from about 23.3 upwards it stays at 7.
    const float corner = std::min (0.3f * bounds.getHeight(), 7.0f);
    // The lower limit keeps snap() from dividing by zero.
    const float scale = std::max (g.getInternalContext().getPhysicalPixelScaleFactor(), 0.25f);
    juce::Rectangle<float> r (snap (bounds.getX(), scale), snap (bounds.getY(), scale),
                              snap (bounds.getWidth(), scale), snap (bounds.getHeight(), scale));
    // The press offset comes after the snapping, which could otherwise round the half unit away.
    if (state.down)
        r = r.translated (0.0f, 0.5f);

    const float a = state.disabled ? 0.45f : 1.0f;
    if (on)
        drawPaleFace (g, r, corner, state, a);
    else
        drawDarkFace (g, r, corner, state, a);
}

juce::Colour keyTextColour (int /*look*/, bool on, const KeyState& state, juce::Colour accent)
{
    const auto& c = tessel::controlPalette();
    // Disabled is tested first, so it outranks the on state.
    if (state.disabled)
        return c[2];
    if (on)
        return dimmedAccent (accent);
    return state.highlighted ? c[0] : c[0].withAlpha (0.92f);
}

juce::Colour dimmedAccent (juce::Colour c)
{
    // Darkens an accent until it can be read on the pale face. Each step scales the channels by 1
    // / 1.25, so white goes 1, 0.8, 0.64, 0.51 and stops after three; the count bounds the loop.
    for (int i = 0; i < 6 && c.getPerceivedBrightness() > 0.55f; ++i)
        c = c.darker (0.25f);
    return c;
}

void drawKeyFace (juce::Graphics& g, const tessel::FontPair& fonts, int look, juce::Rectangle<float> bounds,
                  const juce::String& caption, bool on, const KeyState& state, juce::Colour accent, int /*pictogram*/,
                  bool hasLed)
{
    drawKeyBackground (g, look, bounds, on, state, accent);
    const auto textColour = keyTextColour (look, on, state, accent);

    const float x = bounds.getX(), y = bounds.getY(), w = bounds.getWidth(), h = bounds.getHeight();
    auto captionArea = bounds;
    if (hasLed)
    {
        // The LED's column, at most the key's width. For a 79 by 22 face m is 19.8, the LED's
        // centre lies 12.65 from the left and its diameter is 4.84.
        const float m = std::min (w, 0.9f * h);
        const float cx = x + 0.25f * h + std::max (m - 0.25f * h, 0.0f) / 2.0f;
        const float cy = y + h / 2.0f;
        const float d = std::max (0.22f * h, 4.0f);

        auto ledColour = juce::Colours::white.withAlpha (0.35f);
        // A disabled key shows the unlit LED even when it is on.
        if (on && ! state.disabled)
        {
            g.setColour (accent.withAlpha (0.35f));
            g.fillEllipse (juce::Rectangle<float> (2.2f * d, 2.2f * d).withCentre ({ cx, cy }));
            ledColour = accent;
        }
        g.setColour (ledColour);
        g.fillEllipse (juce::Rectangle<float> (d, d).withCentre ({ cx, cy }));
        // The right margin is 0.35 of the height but never more than the space left, so the width
        // can't go negative: 79 - 19.8 - 7.7 = 51.5.
        captionArea = { x + m, y, (w - m) - std::min (w - m, 0.35f * h), h };
    }

    // The text height follows the key between 9 and 12: a height of 22 gives 9.24, and 30 is held
    // at 12.
    tessel::drawMultilineText (g, fonts, caption, captionArea, textColour, juce::jlimit (9.0f, 12.0f, 0.42f * h));
}
} // namespace tesselkit
