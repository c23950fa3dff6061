/*
 * Checks how the view draws its title, glow, wedges and subtitle over the scene, and how it stores
 * finished pictures. The fixture gives each test a fresh view with its own scene assets. Calling
 * picture renders for a level step and a scale; the background and luma checks read what that
 * rendering left behind, so they come after it. Some tests compare whole images exactly, others
 * probe chosen points or measure ink.
 */
#include "LookTestSupport.h"

#include "editor/LogoShade.h"
#include "editor/LogoView.h"
#include "ui/Palette.h"

#include <gtest/gtest.h>

using looktest::describe;
using looktest::near;

namespace
{
juce::Colour accent() { return tessel::palette()[7]; }

// assets must stay declared before logo, because members are built in that order and logo is built
// with it. Tests later change assets in place and expect the next rendering to show it.
struct LogoFixture : public ::testing::Test
{
    motion::SceneAssets assets;
    motion::LogoView logo { assets, looktest::fonts(), "Yondering Effect" };

    LogoFixture() { logo.setBounds (284, 44, 392, 110); }

    void useBrightScene (juce::Colour colour)
    {
        // Both images are replaced, so the colour shows whichever one is drawn. Each is copied
        // before filling because a juce::Image is a shared handle, and other holders would see the
        // fill.
        for (auto* image : { &assets.scene.at1x, &assets.scene.at2x })
        {
            *image = image->createCopy();
            juce::Graphics g (*image);
            g.fillAll (colour);
        }
    }

    // The scene and shade under the view, undarkened, at scale s.
    juce::Image plainBackground (float s)
    {
        juce::Image image (juce::Image::RGB, juce::roundToInt (392 * s), juce::roundToInt (110 * s), true);
        juce::Graphics g (image);
        // The transform lets the calls below use the view's own units. The origin 284, 44 must
        // match the position set in the fixture's constructor.
        g.addTransform (juce::AffineTransform::scale (s));
        assets.drawScene (g, { 284, 44 });
        motion::drawLogoShade (g, { 284, 44 });
        return image;
    }
};

bool identical (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}
} // namespace

TEST (LogoView, TitlePathsFitTheirBounds)
{
    const motion::LogoView::TitlePaths paths;
    // Both shapes are centred on y = 32, as (9.45 + 54.55) / 2 and (3.95 + 60.05) / 2 show. They
    // start at the same x, and the wedges reach 16 units further right.
    const auto title = paths.title.getBounds();
    EXPECT_NEAR (title.getX(), 60.7f, 0.01f);
    EXPECT_NEAR (title.getRight(), 283.3f, 0.01f);
    EXPECT_NEAR (title.getY(), 9.45f, 0.01f);
    EXPECT_NEAR (title.getBottom(), 54.55f, 0.01f);

    const auto wedges = paths.wedges.getBounds();
    EXPECT_NEAR (wedges.getX(), 60.7f, 0.01f);
    EXPECT_NEAR (wedges.getRight(), 299.3f, 0.01f);
    EXPECT_NEAR (wedges.getY(), 3.95f, 0.01f);
    EXPECT_NEAR (wedges.getBottom(), 60.05f, 0.01f);

    // Seven letters side by side: columns of ink separated by six gaps.
    juce::Image image (juce::Image::ARGB, 300, 64, true);
    {
        juce::Graphics g (image);
        g.setColour (juce::Colours::white);
        g.fillPath (paths.title);
    }
    int gaps = 0;
    bool inInk = false;
    for (int x = 58; x < 288; ++x)
    {
        bool any = false;
        for (int y = 8; y < 57; ++y)
            any = any || image.getPixelAt (x, y).getAlpha() > 40;
        // A gap is counted when ink begins again after a blank column. The start of the first
        // letter near x = 60.7 must not count, hence x > 62.
        if (any && ! inInk && x > 62)
            ++gaps;
        inInk = any;
    }
    EXPECT_EQ (gaps, 6);
    // The counters of B, R and O stay open.
    for (auto [x, y] : std::vector<std::pair<int, int>> { { 73, 21 }, { 73, 40 }, { 104, 21 }, { 222, 32 } })
        EXPECT_LT (image.getPixelAt (x, y).getAlpha(), 40) << x << "," << y;
}

TEST_F (LogoFixture, LevelStepsWithHysteresis)
{
    struct Step
    {
        float level;
        int step;
        bool changed;
    };
    // One view runs through all rows, so each depends on the one before. A step is 1/8: 0.56 * 8 =
    // 4.48 stays at 4, 0.6 * 8 = 4.8 moves to 5. From 0, the half step 0.0625 changes nothing.
    // Levels outside 0 to 1 end at step 8 or 0.
    const std::vector<Step> steps = {
        { 0.05f, 0, false }, { 0.5f, 4, true }, { 0.49f, 4, false }, { 0.56f, 4, false },
        { 0.6f, 5, true },   { 2.0f, 8, true }, { -1.0f, 0, true },  { 0.0625f, 0, false },
        { 0.1f, 1, true },
    };
    for (const auto& s : steps)
    {
        SCOPED_TRACE (s.level);
        EXPECT_EQ (logo.setLevel (s.level), s.changed);
        EXPECT_EQ (logo.getLevelStep(), s.step);
    }
}

TEST_F (LogoFixture, GlowOpacityAndWedgeColourFollowTheLevel)
{
    EXPECT_NEAR (motion::LogoView::glowOpacity (0), 0.425f, 1e-6);
    EXPECT_NEAR (motion::LogoView::glowOpacity (8), 0.575f, 1e-6);
    EXPECT_NEAR (motion::LogoView::glowOpacity (4), 0.5f, 1e-6);

    const juce::Colour towards (0xffeaf6ff);
    EXPECT_EQ (motion::LogoView::wedgeColour (accent(), 1.0f), accent().interpolatedWith (towards, 0.55f));
    EXPECT_EQ (motion::LogoView::wedgeColour (accent(), 0.0f), accent().interpolatedWith (towards, 0.15f));

    // In the picture: the upper wedge near its thick end, at 4 pixels per unit.
    for (int step : { 0, 8 })
    {
        SCOPED_TRACE (step);
        const auto& picture = logo.picture (step, 4.0f);
        // Pixel (320, 50) at scale 4 is the point (80, 12.5) of the view; taking off the title's
        // offset of (16, 8) gives (64, 4.5).
        const auto pixel = picture.getPixelAt ((16 + 64) * 4, (8 + 4) * 4 + 2); // title space (64, 4.5)
        EXPECT_TRUE (near (pixel, motion::LogoView::wedgeColour (accent(), step * 0.125f), 3)) << describe (pixel);
    }
    // More level, more glow around the letters.
    const auto& quiet = logo.picture (0, 1.0f);
    const auto& loud = logo.picture (8, 1.0f);
    const juce::Rectangle<int> aboveLetters (90, 14, 200, 3);
    EXPECT_GT (looktest::ink (loud, aboveLetters), looktest::ink (quiet, aboveLetters));
}

TEST_F (LogoFixture, LayoutIsTheSubtitleRun)
{
    const auto layout = logo.layout();
    ASSERT_EQ (layout.runs.size(), 1u);
    const auto& run = layout.runs[0];
    EXPECT_EQ (run.text, "YONDERING EFFECT");
    EXPECT_EQ (run.area, juce::Rectangle<float> (16, 84, 360, 20));
    EXPECT_FLOAT_EQ (run.font.getHeight(), 15.0f);
    EXPECT_FLOAT_EQ (run.font.getExtraKerningFactor(), 0.12f);
    EXPECT_EQ (run.font.getTypefacePtr(), looktest::fonts().bold);
    EXPECT_EQ (run.justification, juce::Justification (juce::Justification::centred));
    EXPECT_EQ (run.colour, tessel::palette()[4].withAlpha (0.9f));
    EXPECT_FALSE (run.halo);
}

TEST (AverageLuminance, Rec709)
{
    juce::Image image (juce::Image::RGB, 4, 2, true);
    image.setPixelAt (0, 0, juce::Colours::white);
    image.setPixelAt (1, 0, juce::Colour (255, 0, 0));
    image.setPixelAt (2, 0, juce::Colour (0, 255, 0));
    image.setPixelAt (3, 0, juce::Colour (0, 0, 255));
    struct Case
    {
        juce::Rectangle<int> rect;
        double luma;
    };
    // The three weights add up to 1, so the first row sums to 1 + 1 = 2 over 4 pixels. The second
    // row stays black, which halves the mean of both. An empty rectangle gives 0, not a division
    // by zero.
    const std::vector<Case> cases = {
        { { 0, 0, 1, 1 }, 1.0 },          { { 1, 0, 1, 1 }, 0.2126 },          { { 2, 0, 1, 1 }, 0.7152 },
        { { 3, 0, 1, 1 }, 0.0722 },       { { 0, 0, 4, 1 }, 2.0 / 4.0 },        { { 0, 0, 4, 2 }, 1.0 / 4.0 },
        { { 0, 1, 4, 1 }, 0.0 },          { { 1, 1, 0, 0 }, 0.0 },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (motion::averageLuminance (image, c.rect), c.luma, 1e-9) << c.rect.toString();
}

TEST_F (LogoFixture, DarkSceneIsLeftUntouched)
{
    // Rendering fills the luma list. One entry means the first measurement was low enough and no
    // darkening pass ran.
    logo.picture (0, 1.0f);
    ASSERT_EQ (logo.darkeningLuma().size(), 1u);
    EXPECT_LE (logo.darkeningLuma()[0], 0.11);
    EXPECT_TRUE (identical (logo.getBackground(), plainBackground (1.0f)));
}

TEST_F (LogoFixture, BrightSceneIsDarkenedInAtMostThreePasses)
{
    struct Case
    {
        juce::Colour scene;
    };
    for (auto colour : { juce::Colour::greyLevel (0.3f), juce::Colour::greyLevel (0.6f), juce::Colours::white,
                         juce::Colour::greyLevel (0.16f) })
    {
        SCOPED_TRACE (describe (colour));
        useBrightScene (colour);
        // The loop keeps one view, whose stored background would otherwise still show the previous
        // colour. Brightness gives each colour its own scale, such as 2.01 for white.
        logo.picture (0, 2.0f + (float) colour.getBrightness() * 0.01f); // a new scale renders again
        const auto& luma = logo.darkeningLuma();
        // The list holds the first measurement and one more after each pass, so 2 to 4 entries
        // mean one to three passes. The limit is 0.11 * 1.05 = 0.1155.
        ASSERT_GE (luma.size(), 2u);
        ASSERT_LE (luma.size(), 4u);
        EXPECT_GT (luma[0], 0.11);
        for (size_t i = 0; i + 1 < luma.size(); ++i)
        {
            EXPECT_GT (luma[i], 0.1155) << i; // a pass runs only while the luma is above 1.05 t
            EXPECT_LT (luma[i + 1], luma[i]) << i;
        }
        EXPECT_TRUE (luma.back() <= 0.1155 || luma.size() == 4u);
    }
}

TEST_F (LogoFixture, MissingSceneUsesTheFallbackGradient)
{
    assets.scene.at1x = {};
    assets.scene.at2x = {};
    logo.picture (0, 1.0f);
    // plainBackground draws from the same emptied assets, so it shows the same fallback. The two
    // may differ only if darkening passes ran.
    EXPECT_TRUE (identical (logo.getBackground(), plainBackground (1.0f)) || logo.darkeningLuma().size() > 1);
    const auto& background = logo.getBackground();
    EXPECT_GT (looktest::ink (background, background.getBounds()), 0.0);
    EXPECT_LE (logo.darkeningLuma().back(), 0.11);
}

TEST_F (LogoFixture, PicturesAreMadeOncePerLevelAndScale)
{
    EXPECT_EQ (logo.pictureCount(), 0);
    EXPECT_FLOAT_EQ (logo.getRenderScale(), -1.0f);

    const auto* first = logo.picture (3, 1.0f).getPixelData();
    EXPECT_EQ (logo.pictureCount(), 1);
    EXPECT_EQ (logo.picture (3, 1.0f).getPixelData(), first);
    // Step 3 is already stored, so nine calls add eight pictures. A new scale then drops all nine,
    // and the count restarts at 1.
    for (int step = 0; step < 9; ++step)
        logo.picture (step, 1.0f);
    EXPECT_EQ (logo.pictureCount(), 9);

    const auto& at15 = logo.picture (3, 1.5f);
    EXPECT_EQ (logo.pictureCount(), 1);
    EXPECT_EQ (at15.getBounds(), juce::Rectangle<int> (0, 0, 588, 165));

    // Painting through a context at scale 2 draws the step-2 picture back 1:1.
    logo.setLevel (0.25f);
    // 0.25 * 8 = 2 selects the step, and 784 x 220 is the view at scale 2. Equality to the pixel
    // requires that the stored picture is not resampled.
    juce::Image painted (juce::Image::RGB, 784, 220, true);
    {
        juce::Graphics g (painted);
        g.addTransform (juce::AffineTransform::scale (2.0f));
        logo.paintEntireComponent (g, true);
    }
    EXPECT_FLOAT_EQ (logo.getRenderScale(), 2.0f);
    EXPECT_TRUE (identical (painted, logo.picture (2, 2.0f)));
}
