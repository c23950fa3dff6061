/*
 * Draws knob faces into off-screen images and checks their pixels, cached bitmaps and geometry
 * against expected numbers. A typical test builds a KnobFace, passes it to drawFace and samples
 * the returned Canvas at a radius taken from knobGeometry, so wrong geometry would make the pixel
 * tests look in the wrong place. Drawing also fills fields of the face, such as body, cachedScale,
 * brightBackdrop and backdropBlur, which some tests read directly afterwards. Because a face keeps
 * these between draws, cases that must not influence each other build a new face.
 */
#include "WidgetTestSupport.h"

#include "ui/KnobDrawing.h"
#include "ui/KnobFace.h"
#include "ui/Palette.h"

#include <gtest/gtest.h>

#include <cmath>

using tesselkit::KnobFace;
using tesselkit::KnobState;

namespace
{
const juce::Colour accent = juce::Colour (0xff5fa8d3);
constexpr float pi = juce::MathConstants<float>::pi;

// A face drawn around the centre of a square canvas of side `side`.
struct Canvas
{
    juce::Image image;
    juce::Point<float> centre;

    // The position is in unscaled units but is used as an image pixel, so it is right only for a
    // canvas drawn at scale 1. The tests that use other scales look at the face's cache and drop
    // the canvas.
    juce::Colour at (float radius, float angleDegrees) const
    {
        const auto p = tesselkit::pointOnCircle (centre, radius, angleDegrees * pi / 180.0f);
        return widgettest::pixelAt (image, p.x, p.y);
    }

    // The largest difference of two channels over a radial band of two pixels.
    int strongest (float radius, float angleDegrees, int (*difference) (juce::Colour)) const
    {
        // No two 8-bit channels can differ by less than -255, so the first sample always counts.
        int best = -255;
        // Nine samples a quarter pixel apart, so a thin ring is found even if it does not peak at
        // the exact radius.
        for (float r = radius - 1.0f; r <= radius + 1.0f; r += 0.25f)
            best = std::max (best, difference (at (r, angleDegrees)));
        return best;
    }
};

int blueOverRed (juce::Colour c) { return (int) c.getBlue() - (int) c.getRed(); }
int redOverBlue (juce::Colour c) { return (int) c.getRed() - (int) c.getBlue(); }

Canvas drawFace (KnobFace& face, float diameter, float proportion, const KnobState& state, float scale = 1.0f)
{
    // The extra 60 leaves 30 units on each side for the shadow: at diameter 150 the side is 210
    // and the centre is (105, 105).
    const float side = diameter + 60.0f;
    // The image starts fully transparent, which the tests that read alpha rely on.
    Canvas canvas { juce::Image (juce::Image::ARGB, (int) (side * scale), (int) (side * scale), true),
                    { side / 2.0f, side / 2.0f } };
    juce::Graphics g (canvas.image);
    g.addTransform (juce::AffineTransform::scale (scale));
    face.draw (g, canvas.centre, diameter, proportion, state);
    return canvas;
}

// The accent has blue 211 and red 95, a difference of 116, so it passes the margin of 40 clearly,
// while a grey gives 0.
bool bluish (juce::Colour c) { return c.getBlue() > c.getRed() + 40; }
} // namespace

TEST (KnobGeometry, TheTwoKnobsOfTheEditor)
{
    struct Case
    {
        float d;
        int sizeClass;
        float body, track, ring, pointer, shadow, well;
    };
    // The expected well is 0.7 of the body in class 0 (73.125 x 0.7 = 51.1875) but 0.55 of it in
    // class 2 (10.5 x 0.55 = 5.775), so the two rows are not scaled copies of each other.
    const std::vector<Case> cases = {
        { 150.0f, 0, 73.125f, 3.1875f, 67.78125f, 2.25f, 13.125f, 51.1875f },
        { 22.0f, 2, 10.5f, 1.6f, 8.2f, 1.5f, 3.0f, 5.775f },
    };
    for (const auto& c : cases)
    {
        const auto g = tesselkit::knobGeometry (5, c.d, c.sizeClass);
        EXPECT_FLOAT_EQ (g.diameter, c.d);
        EXPECT_FLOAT_EQ (g.bodyRadius, c.body);
        EXPECT_FLOAT_EQ (g.trackWidth, c.track);
        EXPECT_FLOAT_EQ (g.ringRadius, c.ring);
        EXPECT_FLOAT_EQ (g.pointerWidth, c.pointer);
        EXPECT_FLOAT_EQ (g.shadowSize, c.shadow);
        EXPECT_FLOAT_EQ (g.wellRadius, c.well);
    }
}

TEST (KnobFace, BodyImageSizePerScaleAndDiameter)
{
    struct Case
    {
        float d;
        int sizeClass;
        float scale;
        int side;
    };
    // The side at another scale follows from the whole side at scale 1: 185 x 1.5 = 277.5 gives
    // 278. For scale 0.1 the clamp makes it 36 x 0.25 = 9 rather than 3.6.
    const std::vector<Case> cases = {
        { 150.0f, 0, 1.0f, 185 }, { 150.0f, 0, 2.0f, 370 }, { 150.0f, 0, 1.5f, 278 },
        { 22.0f, 2, 1.0f, 36 },   { 22.0f, 2, 2.0f, 72 },   { 22.0f, 2, 0.1f, 9 }, // scale taken as 0.25
        { 1.0f, 2, 0.25f, 4 },                                                     // never below 4 pixels
    };
    for (const auto& c : cases)
    {
        KnobFace face (5, c.sizeClass, accent);
        drawFace (face, c.d, 0.5f, {}, c.scale);
        EXPECT_EQ (face.body.getWidth(), c.side) << c.d << " @ " << c.scale;
        EXPECT_EQ (face.body.getHeight(), c.side);
        // The cache holds the clamped scale, not the requested one.
        EXPECT_FLOAT_EQ (face.cachedScale, std::max (c.scale, 0.25f));
    }
}

TEST (KnobFace, BodyIsRenderedOnlyWhenScaleDiameterOrBackdropChange)
{
    KnobFace face (5, 0, accent);
    drawFace (face, 150.0f, 0.0f, {});
    // The address of the pixels identifies the bitmap: the same address means that the body was
    // reused, another one that it was rendered again.
    const auto* first = face.body.getPixelData();

    KnobState busy;
    busy.hover = busy.pressed = busy.focused = busy.learn = true;
    drawFace (face, 150.0f, 0.8f, busy);
    EXPECT_EQ (face.body.getPixelData(), first) << "value and state changes reuse the body";

    drawFace (face, 150.0f, 0.8f, {}, 2.0f);
    const auto* second = face.body.getPixelData();
    EXPECT_NE (second, first);
    drawFace (face, 150.0f, 0.1f, {}, 2.0f);
    EXPECT_EQ (face.body.getPixelData(), second);

    // The scale stays at 2 here, so the diameter is the only change that can force a new body.
    drawFace (face, 140.0f, 0.1f, {}, 2.0f);
    EXPECT_NE (face.body.getPixelData(), second);
}

TEST (KnobFace, ValueArcAndPointerFollowTheProportion)
{
    struct Case
    {
        float proportion;
        float pointerAngle;             // degrees clockwise from twelve o'clock
        std::vector<float> arcAngles;   // where the ring is accent blue
        std::vector<float> trackAngles; // where it is not
    };
    // The sweep covers 270 degrees from 225, so the pointer stands at 225 + 270 x proportion: 0.5
    // gives 360 and 1.0 gives 495, the same direction as 135. The samples at 230 and 130 lie 5
    // degrees inside the two ends of the sweep.
    const std::vector<Case> cases = {
        { 0.0f, 225.0f, {}, { 230.0f, 300.0f, 0.0f, 90.0f, 130.0f } },
        { 0.5f, 360.0f, { 235.0f, 300.0f, 350.0f }, { 10.0f, 90.0f, 130.0f } },
        { 1.0f, 495.0f, { 230.0f, 300.0f, 0.0f, 90.0f, 130.0f }, {} },
        { 1.7f, 495.0f, { 230.0f, 0.0f, 130.0f }, {} }, // clamped
    };
    const auto g = tesselkit::knobGeometry (5, 150.0f, 0);
    // Halfway along the free band between the well and the ring: from 51.1875 + 1.5 = 52.6875 to
    // 67.78125 - 1.59375 - 1 = 65.1875, so 58.9375.
    const float pointerRadius = (g.wellRadius + 1.5f + g.ringRadius - g.trackWidth / 2.0f - 1.0f) / 2.0f;
    for (const auto& c : cases)
    {
        KnobFace face (5, 0, accent);
        const auto canvas = drawFace (face, 150.0f, c.proportion, {});
        for (float a : c.arcAngles)
            EXPECT_TRUE (widgettest::sameColour (canvas.at (g.ringRadius, a), accent, 3)) << c.proportion << " @ " << a;
        for (float a : c.trackAngles)
            EXPECT_FALSE (bluish (canvas.at (g.ringRadius, a))) << c.proportion << " @ " << a;

        EXPECT_LT (canvas.at (pointerRadius, c.pointerAngle).getPerceivedBrightness(), 0.25f) << c.proportion;
        // Twenty degrees past the pointer the bare cap must be light, which shows that the dark
        // sample was the pointer itself.
        EXPECT_GT (canvas.at (pointerRadius, c.pointerAngle + 20.0f).getPerceivedBrightness(), 0.7f);
    }
}

TEST (KnobFace, TicksOnlyOnTheLargeClass)
{
    // The top major tick lies between well + 3 and well + 3 + 5.25 at 150 pixels.
    KnobFace large (5, 0, accent), small (5, 2, accent);
    const auto g = tesselkit::knobGeometry (5, 150.0f, 0);
    const float tickRadius = g.wellRadius + 3.0f + 2.6f;
    const auto withTicks = drawFace (large, 150.0f, 0.0f, {});
    const auto withoutTicks = drawFace (small, 150.0f, 0.0f, {});
    EXPECT_LT (withTicks.at (tickRadius, 0.0f).getPerceivedBrightness(), 0.8f);
    EXPECT_GT (withTicks.at (tickRadius, 18.0f).getPerceivedBrightness(), 0.85f); // between ticks
    EXPECT_GT (withoutTicks.at (tickRadius, 0.0f).getPerceivedBrightness(), 0.85f);
}

TEST (KnobFace, RingsPerState)
{
    const auto g = tesselkit::knobGeometry (5, 150.0f, 0);
    // 1.59375 + 67.78125 + 2.5 = 71.875, which is outside the value ring but still inside the body
    // radius of 73.125.
    const float outer = g.trackWidth / 2.0f + g.ringRadius + 2.5f;
    auto stateOf = [] (bool hover, bool pressed, bool disabled, bool focused, bool learn)
    {
        KnobState s;
        s.hover = hover;
        s.pressed = pressed;
        s.disabled = disabled;
        s.focused = focused;
        s.learn = learn;
        return s;
    };
    // Samples 0.3 pixels beyond the body's edge, where the canvas holds little but shadow, so a
    // ring drawn there shows up as higher alpha.
    auto rimAlpha = [&] (const KnobState& s)
    {
        KnobFace face (5, 0, accent);
        return (int) drawFace (face, 150.0f, 0.5f, s).at (g.bodyRadius + 0.3f, 90.0f).getAlpha();
    };

    // The hover ring lies on the cap's edge: it adds white over the shadow just outside.
    const int plain = rimAlpha ({});
    const int hover = rimAlpha (stateOf (true, false, false, false, false));
    const int pressed = rimAlpha (stateOf (true, true, false, false, false));
    const int disabledHover = rimAlpha (stateOf (true, false, true, false, false));
    EXPECT_GT (hover, plain);
    EXPECT_GT (pressed, hover);
    EXPECT_LT (disabledHover, plain); // no ring, and the body at 0.45

    struct Case
    {
        KnobState state;
        bool focusRing, learnRing;
    };
    const std::vector<Case> cases = {
        { {}, false, false },
        { stateOf (false, false, false, true, false), true, false },
        { stateOf (false, false, false, false, true), false, true },
        { stateOf (false, false, true, true, false), true, false }, // disabled still shows focus
        { stateOf (false, false, true, false, true), false, true }, // and learn
    };
    for (const auto& c : cases)
    {
        KnobFace face (5, 0, accent);
        // At proportion 0 there is no value arc that could supply the blue. Both colours are
        // tested in each case, so one ring cannot pass for the other.
        const auto canvas = drawFace (face, 150.0f, 0.0f, c.state);
        EXPECT_EQ (canvas.strongest (outer, 90.0f, blueOverRed) > 40, c.focusRing);
        EXPECT_EQ (canvas.strongest (outer, 90.0f, redOverBlue) > 80, c.learnRing);
    }
}

TEST (KnobFace, DisabledFaceIsFadedWithGreyArcAndPointer)
{
    KnobFace face (5, 0, accent);
    KnobState disabled;
    disabled.disabled = true;
    const auto g = tesselkit::knobGeometry (5, 150.0f, 0);
    const auto canvas = drawFace (face, 150.0f, 1.0f, disabled);

    // 180 degrees lies in the gap below the sweep, so neither arc nor pointer covers the cap
    // there. 0.45 x 255 is about 115.
    EXPECT_NEAR (canvas.at (g.bodyRadius - 8.0f, 180.0f).getAlpha(), 0.45 * 255, 4); // the cap at opacity 0.45
    const auto arc = canvas.at (g.ringRadius, 0.0f);
    EXPECT_TRUE (widgettest::sameColour (arc, tessel::controlPalette()[2], 3)) << arc.toDisplayString (true);
    const float pointerRadius = g.wellRadius + 8.0f;
    // At proportion 1 the pointer stands at 495 degrees, which is 135.
    EXPECT_TRUE (widgettest::sameColour (canvas.at (pointerRadius, 135.0f), tessel::controlPalette()[2], 3));
}

TEST (KnobFace, PressedArcIsBrighterAccent)
{
    KnobFace face (5, 0, accent);
    KnobState pressed;
    pressed.pressed = true;
    const auto g = tesselkit::knobGeometry (5, 150.0f, 0);
    // A full arc passes twelve o'clock, so the sample at 0 degrees lies well inside it.
    const auto colour = drawFace (face, 150.0f, 1.0f, pressed).at (g.ringRadius, 0.0f);
    EXPECT_TRUE (widgettest::sameColour (colour, accent.brighter (0.18f), 3)) << colour.toDisplayString (true);
}

TEST (KnobFace, BackdropBrightnessDecidesTheInk)
{
    // Uniform grey backdrops: perceived brightness is the grey level itself.
    const std::vector<std::pair<int, bool>> cases = {
        { 0, false }, { 127, false }, { 128, false }, { 130, false }, { 133, true }, { 255, true },
    };
    for (auto [level, bright] : cases)
    {
        KnobFace face (5, 0, accent);
        face.backdrop = juce::Image (juce::Image::RGB, 300, 300, false);
        face.backdrop.clear (face.backdrop.getBounds(), juce::Colour::greyLevel ((float) level / 255.0f));
        drawFace (face, 150.0f, 0.5f, {});
        EXPECT_EQ (face.brightBackdrop, bright) << level;
        ASSERT_TRUE (face.backdropBlur.isValid());
        // The blur is sized by the well's diameter of 102.375, not by the 300 pixel backdrop.
        EXPECT_EQ (face.backdropBlur.getWidth(), 103); // ceil(2 x 51.1875)
    }

    KnobFace none (5, 0, accent);
    drawFace (none, 150.0f, 0.5f, {});
    EXPECT_FALSE (none.brightBackdrop);
    EXPECT_FALSE (none.backdropBlur.isValid());
}

TEST (KnobFace, WellShowsTheBlurredBackdrop)
{
    KnobFace face (5, 0, accent);
    face.backdrop = juce::Image (juce::Image::RGB, 150, 150, false);
    face.backdrop.clear (face.backdrop.getBounds(), juce::Colours::red);
    const auto canvas = drawFace (face, 150.0f, 0.0f, {});
    // With radius 0 the angle has no effect, so this is the centre of the well.
    const auto middle = canvas.at (0.0f, 0.0f);
    EXPECT_GT (middle.getRed(), 200);
    EXPECT_LT (middle.getGreen(), 120);

    // Without a backdrop the well must be dark by itself, in line with brightBackdrop staying
    // false.
    KnobFace dark (5, 0, accent);
    EXPECT_LT (drawFace (dark, 150.0f, 0.0f, {}).at (0.0f, 0.0f).getPerceivedBrightness(), 0.35f);
}
