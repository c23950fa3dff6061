/*
 * Supplies the circle, arc and gradient primitives from which the knob face is built. Each
 * function works from a centre and a radius and keeps no state, but those that paint leave their
 * last fill set on the Graphics.
 */
#include "ui/KnobDrawing.h"

#include <cmath>

namespace tesselkit
{
namespace
{
    juce::Rectangle<float> circle (juce::Point<float> centre, float r)
    {
        return { centre.x - r, centre.y - r, 2.0f * r, 2.0f * r };
    }
} // namespace

void drawSoftShadow (juce::Graphics& g, juce::Point<float> centre, float r, float blur, float dy, float alpha)
{
    // For r = 78 and blur = 14 the shade stays full up to (78 - 4.9) / 92, about 0.79 of the outer
    // radius, then fades to nothing. The limits keep the stop valid when the blur is large against
    // r.
    const float outer = r + blur;
    const auto c = centre.translated (0.0f, dy);
    const auto shade = juce::Colours::black.withAlpha (alpha);
    juce::ColourGradient gradient (shade, c, juce::Colours::transparentBlack, c.translated (outer, 0.0f), true);
    gradient.addColour (juce::jlimit (0.0, 0.99, (double) ((r - 0.35f * blur) / outer)), shade);
    g.setGradientFill (gradient);
    g.fillEllipse (circle (c, outer));
}

void drawLightCap (juce::Graphics& g, juce::Point<float> centre, float r)
{
    const float x = centre.x, y = centre.y;
    juce::ColourGradient light (juce::Colours::white, x - 0.35f * r, y - 0.45f * r, juce::Colour (0xffd9dce2),
                                x + 0.55f * r, y + 0.85f * r, true);
    light.addColour (0.55, juce::Colour (0xfff3f4f6));
    g.setGradientFill (light);
    g.fillEllipse (circle (centre, r));

    g.setGradientFill (
        juce::ColourGradient (juce::Colour (0x0affe9d2), x - r, y, juce::Colour (0x0ad2e4ff), x + r, y, false));
    g.fillEllipse (circle (centre, r));

    // The outline is centred on its path, so the half-pixel inset keeps the rim inside r; the
    // floor stops a tiny radius from giving a negative size.
    const float side = std::max (2.0f * r - 1.0f, 0.0f);
    g.setColour (juce::Colour (0xffb9bdc6));
    g.drawEllipse (x - r + 0.5f, y - r + 0.5f, side, side, 1.0f);
}

juce::Path arcPath (juce::Point<float> centre, float r, float from, float to)
{
    juce::Path p;
    p.addCentredArc (centre.x, centre.y, r, r, 0.0f, from, to, true);
    return p;
}

juce::Point<float> pointOnCircle (juce::Point<float> centre, float r, float a)
{
    // Since y grows downwards, angle 0 gives the top and pi / 2 the right-hand side, which matches
    // the angles of arcPath.
    return { centre.x + r * std::sin (a), centre.y - r * std::cos (a) };
}

void strokeCircle (juce::Graphics& g, juce::Point<float> centre, float r, float thickness)
{
    g.drawEllipse (circle (centre, r), thickness);
}
} // namespace tesselkit
