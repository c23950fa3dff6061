/*
 * Draws small icons as vector paths. drawGlyph() turns the area into a centre and a unit u, sets
 * the colour once and picks a shape, whose coordinates are multiples of u around that centre. The
 * helpers build paths or draw whole shapes, and rely on the colour already being set.
 */
#include "ui/Glyph.h"

namespace tessel
{
namespace
{
    constexpr float pi = juce::MathConstants<float>::pi;

    juce::Path polyline (std::initializer_list<juce::Point<float>> points, bool closed = false)
    {
        juce::Path p;
        bool first = true;
        for (auto pt : points)
        {
            if (first)
                p.startNewSubPath (pt);
            else
                p.lineTo (pt);
            first = false;
        }
        if (closed)
            p.closeSubPath();
        return p;
    }

    // Angles are in radians, clockwise from the top. The arc starts its own sub-path, so a caller
    // can go on from its end with lineTo().
    juce::Path arc (float cx, float cy, float r, float from, float to)
    {
        juce::Path p;
        p.addCentredArc (cx, cy, r, r, 0.0f, from, to, true);
        return p;
    }

    // Takes a diameter, where arc() takes a radius.
    juce::Path circle (float cx, float cy, float diameter)
    {
        juce::Path p;
        p.addEllipse (cx - diameter / 2.0f, cy - diameter / 2.0f, diameter, diameter);
        return p;
    }

    // Undo's arrow, or its mirror image (side = -1 for undo, +1 for redo).
    void drawTurnArrow (juce::Graphics& g, float cx, float cy, float u, float side, const juce::PathStrokeType& stroke)
    {
        // For side = 1 the arc runs from about 112 degrees back over the top to -153, leaving a
        // gap at the bottom. Negating both angles mirrors it.
        g.strokePath (arc (cx, cy + 0.5f * u, 6.5f * u, side * 0.62f * pi, -side * 0.85f * pi), stroke);
        g.strokePath (polyline ({ { cx + side * 6.0f * u, cy - 7.6f * u },
                                  { cx + side * 6.0f * u, cy - 3.6f * u },
                                  { cx + side * 2.0f * u, cy - 3.0f * u } }),
                      stroke);
    }

    void drawGear (juce::Graphics& g, float cx, float cy, float u, const juce::PathStrokeType& stroke)
    {
        // The tooth is built once, pointing up from the origin, then drawn at eight 45-degree
        // steps. The rotation has to come before the translation, or the teeth would swing around
        // the wrong point. Their inner ends, at 4.8 units, lie under the ring's stroke.
        juce::Path tooth;
        tooth.addRoundedRectangle (-1.6f * u, -8.2f * u, 3.2f * u, 3.4f * u, 0.8f * u);
        for (int i = 0; i < 8; ++i)
            g.fillPath (tooth, juce::AffineTransform::rotation ((float) i * pi / 4.0f).translated (cx, cy));
        g.strokePath (circle (cx, cy, 11.0f * u), stroke);
        g.strokePath (circle (cx, cy, 4.4f * u), stroke);
    }

    void drawHelp (juce::Graphics& g, float cx, float cy, float u, const juce::PathStrokeType& stroke)
    {
        g.strokePath (circle (cx, cy, 16.0f * u), stroke);
        // The hook runs from the left over the top to the lower right. lineTo() then continues the
        // same sub-path down to the centre line, so the join is rounded like the rest.
        auto hook = arc (cx, cy - 2.0f * u, 2.8f * u, -pi / 2.0f, 0.75f * pi);
        hook.lineTo (cx, cy + 2.0f * u);
        g.strokePath (hook, stroke);
        g.fillPath (circle (cx, cy + 5.0f * u, 2.2f * u));
    }
} // namespace

void drawGlyph (juce::Graphics& g, int glyph, juce::Rectangle<float> area, juce::Colour colour)
{
    // Returns before touching the graphics context, so an unknown number leaves its colour as it
    // was.
    if (glyph < 1 || glyph > 9)
        return;

    // The shorter side sets the scale and the shape stays centred: 36 by 36 gives u = 2 and a
    // stroke of 3.2, while 36 by 18 gives u = 1.
    const float u = std::min (area.getWidth(), area.getHeight()) / 18.0f;
    const float cx = area.getCentreX(), cy = area.getCentreY();
    const juce::PathStrokeType stroke (1.6f * u, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    g.setColour (colour);

    switch (glyph)
    {
        case 1:
        {
            juce::Path p;
            for (float k : { -5.0f, 0.0f, 5.0f })
            {
                // A new sub-path for each bar keeps the three from being joined.
                p.startNewSubPath (cx - 7.0f * u, cy + k * u);
                p.lineTo (cx + 7.0f * u, cy + k * u);
            }
            g.strokePath (p, stroke);
            break;
        }
        case 2:
        {
            auto p = polyline ({ { cx - 7 * u, cy - 7 * u },
                                 { cx + 4 * u, cy - 7 * u },
                                 { cx + 7 * u, cy - 4 * u },
                                 { cx + 7 * u, cy + 7 * u },
                                 { cx - 7 * u, cy + 7 * u } },
                               true);
            // The two inner shapes stay open because their ends rest on the outline, which already
            // draws the missing side.
            p.addPath (polyline ({ { cx - 4 * u, cy - 7 * u },
                                   { cx - 4 * u, cy - 3 * u },
                                   { cx + 3 * u, cy - 3 * u },
                                   { cx + 3 * u, cy - 7 * u } }));
            p.addPath (polyline ({ { cx - 4 * u, cy + 7 * u },
                                   { cx - 4 * u, cy + 2 * u },
                                   { cx + 4 * u, cy + 2 * u },
                                   { cx + 4 * u, cy + 7 * u } }));
            g.strokePath (p, stroke);
            break;
        }
        case 3:
            g.strokePath (
                polyline ({ { cx + 2.5f * u, cy - 6 * u }, { cx - 3 * u, cy }, { cx + 2.5f * u, cy + 6 * u } }),
                stroke);
            break;
        case 4:
            g.strokePath (
                polyline ({ { cx - 2.5f * u, cy - 6 * u }, { cx + 3 * u, cy }, { cx - 2.5f * u, cy + 6 * u } }),
                stroke);
            break;
        case 5: drawTurnArrow (g, cx, cy, u, -1.0f, stroke); break;
        case 6: drawTurnArrow (g, cx, cy, u, 1.0f, stroke); break;
        case 7: drawGear (g, cx, cy, u, stroke); break;
        case 8: drawHelp (g, cx, cy, u, stroke); break;
        case 9:
        {
            // The ring leaves out 0.22 pi on either side of the top, a gap of about 79 degrees,
            // and the upright bar passes through it. The new sub-path keeps the bar from being
            // joined to the ring's end.
            auto p = arc (cx, cy + 0.8f * u, 6.5f * u, 0.22f * pi, 1.78f * pi);
            p.startNewSubPath (cx, cy - 7.5f * u);
            p.lineTo (cx, cy - 0.5f * u);
            g.strokePath (p, juce::PathStrokeType (1.9f * u, juce::PathStrokeType::curved,
                                                   juce::PathStrokeType::rounded));
            break;
        }
        // Not reached with the range check above; a further glyph needs that check widened as well
        // as a case here.
        default: break;
    }
}
} // namespace tessel
