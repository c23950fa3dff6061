/*
 * Checks the knob widgets: where they sit, where they can be hit, which text runs they lay out,
 * and how mouse and wheel input reaches the value and the undo history. Most tests build a knob
 * through makeKnob, which starts at 0.5 and shows percentages, then call layout with a chosen
 * KnobState and compare the runs, so no pixels are needed. A few render the knob to confirm that
 * the drawing agrees. The wheel tests attach a knob to a real processor parameter and replace its
 * clock, so pauses between moves are exact and nothing has to wait.
 */
#include "WidgetTestSupport.h"

#include "editor/RoomKnob.h"
#include "processor/ValueTexts.h"
#include "processor/YNDProcessor.h"
#include "ui/Palette.h"

#include <gtest/gtest.h>

using tesselkit::KnobState;
using widgettest::RepaintRecorder;
using yndkit::RoomKnob;

namespace
{
const juce::Colour accent = juce::Colour (0xff5fa8d3);
// The same well radius that the geometry test expects for diameter 150. The numeral sizes below
// are derived from it.
constexpr float wellOf150 = 51.1875f;

// The value is set silently, so building the knob sends no change notification. The text function
// yields a number, a space and a unit, such as "50 %".
std::unique_ptr<RoomKnob> makeKnob (const char* caption, int style, juce::Point<float> centre, float size)
{
    auto knob = std::make_unique<RoomKnob> (&widgettest::fonts(), 5, style, caption, accent, centre, size);
    knob->setRange (0.0, 1.0);
    knob->setValue (0.5, juce::dontSendNotification);
    knob->valueToText = [] (double v) { return ynd::percentText ((float) v); };
    return knob;
}

std::unique_ptr<RoomKnob> distanceKnob() { return makeKnob ("Distance", 0, { 168.0f, 318.0f }, 150.0f); }
std::unique_ptr<RoomKnob> mixKnob() { return makeKnob ("Mix", 2, { 178.0f, 572.0f }, 22.0f); }

// Returns the first run whose text matches exactly, or null. Case counts, so captions and units
// must be looked up in capitals. The pointer leads into the layout's own vector, so the layout
// must be a named object that outlives it.
const tessel::Layout::TextRun* findRun (const tessel::Layout& layout, const juce::String& text)
{
    for (const auto& run : layout.runs)
        if (run.text == text)
            return &run;
    return nullptr;
}

KnobState pressedState()
{
    KnobState s;
    // A press goes with the pointer over the knob, so both flags are set together.
    s.pressed = s.hover = true;
    return s;
}

KnobState disabledState()
{
    KnobState s;
    s.disabled = true;
    return s;
}

juce::Image brightBackdrop()
{
    juce::Image image (juce::Image::RGB, 300, 300, false);
    image.clear (image.getBounds(), juce::Colour (0xffe8e4dc));
    return image;
}
} // namespace

TEST (RoomKnob, PlacementFromCanvasCentreAndSize)
{
    struct Case
    {
        const char* caption;
        int style;
        juce::Point<float> centre;
        float size;
        juce::Rectangle<int> bounds;
        juce::Point<float> local;
    };
    // In style 0 the box starts 115 left of and 103 above the centre: 168 - 115 = 53 and 318 - 103
    // = 215. In the last row the exact box runs from y 23.75 to 77.75 and grows to 23 and 78,
    // hence the height of 55. The local centre keeps the fraction: 50.25 - 23 = 27.25.
    const std::vector<Case> cases = {
        { "Distance", 0, { 168.0f, 318.0f }, 150.0f, { 53, 215, 230, 224 }, { 115.0f, 103.0f } },
        { "Space", 0, { 792.0f, 318.0f }, 150.0f, { 677, 215, 230, 224 }, { 115.0f, 103.0f } },
        { "Mix", 2, { 178.0f, 572.0f }, 22.0f, { 147, 545, 62, 55 }, { 31.0f, 27.0f } },
        { "Odd", 2, { 100.5f, 50.25f }, 21.0f, { 70, 23, 61, 55 }, { 30.5f, 27.25f } }, // enclosing integer box
    };
    for (const auto& c : cases)
    {
        const auto knob = makeKnob (c.caption, c.style, c.centre, c.size);
        EXPECT_EQ (knob->getBounds(), c.bounds) << c.caption;
        EXPECT_EQ (knob->centre, c.local) << c.caption;
        if (c.style == 0)
        {
            // RoomKnob has its own centre, which hides the one in the base class, so the base's
            // must be named in full. Style 0 keeps both equal.
            EXPECT_EQ (knob->tesselkit::Knob::centre, c.local);
            EXPECT_FLOAT_EQ (knob->diameter, c.size);
        }
        else
        {
            // In the small style the base's fields do not follow the placement: they read (0, 0)
            // and 160 for size 22 and size 21 alike. Code that needs this style's real position
            // has to use RoomKnob's own centre.
            EXPECT_EQ (knob->tesselkit::Knob::centre, juce::Point<float>());
            EXPECT_FLOAT_EQ (knob->diameter, 160.0f);
        }
    }
}

TEST (Knob, ConstructionSettings)
{
    const auto knob = distanceKnob();
    EXPECT_EQ (knob->getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
    EXPECT_EQ (knob->getTextBoxPosition(), juce::Slider::NoTextBox);
    // 225 and 495 degrees in radians, the same 270 degree sweep that the face draws.
    EXPECT_FLOAT_EQ (knob->getRotaryParameters().startAngleRadians, 3.926991f);
    EXPECT_FLOAT_EQ (knob->getRotaryParameters().endAngleRadians, 8.63938f);
    EXPECT_TRUE (knob->getRotaryParameters().stopAtEnd);
    EXPECT_EQ (knob->getName(), "Distance");
    EXPECT_EQ (knob->getTitle(), "Distance");
    EXPECT_TRUE (knob->getWantsKeyboardFocus());
    // The sensitivity is the number of pixels dragged for the full range, so the small knob moves
    // faster than the large one.
    EXPECT_EQ (knob->getMouseDragSensitivity(), 260);
    EXPECT_EQ (mixKnob()->getMouseDragSensitivity(), 160);
}

TEST (Knob, HitAreaIsTheFaceCirclePlusFourPixels)
{
    struct Case
    {
        bool large;
        juce::Point<int> point;
        bool hit;
    };
    // The radius is half the face plus 4, and the edge itself counts: 75 + 4 = 79 hits and 80
    // misses. For the small knob, 11 + 4 = 15 hits and 16 misses.
    const std::vector<Case> cases = {
        { true, { 115, 103 }, true },       { true, { 115 + 79, 103 }, true },  { true, { 115 + 80, 103 }, false },
        { true, { 115, 103 - 79 }, true },  { true, { 115, 103 - 80 }, false }, { true, { 115 - 79, 103 }, true },
        { true, { 115, 10 }, false },       // the caption
        { true, { 115, 103 + 88 }, false }, // the detail line
        { false, { 31 + 15, 27 }, true },   { false, { 31 + 16, 27 }, false }, { false, { 31, 27 - 15 }, true },
        { false, { 31, 27 - 16 }, false },
        { false, { 31, 6 }, false },        // the small style's caption
        { false, { 31, 47 }, false },       // and its value line
    };
    const auto large = distanceKnob();
    const auto small = mixKnob();
    for (const auto& c : cases)
        EXPECT_EQ ((c.large ? *large : *small).hitTest (c.point.x, c.point.y), c.hit)
            << (c.large ? "large " : "small ") << c.point.toString();

    // The base knob's own test uses its diameter and centre.
    tesselkit::Knob plain (&widgettest::fonts(), 5, 0, "Plain", accent);
    // Half of 40 plus 4 is 24, so x = 124 is the last hit to the right of the centre.
    plain.centre = { 100.0f, 100.0f };
    plain.diameter = 40.0f;
    EXPECT_TRUE (plain.hitTest (124, 100));
    EXPECT_FALSE (plain.hitTest (125, 100));
}

TEST (Knob, RightPressCallsBackOnceAndMovesNothing)
{
    const auto knob = distanceKnob();
    auto& recorder = RepaintRecorder::attachTo (*knob);
    int calls = 0;
    knob->rightClick = [&] (const juce::MouseEvent& e)
    {
        ++calls;
        EXPECT_TRUE (e.mods.isRightButtonDown());
    };

    const juce::Point<float> at (115.0f, 103.0f);
    knob->mouseDown (widgettest::mouseEvent (*knob, at, widgettest::rightButton));
    EXPECT_EQ (calls, 1);
    EXPECT_TRUE (knob->rightPressed);
    // Although the button is down over the face, a right press must not look like a hover or a
    // drag.
    const auto state = knob->visualState();
    EXPECT_FALSE (state.hover);
    EXPECT_FALSE (state.pressed);

    // As a left drag, 120 of 260 pixels would move the value by about 0.46, so an ignored right
    // drag is told apart clearly from a small one.
    knob->mouseDrag (widgettest::mouseEvent (*knob, at.translated (0.0f, -120.0f), widgettest::rightButton));
    EXPECT_DOUBLE_EQ (knob->getValue(), 0.5);

    // Drops the repaints caused by the press, so that the check below sees only those of the
    // release.
    recorder.clear();
    // The release event carries no button flags, so the knob has to remember from the press that
    // this was the right button.
    knob->mouseUp (widgettest::mouseEvent (*knob, at.translated (0.0f, -120.0f), {}));
    EXPECT_FALSE (knob->rightPressed);
    EXPECT_TRUE (recorder.any());
    EXPECT_DOUBLE_EQ (knob->getValue(), 0.5);
    EXPECT_EQ (calls, 1);

    knob->rightClick = nullptr; // no callback: a right press does nothing at all
    knob->mouseDown (widgettest::mouseEvent (*knob, at, widgettest::rightButton));
    knob->mouseUp (widgettest::mouseEvent (*knob, at, {}));
    EXPECT_DOUBLE_EQ (knob->getValue(), 0.5);
}

TEST (Knob, LeftDragMovesTheValue)
{
    const auto knob = distanceKnob();
    const juce::Point<float> at (115.0f, 103.0f);
    const auto start = juce::Time::getCurrentTime();
    knob->mouseDown (widgettest::mouseEvent (*knob, at, widgettest::leftButton, start));
    EXPECT_FALSE (knob->rightPressed);
    auto drag = widgettest::mouseEvent (*knob, at.translated (0.0f, -65.0f), widgettest::leftButton, start);
    knob->mouseDrag (drag.withNewPosition (at.translated (0.0f, -65.0f)));
    // 65 of 260 pixels upwards is a quarter of the range, which takes 0.5 to about 0.75. The bound
    // asks only for a clear rise.
    EXPECT_GT (knob->getValue(), 0.6);
}

TEST (Knob, LearnMarkerRepaintsOnlyOnChange)
{
    const auto knob = distanceKnob();
    auto& recorder = RepaintRecorder::attachTo (*knob);
    knob->setLearnMarked (true);
    EXPECT_TRUE (recorder.any());
    EXPECT_TRUE (knob->visualState().learn);

    recorder.clear();
    // Setting the same mark again must not repaint, so callers may repeat the call freely.
    knob->setLearnMarked (true);
    EXPECT_FALSE (recorder.any());
}

TEST (Knob, ValueTextSplitsIntoNumeralsAndUnit)
{
    struct Case
    {
        const char* text;
        const char* number;
        const char* unit;
        float k;
    };
    // k is how far the numeral box starts above the centre, in units of l. The box is 1.2 l high,
    // so 0.6 centres it exactly when there is no unit. With a unit it moves up by a further 0.15
    // l, about 3 pixels. The unit "m" is expected as "M" because units are set in capitals.
    const std::vector<Case> cases = {
        { "50 %", "50", "%", 0.75f },
        { "50", "50", nullptr, 0.6f },
        { "8.0 m", "8.0", "M", 0.75f },
        { "1 2 3", "1", "2 3", 0.75f }, // split at the first space only
    };
    // 0.4 x 51.1875 = 20.475, the full height of the numerals.
    const float l = 0.4f * wellOf150;
    for (const auto& c : cases)
    {
        auto knob = distanceKnob();
        const juce::String text = c.text;
        knob->valueToText = [text] (double) { return text; };
        const auto layout = knob->layout (KnobState());

        const auto* number = findRun (layout, c.number);
        ASSERT_NE (number, nullptr) << c.text;
        EXPECT_FLOAT_EQ (number->font.getHeight(), l);
        EXPECT_FLOAT_EQ (number->area.getY(), 103.0f - c.k * l) << c.text;
        EXPECT_FLOAT_EQ (number->area.getHeight(), 1.2f * l);
        EXPECT_FLOAT_EQ (number->area.getWidth(), 1.8f * wellOf150);
        EXPECT_TRUE (number->halo);

        const auto* unit = c.unit != nullptr ? findRun (layout, c.unit) : nullptr;
        if (c.unit != nullptr)
        {
            ASSERT_NE (unit, nullptr) << c.text;
            // The unit starts exactly where the numeral box ends: -0.75 l + 1.2 l = 0.45 l below
            // the centre.
            EXPECT_FLOAT_EQ (unit->area.getY(), 103.0f + 0.45f * l);
            EXPECT_FLOAT_EQ (unit->font.getHeight(), 10.0f);
        }
        // No detail function is set here, so the caption, the numerals and the optional unit are
        // the whole layout.
        EXPECT_EQ (layout.runs.size(), c.unit != nullptr ? 3u : 2u) << c.text; // caption, numerals
    }
}

TEST (Knob, WideNumeralsShrinkButNotBelow55Percent)
{
    const float m = wellOf150, l = 0.4f * m;
    const auto& fonts = widgettest::fonts();
    struct Case
    {
        const char* number;
    };
    for (const char* number : { "5", "100", "88888", "8888888888888" })
    {
        auto knob = distanceKnob();
        const juce::String text = juce::String (number) + " %";
        knob->valueToText = [text] (double) { return text; };
        const auto layout = knob->layout (KnobState());
        const auto* run = findRun (layout, number);
        ASSERT_NE (run, nullptr);

        const float width = fonts.font (true, l, 0.0f).getStringWidthFloat (number);
        // Text may fill 1.3 x 51.1875 = 66.5 pixels before it shrinks. One that is 100 wide at
        // full height is scaled by 0.665. Beyond about 121 pixels the floor of 0.55 applies, and
        // the text may then be wider than the limit.
        const float expected = width > 1.3f * m ? l * std::max (1.3f * m / width, 0.55f) : l;
        EXPECT_FLOAT_EQ (run->font.getHeight(), expected) << number;
        // The small tolerance covers float rounding when the height sits exactly on the floor.
        EXPECT_GE (run->font.getHeight(), 0.55f * l - 1.0e-4f);
        // The offset uses the reduced height, so the unit moves up with smaller numerals instead
        // of leaving a gap.
        EXPECT_FLOAT_EQ (findRun (layout, "%")->area.getY(), 103.0f + 0.45f * expected) << "the unit follows";
    }
}

TEST (Knob, NumeralInkPerBackdropAndState)
{
    const auto& c = tessel::controlPalette();
    struct Case
    {
        bool bright;
        KnobState state;
        juce::Colour ink, halo;
        float unitAlpha;
    };
    const auto whiteHalo = juce::Colours::white.withAlpha (0.35f);
    const auto blackHalo = juce::Colours::black.withAlpha (0.42f);
    // The halo contrasts with the backdrop's ink: white around dark numerals and black around
    // light ones. A press darkens the accent on a bright backdrop and mixes it with white on a
    // dark one. The disabled ink is the same on both.
    const std::vector<Case> cases = {
        { true, {}, juce::Colour (0xff15171b), whiteHalo, 0.75f },
        { true, pressedState(), accent.darker (0.45f), whiteHalo, 0.75f },
        { true, disabledState(), c[2], whiteHalo, 0.75f },
        { false, {}, c[0], blackHalo, 0.7f },
        { false, pressedState(), accent.interpolatedWith (juce::Colours::white, 0.35f), blackHalo, 0.7f },
        { false, disabledState(), c[2], blackHalo, 0.7f },
    };
    for (const auto& k : cases)
    {
        auto knob = distanceKnob();
        // The flag is set by hand, as layout only reads it. In normal use drawing the face decides
        // it.
        knob->face.brightBackdrop = k.bright;
        const auto layout = knob->layout (k.state);
        const auto* number = findRun (layout, "50");
        const auto* unit = findRun (layout, "%");
        ASSERT_NE (number, nullptr);
        ASSERT_NE (unit, nullptr);
        EXPECT_EQ (number->colour, k.ink) << k.bright;
        EXPECT_EQ (number->haloColour, k.halo);
        EXPECT_EQ (unit->colour, k.ink.withAlpha (k.unitAlpha));
        // The caption depends on the disabled state alone. Neither the backdrop nor a press
        // changes it.
        EXPECT_EQ (layout.runs.front().colour, k.state.disabled ? c[2] : c[0]); // the caption
    }
}

TEST (Knob, DarkNumeralsOnABrightBackdrop)
{
    auto knob = distanceKnob();
    const auto numerals = juce::Rectangle<int> (90, 90, 50, 14); // "50" above the centre (115, 103)

    const auto onDark = widgettest::render (*knob);
    EXPECT_FALSE (knob->face.brightBackdrop);
    EXPECT_GT (widgettest::brightest (onDark, numerals), 0.9f);

    knob->setBackdrop (brightBackdrop());
    // One render after the new backdrop must already show dark numerals, so the ink has to be
    // chosen after the backdrop's brightness is known.
    const auto onBright = widgettest::render (*knob);
    EXPECT_TRUE (knob->face.brightBackdrop);
    EXPECT_LT (widgettest::darkest (onBright, numerals), 0.2f);
    // The white halo is translucent, so no pixel among the numerals reaches full white.
    EXPECT_LT (widgettest::brightest (onBright, numerals), 1.0f);
}

TEST (Knob, CaptionDetailAndRangeLabels)
{
    struct Case
    {
        const char* start;
        const char* end;
        int labelRuns;
    };
    // Each label stands alone: an empty string adds no run and leaves the other label in place.
    const std::vector<Case> cases = { { "", "", 0 }, { "0", "", 1 }, { "", "100", 1 }, { "0", "100", 2 } };
    const auto& c = tessel::controlPalette();
    for (const auto& k : cases)
    {
        auto knob = distanceKnob();
        knob->valueToDetail = [] (double v) { return ynd::distanceValueText ((float) v); };
        knob->rangeStartLabel = k.start;
        knob->rangeEndLabel = k.end;
        const auto layout = knob->layout (KnobState());
        // The order is caption, numerals, unit, detail, then range labels. The fixed indices 0 and
        // 3 below depend on it, so a wrong count ends the test here.
        ASSERT_EQ (layout.runs.size(), 4u + (size_t) k.labelRuns);

        const auto& caption = layout.runs[0];
        EXPECT_EQ (caption.text, "DISTANCE");
        // This comes to x 0, y 2 and width 230, so the caption spans the whole component.
        EXPECT_EQ (caption.area, juce::Rectangle<float> (115.0f - 75.0f - 40.0f, 103.0f - 75.0f - 26.0f, 230.0f, 16.5f));
        EXPECT_TRUE (caption.halo);
        EXPECT_EQ (caption.haloColour, juce::Colours::black.withAlpha (0.42f));

        const auto& detail = layout.runs[3];
        EXPECT_EQ (detail.text, ynd::distanceValueText (0.5f).toUpperCase());
        EXPECT_EQ (detail.area.getY(), 103.0f + 75.0f + 6.0f);
        EXPECT_EQ (detail.colour, c[1]);

        if (juce::String (k.start).isNotEmpty())
        {
            // The numerals read "50", so an exact search for "0" or "100" can only find a range
            // label.
            const auto* start = findRun (layout, k.start);
            ASSERT_NE (start, nullptr);
            // The box ends at 0.5 + 56 = 56.5, which is 6 pixels left of 115 - 52.5. The end label
            // starts 6 pixels right of 115 + 52.5, so the two mirror each other about the centre.
            EXPECT_EQ (start->area, juce::Rectangle<float> (115.0f - 52.5f - 62.0f, 103.0f + 64.5f - 6.0f, 56, 12));
            EXPECT_EQ (start->justification, juce::Justification::centredRight);
        }
        if (juce::String (k.end).isNotEmpty())
        {
            const auto* end = findRun (layout, k.end);
            ASSERT_NE (end, nullptr);
            EXPECT_EQ (end->area.getX(), 115.0f + 52.5f + 6.0f);
            EXPECT_EQ (end->justification, juce::Justification::centredLeft);
        }
    }
}

TEST (Knob, NoTextFunctionsNoNumeralsOrDetail)
{
    tesselkit::Knob knob (&widgettest::fonts(), 5, 0, "Bare", accent);
    const auto layout = knob.layout (KnobState());
    // Without the text functions only the caption is left, and layout must cope with both being
    // empty.
    ASSERT_EQ (layout.runs.size(), 1u);
    EXPECT_EQ (layout.runs[0].text, "BARE");
}

TEST (RoomKnob, SmallStyleLayout)
{
    const auto& p = tessel::palette();
    auto knob = mixKnob();
    knob->setValue (1.0, juce::dontSendNotification);
    auto layout = knob->layout (KnobState());
    ASSERT_EQ (layout.runs.size(), 2u);
    EXPECT_EQ (layout.runs[0].text, "MIX");
    // The text box is 80 wide and centred on x = 31, so it reaches 9 units past each side of the
    // 62 wide component and starts at a negative x.
    EXPECT_EQ (layout.runs[0].area, juce::Rectangle<float> (-9.0f, 1.0f, 80.0f, 14.0f));
    EXPECT_EQ (layout.runs[0].colour, p[4]);
    EXPECT_FALSE (layout.runs[0].halo);
    // The small style keeps the value text in one run and does not split off the unit as the large
    // one does.
    EXPECT_EQ (layout.runs[1].text, "100 %");
    EXPECT_EQ (layout.runs[1].area, juce::Rectangle<float> (-9.0f, 41.0f, 80.0f, 13.0f));
    EXPECT_EQ (layout.runs[1].colour, p[5]);

    layout = knob->layout (disabledState());
    // Only the caption changes when disabled. It takes the colour that the value line has in both
    // states.
    EXPECT_EQ (layout.runs[0].colour, p[5]);
    EXPECT_EQ (layout.runs[1].colour, p[5]);

    knob->valueToText = nullptr; // both runs are always there
    layout = knob->layout (KnobState());
    ASSERT_EQ (layout.runs.size(), 2u);
    EXPECT_TRUE (layout.runs[1].text.isEmpty());
}

TEST (RoomKnob, SmallStyleDrawsFaceCaptionAndValue)
{
    auto knob = mixKnob();
    // At scale 2 the areas below are in image pixels, twice the component's units. The face's
    // centre (31, 27) is therefore at (62, 54).
    const auto image = widgettest::render (*knob, 2.0f);
    EXPECT_GT (widgettest::brightest (image, { 40, 2, 44, 24 }), 0.85f);  // MIX
    EXPECT_GT (widgettest::brightest (image, { 40, 84, 44, 24 }), 0.55f); // 50 %
    // 16 pixels are 8 units, which lies between the well's edge at 5.775 and the body's at 10.5,
    // in the gap at the bottom of the sweep.
    EXPECT_GT (widgettest::pixelAt (image, 62.0f, 54.0f + 16.0f).getPerceivedBrightness(), 0.8f); // the light cap below the well
    // The small body is 36 pixels wide at scale 1, so 72 shows that the face was rendered for the
    // real output scale and not enlarged.
    EXPECT_EQ (knob->face.body.getWidth(), 72);
}

TEST (RoomKnob, ValueChangeRepaints)
{
    auto knob = mixKnob();
    auto& recorder = RepaintRecorder::attachTo (*knob);
    knob->setValue (0.7, juce::sendNotificationSync);
    EXPECT_TRUE (recorder.any());
}

namespace
{
// A knob attached to the processor's distance parameter, fed wheel moves at given times.
struct WheelRig
{
    WheelRig()
    {
        // The knob reads now at the time of each call, so setting that field is all it takes to
        // move the clock.
        knob->clock = [this] { return now; };
        knob->undoHistory = &processor.undoHistory;
    }

    void moveAt (double ms)
    {
        now = ms;
        // JUCE's slider skips a wheel event whose time equals that of the one before, so each move
        // needs its own time. The offset keeps a move at 0 ms apart from the slider's initial time
        // of zero.
        const auto e = widgettest::mouseEvent (*knob, { 115.0f, 103.0f }, {},
                                               juce::Time (1000000 + (juce::int64) ms));
        juce::MouseWheelDetails wheel {};
        wheel.deltaY = 0.05f;
        knob->mouseWheelMove (e, wheel);
    }

    size_t steps() const { return processor.undoHistory.undoStack.size(); }

    // The member order matters. The attachment refers to the processor's parameter and to the
    // knob, and the knob points at the processor's history. Members are destroyed in reverse, so
    // each goes before the things it uses.
    YNDProcessor processor;
    std::unique_ptr<RoomKnob> knob = distanceKnob();
    juce::SliderParameterAttachment attachment { *processor.apvts.getParameter ("distance"), *knob, nullptr };
    double now = 0.0;
};

// Gives each test its own rig, whose members the test body can use by name.
struct Wheel : ::testing::Test, WheelRig
{
};
} // namespace

TEST_F (Wheel, BurstsOfMovesAreOneUndoStep)
{
    struct Case
    {
        std::vector<double> times;
        size_t steps;
    };
    // The pause is measured from the previous move, not from the first of the burst: 0, 649, 1298
    // stays one step although it lasts twice as long as the limit. Exactly 650 ms already starts a
    // new step, so 0, 650, 1300 makes three and the move at 1400 joins the third.
    const std::vector<Case> cases = {
        { { 0.0 }, 1 },                                // the first move after construction is recorded
        { { 0.0, 100.0, 200.0, 300.0 }, 1 },           // 100 ms apart: one step
        { { 0.0, 100.0, 200.0, 850.0 }, 2 },           // a 650 ms pause starts a new step
        { { 0.0, 649.0, 1298.0 }, 1 },                 // each within 650 ms of the one before
        { { 0.0, 650.0, 1300.0, 1400.0 }, 3 },
    };
    for (const auto& c : cases)
    {
        // Each case needs an empty history and an untouched clock, so it builds its own rig and
        // leaves the fixture's alone.
        WheelRig fresh;
        const double before = fresh.knob->getValue();
        for (double t : c.times)
            fresh.moveAt (t);
        EXPECT_EQ (fresh.steps(), c.steps) << c.times.size() << " moves ending at " << c.times.back();
        EXPECT_GT (fresh.knob->getValue(), before) << "every move is applied";
        // The count must be back at 0 after the burst, or the suppression would outlast the moves
        // it was meant for.
        EXPECT_EQ (fresh.processor.undoHistory.suppressCount.load(), 0);
    }
}

TEST_F (Wheel, UndoAfterABurstReturnsToTheValueBeforeIt)
{
    const float before = processor.apvts.getParameter ("distance")->getValue();
    for (double t : { 0.0, 100.0, 200.0 })
        moveAt (t);
    ASSERT_EQ (steps(), 1u);
    // One undo has to cross all three moves. If the step held a value from the middle of the
    // burst, the parameter would not get back to where it started.
    processor.undoHistory.undo();
    EXPECT_FLOAT_EQ (processor.apvts.getParameter ("distance")->getValue(), before);
}

TEST_F (Wheel, WithoutAnUndoHistoryEveryMoveIsRecorded)
{
    // Only the knob's pointer is cleared. The processor still records into its own history, which
    // steps() reads, so the same three moves that make one step above now make three. The merging
    // is thus the knob's work.
    knob->undoHistory = nullptr;
    for (double t : { 0.0, 100.0, 200.0 })
        moveAt (t);
    EXPECT_EQ (steps(), 3u);
}
