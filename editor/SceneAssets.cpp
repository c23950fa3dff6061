/*
 * Draws the scene and lamp pictures at canvas positions shifted by an offset, choosing for each
 * context the source that suits its pixel scale. The constructor looks up both resolutions of each
 * picture; drawScene falls back to a gradient when the scene has none, and renderRegion uses
 * drawScene to produce a standalone image.
 */
#include "editor/SceneAssets.h"

#include "editor/FindImage.h"
#include "editor/RenderScale.h"
#include "ui/Palette.h"

namespace motion
{
void SceneAssets::Asset::draw (juce::Graphics& g, juce::Point<float> offset, float opacity)
{
    if (isEmpty() || opacity <= 0.0f)
        return;

    const float s = renderScale (g);
    const juce::Image* source = nullptr;
    if (at1x.isValid() && std::abs (s - 1.0f) < 0.001f)
        source = &at1x;
    else if (at2x.isValid() && std::abs (s - 2.0f) < 0.001f)
        source = &at2x;
    else
    {
        // One resampled copy is kept per asset, so contexts that alternate between two odd scales
        // resample on each switch.
        if (scaled.isNull() || std::abs (s - scaledFor) > 0.001f)
        {
            // Shrinks the larger picture above scale 1 and the smaller one below it, and takes
            // whichever exists if one is missing.
            const auto& from = (s > 1.0f && at2x.isValid()) || at1x.isNull() ? at2x : at1x;
            scaled = from.rescaled (std::max (juce::roundToInt (s * area.getWidth()), 1),
                                    std::max (juce::roundToInt (s * area.getHeight()), 1),
                                    juce::Graphics::highResamplingQuality);
            scaledFor = s;
        }
        source = &scaled;
    }

    // The true pixels per unit can differ from s through rounding: 134 units at 1.25 become 168
    // pixels, so k is about 1.2537 and smoother resampling is used.
    const float k = (float) source->getWidth() / area.getWidth();
    g.setImageResamplingQuality (std::abs (k - s) < 0.001f ? juce::Graphics::lowResamplingQuality
                                                           : juce::Graphics::mediumResamplingQuality);
    g.setOpacity (juce::jlimit (0.0f, 1.0f, opacity));
    g.drawImageTransformed (*source, juce::AffineTransform::scale (1.0f / k)
                                         .translated (area.getX() - offset.x, area.getY() - offset.y));
    g.setOpacity (1.0f);
}

SceneAssets::SceneAssets()
{
    scene = { findImage ("scene@1x.jpg"), findImage ("scene@2x.jpg"), { 0.0f, 40.0f, 960.0f, 504.0f } };
    for (int i = 0; i < lampCount; ++i)
    {
        const auto name = "lamp-" + juce::String (i);
        lamps[(size_t) i] = { findImage (name + "@1x.jpg"), findImage (name + "@2x.jpg"), { 472.0f, 180.0f, 134.0f, 172.0f } };
    }
}

void SceneAssets::drawScene (juce::Graphics& g, juce::Point<float> offset)
{
    if (! scene.isEmpty())
    {
        scene.draw (g, offset, 1.0f);
        return;
    }

    // Without the picture: a dim accent-coloured glow over near-black.
    const auto accent = tessel::palette()[7];
    // The radius runs from 480, 230 to the bottom left corner of the scene, about 574 units, so
    // both bottom corners reach the last colour.
    juce::ColourGradient gradient (accent.withMultipliedBrightness (0.3f).withMultipliedSaturation (0.8f),
                                   480.0f - offset.x, 230.0f - offset.y, juce::Colour (0xff050807), -offset.x,
                                   544.0f - offset.y, true);
    gradient.addColour (0.55, accent.withMultipliedBrightness (0.11f));
    g.setGradientFill (gradient);
    g.fillRect (-offset.x, 40.0f - offset.y, 960.0f, 504.0f);
}

juce::Image SceneAssets::renderRegion (juce::Rectangle<int> r, float s)
{
    juce::Image image (juce::Image::RGB, std::max (juce::roundToInt ((float) r.getWidth() * s), 1),
                       std::max (juce::roundToInt ((float) r.getHeight() * s), 1), true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (s));
    // Passing the region's corner as the offset puts it at the image's origin.
    drawScene (g, r.getPosition().toFloat());
    return image;
}
} // namespace motion
