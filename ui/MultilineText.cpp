/*
 * Turns a caption into positioned text runs, splitting at line feeds by recursion, and draws them
 * through the same layout, so that what is measured and what is painted can't differ.
 */
#include "ui/MultilineText.h"

namespace tessel
{
namespace
{
    void addLines (Layout& layout, const FontPair& fonts, const juce::String& text, juce::Rectangle<float> area,
                   juce::Colour colour, float height)
    {
        const int lineFeed = text.indexOfChar ('\n');
        if (lineFeed >= 0)
        {
            const float lineHeight = 0.92f * height;
            const float step = lineHeight + 2.0f;
            // The two bands meet at the area's centre. With height 10 and a centre at 50, step is
            // 11.2 and they cover 38.8 to 50 and 50 to 61.2.
            const float top = area.getY() + area.getHeight() / 2.0f - step;
            addLines (layout, fonts, text.substring (0, lineFeed), { area.getX(), top, area.getWidth(), step },
                      colour, lineHeight);
            // Any further line feeds are split inside this lower band, each time at 0.92 of the
            // size.
            addLines (layout, fonts, text.substring (lineFeed + 1),
                      { area.getX(), top + step, area.getWidth(), step }, colour, lineHeight);
            return;
        }

        const auto upper = text.toUpperCase();
        auto font = fonts.font (true, height, 0.14f);
        const float width = font.getStringWidthFloat (upper);
        const float room = area.getWidth() - 8.0f;
        // The 72 % floor wins over fitting: a width of 100 with room for 60 is set at 0.72, not
        // 0.6.
        if (width > room && width > 0.0f)
            font = fonts.font (true, std::max (room / width, 0.72f) * height, 0.10f);

        layout.runs.push_back ({ upper, font, area, juce::Justification::centred, colour });
    }
} // namespace

Layout layoutMultilineText (const FontPair& fonts, const juce::String& text, juce::Rectangle<float> area,
                            juce::Colour colour, float height)
{
    Layout layout;
    addLines (layout, fonts, text, area, colour, height);
    return layout;
}

void drawMultilineText (juce::Graphics& g, const FontPair& fonts, const juce::String& text,
                        juce::Rectangle<float> area, juce::Colour colour, float height)
{
    drawLayout (g, layoutMultilineText (fonts, text, area, colour, height));
}
} // namespace tessel
