/*
 * Shows a distance as a row of dots on a logarithmic scale with a text readout below. setDistance
 * stores the clamped value and marks only the dots and text that change. paint renders the dim and
 * lit panels again if the pixel scale has changed, then copies the dim one and, clipped to the lit
 * cells, the other. The panels hold only the dots and caption, so the readout is drawn on each
 * paint that touches its band.
 */
#include "editor/DistanceStrip.h"

#include "processor/ValueTexts.h"
#include "ui/Palette.h"

#include <cmath>

namespace
{
constexpr float cellPitch = 6.6f;
// Sixteen cells have fifteen gaps: 15 * 6.6 = 99.
constexpr float rowWidth = 99.0f; // first cell centre to last cell centre
constexpr float minimumMetres = 0.5f;
constexpr float maximumMetres = 100.0f;
} // namespace

DistanceStrip::DistanceStrip (const tessel::FontPair* fontPair) : fonts (fontPair)
{
    setName ("DISTANCE NOW meter");
    // Both panels are opaque and cover the whole component, so nothing behind it needs painting.
    setOpaque (true);
    setInterceptsMouseClicks (true, false);
}

int DistanceStrip::litCells() const
{
    // 0.5 m maps to 0 and 100 m to 1. For 8 m, log 16 / log 200 is about 0.523, times 16 is 8.4,
    // so 8 cells light up. At least one stays lit.
    const float position = std::log (2.0f * std::max (distance, minimumMetres)) / std::log (200.0f);
    return std::max (1, juce::roundToInt (juce::jlimit (0.0f, 1.0f, position) * (float) cellCount));
}

void DistanceStrip::setDistance (float metres)
{
    if (std::isnan (metres))
        return; // keep showing the last real reading

    // The old cell count and text must be read before distance is overwritten, or no change would
    // be seen.
    const int c0 = litCells();
    const auto t0 = ynd::metresText (distance);
    distance = juce::jlimit (minimumMetres, maximumMetres, metres);

    const int c1 = litCells();
    // Going from 8 to 10 lit cells repaints just cells 8 and 9, as the end is exclusive.
    if (c1 != c0)
        repaint (cellSpan (std::min (c0, c1), std::max (c0, c1)));
    if (ynd::metresText (distance) != t0)
        repaint (readoutBand());
}

juce::Rectangle<int> DistanceStrip::cellSpan (int first, int last) const
{
    const float w = (float) getWidth(), h = (float) getHeight();
    return juce::Rectangle<float> ((w - rowWidth) / 2.0f + cellPitch * (float) first - 3.0f, h / 2.0f - 3.0f,
                                   cellPitch * (float) (last - 1 - first) + 6.0f, 6.0f)
        .getSmallestIntegerContainer();
}

juce::Rectangle<int> DistanceStrip::readoutBand() const
{
    return juce::Rectangle<float> (0.0f, (float) getHeight() - 15.0f, (float) getWidth(), 13.0f)
        .getSmallestIntegerContainer();
}

tessel::Layout DistanceStrip::layout() const
{
    const auto& p = tessel::palette();
    const float w = (float) getWidth(), h = (float) getHeight();
    tessel::Layout result;
    // Order matters: renderPanel takes the first run as the caption and paint takes the last as
    // the readout.
    result.runs.push_back ({ "DISTANCE NOW", fonts->font (true, 11.0f, 0.16f), { 0.0f, 2.0f, w, 14.0f },
                             juce::Justification::centred, p[4] });
    result.runs.push_back ({ ynd::metresText (distance), fonts->font (false, 10.0f, 0.1f),
                             { 0.0f, h - 15.0f, w, 13.0f }, juce::Justification::centred, p[5] });
    return result;
}

juce::Image DistanceStrip::renderPanel (float scale, bool lit) const
{
    const auto& p = tessel::palette();
    const float w = (float) getWidth(), h = (float) getHeight();
    juce::Image image (juce::Image::RGB, std::max (juce::roundToInt (w * scale), 1),
                       std::max (juce::roundToInt (h * scale), 1), false);

    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    g.fillAll (p[0]);
    g.setColour (lit ? p[7] : p[4].withAlpha (0.22f));
    for (int j = 0; j < cellCount; ++j)
        g.fillEllipse ((w - rowWidth) / 2.0f + cellPitch * (float) j - 2.0f, h / 2.0f - 2.0f, 4.0f, 4.0f);

    const auto captionRun = layout().runs.front();
    tessel::drawRun (g, captionRun, captionRun.colour);
    return image;
}

void DistanceStrip::prerender (float scale)
{
    prerenderScale = scale;
    unlitImage = renderPanel (scale, false);
    litImage = renderPanel (scale, true);
}

void DistanceStrip::paint (juce::Graphics& g)
{
    // The lower limit keeps the division by scale below from meeting zero.
    const float scale = std::max (g.getInternalContext().getPhysicalPixelScaleFactor(), 0.25f);
    if (std::abs (scale - prerenderScale) > 0.001f)
        prerender (scale);

    const auto toLogical = juce::AffineTransform::scale (1.0f / scale);
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    g.setOpacity (1.0f); // images take the current opacity, which a parent may have left below 1
    g.drawImageTransformed (unlitImage, toLogical);

    {
        juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (cellSpan (0, litCells()));
        g.drawImageTransformed (litImage, toLogical);
    }

    const auto band = readoutBand();
    const auto clip = g.getClipBounds();
    // Skips building the text when only cells are being repainted.
    if (! clip.isEmpty() && ! band.isEmpty() && clip.intersects (band))
    {
        const auto metresRun = layout().runs.back();
        tessel::drawRun (g, metresRun, metresRun.colour);
    }
}
