/*
 * Implements a row of equally wide text segments, one of them selected, operated by mouse or arrow
 * keys. User input ends in choose, which stores the index, repaints and notifies through onChange,
 * while setSelected changes the index without notifying. Painting depends on the selected and
 * hovered indices, so the methods that change either one ask for a repaint.
 */
#include "ui/Segmented.h"

#include "ui/KeyFaces.h"
#include "ui/MultilineText.h"
#include "ui/Palette.h"

namespace tesselkit
{
Segmented::Segmented (const tessel::FontPair* fontPair, int lookNumber, const juce::StringArray& segmentLabels,
                      juce::Colour accentColour)
    : fonts (fontPair), look (lookNumber), labels (segmentLabels), accent (accentColour)
{
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    setWantsKeyboardFocus (true);
}

// Always gives an index usable for at least one segment: positions left of the control count as 0
// and those beyond it as the last. With three labels over 300 pixels, x = 250 is 2.5 segments in
// and gives 2.
int Segmented::segmentAt (int x) const
{
    const int n = std::max (labels.size(), 1);
    const float segmentWidth = (float) getWidth() / (float) n;
    // Stops a zero width from being used as a divisor below.
    if (! (segmentWidth > 0.0f))
        return 0;
    const float position = (float) x / segmentWidth;
    if (position < 0.0f)
        return 0;
    return position >= (float) n ? n - 1 : std::min ((int) position, n - 1);
}

// Clamps first, so an index out of range picks the nearest end.
void Segmented::setSelected (int index)
{
    index = juce::jlimit (0, std::max (labels.size() - 1, 0), index);
    if (index == selected)
        return;
    selected = index;
    repaint();
}

// Doesn't clamp, so callers must pass an index in range. The index is stored before onChange runs,
// so a handler reading selected sees the new one.
void Segmented::choose (int index)
{
    if (index == selected)
        return;
    selected = index;
    repaint();
    if (onChange)
        onChange (index);
}

void Segmented::mouseMove (const juce::MouseEvent& e)
{
    const int h = segmentAt (e.x);
    if (h == hover)
        return;
    hover = h;
    repaint();
}

void Segmented::mouseExit (const juce::MouseEvent&)
{
    hover = -1;
    repaint();
}

void Segmented::mouseUp (const juce::MouseEvent& e)
{
    // Releasing outside the control cancels the click; inside, the segment under the release point
    // counts.
    if (! isEnabled() || e.x < 0 || e.y < 0 || e.x >= getWidth() || e.y >= getHeight())
        return;
    choose (segmentAt (e.x));
}

bool Segmented::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    if (mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown())
        return false;

    int step = 0;
    if (key.getKeyCode() == juce::KeyPress::rightKey)
        step = 1;
    else if (key.getKeyCode() == juce::KeyPress::leftKey)
        step = -1;
    else
        return false;

    // Stops at the ends without wrapping. The key is reported as used even when the selection
    // can't move.
    choose (juce::jlimit (0, std::max (labels.size() - 1, 0), selected + step));
    return true;
}

void Segmented::paint (juce::Graphics& g)
{
    const auto& c = tessel::controlPalette();
    const auto local = getLocalBounds().toFloat();
    const juce::Rectangle<float> b (local.getX() + 0.5f, local.getY() + 1.0f, std::max (local.getWidth() - 1.0f, 0.0f),
                                    std::max (local.getHeight() - 2.0f, 0.0f));
    const bool disabled = ! isEnabled();
    const float a = disabled ? 0.45f : 1.0f;
    const KeyState wellState { false, false, disabled };

    const float r = std::min (0.3f * b.getHeight(), 7.0f);
    drawDarkFace (g, b, r, wellState, a);

    const float pad = 2.5f;
    const juce::Rectangle<float> inner (b.getX() + pad, b.getY() + pad, std::max (b.getWidth() - 2.0f * pad, 0.0f),
                                        std::max (b.getHeight() - 2.0f * pad, 0.0f));
    const int n = std::max (labels.size(), 1);
    const float sw = inner.getWidth() / (float) n;
    // Taking the padding off the radius keeps the inner corners parallel to the outer ones: a
    // control 28 high has r = 7 and rs = 4.5.
    const float rs = std::max (r - pad, 2.0f);
    const float fontHeight = juce::jlimit (9.0f, 11.5f, 0.4f * b.getHeight());

    for (int i = 0; i < n; ++i)
    {
        const juce::Rectangle<float> s (inner.getX() + (float) i * sw, inner.getY(), sw, inner.getHeight());
        if (i == selected)
        {
            g.setColour (juce::Colours::black.withAlpha (0.3f * a));
            g.fillRoundedRectangle (s.translated (0.0f, 1.0f), rs);
            g.setGradientFill (juce::ColourGradient (juce::Colours::white.withMultipliedAlpha (a), s.getX(), s.getY(),
                                                     juce::Colour (0xffe3e5ea).withMultipliedAlpha (a), s.getX(),
                                                     s.getBottom(), false));
            g.fillRoundedRectangle (s, rs);
        }
        else if (i == hover)
        {
            g.setColour (juce::Colours::white.withAlpha (0.06f));
            g.fillRoundedRectangle (s, rs);
        }
        else if (i > 0 && i != selected + 1)
        {
            g.setColour (juce::Colours::white.withAlpha (0.22f * a));
            g.fillRect (s.getX() - 0.5f, inner.getY() + inner.getHeight() / 4.0f, 1.0f, inner.getHeight() / 2.0f);
        }

        // Selected is tested first, so its label keeps the accent-based colour when the control is
        // disabled.
        const auto colour = i == selected ? dimmedAccent (accent)
                            : disabled    ? c[2]
                            : i == hover  ? c[0]
                                          : c[0].withAlpha (0.92f);
        tessel::drawMultilineText (g, *fonts, labels[i], s, colour, fontHeight);
    }
}
} // namespace tesselkit
