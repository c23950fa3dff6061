/*
 * Places a knob around a canvas point and draws it in one of two ways. Style 2 paints its own
 * face, caption and value here, while other styles hand layout and painting to the base knob,
 * which therefore receives the centre and diameter in the constructor. Wheel moves go to the
 * slider, with undo recording suppressed inside a burst.
 */
#include "editor/RoomKnob.h"

#include "ui/Palette.h"

namespace yndkit
{
RoomKnob::RoomKnob (const tessel::FontPair* fontPair, int look, int sizeClass, const juce::String& captionText,
                    juce::Colour accent, juce::Point<float> canvasCentre, float faceSize)
    : tesselkit::Knob (fontPair, look, sizeClass, captionText, accent),
      caption (captionText),
      style (sizeClass),
      size (faceSize),
      fonts (fontPair)
{
    const float cx = canvasCentre.x, cy = canvasCentre.y;
    juce::Rectangle<float> area;
    // Leaves one unit beyond the caption above and the value below. Size 40 at 100, 100 gives a
    // top of 64 and a height of 73.
    if (style == 2)
        area = { cx - (size + 40.0f) / 2.0f, cy - (size / 2.0f + 16.0f), size + 40.0f, size + 33.0f };
    else
        area = { cx - size / 2.0f - 40.0f, cy - size / 2.0f - 28.0f, size + 80.0f, size + 74.0f };

    const auto bounds = area.getSmallestIntegerContainer();
    // The bounds are rounded outwards to whole units, so the local centre keeps the fraction and
    // the knob stays exactly on its canvas point.
    centre = { cx - (float) bounds.getX(), cy - (float) bounds.getY() };
    if (style != 2)
    {
        // The large style draws through the base knob's own placement.
        diameter = size;
        tesselkit::Knob::centre = centre;
    }
    setBounds (bounds);
}

tessel::Layout RoomKnob::layout (const tesselkit::KnobState& state) const
{
    if (style != 2)
        return tesselkit::Knob::layout (state);

    const auto& p = tessel::palette();
    const float x = centre.x, y = centre.y, r = size / 2.0f;
    const auto value = valueToText ? valueToText (getValue()).toUpperCase() : juce::String();

    tessel::Layout result;
    result.runs.push_back ({ caption.toUpperCase(), fonts->font (true, 11.0f, 0.16f),
                             { x - 40.0f, y - r - 15.0f, 80.0f, 14.0f }, juce::Justification::centred,
                             state.disabled ? p[5] : p[4] });
    result.runs.push_back ({ value, fonts->font (false, 10.0f, 0.1f), { x - 40.0f, y + r + 3.0f, 80.0f, 13.0f },
                             juce::Justification::centred, p[5] });
    return result;
}

void RoomKnob::paintInState (juce::Graphics& g, const tesselkit::KnobState& state)
{
    if (style != 2)
    {
        tesselkit::Knob::paintInState (g, state);
        return;
    }
    face.draw (g, centre, size, valueProportion(), state);
    tessel::drawLayout (g, layout (state), true);
}

void RoomKnob::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    const double now = clock();
    // The gap is measured from the previous move, not from the first, so steady scrolling stays
    // one undo step however long it lasts.
    const bool burst = undoHistory != nullptr && now - lastWheelMs < burstGapMs;
    lastWheelMs = now;

    // The first move of a burst records an undo step; the ones that follow do not.
    if (burst)
    {
        ynd::UndoHistory::ScopedSuppress suppress (*undoHistory);
        juce::Slider::mouseWheelMove (e, wheel);
    }
    else
    {
        juce::Slider::mouseWheelMove (e, wheel);
    }
}

bool RoomKnob::hitTest (int x, int y)
{
    // Only a circle 4 units wider than the face takes the mouse; the caption and value let clicks
    // through.
    return juce::Point<float> ((float) x, (float) y).getDistanceFrom (centre) <= size / 2.0f + 4.0f;
}

void RoomKnob::valueChanged() { repaint(); }
} // namespace yndkit
