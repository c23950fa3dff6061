/*
 * Paints a button as a rounded key with a glyph, a caption or both. layout() works out the caption
 * from the current bounds, and paintButton() draws it over the fill, outline and glyph.
 */
#include "ui/DarkKey.h"

#include "ui/Glyph.h"
#include "ui/Palette.h"

namespace tessel
{
DarkKey::DarkKey (const FontPair* fontPair, const juce::String& name, int glyphNumber, juce::String keyText)
    : juce::Button (name), fonts (fontPair), glyph (glyphNumber), text (std::move (keyText))
{
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    setTitle (name);
    // A click leaves the keyboard focus where it was.
    setWantsKeyboardFocus (false);
}

Layout DarkKey::layout() const
{
    Layout result;
    // The fonts are touched only when there is text; they must then outlive the key.
    if (text.isNotEmpty())
        result.runs.push_back ({ text, fonts->font (true, 12.0f, 0.06f), getLocalBounds().toFloat(),
                                 juce::Justification::centred, lit ? palette()[6] : palette()[4] });
    return result;
}

void DarkKey::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto& p = palette();
    const auto b = getLocalBounds().toFloat().reduced (0.5f);

    // Later steps win: lit beats hover, a press darkens either, and disabled replaces the result.
    auto fill = lit ? p[4] : (highlighted ? p[2] : p[1]);
    if (down)
        fill = fill.darker (0.15f);
    if (! isEnabled())
        fill = p[1].withAlpha (0.6f);
    g.setColour (fill);
    g.fillRoundedRectangle (b, 6.0f);

    if (! lit)
    {
        g.setColour (p[3]);
        g.drawRoundedRectangle (b, 6.0f, 1.0f);
    }

    const auto content = lit ? p[6] : p[4].withAlpha (isEnabled() ? 1.0f : 0.35f);
    if (glyph != 0)
        drawGlyph (g, glyph, b.withSizeKeepingCentre (18.0f, 18.0f), content);
    for (const auto& run : layout().runs)
        drawRun (g, run, content);
}
} // namespace tessel
