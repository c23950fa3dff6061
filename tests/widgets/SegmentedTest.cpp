/*
 * Drives a three-way segmented selector through its mouse and key handlers and checks the
 * selection, the change callback, hover, tooltips, repaints and painting. Events are built by hand
 * and passed straight to the handlers, so the control itself has to do the checks for bounds,
 * buttons and enabled state. User actions that change the selection report through onChange, while
 * setSelected changes it silently; the tests rely on that difference to set a starting state
 * without adding to the recorded calls.
 */
#include "WidgetTestSupport.h"

#include "editor/ChoiceKeys.h"
#include "ui/KeyFaces.h"
#include "ui/Palette.h"

#include <gtest/gtest.h>

using widgettest::RepaintRecorder;

namespace
{
const juce::Colour accent = juce::Colour (0xff5fa8d3);

// Holds a selector 300 pixels wide, so each of its three segments spans 100, together with a log
// of its callbacks. It is separate from the test fixture so that table tests can build a fresh one
// for each case.
struct TypeRig
{
    TypeRig()
    {
        type.setBounds (330, 474, 300, 32);
        type.onChange = [this] (int i) { changes.push_back (i); };
        type.rightClick = [this] (const juce::MouseEvent&) { ++learn; };
    }

    // Presses and releases at the same point. The release carries no button flags, so the selector
    // must remember from the press that a click was a right click.
    void click (int x, int y = 16, juce::ModifierKeys mods = widgettest::leftButton)
    {
        type.mouseDown (widgettest::mouseEvent (type, { (float) x, (float) y }, mods));
        type.mouseUp (widgettest::mouseEvent (type, { (float) x, (float) y }, {}));
    }

    yndkit::ChoiceKeys type { &widgettest::fonts(), 5, "Type", { "ROOM", "HALL", "OUTDOORS" }, accent };
    std::vector<int> changes;
    int learn = 0;
};

struct Type : ::testing::Test, TypeRig
{
};
} // namespace

TEST_F (Type, SegmentUnderAPosition)
{
    // Positions beyond either end clamp to the nearest segment: 300 is one past the last pixel and
    // still gives 2.
    const std::vector<std::pair<int, int>> cases = {
        { -5, 0 }, { 0, 0 }, { 99, 0 }, { 100, 1 }, { 199, 1 }, { 200, 2 }, { 299, 2 }, { 300, 2 }, { 5000, 2 },
    };
    for (auto [x, segment] : cases)
        EXPECT_EQ (type.segmentAt (x), segment) << x;

    // Width and label count are both zero here, so the lookup must give 0 without dividing by
    // either.
    tesselkit::Segmented empty (&widgettest::fonts(), 5, {}, accent);
    EXPECT_EQ (empty.segmentAt (10), 0); // no size, no labels
}

TEST_F (Type, ReleaseSelectsInsideOnly)
{
    struct Case
    {
        int x, y;
        int selected;
        std::vector<int> changes;
    };
    // segmentAt clamps, so x = 300 would map to segment 2 and y is not looked at; the release
    // therefore needs its own bounds check. The right and bottom edges are exclusive, which makes
    // 300 and 32 outside.
    const std::vector<Case> cases = {
        { 250, 16, 2, { 2 } }, // another segment
        { 50, 16, 0, {} },     // the selected one: nothing, no call
        { 300, 16, 0, {} },    // released outside on the right
        { -1, 16, 0, {} },     // on the left
        { 150, 32, 0, {} },    // below
        { 150, -1, 0, {} },    // above
    };
    for (const auto& c : cases)
    {
        TypeRig fresh;
        fresh.click (c.x, c.y);
        EXPECT_EQ (fresh.type.selected, c.selected) << c.x << ", " << c.y;
        EXPECT_EQ (fresh.changes, c.changes) << c.x << ", " << c.y;
    }
}

TEST_F (Type, DisabledIgnoresClicks)
{
    type.setEnabled (false);
    click (250);
    EXPECT_EQ (type.selected, 0);
    EXPECT_TRUE (changes.empty());
}

TEST_F (Type, RightClickCallsBackAndKeepsTheSelection)
{
    click (250, 16, widgettest::rightButton);
    EXPECT_EQ (learn, 1);
    EXPECT_EQ (type.selected, 0);
    EXPECT_TRUE (changes.empty());
    // A flag left set after the release could make the following left click count as a right one.
    EXPECT_FALSE (type.rightPressed);

    click (150); // the next left click selects as usual
    EXPECT_EQ (type.selected, 1);
    EXPECT_EQ (changes, std::vector<int> { 1 });
    EXPECT_EQ (learn, 1);
}

TEST_F (Type, ArrowKeysStepAndClamp)
{
    struct Case
    {
        int start;
        juce::KeyPress key;
        bool consumed;
        int selected;
        bool called;
    };
    const juce::KeyPress right (juce::KeyPress::rightKey), left (juce::KeyPress::leftKey);
    // A plain arrow is consumed even when clamped, but onChange fires only if the selection moved.
    // Arrows with a modifier and other keys return false, which in JUCE lets the key travel on to
    // parent components.
    const std::vector<Case> cases = {
        { 0, right, true, 1, true },
        { 1, left, true, 0, true },
        { 2, right, true, 2, false }, // clamped at the last segment
        { 0, left, true, 0, false },  // and at the first
        { 0, juce::KeyPress (juce::KeyPress::rightKey, juce::ModifierKeys::shiftModifier, 0), false, 0, false },
        { 1, juce::KeyPress (juce::KeyPress::leftKey, juce::ModifierKeys::ctrlModifier, 0), false, 1, false },
        { 1, juce::KeyPress (juce::KeyPress::rightKey, juce::ModifierKeys::altModifier, 0), false, 1, false },
        { 1, juce::KeyPress (juce::KeyPress::upKey), false, 1, false },
        { 1, juce::KeyPress ('a'), false, 1, false },
    };
    for (const auto& c : cases)
    {
        TypeRig fresh;
        // This does not notify, so the calls counted below come from the key press alone.
        fresh.type.setSelected (c.start);
        EXPECT_EQ (fresh.type.keyPressed (c.key), c.consumed) << c.key.getTextDescription();
        EXPECT_EQ (fresh.type.selected, c.selected) << c.key.getTextDescription();
        EXPECT_EQ (fresh.changes.size(), c.called ? 1u : 0u) << c.key.getTextDescription();
        if (c.called)
            EXPECT_EQ (fresh.changes.front(), c.selected);
    }
}

TEST_F (Type, OwnerSelectionClampsRepaintsAndDoesNotNotify)
{
    auto& recorder = RepaintRecorder::attachTo (type);
    type.setSelected (7);
    EXPECT_EQ (type.selected, 2);
    EXPECT_TRUE (recorder.any());
    recorder.clear();
    // Segment 2 is already selected after the clamp from 7, so nothing needs repainting.
    type.setSelected (2);
    EXPECT_FALSE (recorder.any());
    type.setSelected (-3);
    EXPECT_EQ (type.selected, 0);
    EXPECT_TRUE (changes.empty());
}

TEST_F (Type, HoverRepaintsOnlyWhenTheSegmentChanges)
{
    auto& recorder = RepaintRecorder::attachTo (type);
    type.mouseMove (widgettest::mouseEvent (type, { 120, 16 }, {}));
    EXPECT_EQ (type.hover, 1);
    EXPECT_TRUE (recorder.any());

    recorder.clear();
    // 120 and 180 both lie in segment 1, which covers 100 to 199.
    type.mouseMove (widgettest::mouseEvent (type, { 180, 16 }, {}));
    EXPECT_FALSE (recorder.any());

    type.mouseExit (widgettest::mouseEvent (type, { 400, 16 }, {}));
    EXPECT_EQ (type.hover, -1);
    EXPECT_TRUE (recorder.any());
}

TEST_F (Type, TooltipPerSegmentElseTheGeneralOne)
{
    type.setTooltip ("TYPE\nWhere the sound is.");
    type.segmentTooltips = { "ROOM\nIndoors.", "HALL\nA big, long space.", "OUTDOORS\nOpen air." };
    EXPECT_EQ (type.tooltipAt (250), "OUTDOORS\nOpen air.");
    EXPECT_EQ (type.tooltipAt (20), "ROOM\nIndoors.");

    // With only two entries, segment 2 has no text of its own and falls back to the general
    // tooltip. Position -20 clamps to segment 0 and still finds its entry.
    type.segmentTooltips = { "ROOM\nIndoors.", "HALL\nA big, long space." };
    EXPECT_EQ (type.tooltipAt (250), "TYPE\nWhere the sound is.");
    EXPECT_EQ (type.tooltipAt (-20), "ROOM\nIndoors.");
    EXPECT_EQ (type.getName(), "Type");
}

TEST_F (Type, PaintsSelectedSegmentCaptionsAndDividers)
{
    const auto& c = tessel::controlPalette();
    type.setSelected (1);
    const auto image = widgettest::render (type);

    // Segment 1 (x 102.5 to 197.5) is the pale raised key; its caption in the dimmed accent.
    EXPECT_GT (image.getPixelAt (110, 7).getPerceivedBrightness(), 0.9f);
    EXPECT_LT (image.getPixelAt (60, 7).getPerceivedBrightness(), 0.5f);
    const auto ink = tesselkit::dimmedAccent (accent);
    // The area is centred on segment 1, around x = 150. On the pale key the darkest pixel belongs
    // to the caption, and the small margin allows for smoothed glyph edges.
    EXPECT_LT (widgettest::darkest (image, { 125, 10, 50, 12 }), ink.getPerceivedBrightness() + 0.05f);
    EXPECT_GT (widgettest::brightest (image, { 25, 10, 50, 12 }), c[0].withAlpha (0.92f).getPerceivedBrightness() - 0.2f);

    // No divider beside the selected segment, so none at x = 197.5 (i = selected + 1).
    const auto right = image.getPixelAt (197, 16);
    EXPECT_GT (right.getPerceivedBrightness(), 0.5f); // the selected key's own edge, not a divider gap
}

TEST_F (Type, DisabledSelectorFadesButKeepsTheSelectedInk)
{
    type.setSelected (0);
    type.setEnabled (false);
    const auto faded = widgettest::render (type);
    type.setEnabled (true);
    const auto full = widgettest::render (type);

    // The image starts transparent, so pixel alpha shows the fade. The render helper ignores the
    // component's own alpha level, so the fade has to come from what the control paints. Both the
    // selected key at x = 50 and an unselected one at x = 150 must fade.
    EXPECT_LT (faded.getPixelAt (50, 7).getAlpha(), 0.7 * full.getPixelAt (50, 7).getAlpha());
    EXPECT_LT (faded.getPixelAt (150, 7).getAlpha(), 0.7 * full.getPixelAt (150, 7).getAlpha());
    // The unselected captions turn grey (C2).
    EXPECT_LT (widgettest::brightest (faded, { 125, 10, 50, 12 }),
               widgettest::brightest (full, { 125, 10, 50, 12 }) - 0.2f);
}
