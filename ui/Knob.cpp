/*
 * Joins the slider's input handling to the drawing of its face and texts. A paint reads the live
 * mouse, focus and enabled flags into a KnobState, draws the face from it, then builds the text
 * layout from the same state and draws that on top. The face must come first, because drawing it
 * refreshes brightBackdrop, which picks the ink of the numerals. Mouse handlers share
 * rightPressed, which keeps a whole right-button gesture away from the slider.
 */
#include "ui/Knob.h"

#include "ui/Palette.h"

namespace tesselkit
{
Knob::Knob (const tessel::FontPair* fontPair, int look, int sizeClass, const juce::String& captionText,
            juce::Colour accent)
    : face (look, sizeClass, accent), fonts (fontPair), style (sizeClass)
{
    setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    setRotaryParameters (face.startAngle, face.endAngle, true);
    // This is the drag distance in pixels for the full range, so a small knob needs a shorter drag
    // than the other sizes.
    setMouseDragSensitivity (sizeClass == 2 ? 160 : 260);
    setVelocityModeParameters (1.0, 1, 0.0, false, juce::ModifierKeys::shiftModifier);
    setPopupDisplayEnabled (false, false, nullptr, 2000);

    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    setName (captionText);
    setTitle (captionText);
    caption = captionText;
    setWantsKeyboardFocus (true);
}

// Zero never equals a real scale, since KnobFace::draw works with at least 0.25, so the next paint
// misses the cache.
void Knob::setBackdrop (const juce::Image& image)
{
    face.backdrop = image;
    face.cachedScale = 0.0f; // re-render the body, and the blur with it
}

void Knob::setLearnMarked (bool marked)
{
    if (marked == learnMarked)
        return;
    learnMarked = marked;
    repaint();
}

// A right press counts as neither hover nor press, so the face does not react to it. The focus
// ring gives way while the mouse is over the knob or dragging it.
KnobState Knob::visualState() const
{
    KnobState s;
    s.hover = isMouseOverOrDragging() && ! rightPressed;
    s.pressed = isMouseButtonDown() && ! rightPressed;
    s.disabled = ! isEnabled();
    s.focused = hasKeyboardFocus (false) && ! isMouseOverOrDragging();
    s.learn = learnMarked;
    return s;
}

tessel::Layout Knob::layout (const KnobState& state) const { return layoutKnobText (*this, state); }

void Knob::paintInState (juce::Graphics& g, const KnobState& state)
{
    face.draw (g, centre, diameter, valueProportion(), state);
    tessel::drawLayout (g, layout (state), true);
}

void Knob::paint (juce::Graphics& g) { paintInState (g, visualState()); }

void Knob::mouseEnter (const juce::MouseEvent& e)
{
    juce::Slider::mouseEnter (e);
    repaint();
}

void Knob::mouseExit (const juce::MouseEvent& e)
{
    juce::Slider::mouseExit (e);
    repaint();
}

void Knob::mouseDown (const juce::MouseEvent& e)
{
    // Set before anything else, because mouseDrag and mouseUp test it to withhold the rest of a
    // gesture whose start the slider did not get.
    rightPressed = e.mods.isRightButtonDown();
    if (rightPressed)
    {
        if (rightClick)
            rightClick (e);
        return; // the slider never sees it, so the value stays
    }
    juce::Slider::mouseDown (e);
}

void Knob::mouseDrag (const juce::MouseEvent& e)
{
    if (! rightPressed)
        juce::Slider::mouseDrag (e);
}

void Knob::mouseUp (const juce::MouseEvent& e)
{
    if (! rightPressed)
        juce::Slider::mouseUp (e);
    // Cleared only after the test above, and before the repaint, so that visualState() reports
    // hover again.
    rightPressed = false;
    repaint();
}

bool Knob::hitTest (int x, int y)
{
    // Distance is measured in local coordinates: with a diameter of 160, points up to 84 pixels
    // from the centre hit, and the caption and outer labels let clicks through.
    return juce::Point<float> ((float) x, (float) y).getDistanceFrom (centre) <= diameter / 2.0f + 4.0f;
}

void Knob::focusGained (FocusChangeType) { repaint(); }

void Knob::focusLost (FocusChangeType) { repaint(); }

void addTextRun (tessel::Layout& layout, const juce::String& text, const juce::Font& font,
                 juce::Rectangle<float> area, juce::Justification justification, juce::Colour colour, bool halo,
                 juce::Colour haloColour)
{
    if (text.isEmpty())
        return;
    layout.runs.push_back ({ text.toUpperCase(), font, area, justification, colour, halo, haloColour });
}

void addNumeralRun (tessel::Layout& layout, const tessel::FontPair& fonts, const juce::String& valueText,
                    juce::Point<float> centre, float wellRadius, juce::Colour ink, bool darkInk)
{
    const float x = centre.x, y = centre.y, m = wellRadius;
    // The first space splits number from unit: "12.5 kHz" gives "12.5" and "kHz", and text without
    // a space has no unit, so addTextRun drops the second run.
    const int space = valueText.indexOfChar (' ');
    const auto number = (space < 0 ? valueText : valueText.substring (0, space)).toUpperCase();
    const auto unit = space < 0 ? juce::String() : valueText.substring (space + 1);

    // Wide numerals shrink to fit the well, but never below 55 %.
    float l = 0.4f * m;
    // With a well radius of 50 the height starts at 20 and the width limit is 65. A width of 100
    // gives 20 * 0.65 = 13, while a width of 130 would give 0.5 and stops at 0.55, so 11.
    const float width = fonts.font (true, l, 0.0f).getStringWidthFloat (number);
    if (width > 1.3f * m && width > 0.0f)
        l *= std::max (1.3f * m / width, 0.55f);

    const auto halo = darkInk ? juce::Colours::white.withAlpha (0.35f) : juce::Colours::black.withAlpha (0.42f);
    // Without a unit the 1.2 l box starts 0.6 l above the centre and is exactly centred; with one
    // it moves up by 0.15 l to make room below.
    const float k = unit.isNotEmpty() ? 0.75f : 0.6f;
    addTextRun (layout, number, fonts.font (true, l, 0.0f), { x - 0.9f * m, y - k * l, 1.8f * m, 1.2f * l },
                juce::Justification::centred, ink, true, halo);
    addTextRun (layout, unit, fonts.font (true, 10.0f, 0.16f), { x - 0.8f * m, y + 0.45f * l, 1.6f * m, 12.0f },
                juce::Justification::centred, ink.withAlpha (darkInk ? 0.75f : 0.7f), true, halo);
}

namespace
{
    juce::Colour numeralInk (const Knob& knob, const KnobState& state, bool darkInk)
    {
        const auto& c = tessel::controlPalette();
        const auto accent = knob.face.accent;
        // Disabled is tested first, so it wins over a press.
        if (state.disabled)
            return c[2];
        if (state.pressed)
            return darkInk ? accent.darker (0.45f) : accent.interpolatedWith (juce::Colours::white, 0.35f);
        return darkInk ? juce::Colour (0xff15171b) : c[0];
    }

    juce::String textOf (const std::function<juce::String (double)>& f, double value)
    {
        return f ? f (value) : juce::String();
    }
} // namespace

tessel::Layout layoutKnobText (const Knob& knob, const KnobState& state)
{
    const auto& c = tessel::controlPalette();
    const auto& fonts = *knob.fonts;
    const float x = knob.centre.x, y = knob.centre.y, d = knob.diameter, r = d / 2.0f;
    // Asking for the same geometry as the face keeps the numerals fitted to the well that was
    // drawn.
    const float m = knobGeometry (knob.face.look, d, knob.style).wellRadius;
    const double value = knob.getValue();
    const bool darkInk = knob.face.brightBackdrop;

    tessel::Layout layout;
    addTextRun (layout, knob.caption, fonts.font (true, 12.5f, 0.18f), { x - r - 40.0f, y - r - 26.0f, d + 80.0f, 16.5f },
                juce::Justification::centred, state.disabled ? c[2] : c[0], true);
    addNumeralRun (layout, fonts, textOf (knob.valueToText, value), knob.centre, m,
                   numeralInk (knob, state, darkInk), darkInk);
    addTextRun (layout, textOf (knob.valueToDetail, value), fonts.font (false, 10.5f, 0.14f),
                { x - r - 40.0f, y + r + 6.0f, d + 80.0f, 14.0f }, juce::Justification::centred, c[1], true);

    const auto labelFont = fonts.font (false, 9.5f, 0.1f);
    // The range labels sit beside the lower ends of the sweep. For a diameter of 160 the start
    // label ends 62 pixels left of the centre and the end label begins 62 pixels right of it.
    const float labelY = y + 0.86f * r - 6.0f;
    addTextRun (layout, knob.rangeStartLabel, labelFont, { x - 0.7f * r - 62.0f, labelY, 56.0f, 12.0f },
                juce::Justification::centredRight, c[1], true);
    addTextRun (layout, knob.rangeEndLabel, labelFont, { x + 0.7f * r + 6.0f, labelY, 56.0f, 12.0f },
                juce::Justification::centredLeft, c[1], true);
    return layout;
}
} // namespace tesselkit
