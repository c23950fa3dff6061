/*
 * Shows two channel levels as rows of LEDs with a caption and a numeric readout. Each update turns
 * linear peaks into decibels, applies the fall-back and repaints only the LEDs and text that
 * changed. Painting reads the stored levels back through the same litCount and readoutText, so
 * what is compared is what is drawn.
 */
#include "ui/LedMeter.h"

#include "ui/Palette.h"

#include <cmath>

namespace tessel
{
namespace
{
    constexpr float silentDb = -100.0f;
    constexpr float ledPitch = 6.6f;
    constexpr float firstLedX = 14.0f;

    float peakToDb (float peak)
    {
        // A peak of 1 gives 0 dB and 0.5 about -6; zero, negative and NaN peaks take the floor,
        // which avoids the logarithm of zero.
        return peak > 0.0f ? std::max (20.0f * std::log10 (peak), silentDb) : silentDb;
    }
} // namespace

LedMeter::LedMeter (const FontPair* fontPair, const juce::String& captionText) : fonts (fontPair), caption (captionText)
{
    setInterceptsMouseClicks (false, false);
    // Opaque promises that paint() covers the whole area, which its fillAll does.
    setOpaque (true);
}

int LedMeter::litCount (float level)
{
    // Maps -48..0 dB onto the row, so -24 lights half of it and louder levels stay at full.
    return juce::roundToInt (juce::jlimit (0.0f, 1.0f, (level + 48.0f) / 48.0f) * (float) ledCount);
}

juce::String LedMeter::readoutText() const
{
    if (readoutLevel <= -48.5f)
        return "-INF DB";
    return juce::String (readoutLevel, 1) + " DB";
}

void LedMeter::update (float peakL, float peakR, float seconds)
{
    // Taken before the levels change, to be compared with the new picture below.
    const std::array<int, 2> before { litCount (levels[0]), litCount (levels[1]) };
    const auto textBefore = readoutText();
    const float fall = fallDbPerSecond * seconds;

    const std::array<float, 2> peaks { peakL, peakR };
    for (size_t i = 0; i < 2; ++i)
    {
        const float target = peakToDb (peaks[i]);
        // A rise shows at once, while a drop is limited to `fall` and does not pass the target.
        levels[i] = target >= levels[i] ? target : std::max (levels[i] - fall, target);
    }
    readoutLevel = std::max (levels[0], levels[1]);

    for (int row = 0; row < 2; ++row)
    {
        const int c0 = before[(size_t) row], c1 = litCount (levels[(size_t) row]);
        if (c0 != c1)
            repaint (ledSpan (row, std::min (c0, c1), std::max (c0, c1)));
    }
    if (readoutText() != textBefore)
        repaint (readoutBand());
}

juce::Rectangle<int> LedMeter::ledSpan (int row, int first, int last) const
{
    const float y = rowCentreY (row);
    // Covers LEDs first to last - 1, with a pixel of margin around each 4-pixel dot. For 3 and 5
    // it runs from 30.8 to 43.4.
    return juce::Rectangle<float> (firstLedX + ledPitch * (float) first - 3.0f, y - 3.0f,
                                   ledPitch * (float) (last - 1 - first) + 6.0f, 6.0f)
        .getSmallestIntegerContainer();
}

juce::Rectangle<int> LedMeter::readoutBand() const
{
    return juce::Rectangle<float> (0.0f, (float) getHeight() - 15.0f, (float) getWidth(), 13.0f)
        .getSmallestIntegerContainer();
}

Layout LedMeter::layout() const
{
    const auto& p = palette();
    const float w = (float) getWidth(), h = (float) getHeight();
    Layout result;
    result.runs.push_back (
        { caption, fonts->font (true, 11.0f, 0.16f), { 0.0f, 2.0f, w, 14.0f }, juce::Justification::centred, p[4] });
    result.runs.push_back ({ readoutText(), fonts->font (false, 10.0f, 0.1f), { 0.0f, h - 15.0f, w, 13.0f },
                             juce::Justification::centred, p[5] });
    const char* labels[] = { "L", "R" };
    for (int i = 0; i < 2; ++i)
        result.runs.push_back ({ labels[i], fonts->font (true, 7.5f, 0.0f),
                                 { 0.0f, h / 2.0f - 10.0f + 9.0f * (float) i, 8.0f, 10.0f },
                                 juce::Justification::centredLeft, p[5] });
    return result;
}

void LedMeter::paint (juce::Graphics& g)
{
    const auto& p = palette();
    g.fillAll (p[0]);

    const auto clip = g.getClipBounds();
    for (int row = 0; row < 2; ++row)
    {
        const float y = rowCentreY (row);
        // Skips a row outside the clip, as when only the readout or the other row was invalidated.
        if (y + 3.0f <= (float) clip.getY() || y - 3.0f >= (float) clip.getBottom())
            continue;

        const int lit = litCount (levels[(size_t) row]);
        for (int j = 0; j < ledCount; ++j)
        {
            const bool on = j < lit;
            // The last LED has its own lit colour and comes on only when the whole row is lit.
            g.setColour (on ? (j == ledCount - 1 ? p[7] : p[4]) : p[4].withAlpha (0.22f));
            g.fillEllipse (firstLedX + ledPitch * (float) j - 2.0f, y - 2.0f, 4.0f, 4.0f);
        }
    }
    drawLayout (g, layout());
}
} // namespace tessel
