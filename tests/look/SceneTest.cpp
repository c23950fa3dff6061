/*
 * Tests the scene pictures, the shade behind the title and the lamp view, from the stored images
 * up to the composed result. SceneAssets holds the pictures with their areas in window coordinates
 * and draws regions at any scale; LampLeaf takes its base from there, darkens it with the logo
 * shade and adds the light of the lamp layers. Its state is rounded to steps that form a cache
 * key, so setState must come before composedPicture, and the scale passed to the latter decides
 * the pixel size of the base, lit bounds and cached pictures.
 */
#include "LookTestSupport.h"

#include "editor/FindImage.h"
#include "editor/LampLeaf.h"
#include "editor/LogoShade.h"
#include "editor/SceneAssets.h"
#include "tools/artwork/PierGeometry.h"
#include "ui/Palette.h"

#include <gtest/gtest.h>

using looktest::describe;
using looktest::near;

namespace
{
// In window coordinates and as large as a lamp's @1x picture. The scene starts at y = 40, so this
// area begins at (472, 140) within the @1x scene.
const juce::Rectangle<float> lampArea (472.0f, 180.0f, 134.0f, 172.0f);

// Exact comparison without tolerance, for pictures that must come from the same drawing steps.
bool samePixels (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}

// Draws through a context whose pixel scale is s.
juce::Image paintAtScale (juce::Component& component, float s)
{
    // The image has to match the scaled component: 134 x 172 at 1.5 gives 201 x 258. The
    // component's position in its parent plays no part.
    juce::Image image (juce::Image::RGB, juce::roundToInt (component.getWidth() * s),
                       juce::roundToInt (component.getHeight() * s), true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (s));
    component.paintEntireComponent (g, true);
    return image;
}
} // namespace

TEST (SceneAssets, LoadsEveryPictureWithItsArea)
{
    motion::SceneAssets assets;
    EXPECT_EQ (assets.scene.at1x.getBounds(), juce::Rectangle<int> (0, 0, 960, 504));
    EXPECT_EQ (assets.scene.at2x.getBounds(), juce::Rectangle<int> (0, 0, 1920, 1008));
    EXPECT_EQ (assets.scene.area, juce::Rectangle<float> (0, 40, 960, 504));
    for (const auto& lamp : assets.lamps)
    {
        EXPECT_EQ (lamp.at1x.getBounds(), juce::Rectangle<int> (0, 0, 134, 172));
        EXPECT_EQ (lamp.at2x.getBounds(), juce::Rectangle<int> (0, 0, 268, 344));
        EXPECT_EQ (lamp.area, lampArea);
    }
}

TEST (SceneAssets, DrawUsesStoredPicturesAtOneAndTwoAndCachesOtherScales)
{
    motion::SceneAssets assets;
    struct Case
    {
        float scale;
        bool resampled;
        juce::Rectangle<int> cachedSize;
    };
    const std::vector<Case> cases = {
        { 1.0f, false, {} },
        { 2.0f, false, {} },
        { 1.5f, true, { 0, 0, 1440, 756 } },
        { 0.1f, true, { 0, 0, 240, 126 } }, // taken as 0.25
        { 3.0f, true, { 0, 0, 2880, 1512 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.scale);
        // Clears the cached picture and its scale, so what is found after the draw was made by
        // this case alone.
        assets.scene.scaled = {};
        assets.scene.scaledFor = -1.0f;
        const auto region = assets.renderRegion ({ 0, 40, 960, 504 }, c.scale);
        EXPECT_EQ (assets.scene.scaled.isValid(), c.resampled);
        if (c.resampled)
        {
            EXPECT_EQ (assets.scene.scaled.getBounds(), c.cachedSize);
            EXPECT_FLOAT_EQ (assets.scene.scaledFor, std::max (c.scale, 0.25f));
        }
        // The 0.25 minimum applies to the cached picture, not to the region. At scale 0.1 the
        // cache is 240 wide while the region is 960 * 0.1 = 96.
        EXPECT_EQ (region.getWidth(), std::max (juce::roundToInt (960 * c.scale), 1));
    }

    // A second draw at the cached scale reuses the cached picture.
    const auto* cached = assets.scene.scaled.getPixelData();
    // A smaller region on purpose: the cache holds the whole scene at scale 3, left by the last
    // case, so any region at that scale can use it.
    assets.renderRegion ({ 0, 40, 100, 100 }, 3.0f);
    EXPECT_EQ (assets.scene.scaled.getPixelData(), cached);
}

TEST (SceneAssets, RenderRegionAtTheStoredScalesCopiesThePicture)
{
    motion::SceneAssets assets;
    const auto at2 = assets.renderRegion ({ 93, 243, 150, 150 }, 2.0f);
    ASSERT_EQ (at2.getBounds(), juce::Rectangle<int> (0, 0, 300, 300));
    const auto at1 = assets.renderRegion ({ 93, 243, 150, 150 }, 1.0f);
    // Region x = 93 starts at pixel 186 in the @2x scene, and y = 243 at (243 - 40) * 2 = 406,
    // since the scene begins at y = 40. Exact equality shows that nothing was resampled.
    for (auto [x, y] : std::vector<std::pair<int, int>> { { 0, 0 }, { 150, 75 }, { 299, 299 } })
        EXPECT_EQ (at2.getPixelAt (x, y), assets.scene.at2x.getPixelAt (186 + x, (243 - 40) * 2 + y));
    for (auto [x, y] : std::vector<std::pair<int, int>> { { 0, 0 }, { 149, 149 } })
        EXPECT_EQ (at1.getPixelAt (x, y), assets.scene.at1x.getPixelAt (93 + x, 203 + y));
    // An empty side still gives one pixel, because an image needs a positive size: 0 becomes 1,
    // and 3 * 0.5 = 1.5 rounds to 2.
    EXPECT_EQ (assets.renderRegion ({ 0, 0, 0, 3 }, 0.5f).getBounds(), juce::Rectangle<int> (0, 0, 1, 2));
}

TEST (SceneAssets, OpacityAndMissingPictures)
{
    motion::SceneAssets assets;
    // A copy, so that clearing its pictures below leaves the assets as they are.
    auto lamp = assets.lamps[0];
    juce::Image image (juce::Image::RGB, 134, 172, true);
    {
        juce::Graphics g (image);
        // The point is the window position that lands on the image's top-left pixel, here the
        // lamp's own corner.
        lamp.draw (g, { 472, 180 }, 0.0f);
    }
    EXPECT_EQ (looktest::ink (image, image.getBounds()), 0.0);

    lamp.at1x = {};
    lamp.at2x = {};
    {
        juce::Graphics g (image);
        lamp.draw (g, { 472, 180 }, 1.0f);
    }
    EXPECT_EQ (looktest::ink (image, image.getBounds()), 0.0);
}

TEST (SceneAssets, MissingSceneDrawsTheFallbackGradient)
{
    motion::SceneAssets assets;
    assets.scene.at1x = {};
    assets.scene.at2x = {};
    const auto image = assets.renderRegion ({ 0, 40, 960, 504 }, 1.0f);
    const auto accent = tessel::palette()[7];
    // The brightest point of the gradient lies at window (480, 230), which is row 190 of a region
    // that starts at 40.
    EXPECT_TRUE (near (image.getPixelAt (480, 190), accent.withMultipliedBrightness (0.3f).withMultipliedSaturation (0.8f), 3))
        << describe (image.getPixelAt (480, 190));
    EXPECT_TRUE (near (image.getPixelAt (0, 503), juce::Colour (0xff050807), 3)) << describe (image.getPixelAt (0, 503));
    EXPECT_LT (image.getPixelAt (100, 400).getBrightness(), image.getPixelAt (480, 190).getBrightness());

    // The lamp view shows the same fallback under its shade.
    motion::LampLeaf leaf (assets, lampArea);
    // No state has been set, so the leaf is inactive and this is its base without any lamp light.
    const auto& base = leaf.composedPicture (1.0f);
    juce::Image expected = assets.renderRegion ({ 472, 180, 134, 172 }, 1.0f);
    {
        juce::Graphics g (expected);
        motion::drawLogoShade (g, { 472, 180 });
    }
    EXPECT_TRUE (samePixels (base, expected, base.getBounds()));
}

TEST (LogoShade, DarkensAnEllipseAroundTheTitle)
{
    juce::Image image (juce::Image::RGB, 960, 200, true);
    {
        juce::Graphics g (image);
        g.fillAll (juce::Colours::white);
        motion::drawLogoShade (g, { 0, 0 });
    }
    // Black at half strength in the centre, fading outwards. The horizontal radius is about 202:
    // 111 / 202 gives the 0.55 at which 70% of the white remains, and 203 is just outside. The
    // ellipse is much flatter, so 63 below the centre is already untouched.
    EXPECT_TRUE (near (image.getPixelAt (480, 100), juce::Colour::greyLevel (0.5f), 3)) << describe (image.getPixelAt (480, 100));
    EXPECT_TRUE (near (image.getPixelAt (480 + 111, 100), juce::Colour::greyLevel (0.7f), 4))
        << describe (image.getPixelAt (591, 100)); // proportion 0.55 of the radius
    EXPECT_EQ (image.getPixelAt (480 + 203, 100), juce::Colours::white);
    EXPECT_EQ (image.getPixelAt (480, 163), juce::Colours::white);
}

TEST (LampLeaf, LayerWeightsAndIntensities)
{
    struct Case
    {
        float position;
        std::vector<std::pair<int, float>> weights;
    };
    // Between two lamps the weight is shared linearly: 2.25 gives 0.75 to lamp 2 and 0.25 to lamp
    // 3. Below 0 only the first lamp is lit and it grows by 0.35 per unit, so -0.5 gives 1.175.
    const std::vector<Case> cases = {
        { 0.0f, { { 0, 1.0f } } },
        { 0.5f, { { 0, 0.5f }, { 1, 0.5f } } },
        { 2.25f, { { 2, 0.75f }, { 3, 0.25f } } },
        { 9.0f, { { 9, 1.0f } } },
        { -1.0f, { { 0, 1.35f } } },
        { -0.5f, { { 0, 1.175f } } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.position);
        std::array<float, 10> expected {};
        for (auto [layer, weight] : c.weights)
            expected[(size_t) layer] = weight;
        // The function takes quarter steps, so 2.25 is passed as 9. The positions are multiples of
        // a quarter and the cast loses nothing.
        const auto weights = motion::LampLeaf::layerWeights ((int) (c.position * 4));
        for (size_t i = 0; i < 10; ++i)
            EXPECT_NEAR (weights[i], expected[i], 1e-6) << i;
    }
    // The intensity is (step / 8 * 1.25 + 0.35) * weight. Step 8 gives 1.6 * 1.35 = 2.16, and step
    // 0 still leaves 0.35, so a lit lamp never goes dark at level 0.
    EXPECT_NEAR (motion::LampLeaf::layerIntensity (8, 1.35f), 2.16f, 1e-6);
    EXPECT_NEAR (motion::LampLeaf::layerIntensity (0, 1.0f), 0.35f, 1e-6);
    EXPECT_NEAR (motion::LampLeaf::layerIntensity (4, 0.5f), (0.625f + 0.35f) * 0.5f, 1e-6);
    EXPECT_FLOAT_EQ (motion::LampLeaf::layerIntensity (8, 0.0f), 0.0f);
}

TEST (LampLeaf, QuantisesWithHysteresis)
{
    motion::SceneAssets assets;
    motion::LampLeaf leaf (assets, lampArea);
    EXPECT_EQ (leaf.currentKey(), -1);

    struct Step
    {
        float position, level;
        bool active;
        bool changed;
        int positionStep, levelStep;
    };
    // The steps build on each other and must keep their order, since hysteresis compares with the
    // step held before. Positions count in quarters and levels in eighths. While active, a value
    // 0.72 of a step away is held and one 0.8 away moves.
    const std::vector<Step> steps = {
        { 0.1f, 0.5f, false, true, 0, 4 },    // inactive: taken as they are (0.4 -> 0)
        { 0.15f, 0.5f, false, true, 1, 4 },   // still inactive: no hysteresis (0.6 -> 1)
        { 0.15f, 0.9f, false, true, 1, 7 },   // the level is quantised even while inactive
        { 0.0f, 0.5f, true, true, 0, 4 },     // first call after becoming active: no hysteresis
        { 0.0f, 0.55f, true, false, 0, 4 },   // 4.4 stays at 4
        { 0.0f, 0.49f, true, false, 0, 4 },   // 3.92 stays at 4
        { 0.0f, 0.60f, true, true, 0, 5 },    // 4.8 moves to 5
        { 0.18f, 0.60f, true, false, 0, 5 },  // 0.72 of a quarter stays
        { 0.2f, 0.60f, true, true, 1, 5 },    // 0.8 moves
        { 0.625f, 0.60f, true, true, 2, 5 },  // 2.5 rounds half to even: 2
        { 12.0f, 2.0f, true, true, 36, 8 },   // clamped to 9 lamps and level 1
        { -3.0f, 2.0f, true, true, -4, 8 },   // clamped to -1
        { -3.0f, 2.0f, true, false, -4, 8 },
        { -3.0f, 2.0f, false, true, -4, 8 },  // only the flag changes
    };
    for (size_t i = 0; i < steps.size(); ++i)
    {
        const auto& s = steps[i];
        SCOPED_TRACE ("step " + std::to_string (i));
        EXPECT_EQ (leaf.setState (s.position, s.level, s.active), s.changed);
        EXPECT_EQ (leaf.getPositionStep(), s.positionStep);
        EXPECT_EQ (leaf.getLevelStep(), s.levelStep);
        EXPECT_EQ (leaf.isActive(), s.active);
        // Level steps stay within 0 to 8, below the factor 64, so no two states share a key. The
        // offset keeps keys positive for negative positions: -4 and 8 give -256 + 4096 + 8 = 3848.
        // That leaves -1 free to mean inactive.
        EXPECT_EQ (leaf.currentKey(), s.active ? s.positionStep * 64 + 4096 + s.levelStep : -1);
    }
}

TEST (LampLeaf, LitBoundsLieWhereEachLampStands)
{
    motion::SceneAssets assets;
    motion::LampLeaf leaf (assets, lampArea);
    for (float s : { 1.0f, 2.0f, 1.25f })
    {
        SCOPED_TRACE (s);
        // Has to come first: the lit bounds read below are in pixels of the scale composed last.
        leaf.composedPicture (s);
        std::vector<double> areas;
        for (int lamp = 0; lamp < 10; ++lamp)
        {
            SCOPED_TRACE (lamp);
            const auto bounds = leaf.getLitBounds (lamp);
            ASSERT_FALSE (bounds.isEmpty());
            const auto head = pier::lampHead (lamp);
            const juce::Point<float> headPixel ((float) (head.x - lampArea.getX()) * s,
                                                (float) (head.y - lampArea.getY()) * s);
            EXPECT_TRUE (bounds.toFloat().contains (headPixel));

            // The glow reaches no farther than the geometry says (plus JPEG fringes).
            const double reach = pier::glowRadius (lamp) * pier::glowReachBelow * s + 10.0 * s;
            EXPECT_LE (std::abs (bounds.getCentreX() - headPixel.x), reach);
            EXPECT_LE (bounds.getWidth(), 2.0 * reach);
            areas.push_back ((double) bounds.getWidth() * bounds.getHeight());
        }
        // Farther lamps are smaller; the last few differ by less than a JPEG block.
        for (size_t i = 1; i < 5; ++i)
            EXPECT_LT (areas[i], areas[i - 1]) << i;
        EXPECT_LT (areas[9] * 4.0, areas[0]);
    }
}

TEST (LampLeaf, LayersArePureBlackAwayFromTheirGlow)
{
    for (int lamp = 0; lamp < 10; ++lamp)
        for (int scale : { 1, 2 })
        {
            SCOPED_TRACE (juce::String (lamp) + " @" + juce::String (scale) + "x");
            const auto image = motion::findImage ("lamp-" + juce::String (lamp) + "@" + juce::String (scale) + "x.jpg");
            ASSERT_TRUE (image.isValid());
            // The glow is worked out in window units, moved to the lamp picture's origin and then
            // scaled. Dividing the margin by the scale first makes it 16 pixels in both
            // resolutions.
            const auto head = pier::lampHead (lamp);
            const double radius = pier::glowRadius (lamp);
            // The glow plus the JPEG block it may ring into.
            const auto glow = juce::Rectangle<double> (head.x - radius, head.y - radius * pier::glowReachAbove,
                                                       2 * radius, radius * (pier::glowReachAbove + pier::glowReachBelow))
                                  .translated (-lampArea.getX(), -lampArea.getY())
                                  .expanded (16.0 / scale)
                                  * (double) scale;
            int lit = 0;
            for (int y = 0; y < image.getHeight(); ++y)
                for (int x = 0; x < image.getWidth(); ++x)
                {
                    const auto p = image.getPixelAt (x, y);
                    // Tests the pixel's centre, and lets a channel value of 1 pass as black.
                    if (! glow.contains (x + 0.5, y + 0.5) && std::max ({ p.getRed(), p.getGreen(), p.getBlue() }) > 1)
                        ++lit;
                }
            EXPECT_EQ (lit, 0);
        }
}

TEST (LampLeaf, ComposesAFixedPointBlendInTheLitRectangles)
{
    motion::SceneAssets assets;
    motion::LampLeaf leaf (assets, lampArea);
    leaf.setState (0.5f, 1.0f, true); // layers 0 and 1 at weight 0.5, level step 8

    const auto picture = leaf.composedPicture (1.0f);
    const auto& base = leaf.getBase();
    // The intensity as a fraction of 256: 1.6 * 0.5 = 0.8 becomes 204.8, rounded to 205.
    const int k = juce::roundToInt (motion::LampLeaf::layerIntensity (8, 0.5f) * 256.0f);
    const auto layer0 = assets.lamps[0].at1x, layer1 = assets.lamps[1].at1x;
    const auto lit0 = leaf.getLitBounds (0), lit1 = leaf.getLitBounds (1);

    int checked = 0;
    for (int y = 0; y < 172; ++y)
        for (int x = 0; x < 134; ++x)
        {
            // Each layer is divided and rounded down on its own before it is added. Two layers of
            // value 1 give 205 / 256 = 0 twice, whereas their sum would give 410 / 256 = 1. Bright
            // light stops at 255: 100 + 160 ends there.
            auto expectChannel = [&] (int b, int l0, int l1)
            {
                int v = b;
                if (lit0.contains (x, y))
                    v = std::min (v + (k * l0) / 256, 255);
                if (lit1.contains (x, y))
                    v = std::min (v + (k * l1) / 256, 255);
                return v;
            };
            const auto b = base.getPixelAt (x, y), p = picture.getPixelAt (x, y);
            const auto a = layer0.getPixelAt (x, y), c = layer1.getPixelAt (x, y);
            ASSERT_EQ (p.getRed(), expectChannel (b.getRed(), a.getRed(), c.getRed())) << x << "," << y;
            ASSERT_EQ (p.getGreen(), expectChannel (b.getGreen(), a.getGreen(), c.getGreen())) << x << "," << y;
            ASSERT_EQ (p.getBlue(), expectChannel (b.getBlue(), a.getBlue(), c.getBlue())) << x << "," << y;
            checked += lit0.contains (x, y) ? 1 : 0;
        }
    // Guards against an empty lit rectangle, with which the loop would pass without testing any
    // light.
    EXPECT_GT (checked, 100);
    EXPECT_GT (looktest::ink (picture, lit0), looktest::ink (base, lit0) + 50.0);
}

TEST (LampLeaf, InactiveShowsTheBareSceneWithTheShade)
{
    motion::SceneAssets assets;
    motion::LampLeaf leaf (assets, lampArea);
    // Painting takes the image size from the component, so it needs bounds before paintAtScale.
    leaf.setBounds (lampArea.getSmallestIntegerContainer());
    leaf.setState (3.0f, 1.0f, false);

    auto expected = assets.renderRegion ({ 472, 180, 134, 172 }, 1.0f);
    {
        juce::Graphics g (expected);
        motion::drawLogoShade (g, { 472, 180 });
    }
    const auto painted = paintAtScale (leaf, 1.0f);
    EXPECT_TRUE (samePixels (painted, expected, expected.getBounds()));

    leaf.setState (3.0f, 1.0f, true);
    EXPECT_FALSE (samePixels (paintAtScale (leaf, 1.0f), expected, expected.getBounds()));
}

TEST (LampLeaf, CacheHoldsAtMost64PicturesAndFollowsTheScale)
{
    motion::SceneAssets assets;
    motion::LampLeaf leaf (assets, lampArea);
    leaf.setState (0.0f, 0.0f, true);
    leaf.composedPicture (1.0f);
    EXPECT_EQ (leaf.cachedPictureCount(), 1u);

    // The same key again is a hit.
    const auto* first = leaf.composedPicture (1.0f).getPixelData();
    EXPECT_EQ (leaf.composedPicture (1.0f).getPixelData(), first);

    size_t largest = 0;
    for (int position = 0; position <= 36; ++position)
        for (int level = 0; level <= 8; level += 4)
        {
            // These values fall exactly on steps and lie at least one whole step apart, so
            // hysteresis never holds one back. The loops make 37 * 3 = 111 different keys, well
            // over the limit.
            leaf.setState ((float) position / 4.0f, (float) level / 8.0f, true);
            leaf.composedPicture (1.0f);
            largest = std::max (largest, leaf.cachedPictureCount());
        }
    EXPECT_EQ (largest, 64u);
    // After the 64th picture only 47 keys are left, too few to fill the cache a second time.
    EXPECT_LT (leaf.cachedPictureCount(), 64u); // dropped as a whole at the limit, then refilled

    // A new scale renders again and empties the cache.
    const auto& at15 = leaf.composedPicture (1.5f);
    EXPECT_EQ (at15.getBounds(), juce::Rectangle<int> (0, 0, 201, 258));
    EXPECT_EQ (leaf.cachedPictureCount(), 1u);
    EXPECT_FLOAT_EQ (leaf.getCacheScale(), 1.5f);

    leaf.setBounds (472, 180, 134, 172);
    // The leaf must pick up the scale from the graphics context here, since nobody passes it one.
    const auto painted = paintAtScale (leaf, 2.0f);
    EXPECT_FLOAT_EQ (leaf.getCacheScale(), 2.0f);
    EXPECT_EQ (painted.getBounds(), juce::Rectangle<int> (0, 0, 268, 344));
}
