/*
 * Draws a knob face in two layers: a cached body image and the parts that change with value or
 * mouse state. A draw first brings the body up to date, which also sets bodySize and
 * brightBackdrop, then places it on device pixels and draws arc, pointer and rings around the
 * snapped centre. Rebuilding the body blurs the backdrop first, because the well is filled from
 * that blur. The geometry passed through all steps comes from one call, so the layers line up.
 */
#include "ui/KnobFace.h"

#include "ui/KnobDrawing.h"
#include "ui/Palette.h"

#include <cmath>

namespace tesselkit
{
namespace
{
    juce::PathStrokeType roundStroke (float width)
    {
        return { width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded };
    }

    // The clip lasts until the Graphics state is restored, so both callers hold a ScopedSaveState
    // around it.
    void clipToCircle (juce::Graphics& g, juce::Point<float> centre, float r)
    {
        juce::Path p;
        p.addEllipse (centre.x - r, centre.y - r, 2.0f * r, 2.0f * r);
        g.reduceClipRegion (p);
    }

    void fillCircle (juce::Graphics& g, juce::Point<float> centre, float r)
    {
        g.fillEllipse (centre.x - r, centre.y - r, 2.0f * r, 2.0f * r);
    }

    // The floor keeps the divisions by scale in draw() finite.
    float pixelScale (juce::Graphics& g)
    {
        return std::max (g.getInternalContext().getPhysicalPixelScaleFactor(), 0.25f);
    }

    // Divides by the pixel count, so the image must not be empty; the caller's grid is at least 3
    // by 3.
    double meanBrightness (const juce::Image& image)
    {
        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
        double sum = 0.0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                sum += pixels.getPixelColour (x, y).getPerceivedBrightness();
        return sum / (double) (image.getWidth() * image.getHeight());
    }
} // namespace

KnobFace::KnobFace (int lookNumber, int sizeClass, juce::Colour accentColour)
    : look (lookNumber), style (sizeClass), accent (accentColour)
{
}

void KnobFace::draw (juce::Graphics& g, juce::Point<float> centre, float diameter, float proportion,
                     const KnobState& state)
{
    const float scale = pixelScale (g);
    const auto geometry = knobGeometry (look, diameter, style);
    // Must run before bodySize is read below, since a rebuild changes it.
    renderBody (geometry, scale);

    // Place the body on whole device pixels so it is never resampled.
    const float h = bodySize / 2.0f;
    // At scale 1.5 a left edge of 10.2 becomes 15.3 device pixels, rounds to 15 and lands at 10.0.
    const float left = std::round ((centre.x - h) * scale) / scale;
    const float top = std::round ((centre.y - h) * scale) / scale;
    // The moving parts use the centre of the snapped body, not the requested one, so they stay
    // concentric with the track and well.
    const juce::Point<float> snapped (left + h, top + h);

    g.setOpacity (state.disabled ? 0.45f : 1.0f);
    // The body is stored in device pixels; dividing by scale brings it back to logical size.
    g.drawImageTransformed (body, juce::AffineTransform::scale (1.0f / scale).translated (left, top));
    g.setOpacity (1.0f);

    drawValueArc (g, snapped, geometry, proportion, state);
    drawPointer (g, snapped, geometry, proportion, state);

    // At diameter 160 in class 0 this is 1.7 + 72.3 + 2.5 = 76.5, just outside the track and
    // inside the 78-pixel body edge. The learn ring shares the radius and, being wider and drawn
    // later, covers the focus ring.
    const float outer = geometry.trackWidth / 2.0f + geometry.ringRadius + 2.5f;
    if (state.hover && ! state.disabled)
    {
        g.setColour (juce::Colours::white.withAlpha (state.pressed ? 0.18f : 0.10f));
        strokeCircle (g, snapped, geometry.bodyRadius, 1.0f);
    }
    if (state.focused)
    {
        g.setColour (accent.withAlpha (0.7f));
        strokeCircle (g, snapped, outer, 1.0f);
    }
    if (state.learn)
    {
        g.setColour (juce::Colour (0xffffb020));
        strokeCircle (g, snapped, outer, 2.0f);
    }
}

void KnobFace::renderBody (const KnobGeometry& geometry, float scale)
{
    // The backdrop is not compared here, so whoever replaces it must also set cachedScale to 0.
    if (scale == cachedScale && geometry.diameter == cachedDiameter && look == cachedLook && body.isValid())
        return;

    cachedScale = scale;
    cachedDiameter = geometry.diameter;
    cachedLook = look;

    // The margin holds the shadow. For a diameter of 160 the size is 196, so 98 pixels lie below
    // the centre, and the shadow reaches 78 + 14 + 5.6 = 97.6.
    bodySize = std::ceil (geometry.diameter + 2.0f * (geometry.shadowSize + 4.0f));
    const int side = std::max ((int) std::ceil (bodySize * scale), 4);
    body = juce::Image (juce::Image::ARGB, side, side, true);

    // Comes before drawBody, whose well uses the blurred image made here.
    prepareBackdrop (geometry, scale);

    juce::Graphics g (body);
    g.addTransform (juce::AffineTransform::scale (scale));
    const juce::Point<float> centre (bodySize / 2.0f, bodySize / 2.0f);
    drawBody (g, centre, geometry);
    drawOverlay (g, centre, geometry);
}

void KnobFace::prepareBackdrop (const KnobGeometry& geometry, float scale)
{
    // Cleared first, so removing the backdrop also removes the old blur and returns the numerals
    // to light ink.
    backdropBlur = {};
    brightBackdrop = false;
    if (! backdrop.isValid())
        return;

    // The backdrop is taken to span the knob's full diameter, and only the middle part behind the
    // well is kept. At diameter 160 in class 0 the share is 109.2 / 160 = 0.6825, so a
    // 160-pixel-wide image is cropped from 25 to a width of 109.
    const float d = 2.0f * geometry.wellRadius;
    const float c = d / geometry.diameter;
    const int w = backdrop.getWidth(), h = backdrop.getHeight();
    const auto crop = backdrop.getClippedImage ({ juce::roundToInt ((1.0f - c) * (float) w / 2.0f),
                                                  juce::roundToInt ((1.0f - c) * (float) h / 2.0f),
                                                  std::max (juce::roundToInt (c * (float) w), 1),
                                                  std::max (juce::roundToInt (c * (float) h), 1) });

    // Shrinking to a tiny grid and enlarging it again is the blur.
    const int p = std::max ((int) std::ceil (d * scale), 4);
    // Each grid cell covers about nine device pixels, so the blur looks alike at every scale: 110
    // pixels give 12 cells, 219 give 24.
    const int n = std::max (p / 9, 3);
    // The inner block ends the Graphics before the grid's pixels are read.
    juce::Image grid (juce::Image::RGB, n, n, true);
    {
        juce::Graphics g (grid);
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        g.drawImage (crop, { 0.0f, 0.0f, (float) n, (float) n }, juce::RectanglePlacement::stretchToFit);
    }
    // Averaging the small grid is much cheaper than reading the whole crop. The test at the end
    // passes for averages above 0.44 / 0.86, about 0.51.
    const double average = meanBrightness (grid);

    backdropBlur = juce::Image (juce::Image::RGB, p, p, true);
    {
        juce::Graphics g (backdropBlur);
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        g.drawImage (grid, { 0.0f, 0.0f, (float) p, (float) p }, juce::RectanglePlacement::stretchToFit);
    }

    // The well lays a 14 % white tint over the blur.
    brightBackdrop = average * 0.86 + 0.14 > 0.58;
}

void KnobFace::drawBody (juce::Graphics& g, juce::Point<float> centre, const KnobGeometry& geometry) const
{
    // The order below is the stacking order: the cap covers the middle of the shadow, and the well
    // covers the middle of the cap.
    const float x = centre.x, y = centre.y, w = geometry.wellRadius, D = geometry.diameter;

    drawSoftShadow (g, centre, geometry.bodyRadius, geometry.shadowSize, 0.4f * geometry.shadowSize, 0.45f);
    drawLightCap (g, centre, geometry.bodyRadius);

    // This is the unlit track over the full sweep; drawValueArc later covers part of it with the
    // same radius and width.
    g.setColour (juce::Colours::black.withAlpha (0.11f));
    g.strokePath (arcPath (centre, geometry.ringRadius, startAngle, endAngle), roundStroke (geometry.trackWidth));

    drawWell (g, centre, w);

    g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha (0.45f), x, y - w,
                                             juce::Colours::white.withAlpha (0.7f), x, y + w, false));
    strokeCircle (g, centre, w + 0.5f, 1.2f);

    if (style != 0)
        return;

    // Eleven ticks split the sweep into tenths, with longer ones at both ends and the middle. Tick
    // 5 falls at 2 pi, which is twelve o'clock.
    for (int i = 0; i <= 10; ++i)
    {
        const float a = startAngle + (endAngle - startAngle) * (float) i / 10.0f;
        const bool major = i % 5 == 0;
        const float inner = std::max (0.02f * D, 2.0f) + w;
        const float outer = inner + (major ? 0.035f : 0.022f) * D;
        g.setColour (juce::Colours::black.withAlpha (major ? 0.42f : 0.24f));
        g.drawLine ({ pointOnCircle (centre, inner, a), pointOnCircle (centre, outer, a) }, 1.0f);
    }
}

void KnobFace::drawOverlay (juce::Graphics& g, juce::Point<float> centre, const KnobGeometry& geometry) const
{
    const float x = centre.x, y = centre.y, w = geometry.wellRadius, b = geometry.bodyRadius;

    {
        // Limits the clip to the highlight, whose ellipse reaches above the well; the two rims
        // below must be drawn unclipped.
        juce::Graphics::ScopedSaveState saved (g);
        clipToCircle (g, centre, w);
        g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.34f), x - 0.45f * w,
                                                 y - 0.85f * w, juce::Colours::white.withAlpha (0.0f), x,
                                                 y - 0.05f * w, false));
        g.fillEllipse (x - 0.97f * w, y - 1.045f * w, 1.7f * w, 1.25f * w);
    }

    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.85f), x, y - w,
                                             juce::Colours::white.withAlpha (0.22f), x, y + w, false));
    // Covers w - 1.2 to w, so it lies just inside the rim drawn by drawBody around w + 0.5.
    strokeCircle (g, centre, w - 0.6f, 1.2f);

    // The gloss runs out at 0.2 b above the centre, so the lower half of the edge gets none.
    g.setGradientFill (juce::ColourGradient (juce::Colours::white, x, y - b, juce::Colours::white.withAlpha (0.0f),
                                             x, y - 0.2f * b, false));
    strokeCircle (g, centre, b - 1.0f, 1.0f);
}

void KnobFace::drawWell (juce::Graphics& g, juce::Point<float> centre, float r) const
{
    const float x = centre.x, y = centre.y;
    juce::Graphics::ScopedSaveState saved (g);
    clipToCircle (g, centre, r);

    // The 0.14 used with a backdrop must agree with the weights 0.86 and 0.14 in prepareBackdrop,
    // or the ink would be chosen for a different brightness than the one shown.
    float tint = 0.10f;
    if (backdropBlur.isValid())
    {
        g.setOpacity (1.0f);
        g.drawImage (backdropBlur, { x - r, y - r, 2.0f * r, 2.0f * r }, juce::RectanglePlacement::stretchToFit);
        tint = 0.14f;
    }
    else
    {
        g.setGradientFill (
            juce::ColourGradient (juce::Colour (0xff3a3d44), x, y - r, juce::Colour (0xff1c1e22), x, y + r, false));
        fillCircle (g, centre, r);
        g.setColour (juce::Colours::black.withAlpha (0.26f));
        fillCircle (g, centre, r);
    }

    g.setColour (juce::Colours::white.withAlpha (tint));
    fillCircle (g, centre, r);

    juce::ColourGradient vignette (juce::Colours::black.withAlpha (0.0f), x, y, juce::Colours::black.withAlpha (0.22f),
                                   x + r, y, true);
    // Keeps the centre clear: darkening starts at 72 % of the radius and reaches 22 % black at the
    // edge.
    vignette.addColour (0.72, juce::Colours::black.withAlpha (0.0f));
    g.setGradientFill (vignette);
    fillCircle (g, centre, r);
}

float KnobFace::valueAngle (float proportion) const
{
    // The sweep is 1.5 pi: 0 lies at lower left, 0.5 at 2 pi (the top) and 1 at lower right.
    // Proportions outside 0..1 stop at the ends.
    return startAngle + (endAngle - startAngle) * juce::jlimit (0.0f, 1.0f, proportion);
}

void KnobFace::drawValueArc (juce::Graphics& g, juce::Point<float> centre, const KnobGeometry& geometry,
                             float proportion, const KnobState& state) const
{
    const float a = valueAngle (proportion);
    // At the minimum there is no arc to show, so only the track remains.
    if (std::abs (a - startAngle) < 0.002f)
        return;

    const auto colour = state.disabled  ? tessel::controlPalette()[2]
                        : state.pressed ? accent.brighter (0.18f)
                                        : accent;
    g.setColour (colour);
    g.strokePath (arcPath (centre, geometry.ringRadius, startAngle, a), roundStroke (geometry.trackWidth));
}

void KnobFace::drawPointer (juce::Graphics& g, juce::Point<float> centre, const KnobGeometry& geometry,
                            float proportion, const KnobState& state) const
{
    const float a = valueAngle (proportion);
    const float inner = geometry.wellRadius + 1.5f;
    // Ends one pixel short of the track; the lower limit keeps at least one pixel of length when a
    // small face leaves no room.
    const float outer = std::max (geometry.ringRadius - geometry.trackWidth / 2.0f - 1.0f, inner + 1.0f);

    juce::Path p;
    p.startNewSubPath (pointOnCircle (centre, inner, a));
    p.lineTo (pointOnCircle (centre, outer, a));
    g.setColour (state.disabled ? tessel::controlPalette()[2] : juce::Colour (0xff23252b));
    g.strokePath (p, roundStroke (geometry.pointerWidth));
}
} // namespace tesselkit
