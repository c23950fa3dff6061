/*
 * Draws a piece of the scene with lamp light added on top. setState turns position and level into
 * coarse steps and repaints only when a step or the active flag changes. paint asks
 * composedPicture for the current pixel scale, which copies a prerendered base and adds the
 * weighted lamp layers. Finished pictures stay in glowCache until the scale changes or the cache
 * is full, so repeated states cost only a lookup.
 */
#include "editor/LampLeaf.h"

#include "editor/LogoShade.h"
#include "editor/RenderScale.h"

namespace motion
{
LampLeaf::LampLeaf (SceneAssets& sceneAssets, juce::Rectangle<float> canvasArea)
    : assets (sceneAssets), area (canvasArea)
{
}

bool LampLeaf::setState (float position, float level, bool isActive)
{
    // Quarter steps for position, -4 to 36, and eighths for level, 0 to 8.
    const float p = juce::jlimit (-1.0f, 9.0f, position) * 4.0f;
    const float l = juce::jlimit (0.0f, 1.0f, level) * 8.0f;

    // Hysteresis of 0.75 step, except while inactive and on the first call
    // after becoming active, when the values are taken as they are.
    const int newPosition = std::abs (p - (float) positionStep) > 0.75f || ! active ? roundHalfEven (p) : positionStep;
    // From level step 4, a level of 0.58 gives 4.64 and stays at 4, while 0.6 gives 4.8 and moves
    // to 5.
    const int newLevel = std::abs (l - (float) levelStep) > 0.75f || ! active ? roundHalfEven (l) : levelStep;

    if (isActive == active && newPosition == positionStep && newLevel == levelStep)
        return false;

    active = isActive;
    positionStep = newPosition;
    levelStep = newLevel;
    repaint();
    return true;
}

void LampLeaf::paint (juce::Graphics& g)
{
    const float s = renderScale (g);
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    g.drawImageTransformed (composedPicture (s), juce::AffineTransform::scale (1.0f / s));
}

// Shares the light between the two lamps around the position: step 6 is 1.5, so lamps 1 and 2 get
// 0.5 each. Past the last lamp the second share has no layer, so the light fades out.
std::array<float, SceneAssets::lampCount> LampLeaf::layerWeights (int step)
{
    std::array<float, SceneAssets::lampCount> weights {};
    const float f = (float) step * 0.25f;
    if (f < 0.0f)
    {
        // f is negative here, so the weight grows: step -4 gives 1.35.
        weights[0] = 1.0f - 0.35f * f; // nearer than the first lamp: it glows brighter
        return weights;
    }
    const int g = (int) std::floor (f);
    if (g < SceneAssets::lampCount)
        weights[(size_t) g] = 1.0f - (f - (float) g);
    if (g + 1 < SceneAssets::lampCount)
        weights[(size_t) g + 1] = f - (float) g;
    return weights;
}

// Level step 0 still gives 0.35 of the weight, and step 8 gives 1.6.
float LampLeaf::layerIntensity (int step, float weight) { return ((float) step * 0.125f * 1.25f + 0.35f) * weight; }

void LampLeaf::addLayer (juce::Image& picture, const juce::Image& layer, juce::Rectangle<int> rect, float intensity)
{
    // Fixed point with 256 as 1.0, so the pixel loop works in integers: 1.6 becomes 410.
    const int k = juce::roundToInt (intensity * 256.0f);
    if (k <= 0 || layer.isNull() || rect.isEmpty())
        return;

    // Clipping to both images keeps the raw pixel access below within their bounds.
    rect = rect.getIntersection (picture.getBounds()).getIntersection (layer.getBounds());
    juce::Image::BitmapData dst (picture, rect.getX(), rect.getY(), rect.getWidth(), rect.getHeight(),
                                 juce::Image::BitmapData::readWrite);
    const juce::Image::BitmapData src (layer, rect.getX(), rect.getY(), rect.getWidth(), rect.getHeight());
    for (int y = 0; y < rect.getHeight(); ++y)
    {
        auto* out = dst.getLinePointer (y);
        const auto* in = src.getLinePointer (y);
        for (int x = 0; x < rect.getWidth(); ++x)
            for (int c = 0; c < 3; ++c)
            {
                auto& to = out[x * dst.pixelStride + c];
                // Light adds up and stops at 255 instead of wrapping round to dark.
                to = (juce::uint8) std::min ((int) to + (k * (int) in[x * src.pixelStride + c]) / 256, 255);
            }
    }
}

// The returned reference points into glowCache, so it must not be kept across a later call that
// may clear the cache.
const juce::Image& LampLeaf::composedPicture (float s)
{
    // Comes before the lookup: renderAt empties the cache, so a picture made for another scale
    // can't be returned.
    if (std::abs (s - cacheScale) > 0.001f)
        renderAt (s);

    const int key = currentKey();
    if (auto found = glowCache.find (key); found != glowCache.end())
        return found->second;

    if (glowCache.size() >= (size_t) maxCachedPictures)
        glowCache.clear();

    // A plain juce::Image copy shares its pixels, so without createCopy the light would pile up in
    // base.
    auto picture = base.createCopy();
    if (active)
    {
        const auto weights = layerWeights (positionStep);
        for (size_t i = 0; i < weights.size(); ++i)
        {
            const float intensity = layerIntensity (levelStep, weights[i]);
            if (intensity > 0.0f)
                addLayer (picture, layers[i], litBounds[i], intensity);
        }
    }
    return glowCache[key] = picture;
}

void LampLeaf::renderAt (float s)
{
    cacheScale = s;
    glowCache.clear();
    const int w = std::max (juce::roundToInt (area.getWidth() * s), 1);
    const int h = std::max (juce::roundToInt (area.getHeight() * s), 1);
    const auto offset = area.getPosition();

    base = juce::Image (juce::Image::RGB, w, h, true);
    {
        juce::Graphics g (base);
        g.addTransform (juce::AffineTransform::scale (s));
        assets.drawScene (g, offset);
        drawLogoShade (g, offset);
    }

    for (size_t i = 0; i < layers.size(); ++i)
    {
        layers[i] = juce::Image (juce::Image::RGB, w, h, true);
        {
            juce::Graphics g (layers[i]);
            // Black adds nothing in addLayer, so only the lamp's own light reaches the picture.
            g.fillAll (juce::Colours::black);
            g.addTransform (juce::AffineTransform::scale (s));
            assets.lamps[i].draw (g, offset, 1.0f);
        }
        // Found once per scale, so that composing visits only the part of each layer that holds
        // light.
        litBounds[i] = findLitBounds (layers[i], s);
    }
}

juce::Rectangle<int> LampLeaf::findLitBounds (const juce::Image& layer, float s) const
{
    // A margin keeps resampling fringes at the border from counting as light.
    const int m = std::max (juce::roundToInt (s), 1);
    const int w = layer.getWidth(), h = layer.getHeight();
    // The box starts inside out; right stays at -1 if no pixel is bright enough.
    int left = w, top = h, right = -1, bottom = -1;

    const juce::Image::BitmapData data (layer, juce::Image::BitmapData::readOnly);
    for (int y = m; y < h - m; ++y)
    {
        const auto* line = data.getLinePointer (y);
        for (int x = m; x < w - m; ++x)
        {
            const auto* p = line + x * data.pixelStride;
            if (p[0] > 1 || p[1] > 1 || p[2] > 1)
            {
                left = std::min (left, x), right = std::max (right, x);
                top = std::min (top, y), bottom = std::max (bottom, y);
            }
        }
    }
    // addLayer skips an empty rectangle, so an unlit layer costs nothing.
    if (right < 0)
        return {};
    return { left, top, right - left + 1, bottom - top + 1 };
}
} // namespace motion
