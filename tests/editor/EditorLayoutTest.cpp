// The window's canvas: where everything sits, what it is called and says, the
// title, and how the canvas and the menus scale with the window.
#include "EditorTestSupport.h"

#include "processor/ValueTexts.h"
#include "ui/Palette.h"

using namespace editortest;

namespace
{
using LayoutTest = EditorFixture;

TEST_F (LayoutTest, OpensAtTheCanvasSizeResizableWithinItsLimitsAtAspect16)
{
    auto& e = open();
    EXPECT_EQ (e.getWidth(), 960);
    EXPECT_EQ (e.getHeight(), 600);
    EXPECT_TRUE (e.isResizable());
    auto* constrainer = e.getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    // The limits are the 960 x 600 canvas times 0.75 and times 2, and both keep the ratio: 720 /
    // 450 = 1920 / 1200 = 1.6.
    EXPECT_EQ (constrainer->getMinimumWidth(), 720);
    EXPECT_EQ (constrainer->getMinimumHeight(), 450);
    EXPECT_EQ (constrainer->getMaximumWidth(), 1920);
    EXPECT_EQ (constrainer->getMaximumHeight(), 1200);
    EXPECT_DOUBLE_EQ (constrainer->getFixedAspectRatio(), 1.6);
    EXPECT_TRUE (e.isOpaque());
    EXPECT_TRUE (e.getWantsKeyboardFocus());
}

TEST_F (LayoutTest, EveryControlHasItsCanvasRectangleAndNameInZOrder)
{
    auto& e = open();
    // One row for each child of the canvas. An empty name or rectangle means that this value is
    // not compared in the loop; the knobs are checked by their centres further down.
    struct Expected
    {
        juce::Component* c;
        juce::String name;
        juce::Rectangle<int> bounds;
    };
    // Listed from back to front, so a control drawn over another must come after it. A new control
    // needs its row at the same position at which it is added to the canvas.
    const std::vector<Expected> expected = {
        { &e.logo, "logo", { 284, 44, 392, 110 } },
        { e.lamps.get(), "lamps", { 472, 180, 134, 172 } },
        { e.distanceKnob.get(), {}, {} },
        { e.spaceKnob.get(), {}, {} },
        { e.mixKnob.get(), {}, {} },
        { e.typeKeys.get(), "Type", { 330, 474, 300, 32 } },
        { e.levelLockKey.get(), "Level Lock", { 362, 558, 120, 28 } },
        { e.followKey.get(), "Follow", { 494, 558, 96, 28 } },
        { &e.distanceStrip, "DISTANCE NOW meter", { 610, 544, 164, 56 } },
        { &e.menuKey, "Menu", { 240, 6, 28, 28 } },
        { &e.saveKey, "Save", { 272, 6, 28, 28 } },
        { &e.previousKey, "Previous preset", { 524, 6, 28, 28 } },
        { &e.nextKey, "Next preset", { 556, 6, 28, 28 } },
        { &e.aKey, "A", { 684, 6, 28, 28 } },
        { &e.bKey, "B", { 716, 6, 28, 28 } },
        { &e.copyKey, "A>B", { 748, 6, 44, 28 } },
        { &e.undoKey, "Undo", { 804, 6, 28, 28 } },
        { &e.redoKey, "Redo", { 836, 6, 28, 28 } },
        { &e.settingsKey, "Settings", { 876, 6, 28, 28 } },
        { &e.helpKey, "Help", { 908, 6, 28, 28 } },
        { &e.presetField, "Preset", { 304, 6, 216, 28 } },
        { &e.inMeter, {}, { 24, 544, 120, 56 } },
        { &e.outMeter, {}, { 212, 544, 120, 56 } },
        { &e.engageKey, "Engage", { 800, 552, 136, 40 } },
    };

    // Equal counts make a control without a row fail. It is an assertion because the loop below
    // asks for children by index.
    ASSERT_EQ (e.content.getNumChildComponents(), (int) expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        const auto& x = expected[i];
        EXPECT_EQ (e.content.getChildComponent ((int) i), x.c) << "z-order position " << i;
        if (x.name.isNotEmpty())
            EXPECT_EQ (x.c->getName(), x.name);
        if (! x.bounds.isEmpty())
            EXPECT_EQ (x.c->getBounds(), x.bounds) << x.name;
        EXPECT_TRUE (x.c->isVisible()) << i;
    }

    // Window children: the canvas, then the hidden notices panel.
    ASSERT_GE (e.getNumChildComponents(), 2);
    EXPECT_EQ (e.getChildComponent (0), &e.content);
    // The panel is a sibling placed after the canvas, so it covers every control when shown.
    EXPECT_EQ (e.getChildComponent (1), &e.notices);
    EXPECT_FALSE (e.notices.isVisible());
    EXPECT_EQ (e.content.getBounds(), juce::Rectangle<int> (0, 0, 960, 600));
    EXPECT_TRUE (e.content.isOpaque());

    // The knobs sit on their centres and faces.
    EXPECT_EQ (e.distanceKnob->getBoundsInParent().toFloat().getX() + e.distanceKnob->centre.x, 168.0f);
    EXPECT_EQ (e.spaceKnob->getBoundsInParent().toFloat().getY() + e.spaceKnob->centre.y, 318.0f);
    EXPECT_EQ (e.mixKnob->size, 22.0f);
    EXPECT_EQ (e.distanceKnob->size, 150.0f);
    EXPECT_EQ (e.mixKnob->style, 2);

    // Mouse handling of the pictures and the strip.
    bool self = true, children = true;
    // Both flags are overwritten by each call, so the same two variables serve all three
    // components.
    e.logo.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self || children);
    e.lamps->getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self || children);
    e.distanceStrip.getInterceptsMouseClicks (self, children);
    // The strip has a tooltip, and JUCE looks for tooltips on the component under the mouse, so it
    // has to take the mouse itself while the logo and lamps let it through.
    EXPECT_TRUE (self);
    EXPECT_FALSE (children);
    // The editor handles the undo shortcuts, so a click on these controls must not take the
    // keyboard focus.
    EXPECT_FALSE (e.engageKey.getWantsKeyboardFocus());
    EXPECT_FALSE (e.presetField.getWantsKeyboardFocus());
    EXPECT_TRUE (e.engageKey.lit);
}

TEST_F (LayoutTest, TooltipsAreATitleLineAndABodyLine)
{
    auto& e = open();
    // Only the start of each text is fixed: the title in capitals, a line break and the first
    // words of the body. The rest can be reworded without touching this list.
    const std::vector<std::pair<juce::SettableTooltipClient*, juce::String>> tips = {
        { e.distanceKnob.get(), "DISTANCE\nHow far away the sound is" },
        { e.spaceKnob.get(), "SPACE\nHow reflective the place is" },
        { e.mixKnob.get(), "MIX\nThe whole effect against your dry signal." },
        { e.levelLockKey.get(), "LEVEL LOCK\nOn: the sound keeps its loudness" },
        { e.followKey.get(), "FOLLOW\nLouder is farther" },
        { &e.distanceStrip, "DISTANCE NOW\nThe distance in use" },
        { &e.menuKey, "MENU\nPresets, reset to default" },
        { &e.presetField, "PRESET\nThe preset these settings came from. Click for the list." },
        { &e.undoKey, "UNDO\nCtrl+Z" },
        { &e.redoKey, "REDO\nCtrl+Shift+Z or Ctrl+Y" },
        { &e.helpKey, "HELP\nOpens the manual." },
        { &e.engageKey, "ENGAGE\nThe effect on or off (the host's bypass)." },
    };
    for (const auto& [client, start] : tips)
        EXPECT_TRUE (client->getTooltip().startsWith (start)) << client->getTooltip();
    // These two have a title and no body, so the whole text is compared.
    EXPECT_EQ (e.previousKey.getTooltip(), "PREVIOUS PRESET");
    EXPECT_EQ (e.nextKey.getTooltip(), "NEXT PRESET");

    // SETTINGS names its contents in order: window size, MIDI, notices, about.
    const auto settings = e.settingsKey.getTooltip().toLowerCase();
    EXPECT_TRUE (settings.startsWith ("settings\n"));
    const int size = settings.indexOf ("window size"), midi = settings.indexOf ("midi"),
              notices = settings.indexOf ("notices"), about = settings.indexOf ("about");
    // indexOf gives -1 for a missing phrase, which breaks the chain of comparisons, so this checks
    // that all four are present as well as their order.
    EXPECT_TRUE (size > 0 && size < midi && midi < notices && notices < about) << settings;

    // TYPE: one text per segment, its own for the whole selector.
    ASSERT_EQ (e.typeKeys->segmentTooltips.size(), 3);
    EXPECT_EQ (e.typeKeys->segmentTooltips[2], "OUTDOORS\nOpen air: the ground and the air, almost no reflections.");
    // x = 10 lies near the left edge, in the first segment, so its text is returned and not the
    // selector's.
    EXPECT_EQ (e.typeKeys->tooltipAt (10), "ROOM\nIndoors: the other side of a room.");
    // The qualified call goes past any override in the selector and reads the text set for the
    // whole control.
    EXPECT_EQ (e.typeKeys->juce::SettableTooltipClient::getTooltip(), "TYPE\nWhere the sound is.");
}

TEST_F (LayoutTest, KnobTextsShowPercentMetresAndRoomCharacter)
{
    auto& e = open();
    // The knob passes a double and the shared text functions take a float, so both have to lead to
    // the same string.
    EXPECT_EQ (e.distanceKnob->valueToText (0.35), ynd::percentText (0.35f));
    EXPECT_EQ (e.distanceKnob->valueToDetail (0.35), ynd::distanceValueText (0.35f));
    EXPECT_EQ (e.distanceKnob->rangeStartLabel, "0");
    EXPECT_EQ (e.spaceKnob->rangeEndLabel, "100");
    EXPECT_TRUE (e.mixKnob->rangeStartLabel.isEmpty());
    // MIX has no second line of text, so the function is left unset, and code that uses it has to
    // test it first.
    EXPECT_FALSE ((bool) e.mixKnob->valueToDetail);

    // Each limit belongs to the band above it: 0.05 is already SOFT, 0.35 LIVE and 0.7 VERY LIVE.
    // The values 1e-7 or so below the limits stay in the lower band and remain distinct from them
    // even as floats.
    const std::vector<std::pair<double, const char*>> characters = {
        { 0.0, "NO ROOM" },  { 0.0499999, "NO ROOM" }, { 0.05, "SOFT" },      { 0.3499999, "SOFT" },
        { 0.35, "LIVE" },    { 0.6999999, "LIVE" },    { 0.7, "VERY LIVE" }, { 1.0, "VERY LIVE" },
    };
    for (const auto& [value, text] : characters)
        EXPECT_EQ (e.spaceKnob->valueToDetail (value), text) << value;
}

TEST_F (LayoutTest, KnobsReturnToTheirDefaultOnAltDoubleClick)
{
    auto& e = open();
    EXPECT_TRUE (e.distanceKnob->isDoubleClickReturnEnabled());
    // The defaults come from float parameters, so they equal the double literals only to within a
    // small tolerance.
    EXPECT_NEAR (e.distanceKnob->getDoubleClickReturnValue(), 0.35, 1e-6);
    EXPECT_NEAR (e.spaceKnob->getDoubleClickReturnValue(), 0.4, 1e-6);
    EXPECT_NEAR (e.mixKnob->getDoubleClickReturnValue(), 1.0, 1e-6);
    EXPECT_EQ (e.attachments.size(), 3u);
    // The knob points at the processor's own history, so its drags land in the same undo list as
    // the keys' clicks.
    EXPECT_EQ (e.distanceKnob->undoHistory, &processor.undoHistory);
}

TEST_F (LayoutTest, TitleFitsAtFullHeightAndShrinksInQuarterSteps)
{
    auto& e = open();
    const auto title = e.content.layout();
    ASSERT_EQ (title.runs.size(), 2u);
    EXPECT_EQ (title.runs[0].text, "BRENLOW");
    EXPECT_EQ (title.runs[1].text, "YONDERING EFFECT");
    EXPECT_FLOAT_EQ (title.runs[0].font.getHeight(), 9.5f);
    // The title has the space from x = 24 to x = 234. The first run starts at the left edge and
    // the second ends at the right one.
    EXPECT_EQ (title.runs[0].area.getX(), 24.0f);
    EXPECT_EQ (title.runs[0].area.getY(), 21.0f);
    EXPECT_EQ (title.runs[0].area.getHeight(), 14.0f);
    EXPECT_FLOAT_EQ (title.runs[1].area.getRight(), 234.0f);
    EXPECT_EQ (title.runs[0].colour, tessel::palette()[4]);
    EXPECT_EQ (title.runs[1].colour, tessel::palette()[5]);
    EXPECT_TRUE (title.runs[0].font.isBold());

    // Longer subtitles: the height drops by 0.25 until it fits, and stops at 7.5.
    const auto& fonts = e.fonts;
    // The right edge the title would have at height h: the left margin of 24, the bold name with
    // its space, then the subtitle in the regular face. It has to measure with the same fonts as
    // titleLayout, or the limits checked below would not agree.
    auto widthAt = [&] (float h, const juce::String& sub) {
        return 24.0f + fonts.font (true, h, 0.1f).getStringWidthFloat ("BRENLOW ")
               + fonts.font (false, h, 0.1f).getStringWidthFloat (sub);
    };
    juce::String sub = "YONDERING EFFECT";
    // Adds one letter at a time and stops at the first text that is too wide at 9.5, so only a
    // small reduction is needed and the result stays clear of the lower limit.
    while (widthAt (9.5f, sub) <= 234.0f)
        sub << "X";
    const auto shrunk = TesselEditor::titleLayout (fonts, "BRENLOW", sub);
    const float h = shrunk.runs[0].font.getHeight();
    EXPECT_LT (h, 9.5f);
    // Four times a quarter step is a whole number: 9.25 gives 37 with no remainder, while 9.3
    // would give 37.2 and leave 0.2.
    EXPECT_FLOAT_EQ (std::fmod (h * 4.0f, 1.0f), 0.0f) << h;
    EXPECT_LE (widthAt (h, sub), 234.0f);
    // Together with the line above, this proves that h is the largest step that fits: one step
    // more would already pass 234.
    EXPECT_GT (widthAt (h + 0.25f, sub), 234.0f);

    // Three copies are too long for any permitted height, so the search must end at the floor and
    // not go on shrinking. Both runs share the height, even here.
    const auto floor = TesselEditor::titleLayout (fonts, "BRENLOW", sub + sub + sub);
    EXPECT_FLOAT_EQ (floor.runs[0].font.getHeight(), 7.5f);
    EXPECT_FLOAT_EQ (floor.runs[1].font.getHeight(), 7.5f);
}

TEST_F (LayoutTest, CanvasScalesAsAWholeAndMenusClampTheirScale)
{
    auto& e = open();
    // Both scales are the width divided by 960, but the menus stop at 1.5: at 1920 the canvas is
    // doubled and the menus are not. The smallest window still gives both 0.75.
    for (const auto& [w, h, canvasScale, menuScale] :
         { std::tuple { 960, 600, 1.0f, 1.0f }, { 720, 450, 0.75f, 0.75f }, { 1200, 750, 1.25f, 1.25f },
           { 1920, 1200, 2.0f, 1.5f } })
    {
        e.setSize (w, h);
        // One transform scales the whole canvas, so the layout is written once in 960 x 600 units
        // and no control is moved on a resize.
        EXPECT_TRUE (e.content.getTransform() == juce::AffineTransform::scale (canvasScale)) << w;
        EXPECT_FLOAT_EQ (e.lookAndFeel->menuScale, menuScale) << w;
        // The panel lies outside the canvas and is not transformed, so it has to follow the
        // window's real size.
        EXPECT_EQ (e.notices.getBounds(), e.getLocalBounds());
        EXPECT_EQ (e.engageKey.getBounds(), juce::Rectangle<int> (800, 552, 136, 40)) << "canvas rectangles stay";
        EXPECT_EQ (e.content.getBounds(), juce::Rectangle<int> (0, 0, 960, 600));
        e.settingsKey.setBounds (876, 6, 28, 28);
        // Menu items are 28 high at scale 1, which gives 21 at 0.75, 35 at 1.25 and 42 at the
        // limit of 1.5.
        EXPECT_EQ (e.menuOptions (e.settingsKey).getStandardItemHeight(), juce::roundToInt (28.0f * menuScale));
    }
}

TEST_F (LayoutTest, PaintsBarsSeparatorsWordmarkAndTitle)
{
    auto& e = open();
    // At the opening size the canvas scale is 1, so picture pixels and canvas coordinates are the
    // same in the checks below.
    const auto image = render (e);
    const auto bar = tessel::palette()[0];
    // Alpha is forced to opaque on the picture's side, so only the colour is compared.
    EXPECT_EQ (image.getPixelAt (150, 30).withAlpha ((juce::uint8) 255), bar) << "top bar";
    EXPECT_EQ (image.getPixelAt (600, 596).withAlpha ((juce::uint8) 255), bar) << "bottom bar";
    // x = 346 falls in the gap between the OUT meter, which ends at 332, and LEVEL LOCK, which
    // starts at 362. The next check uses the gap from 774 to 800.
    EXPECT_GT (image.getPixelAt (346, 570).getBrightness(), bar.getBrightness() + 0.05f) << "separator";
    EXPECT_GT (image.getPixelAt (786, 570).getBrightness(), bar.getBrightness() + 0.05f) << "separator";

    // Wordmark and title: light ink in their bands on the black bar.
    auto inkIn = [&] (juce::Rectangle<int> r) {
        int lit = 0;
        for (int y = r.getY(); y < r.getBottom(); ++y)
            for (int x = r.getX(); x < r.getRight(); ++x)
                lit += image.getPixelAt (x, y).getBrightness() > 0.5f ? 1 : 0;
        return lit;
    };
    EXPECT_TRUE (e.wordmark.isValid());
    EXPECT_GT (inkIn ({ 24, 8, 80, 10 }), 40) << "wordmark";
    EXPECT_GT (inkIn ({ 24, 23, 60, 10 }), 30) << "BRENLOW";
    // The title may reach x = 234 and the menu key starts at 240, so a single bright pixel between
    // 236 and 238 means that one of them has overrun.
    EXPECT_EQ (inkIn ({ 236, 2, 3, 36 }), 0) << "nothing between the title and the menu key";
}
} // namespace
