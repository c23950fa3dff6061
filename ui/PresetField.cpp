/*
 * Lays out and paints a button showing a name and a tag. Painting asks layout() for fresh runs
 * each time, so a changed name or tag appears at the next repaint, which setting the plain fields
 * doesn't trigger. The fonts pointer must be valid by then.
 */
#include "ui/PresetField.h"

#include "ui/Palette.h"

namespace tessel
{
PresetField::PresetField (const FontPair* fontPair) : juce::Button ("Preset"), fonts (fontPair)
{
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    setTitle ("Preset");
    setWantsKeyboardFocus (false);
}

Layout PresetField::layout() const
{
    const auto& p = palette();
    const auto b = getLocalBounds().toFloat();
    const float x = b.getX(), y = b.getY(), w = b.getWidth(), h = b.getHeight();
    const float inner = std::max (w - 12.0f, 0.0f);

    const auto tagText = tag.toUpperCase();
    const auto tagFont = fonts->font (true, 9.0f, 0.18f);
    const float tagWidth = tagFont.getStringWidthFloat (tagText) + 4.0f;
    // The tag is placed from the right and the name gets what is left. At w = 200 and tagWidth =
    // 50 the tag starts at 138 and the name spans 12 to 124, a gap of 14.
    const float tagX = x + w - 12.0f - tagWidth;

    Layout result;
    result.runs.push_back ({ name.toUpperCase(), fonts->font (true, 13.0f, 0.06f),
                             { x + 12.0f, y, std::max (inner - (tagWidth + 26.0f), 0.0f), h },
                             juce::Justification::centredLeft, p[4] });
    result.runs.push_back ({ tagText, tagFont, { tagX, y, std::max (x + inner - tagX, 0.0f), h },
                             juce::Justification::centredRight, p[5] });
    return result;
}

void PresetField::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto& p = palette();
    const auto b = getLocalBounds().toFloat().reduced (0.5f);

    g.setColour (down ? p[1].darker (0.15f) : (highlighted ? p[2] : p[1]));
    g.fillRoundedRectangle (b, 6.0f);
    g.setColour (p[3]);
    g.drawRoundedRectangle (b, 6.0f, 1.0f);

    for (const auto& run : layout().runs)
    {
        const auto& a = run.area;
        g.setColour (run.colour);
        g.setFont (run.font);
        // A long name is squeezed to 80 % at most before it is shortened.
        g.drawFittedText (run.text, juce::roundToInt (a.getX()), juce::roundToInt (a.getY()),
                          juce::roundToInt (a.getWidth()), juce::roundToInt (a.getHeight()), run.justification, 1,
                          0.8f);
    }
}
} // namespace tessel
