/*
 * Composes the title view as finished pictures, so that painting only copies one to the screen.
 * setLevel turns the output level into a step, and paint asks picture() for that step at the
 * context's pixel scale. A new scale makes renderAt rebuild the two shared layers, background and
 * blurred glow, and drop the composed pictures; makePicture then fills a step's slot when it is
 * first asked for. The darkening behind the subtitle is measured on the drawn background, so it
 * has to follow the scene and the shade.
 */
#include "editor/LogoView.h"

#include "editor/LogoShade.h"
#include "editor/RenderScale.h"
#include "ui/Palette.h"

namespace motion
{
namespace
{
    // Title-space outlines of the brand word, drawn for this product.
    const char* const titlePathData =
    "M60.7 9.45L67.5 9.45L67.5 54.55L60.7 54.55ZM60.7 9.45L74.03 9.45C80.69 9.45 86.1 14.86 86.1 21.52"
    "C86.1 28.19 80.69 33.6 74.03 33.6L60.7 33.6ZM67.5 16.25L67.5 26.8L74.03 26.8"
    "C76.94 26.8 79.3 24.44 79.3 21.52C79.3 18.61 76.94 16.25 74.03 16.25ZM60.7 26.8L73.82 26.8"
    "C81.49 26.8 87.7 33.01 87.7 40.67C87.7 48.34 81.49 54.55 73.82 54.55L60.7 54.55ZM67.5 33.6"
    "L67.5 47.75L73.82 47.75C77.73 47.75 80.9 44.58 80.9 40.67C80.9 36.76 77.73 33.6 73.82 33.6Z"
    "M91.3 9.45L98.1 9.45L98.1 54.55L91.3 54.55ZM91.3 9.45L105.63 9.45C112.46 9.45 118 14.99 118 21.82"
    "C118 28.66 112.46 34.2 105.63 34.2L91.3 34.2ZM98.1 16.25L98.1 27.4L105.63 27.4"
    "C108.7 27.4 111.2 24.9 111.2 21.82C111.2 18.75 108.7 16.25 105.63 16.25ZM102.85 27.4L111.01 27.4"
    "L118.8 54.55L109.96 54.55ZM122.4 9.45L129.2 9.45L129.2 54.55L122.4 54.55ZM122.4 9.45L144.9 9.45"
    "L144.9 16.25L122.4 16.25ZM122.4 26.8L142.7 26.8L142.7 33.6L122.4 33.6ZM122.4 47.75L144.9 47.75"
    "L144.9 54.55L122.4 54.55ZM148.5 9.45L155.3 9.45L155.3 54.55L148.5 54.55ZM170.7 9.45L177.5 9.45"
    "L177.5 54.55L170.7 54.55ZM148.5 9.45L157.34 9.45L177.5 54.55L168.66 54.55ZM181.1 9.45L187.9 9.45"
    "L187.9 54.55L181.1 54.55ZM181.1 47.75L202.1 47.75L202.1 54.55L181.1 54.55ZM222.7 9.45"
    "C232.09 9.45 239.7 19.55 239.7 32C239.7 44.45 232.09 54.55 222.7 54.55"
    "C213.31 54.55 205.7 44.45 205.7 32C205.7 19.55 213.31 9.45 222.7 9.45ZM222.7 15.71"
    "C217.37 15.71 213.04 23 213.04 32C213.04 41 217.37 48.29 222.7 48.29"
    "C228.03 48.29 232.36 41 232.36 32C232.36 23 228.03 15.71 222.7 15.71ZM243.3 9.45L251.12 9.45"
    "L256.61 54.55L248.79 54.55ZM259.39 13.45L267.21 13.45L256.61 54.55L248.79 54.55ZM259.39 13.45"
    "L267.21 13.45L277.81 54.55L269.99 54.55ZM275.48 9.45L283.3 9.45L277.81 54.55L269.99 54.55Z";

    // Each wedge is a triangle 1.1 units high at the left that runs to a point at x 299.3. The two
    // mirror each other about y 32, the middle of the letters.
    const char* const wedgePathData = "M60.7 3.95L299.3 10.42L60.7 5.05Z"
                                      "M60.7 58.95L299.3 53.58L60.7 60.05Z";

    juce::Path parsePath (const char* svg)
    {
        auto path = juce::Drawable::parseSVGPath (svg);
        // Stems and bowls are separate, overlapping outlines; even-odd filling would leave holes
        // where they cross.
        path.setUsingNonZeroWinding (true); // outlines run clockwise, counters the other way
        return path;
    }

    // A radial gradient over the ellipse (cx, cy, rx, ry) in black at the given stops.
    void fillShadeEllipse (juce::Graphics& g, juce::Point<float> centre, float rx, float ry,
                           const std::vector<std::pair<double, float>>& alphaStops)
    {
        juce::Graphics::ScopedSaveState saved (g);
        // The first stop supplies only the alpha at the centre and its position is taken as 0, so
        // the list must not be empty.
        juce::ColourGradient gradient (juce::Colours::black.withAlpha (alphaStops.front().second), 0.0f, 0.0f,
                                       juce::Colours::transparentBlack, 1.0f, 0.0f, true);
        for (size_t i = 1; i < alphaStops.size(); ++i)
            gradient.addColour (alphaStops[i].first, juce::Colours::black.withAlpha (alphaStops[i].second));
        g.addTransform (juce::AffineTransform::scale (rx, ry).translated (centre));
        g.setGradientFill (gradient);
        g.fillEllipse (-1.0f, -1.0f, 2.0f, 2.0f);
    }
} // namespace

double averageLuminance (const juce::Image& image, juce::Rectangle<int> rect)
{
    // Clipped first, because the pixel access below must stay inside the image. From there on x
    // and y count from the clipped corner.
    rect = rect.getIntersection (image.getBounds());
    if (rect.isEmpty())
        return 0.0;

    double sum = 0.0;
    const juce::Image::BitmapData data (image, rect.getX(), rect.getY(), rect.getWidth(), rect.getHeight());
    for (int y = 0; y < rect.getHeight(); ++y)
        for (int x = 0; x < rect.getWidth(); ++x)
        {
            const auto c = data.getPixelColour (x, y);
            sum += 0.2126 * c.getFloatRed() + 0.7152 * c.getFloatGreen() + 0.0722 * c.getFloatBlue();
        }
    return sum / ((double) rect.getWidth() * rect.getHeight());
}

LogoView::TitlePaths::TitlePaths() : title (parsePath (titlePathData)), wedges (parsePath (wedgePathData)) {}

LogoView::LogoView (SceneAssets& sceneAssets, const tessel::FontPair& fontPair, const juce::String& subtitleText)
    : assets (sceneAssets), fonts (fontPair), subtitle (subtitleText)
{
}

bool LogoView::setLevel (float level)
{
    const float x = juce::jlimit (0.0f, 1.0f, level) * 8.0f;
    // The step changes only when the scaled level is more than 0.75 away from it, so a level
    // hovering near a half step does not flicker. From step 4, level 0.59 gives 4.72 and stays,
    // while 0.6 gives 4.8 and moves to 5.
    const int step = std::abs (x - (float) levelStep) > 0.75f ? roundHalfEven (x) : levelStep;
    if (step == levelStep)
        return false;

    levelStep = step;
    repaint();
    return true;
}

// Rises from 0.425 at step 0 to 0.575 at step 8, so the glow stays visible in silence.
float LogoView::glowOpacity (int step)
{
    return juce::jlimit (0.0f, 1.0f, ((float) step * 0.125f * 0.3f + 0.85f) * 0.5f);
}

juce::Colour LogoView::wedgeColour (juce::Colour accent, float levelFraction)
{
    return accent.interpolatedWith (juce::Colour (0xffeaf6ff), juce::jlimit (0.0f, 1.0f, levelFraction) * 0.4f + 0.15f);
}

// Title space starts at 300, 52 on the canvas; subtracting the view's position, taken as canvas
// units, gives local coordinates.
juce::Point<float> LogoView::titleOffset() const
{
    return { 300.0f - (float) getX(), 52.0f - (float) getY() };
}

tessel::Layout LogoView::layout() const
{
    tessel::Layout result;
    result.runs.push_back ({ subtitle.toUpperCase(), fonts.font (true, 15.0f, 0.12f),
                             { 300.0f - (float) getX(), 128.0f - (float) getY(), 360.0f, 20.0f },
                             juce::Justification::centred, tessel::palette()[4].withAlpha (0.9f) });
    return result;
}

void LogoView::paint (juce::Graphics& g)
{
    // Qualified because the member renderScale hides the free function of the same name here.
    const float s = motion::renderScale (g);
    // The picture already has s pixels per unit, so drawing it at 1/s maps its pixels one to one
    // and cheap resampling is enough.
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    g.drawImageTransformed (picture (levelStep, s), juce::AffineTransform::scale (1.0f / s));
}

// The reference points at a cache slot, which renderAt empties at the next scale change.
const juce::Image& LogoView::picture (int step, float s)
{
    if (std::abs (s - renderScale) > 0.001f)
        renderAt (s);

    auto& result = pictures[(size_t) juce::jlimit (0, levelSteps - 1, step)];
    if (result.isNull())
        result = makePicture (juce::jlimit (0, levelSteps - 1, step));
    return result;
}

int LogoView::pictureCount() const
{
    return (int) std::count_if (pictures.begin(), pictures.end(), [] (const auto& p) { return p.isValid(); });
}

void LogoView::renderAt (float s)
{
    renderScale = s;
    const int w = juce::roundToInt ((float) getWidth() * s), h = juce::roundToInt ((float) getHeight() * s);
    const auto viewPosition = getPosition().toFloat();

    background = juce::Image (juce::Image::RGB, std::max (w, 1), std::max (h, 1), true);
    {
        juce::Graphics g (background);
        g.addTransform (juce::AffineTransform::scale (s));
        assets.drawScene (g, viewPosition);
        drawLogoShade (g, viewPosition);
    }
    // Called after the scope above has closed its graphics context, since it reads those pixels
    // back.
    darkenBehindSubtitle (s);

    // Rendered at a sixth of the resolution and resampled up: that is the blur.
    juce::Image small (juce::Image::ARGB, std::max (w / 6, 2), std::max (h / 6, 2), true);
    {
        juce::Graphics g (small);
        g.addTransform (juce::AffineTransform::scale (s / 6.0f));
        g.setColour (tessel::palette()[7].withAlpha (0.7f));
        g.fillPath (paths.title, juce::AffineTransform::translation (titleOffset()));
    }
    glow = small.rescaled (std::max (w, 1), std::max (h, 1), juce::Graphics::highResamplingQuality);

    for (auto& p : pictures)
        p = {};
}

void LogoView::darkenBehindSubtitle (float s)
{
    // The box follows the ink of the glyphs plus a small margin, not the 360 unit wide run they
    // are centred in.
    const auto run = layout().runs.front();
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (run.font, run.text, 0.0f, 0.0f);
    glyphs.justifyGlyphs (0, glyphs.getNumGlyphs(), run.area.getX(), run.area.getY(), run.area.getWidth(),
                          run.area.getHeight(), run.justification);
    juce::Path outlines;
    glyphs.createPath (outlines);
    const auto ink = outlines.getBounds();
    const juce::Rectangle<float> box (ink.getX() - 8.0f, ink.getY() - 4.0f, std::max (ink.getWidth() + 16.0f, 0.0f),
                                      std::max (ink.getHeight() + 8.0f, 0.0f));
    const auto pixels = (box * s).getSmallestIntegerContainer().getIntersection (background.getBounds());

    const double t = darkeningThreshold;
    double lum = averageLuminance (background, pixels);
    lumaPasses.assign (1, lum);
    if (lum <= t)
        return;

    const float width = (float) getWidth(), height = (float) getHeight();
    const auto centre = box.getCentre();
    // The box edges should fall at 45 percent of the radii or a little less, but rx stops half a
    // unit inside the nearer side and ry above the bottom edge. A box 180 wide wants rx 210; if
    // the view allows only 150, the solid part grows to 90 / 150 = 0.6 to keep covering it.
    const float rx = std::min (std::min (width - centre.x, centre.x) - 0.5f, (box.getWidth() / 2.0f) / 0.45f + 10.0f);
    const float ry = std::min (height - centre.y - 0.5f, (box.getHeight() / 2.0f) / 0.45f);
    const float solid = juce::jlimit (0.45f, 0.8f, (box.getWidth() / 2.0f) / rx);

    // At most three passes, each sized from a fresh reading. A luma within 5 percent of the
    // threshold, up to 0.1155, is accepted.
    for (int pass = 0; pass < 3 && lum > 1.05 * t; ++pass)
    {
        // Black at alpha a multiplies luma by 1 - a, so 1 - t / lum would just reach the threshold
        // under even cover; the factor 1.15 offsets the parts of the box that lie in the fade. A
        // luma of 0.22 gives 0.5 * 1.15 = 0.575.
        const float a = (float) juce::jlimit (0.0, 0.85, (1.0 - t / lum) * 1.15);
        {
            juce::Graphics g (background);
            g.addTransform (juce::AffineTransform::scale (s));
            fillShadeEllipse (g, centre, rx, ry,
                              { { 0.0, a }, { solid, a }, { solid + (1.0f - solid) * 0.55f, 0.35f * a } });
        }
        lum = averageLuminance (background, pixels);
        lumaPasses.push_back (lum);
    }
}

juce::Image LogoView::makePicture (int step) const
{
    // A plain Image copy would share its pixels with background, and each step's glow would then
    // pile up in it.
    auto result = background.createCopy();
    juce::Graphics g (result);
    g.setOpacity (glowOpacity (step));
    // Drawn before the scale is set, because the glow is already in pixels.
    g.drawImageAt (glow, 0, 0);
    g.setOpacity (1.0f);

    g.addTransform (juce::AffineTransform::scale (renderScale));
    drawTitle (g, titleOffset(), tessel::palette()[7], (float) step * 0.125f);
    tessel::drawLayout (g, layout());
    return result;
}

void LogoView::drawTitle (juce::Graphics& g, juce::Point<float> o, juce::Colour accent, float levelFraction) const
{
    const auto at = juce::AffineTransform::translation (o);
    const auto bounds = paths.title.getBounds();
    const float top = o.y + bounds.getY(), bottom = o.y + bounds.getBottom();
    {
        juce::Graphics::ScopedSaveState saved (g);
        g.setColour (juce::Colours::black.withAlpha (0.72f));
        g.fillPath (paths.title, at.translated (0.9f, 1.9f));

        juce::ColourGradient face (juce::Colour (0xfff7fafc), 0.0f, top, juce::Colour (0xffc6d6e3), 0.0f, bottom, false);
        face.addColour (0.55, juce::Colour (0xffe9f0f6));
        g.setGradientFill (face);
        g.fillPath (paths.title, at);

        // Limits the tint rectangle below to the letter shapes. The clip ends with the saved
        // state, or it would cut away the wedges. The tint covers the lowest 30 percent, about
        // 13.5 of the letters' 45.1 units.
        g.reduceClipRegion (paths.title, at);
        const float h30 = 0.3f * (bottom - top);
        g.setGradientFill (juce::ColourGradient (accent.withAlpha (0.0f), 0.0f, bottom - h30, accent.withAlpha (0.26f),
                                                 0.0f, bottom, false));
        g.fillRect (o.x, bottom - h30, 360.0f, h30 + 1.0f);
    }
    if (! paths.wedges.isEmpty())
    {
        g.setColour (wedgeColour (accent, levelFraction));
        g.fillPath (paths.wedges, at);
    }
}
} // namespace motion
