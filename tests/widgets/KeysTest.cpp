/*
 * Checks the drawn keys and the glyphs on them: fills, inks and captions for each state, layout,
 * hit areas and mouse presses. Most tests build a key, give it a size and its flags, render it to
 * an image and compare single pixels or the brightest pixel of a region with palette colours.
 * Sample points are chosen clear of other content, so a change to a key's geometry can fail a
 * colour check. Press tests send mouse events straight to mouseDown and read the button state and
 * counters.
 */
#include "WidgetTestSupport.h"

#include "editor/FootKey.h"
#include "ui/DarkKey.h"
#include "ui/EngageKey.h"
#include "ui/Glyph.h"
#include "ui/KeyFaces.h"
#include "ui/Palette.h"
#include "ui/PresetField.h"

#include <gtest/gtest.h>

using widgettest::RepaintRecorder;

namespace
{
const juce::Colour accent = juce::Colour (0xff5fa8d3);

// Counts a pixel with any alpha above 0, so the faint edge pixels of antialiased shapes are
// included.
int opaquePixels (const juce::Image& image, juce::Rectangle<int> area)
{
    int n = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            n += image.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;
    return n;
}

// Call this after setEnabled and setVisible, since both make a juce::Button work out its state
// again and would undo the one set here.
juce::Image renderInState (juce::Button& b, juce::Button::ButtonState state, float scale = 1.0f)
{
    b.setState (state);
    return widgettest::render (b, scale);
}
} // namespace

// The 18 x 18 area sits in the middle of a 60 x 60 image with 21 clear on each side. If the count
// inside the area equals the count for the whole image, nothing was drawn outside it.
TEST (Glyph, EveryGlyphStaysInsideItsArea)
{
    for (float scale : { 1.0f, 2.0f })
    {
        for (int glyph = 1; glyph <= 9; ++glyph)
        {
            juce::Image image (juce::Image::ARGB, (int) (60 * scale), (int) (60 * scale), true);
            {
                juce::Graphics g (image);
                g.addTransform (juce::AffineTransform::scale (scale));
                tessel::drawGlyph (g, glyph, { 21.0f, 21.0f, 18.0f, 18.0f }, juce::Colours::white);
            }
            const auto inside = juce::Rectangle<int> (21, 21, 18, 18) * scale;
            const int total = opaquePixels (image, image.getBounds());
            // The minimum grows with the pixel area: 20 at scale 1, 80 at scale 2.
            EXPECT_GT (total, (int) (20 * scale * scale)) << glyph << " draws something";
            EXPECT_EQ (opaquePixels (image, inside), total) << "glyph " << glyph << " at scale " << scale;
        }
    }
}

TEST (Glyph, OtherNumbersDrawNothing)
{
    // The numbers just outside 1 to 9, and a negative one. Keys that show only text pass 0.
    for (int glyph : { 0, 10, -1 })
    {
        juce::Image image (juce::Image::ARGB, 40, 40, true);
        juce::Graphics g (image);
        tessel::drawGlyph (g, glyph, { 11.0f, 11.0f, 18.0f, 18.0f }, juce::Colours::white);
        EXPECT_EQ (opaquePixels (image, image.getBounds()), 0) << glyph;
    }
}

TEST (Glyph, ScalesWithTheSmallerSideOfItsArea)
{
    juce::Image image (juce::Image::ARGB, 80, 80, true);
    {
        juce::Graphics g (image);
        // The smaller side is 36, and 36 / 18 gives 2 pixels to a glyph unit. The glyph is centred
        // in the area, at (40, 40), and its lines are 5 units, so 10 pixels, apart.
        tessel::drawGlyph (g, 1, { 4.0f, 22.0f, 72.0f, 36.0f }, juce::Colours::white); // u = 2
    }
    EXPECT_EQ (opaquePixels (image, { 0, 0, 80, 22 }), 0);
    EXPECT_GT (image.getPixelAt (40, 40).getAlpha(), 200); // the middle line
    EXPECT_GT (image.getPixelAt (40, 30).getAlpha(), 200); // the top line, 10 pixels up
    // Halfway between the top and middle lines. Each is 3.2 pixels thick here, so the gap runs
    // from about 31.6 to 38.4.
    EXPECT_EQ (image.getPixelAt (40, 35).getAlpha(), 0);
}

TEST (DarkKey, FillAndContentPerState)
{
    const auto& p = tessel::palette();
    struct Case
    {
        bool lit, enabled;
        juce::Button::ButtonState state;
        juce::Colour fill;
    };
    // Disabled wins over both lit and hover: the last two rows share one fill although one is lit
    // and the other hovered. A lit key is darkened from its own fill when pressed, not from the
    // hover fill.
    const std::vector<Case> cases = {
        { false, true, juce::Button::buttonNormal, p[1] },
        { false, true, juce::Button::buttonOver, p[2] },
        { false, true, juce::Button::buttonDown, p[2].darker (0.15f) },
        { true, true, juce::Button::buttonNormal, p[4] },
        { true, true, juce::Button::buttonDown, p[4].darker (0.15f) },
        { true, false, juce::Button::buttonNormal, p[1].withAlpha (0.6f) },
        { false, false, juce::Button::buttonOver, p[1].withAlpha (0.6f) },
    };
    for (const auto& c : cases)
    {
        tessel::DarkKey key (&widgettest::fonts(), "Menu", 1, {});
        key.setSize (28, 28);
        key.lit = c.lit;
        key.setEnabled (c.enabled);
        key.setVisible (true);
        const auto image = renderInState (key, c.state, 2.0f); // pixel (2x, 2y) lies wholly in logical (x, y)
        // Logical (14, 3), above the top line of the glyph, so only the fill shows.
        EXPECT_TRUE (widgettest::sameColour (image.getPixelAt (28, 6), c.fill)) << c.lit << c.enabled << c.state;

        // The middle line of the menu glyph (y 13.2 to 14.8), in the content colour.
        const auto content = c.lit ? p[6] : p[4].withAlpha (c.enabled ? 1.0f : 0.35f);
        // A disabled key has a see-through fill and, when not lit, see-through content, so the
        // expected pixel is the two blended rather than the content colour alone.
        const auto expected = c.fill.overlaidWith (content);
        EXPECT_TRUE (widgettest::sameColour (image.getPixelAt (28, 28), expected, 3)) << c.lit << c.enabled << c.state;

        // The outline only when not lit.
        const auto edge = image.getPixelAt (0, 28);
        // A disabled fill has alpha 0.6, about 153 of 255, so an edge above 200 has to come from
        // the outline.
        EXPECT_EQ (edge.getAlpha() > 200, ! c.lit) << edge.toDisplayString (true);
    }
}

TEST (DarkKey, TextKeysAndEmptyKeys)
{
    // With glyph 0 and no text the key has no text run at all, not an empty one, and shows its
    // plain fill in the middle.
    tessel::DarkKey empty (&widgettest::fonts(), "Blank", 0, {});
    empty.setSize (28, 28);
    EXPECT_TRUE (empty.layout().runs.empty());
    const auto blank = widgettest::render (empty);
    EXPECT_TRUE (widgettest::sameColour (blank.getPixelAt (14, 14), tessel::palette()[1], 1));

    tessel::DarkKey copy (&widgettest::fonts(), "A>B", 0, "A>B");
    copy.setSize (44, 28);
    const auto layout = copy.layout();
    ASSERT_EQ (layout.runs.size(), 1u);
    EXPECT_EQ (layout.runs[0].text, "A>B");
    EXPECT_EQ (layout.runs[0].area, juce::Rectangle<float> (0, 0, 44, 28));
    EXPECT_FLOAT_EQ (layout.runs[0].font.getHeight(), 12.0f);
    EXPECT_GT (widgettest::brightest (widgettest::render (copy), { 8, 8, 28, 12 }), 0.85f);

    tessel::DarkKey both (&widgettest::fonts(), "Both", 8, "?");
    both.setSize (28, 28);
    // Only text makes a run; the glyph is drawn apart from the layout, so one run is right here.
    EXPECT_EQ (both.layout().runs.size(), 1u); // the glyph and the text are both drawn
    EXPECT_EQ (copy.getName(), "A>B");
    EXPECT_EQ (copy.getButtonText(), "A>B");
    EXPECT_FALSE (copy.getWantsKeyboardFocus());
}

// The hit area is a 42 x 42 square centred on the disc at (117, 20): x from 96 to 137 and y from
// -1 to 40. It reaches past the key's own 136 x 40 bounds, so hitTest also answers true for points
// such as (137, 20) and (117, -1).
TEST (EngageKey, OnlyTheSquareAroundTheDiscIsAHit)
{
    tessel::EngageKey key (&widgettest::fonts());
    key.setBounds (800, 552, 136, 40);
    struct Case
    {
        int x, y;
        bool hit;
    };
    const std::vector<Case> cases = {
        { 96, 20, true },   { 95, 20, false },  // left = w - 40
        { 137, 20, true },  { 138, 20, false }, // w + 2 is outside
        { 117, -1, true },  { 117, -2, false }, // top = h / 2 - 21
        { 117, 40, true },  { 117, 41, false },
        { 40, 20, false },                      // the caption
    };
    for (const auto& c : cases)
        EXPECT_EQ (key.hitTest (c.x, c.y), c.hit) << c.x << ", " << c.y;
}

TEST (EngageKey, RightPressGoesToTheCallbackOnly)
{
    tessel::EngageKey key (&widgettest::fonts());
    key.setBounds (800, 552, 136, 40);
    // A juce::Button goes down only while it is visible, so the left press at the end would fail
    // without this.
    key.setVisible (true);
    int learn = 0, clicks = 0;
    key.onClick = [&] { ++clicks; };

    // A right press must be swallowed even with no callback set; it may not fall through to the
    // ordinary press.
    key.mouseDown (widgettest::mouseEvent (key, { 117, 20 }, widgettest::rightButton)); // nothing set: nothing
    EXPECT_EQ (key.getState(), juce::Button::buttonNormal);

    key.rightClick = [&] (const juce::MouseEvent&) { ++learn; };
    key.mouseDown (widgettest::mouseEvent (key, { 117, 20 }, widgettest::rightButton));
    EXPECT_EQ (learn, 1);
    EXPECT_EQ (key.getState(), juce::Button::buttonNormal);
    EXPECT_EQ (clicks, 0);

    key.mouseDown (widgettest::mouseEvent (key, { 117, 20 }, widgettest::leftButton));
    EXPECT_EQ (key.getState(), juce::Button::buttonDown); // an ordinary press
    EXPECT_EQ (learn, 1);
}

TEST (EngageKey, DiscGlyphAndCaptionPerState)
{
    const auto& p = tessel::palette();
    struct Case
    {
        bool lit;
        juce::Button::ButtonState state;
        juce::Colour disc, glyph;
    };
    const std::vector<Case> cases = {
        { true, juce::Button::buttonNormal, p[4], p[6] },
        { true, juce::Button::buttonDown, p[4].darker (0.15f), p[6] },
        { false, juce::Button::buttonNormal, p[1], p[5] },
        { false, juce::Button::buttonOver, p[2], p[5] },
        { false, juce::Button::buttonDown, p[2], p[5] }, // a press is drawn highlighted; down adds nothing
    };
    for (const auto& c : cases)
    {
        tessel::EngageKey key (&widgettest::fonts());
        key.setSize (136, 40);
        key.lit = c.lit;
        const auto image = renderInState (key, c.state);
        // This point is 13 pixels below the centre, where the disc shows and the power glyph does
        // not reach.
        EXPECT_TRUE (widgettest::sameColour (image.getPixelAt (117, 33), c.disc)) << c.lit << c.state;
        // The power glyph's stem runs from 7.5 to 0.5 above the centre (117, 20).
        EXPECT_TRUE (widgettest::sameColour (image.getPixelAt (117, 16), c.glyph, 20)) << c.lit << c.state;
        EXPECT_GT (widgettest::brightest (image, { 30, 12, 56, 16 }), 0.85f); // ENGAGE
        EXPECT_EQ (image.getPixelAt (10, 20).getAlpha(), 0);                 // left of the caption
    }
}

// Runs the same right press without and with a callback, and neither may press or toggle the key.
// The left press at the end shows that ordinary presses still get through.
TEST (FootKey, RightPressNeverClicksOrToggles)
{
    yndkit::FootKey key (&widgettest::fonts(), 5, "Level Lock", "LEVEL LOCK", accent, true, 0);
    key.setBounds (362, 558, 120, 28);
    key.setVisible (true);
    EXPECT_EQ (key.getName(), "Level Lock");
    EXPECT_EQ (key.getTitle(), "Level Lock");
    EXPECT_EQ (key.getButtonText(), "LEVEL LOCK");

    int learn = 0;
    key.mouseDown (widgettest::mouseEvent (key, { 60, 14 }, widgettest::rightButton));
    EXPECT_EQ (key.getState(), juce::Button::buttonNormal);

    key.rightClick = [&] (const juce::MouseEvent&) { ++learn; };
    key.mouseDown (widgettest::mouseEvent (key, { 60, 14 }, widgettest::rightButton));
    EXPECT_EQ (learn, 1);
    EXPECT_EQ (key.getState(), juce::Button::buttonNormal);
    EXPECT_FALSE (key.getToggleState());

    key.mouseDown (widgettest::mouseEvent (key, { 60, 14 }, widgettest::leftButton));
    EXPECT_EQ (key.getState(), juce::Button::buttonDown);
}

// Setting the value the key already has must cause no repaint and no listener call. A real change
// repaints the key but still does not count as a click.
TEST (Key, SyncToggleStateChangesOnlyOnADifference)
{
    struct Listener : juce::Button::Listener
    {
        void buttonClicked (juce::Button*) override { ++clicks; }
        void buttonStateChanged (juce::Button*) override { ++changes; }
        int clicks = 0, changes = 0;
    } listener;

    yndkit::FootKey key (&widgettest::fonts(), 5, "Follow", "FOLLOW", accent, true, 0);
    key.setSize (96, 28);
    key.addListener (&listener);
    auto& recorder = RepaintRecorder::attachTo (key);

    key.syncToggleState (false);
    EXPECT_FALSE (recorder.any());
    // Neither counter can go below 0, so a sum of 0 means both are 0.
    EXPECT_EQ (listener.clicks + listener.changes, 0);

    key.syncToggleState (true);
    EXPECT_TRUE (key.getToggleState());
    EXPECT_TRUE (recorder.any());
    EXPECT_EQ (listener.clicks, 0);

    // Drops the repaints of the real change, so any area seen after this comes from the repeated
    // call.
    recorder.clear();
    key.syncToggleState (true);
    EXPECT_FALSE (recorder.any());
    key.removeListener (&listener);
}

TEST (Key, LedAndFacePerToggleState)
{
    const auto& c = tessel::controlPalette();
    struct Case
    {
        bool on, enabled;
    };
    for (const auto& k : std::vector<Case> { { false, true }, { true, true }, { true, false }, { false, false } })
    {
        yndkit::FootKey key (&widgettest::fonts(), 5, "Level Lock", "LEVEL LOCK", accent, true, 0);
        key.setSize (120, 28);
        key.syncToggleState (k.on);
        key.setEnabled (k.enabled);
        const auto image = widgettest::render (key);

        // LED at (15.45, 14), diameter 5.72.
        const auto led = image.getPixelAt (15, 14);
        // The LED takes the accent only when the key is on and enabled. In the other three cases
        // it must differ clearly, so the tolerance rises from 3 to 40.
        if (k.on && k.enabled)
            EXPECT_TRUE (widgettest::sameColour (led, accent, 3)) << led.toDisplayString (true);
        else
            EXPECT_FALSE (widgettest::sameColour (led, accent, 40)) << led.toDisplayString (true);

        // The face: pale when on, dark glass when off; faded when disabled.
        const auto face = image.getPixelAt (110, 5);
        // Perceived brightness ignores alpha, so a disabled key that is on still counts as pale
        // here; the fading shows in the alpha check below.
        EXPECT_EQ (face.getPerceivedBrightness() > 0.7f, k.on) << face.toDisplayString (true);
        EXPECT_EQ (face.getAlpha() > 200, k.enabled && k.on) << face.toDisplayString (true);

        // Caption ink: the dimmed accent on, C0 off, C2 disabled.
        const auto ink = ! k.enabled ? c[2] : (k.on ? tesselkit::dimmedAccent (accent) : c[0]);
        // Disabled wins over on. When the key is off and enabled the ink is C0 at alpha 0.92,
        // which is why that case is written out apart.
        EXPECT_EQ (tesselkit::keyTextColour (5, k.on, { false, false, ! k.enabled }, accent),
                   ! k.enabled || k.on ? ink : c[0].withAlpha (0.92f));
    }
}

TEST (Key, TwoLineCaptionAndTinyKeys)
{
    tesselkit::Key key (&widgettest::fonts(), 5, "LEVEL\nLOCK", accent, false, 0);
    key.setSize (120, 40);
    const auto image = widgettest::render (key);
    // Two lines around the middle (y = 20), with a gap between them.
    EXPECT_GT (widgettest::brightest (image, { 30, 10, 60, 8 }), 0.8f);
    EXPECT_GT (widgettest::brightest (image, { 30, 22, 60, 8 }), 0.8f);

    tesselkit::Key tiny (&widgettest::fonts(), 5, "X", accent, true, 0);
    // One unit high leaves almost no room for the LED and the caption; the key must still draw
    // something.
    tiny.setSize (40, 1);
    tiny.syncToggleState (true);
    const auto drawn = widgettest::render (tiny, 2.0f);
    EXPECT_GT (opaquePixels (drawn, drawn.getBounds()), 0);
}

TEST (KeyFaces, DimmedAccentDarkensUntilItReads)
{
    struct Case
    {
        juce::Colour colour;
        int steps;
    };
    // steps is how often darker (0.25) is needed to bring the brightness to 0.55 or less. Each
    // step divides the channels by 1.25: white goes 1, 0.8, 0.64, 0.512 and stops after three,
    // while a colour that is already dark enough is returned unchanged.
    const std::vector<Case> cases = {
        { juce::Colour (0xff5fa8d3), 1 }, { juce::Colours::white, 3 }, { juce::Colours::black, 0 },
        { juce::Colour (0xff303030), 0 },
    };
    for (const auto& c : cases)
    {
        auto expected = c.colour;
        for (int i = 0; i < c.steps; ++i)
            expected = expected.darker (0.25f);
        EXPECT_EQ (tesselkit::dimmedAccent (c.colour), expected) << c.colour.toDisplayString (true);
        EXPECT_LE (tesselkit::dimmedAccent (c.colour).getPerceivedBrightness(), 0.55f);
    }
}

TEST (PresetField, LayoutOfNameAndTag)
{
    const auto& p = tessel::palette();
    tessel::PresetField field (&widgettest::fonts());
    field.setBounds (304, 6, 216, 28);
    EXPECT_EQ (field.getName(), "Preset");
    EXPECT_FALSE (field.getWantsKeyboardFocus());

    field.name = "my Dusk Hall";
    field.tag = "USER";
    auto layout = field.layout();
    ASSERT_EQ (layout.runs.size(), 2u);
    // The tag's area is its text width plus 4, so the expected value has to be measured with the
    // same font, size and spacing as the field uses.
    const auto tagWidth = widgettest::fonts().font (true, 9.0f, 0.18f).getStringWidthFloat ("USER") + 4.0f;
    EXPECT_EQ (layout.runs[0].text, "MY DUSK HALL");
    // Capitals are made for the layout alone; the stored name keeps its case.
    EXPECT_EQ (field.name, "my Dusk Hall");
    EXPECT_FLOAT_EQ (layout.runs[0].area.getX(), 12.0f);
    // The name starts at 12 and ends 26 + tagWidth from the right edge. The tag ends 12 from that
    // edge, so the gap between them is 26 - 12 = 14 for any tag.
    EXPECT_FLOAT_EQ (layout.runs[0].area.getWidth(), 216.0f - 12.0f - tagWidth - 26.0f);
    EXPECT_EQ (layout.runs[0].colour, p[4]);
    EXPECT_EQ (layout.runs[0].justification, juce::Justification::centredLeft);
    EXPECT_FLOAT_EQ (layout.runs[1].area.getRight(), 216.0f - 12.0f);
    EXPECT_FLOAT_EQ (layout.runs[1].area.getWidth(), tagWidth);
    EXPECT_EQ (layout.runs[1].colour, p[5]);
    EXPECT_EQ (layout.runs[1].justification, juce::Justification::centredRight);
    EXPECT_FLOAT_EQ (layout.runs[1].area.getX() - layout.runs[0].area.getRight(), 14.0f);

    // The text width is then 0, which leaves 4 for the tag and 26 beside it.
    field.tag = ""; // an empty tag still reserves 30 pixels
    layout = field.layout();
    EXPECT_FLOAT_EQ (layout.runs[0].area.getWidth(), 216.0f - 12.0f - 30.0f);
}

TEST (PresetField, NarrowFieldCollapsesTheName)
{
    tessel::PresetField field (&widgettest::fonts());
    field.tag = "FACTORY";
    field.name = "Room / Close";
    const float tagWidth = widgettest::fonts().font (true, 9.0f, 0.18f).getStringWidthFloat ("FACTORY") + 4.0f;
    // The name gets width - 12 - 26 - tagWidth, so 38 + tagWidth is the width at which it reaches
    // 0. One less than the rounded down value makes the result negative, and the layout must hold
    // it at 0.
    const int narrow = (int) std::floor (38.0f + tagWidth) - 1;
    field.setSize (narrow, 28);
    EXPECT_FLOAT_EQ (field.layout().runs[0].area.getWidth(), 0.0f);
    const auto image = widgettest::render (field);
    EXPECT_LT (widgettest::brightest (image, { 4, 8, 8, 12 }), 0.3f); // no name letters at the left
}

TEST (PresetField, FillPerStateAndDrawnText)
{
    tessel::PresetField field (&widgettest::fonts());
    field.setSize (216, 28);
    field.name = "Hall / Corridor";
    field.tag = "FACTORY";
    // One field serves for all three images, as only the button state differs between them.
    const auto normal = renderInState (field, juce::Button::buttonNormal);
    const auto over = renderInState (field, juce::Button::buttonOver);
    const auto down = renderInState (field, juce::Button::buttonDown);
    const auto& p = tessel::palette();
    // Halfway across and 3 from the top, above the name and the tag, so only the fill is sampled.
    EXPECT_TRUE (widgettest::sameColour (normal.getPixelAt (108, 3), p[1]));
    EXPECT_TRUE (widgettest::sameColour (over.getPixelAt (108, 3), p[2]));
    // A press darkens the normal fill here, where DarkKey darkens its hover fill.
    EXPECT_TRUE (widgettest::sameColour (down.getPixelAt (108, 3), p[1].darker (0.15f)));
    EXPECT_LT (down.getPixelAt (108, 3).getPerceivedBrightness(), normal.getPixelAt (108, 3).getPerceivedBrightness());
    EXPECT_GT (widgettest::brightest (normal, { 12, 8, 60, 12 }), 0.85f);  // the name
    EXPECT_GT (widgettest::brightest (normal, { 150, 8, 54, 12 }), 0.55f); // the tag
}
