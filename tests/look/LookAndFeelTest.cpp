/*
 * Checks a JUCE look-and-feel by calling its drawing and measuring methods directly and comparing
 * the results with palette entries and fixed sizes. Drawing tests pass a callback to the fixture's
 * render, which runs it on an in-memory image, and then probe single pixels or sum the ink in a
 * region. Probes sit where one painted layer can be told from another, and a tolerance is given
 * where smoothing blends colours. Measuring tests set menuScale on the shared look-and-feel first,
 * because the expected menu sizes and fonts depend on it. The expected numbers are written out or
 * rebuilt from the same text measurements, so a changed padding or font size shows up here.
 */
#include "LookTestSupport.h"

#include "ui/LookAndFeel.h"
#include "ui/Palette.h"

#include <gtest/gtest.h>

using looktest::describe;
using looktest::near;

namespace
{
// Expected colours are named by palette index, so a palette entry given a new value moves the
// expectation with it; only a change of which entry is used makes a test fail.
juce::Colour pal (int i) { return tessel::palette()[(size_t) i]; }

// GoogleTest builds a new fixture for each test, so a menuScale set in one test does not carry
// over into the next.
class LookAndFeelTest : public ::testing::Test
{
protected:
    tessel::LookAndFeel lnf { looktest::fonts() };

    // The image has no alpha channel, so what a callback leaves unpainted keeps the background
    // colour. Tests that must tell the look-and-feel's own fill from the background pass white
    // instead of the default.
    juce::Image render (int w, int h, std::function<void (juce::Graphics&)> draw, juce::Colour background = {})
    {
        juce::Image image (juce::Image::RGB, w, h, true);
        juce::Graphics g (image);
        // A default-constructed Colour is fully transparent and stands for "not given", which
        // selects pal (9), the colour the tests expect behind menu items.
        g.fillAll (background.isTransparent() ? pal (9) : background);
        draw (g);
        return image;
    }
};
} // namespace

TEST_F (LookAndFeelTest, ConstructorTakesTheFontsAndSetsTheColourTable)
{
    tessel::FontPair given = looktest::fonts();
    tessel::LookAndFeel other (std::move (given));
    // The moved-from pair must be empty: the constructor took the typefaces over instead of
    // copying them.
    EXPECT_EQ (given.regular, nullptr);
    // This compares typeface pointers, so it relies on looktest::fonts() handing out the same
    // typeface objects on every call.
    EXPECT_EQ (other.fonts.bold, looktest::fonts().bold);
    EXPECT_FLOAT_EQ (other.menuScale, 1.0f);

    // Pairs of colour id and expected colour. Equality includes alpha, so the two withAlpha rows
    // also pin the opacity: the right palette entry at another alpha fails.
    const std::vector<std::pair<int, juce::Colour>> table = {
        { 0x1000700, pal (9) },  { 0x1000600, pal (4) },  { 0x1000601, pal (5) }, { 0x1000900, pal (4) },
        { 0x1000800, pal (6) },  { 0x1001800, pal (9) },  { 0x1001810, pal (4) }, { 0x1001820, pal (10) },
        { 0x1000100, pal (1) },  { 0x1000101, pal (4) },  { 0x1000102, pal (4) }, { 0x1000103, pal (6) },
        { 0x1000200, pal (1) },  { 0x1000201, pal (4) },  { 0x1000205, pal (10) }, { 0x1000206, pal (7) },
        { 0x1000202, pal (7).withAlpha (0.3f) }, { 0x1000204, pal (7) }, { 0x1000400, pal (5).withAlpha (0.5f) },
        { 0x1005700, pal (9) },  { 0x1000281, pal (4) },  { 0x1001b00, pal (9) }, { 0x1001c00, pal (4) },
        { 0x1001c10, pal (10) },
    };
    // The id is printed in hex on failure, so it can be found in the table as written.
    for (auto [id, colour] : table)
        EXPECT_EQ (lnf.findColour (id), colour) << std::hex << id;
}

TEST_F (LookAndFeelTest, MenuSizesFollowTheMenuScale)
{
    struct Case
    {
        float scale;
        // At scale 1 the sizes are 28, 9, 16 and 6, and the other rows are these times the scale,
        // rounded. At 0.75 the separator is 6.75 -> 7 and the border 4.5 -> 4; at 1.5 the
        // separator is 13.5 -> 14.
        int itemHeight, separatorHeight, headerHeight, border;
    };
    // Rounding is half to even: 13.5 -> 14, 4.5 -> 4.
    const std::vector<Case> cases = { { 0.75f, 21, 7, 12, 4 }, { 1.0f, 28, 9, 16, 6 }, { 1.5f, 42, 14, 24, 9 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.scale);
        lnf.menuScale = c.scale;
        // The standard height offered by the caller must not matter for a normal item: 0, 17 and
        // 40 all give the same row height. Only the negative value used further down changes the
        // result.
        for (int standardHeight : { 0, 17, 40 })
        {
            int w = 0, h = 0;
            lnf.getIdealPopupMenuItemSize ("Reset to default", false, standardHeight, w, h);
            EXPECT_EQ (h, c.itemHeight);
            const float textWidth = looktest::fonts().font (true, 15.0f * c.scale).getStringWidthFloat ("Reset to default");
            // The width is the bold text at 15 units plus 70 units for the rest of the row, both
            // scaled, rounded once at the end. Rounding the parts separately could differ by a
            // pixel.
            EXPECT_EQ (w, (int) std::nearbyint (textWidth + 70.0f * c.scale));
        }
        int w = 0, h = 0;
        lnf.getIdealPopupMenuItemSize ("", true, 24, w, h);
        // A separator's width stays 50 at all three scales; only its height follows the scale.
        EXPECT_EQ (w, 50);
        EXPECT_EQ (h, c.separatorHeight);

        // A standard height of -1 asks for the section header size instead of an item's.
        lnf.getIdealPopupMenuItemSize ("Factory", false, -1, w, h);
        EXPECT_EQ (h, c.headerHeight);
        // Headers are measured in capitals although the text is passed as "Factory", so the
        // expected width must come from "FACTORY" too.
        const float headerText = looktest::fonts().font (true, 11.5f * c.scale, 0.12f).getStringWidthFloat ("FACTORY");
        // The factor 0.8 applies to text and padding together, before rounding.
        EXPECT_EQ (w, (int) std::nearbyint ((headerText + 30.0f * c.scale) * 0.8f));

        EXPECT_EQ (lnf.getPopupMenuBorderSize(), c.border);
        EXPECT_FLOAT_EQ (lnf.getPopupMenuFont().getHeight(), 15.0f * c.scale);
    }
}

TEST_F (LookAndFeelTest, MenuItemStates)
{
    lnf.menuScale = 1.5f;
    const int w = 300, h = 42;
    const juce::Point<int> fillProbe (w - 30, 4);               // inside the rounded fill, away from text
    // At scale 1.5 this is 4.5 + 16.5 = 21 across and 42 / 2 = 21 down, the middle of the tick.
    const juce::Point<int> tickCentre (juce::roundToInt (4.5f + 33.0f / 2.0f), h / 2);

    struct Case
    {
        const char* name;
        bool active, highlighted, ticked;
        juce::Colour fillAtProbe, tickColour;
    };
    // Without a tick, the tick probe shows what lies behind it, so both colours agree in the
    // unticked rows. A tick on a highlighted row changes from pal (7) to pal (6), as it then lies
    // on the pal (4) fill.
    const std::vector<Case> cases = {
        { "plain", true, false, false, pal (9), pal (9) },
        { "highlighted", true, true, false, pal (4), pal (4) },
        { "inactive highlighted is never filled", false, true, false, pal (9), pal (9) },
        { "ticked", true, false, true, pal (9), pal (7) },
        { "ticked highlighted", true, true, true, pal (4), pal (6) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The flags after the area are separator, active, highlighted, ticked and submenu, in that
        // order; swapping two of them still compiles.
        const auto image = render (w, h, [&] (juce::Graphics& g)
                                   { lnf.drawPopupMenuItem (g, { 0, 0, w, h }, false, c.active, c.highlighted, c.ticked,
                                                            false, "Hall", {}, nullptr, nullptr); });
        EXPECT_TRUE (near (image.getPixelAt (fillProbe.x, fillProbe.y), c.fillAtProbe))
            << describe (image.getPixelAt (fillProbe.x, fillProbe.y));
        EXPECT_TRUE (near (image.getPixelAt (tickCentre.x, tickCentre.y), c.tickColour))
            << describe (image.getPixelAt (tickCentre.x, tickCentre.y));
    }
}

TEST_F (LookAndFeelTest, TickedTextIsBoldAndInactiveTextIsDimmed)
{
    lnf.menuScale = 1.5f;
    // Starts at 40, to the right of the tick centred on 21 at this scale, so that the tick does
    // not count as text ink.
    const juce::Rectangle<int> textArea (40, 0, 200, 42);
    auto item = [&] (bool active, bool ticked)
    {
        return render (300, 42, [&] (juce::Graphics& g)
                       { lnf.drawPopupMenuItem (g, { 0, 0, 300, 42 }, false, active, false, ticked, false,
                                                "MINIMUM", {}, nullptr, nullptr); });
    };
    // The same word is drawn both times, so more ink means heavier strokes. The factor 1.15 asks
    // for a clear difference, not a few smoothing pixels.
    EXPECT_GT (looktest::ink (item (true, true), textArea), 1.15 * looktest::ink (item (true, false), textArea));

    // The brightest text pixel of an inactive item is palette 5 at alpha 0.55 over the menu background.
    const auto inactive = item (false, false);
    // The search starts from the background and only moves to brighter pixels. If no text were
    // drawn it would stay at pal (9) and the comparison below would fail.
    juce::Colour brightest = pal (9);
    for (int y = 0; y < 42; ++y)
        for (int x = textArea.getX(); x < textArea.getRight(); ++x)
            if (inactive.getPixelAt (x, y).getBrightness() > brightest.getBrightness())
                brightest = inactive.getPixelAt (x, y);
    EXPECT_TRUE (near (brightest, pal (9).interpolatedWith (pal (5), 0.55f), 4)) << describe (brightest);
}

TEST_F (LookAndFeelTest, SeparatorAndSubmenuArrow)
{
    lnf.menuScale = 1.0f;
    // A height of 9 is the separator's height at scale 1, which puts its middle on row 4.
    const auto separator = render (200, 9, [&] (juce::Graphics& g)
                                   { lnf.drawPopupMenuItem (g, { 0, 0, 200, 9 }, true, true, false, false, false, {},
                                                            {}, nullptr, nullptr); });
    EXPECT_TRUE (near (separator.getPixelAt (100, 4), pal (11))) << describe (separator.getPixelAt (100, 4));
    // The line stops short of the row's ends and is thin: the background must show at x = 5 on the
    // line's own row, and two rows above it in the middle.
    EXPECT_TRUE (near (separator.getPixelAt (5, 4), pal (9)));
    EXPECT_TRUE (near (separator.getPixelAt (100, 2), pal (9)));

    const auto withArrow = render (200, 28, [&] (juce::Graphics& g)
                                   { lnf.drawPopupMenuItem (g, { 0, 0, 200, 28 }, false, true, false, false, true,
                                                            "Size", {}, nullptr, nullptr); });
    // The chevron sits in the last 24 units of the row.
    EXPECT_GT (looktest::ink (withArrow, { 170, 6, 24, 16 }), 1.5);
}

TEST_F (LookAndFeelTest, TooltipOpensAwayFromTheNearestEdges)
{
    const juce::String tip = "DISTANCE\nHow far away the sound is.";
    const auto layout = lnf.tooltipLayout (tip);
    // The expected size is the text layout rounded up, plus 24 across and 16 down. It is computed
    // here because the text's extent depends on the font.
    const int w = (int) std::ceil (layout.getWidth()) + 24, h = (int) std::ceil (layout.getHeight()) + 16;
    const juce::Rectangle<int> parent (0, 0, 960, 600);

    struct Case
    {
        const char* name;
        juce::Point<int> mouse;
        juce::Point<int> topLeft;
    };
    // To the right of the mouse the gap is 24 and below it 6; when flipped, the gaps are 12 and 6.
    // So (100, 100) gives (124, 106), while (800, 500) puts the tooltip's lower right corner at
    // (788, 494). A mouse exactly in the centre is not flipped. At (950, 595) the ordinary flip
    // already gives the expected place.
    const std::vector<Case> cases = {
        { "upper left", { 100, 100 }, { 124, 106 } },
        { "upper right", { 800, 100 }, { 800 - w - 12, 106 } },
        { "lower left", { 100, 500 }, { 124, 500 - h - 6 } },
        { "lower right", { 800, 500 }, { 800 - w - 12, 500 - h - 6 } },
        { "centre counts as the upper left half", { 480, 300 }, { 504, 306 } },
        { "clamped into the parent", { 950, 595 }, { 950 - w - 12, 595 - h - 6 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto bounds = lnf.getTooltipBounds (tip, c.mouse, parent);
        EXPECT_EQ (bounds, juce::Rectangle<int> (c.topLeft.x, c.topLeft.y, w, h));
    }

    // Clamped at the right edge of a small parent.
    EXPECT_EQ (lnf.getTooltipBounds (tip, { 140, 10 }, { 0, 0, 300, 200 }), juce::Rectangle<int> (300 - w, 16, w, h));

    // A parent smaller than the tooltip holds it at its origin, cut to its size.
    EXPECT_EQ (lnf.getTooltipBounds (tip, { 30, 20 }, { 10, 10, 60, 20 }), juce::Rectangle<int> (10, 10, 60, 20));
}

TEST_F (LookAndFeelTest, TooltipTitleLineIsBold)
{
    // Lists font and colour of the text runs from first line to last, so front() belongs to the
    // title and back() to the end of the body. The values are copied because the layout dies with
    // the call.
    auto runFonts = [&] (const juce::String& text)
    {
        std::vector<std::pair<juce::Font, juce::Colour>> runs;
        const auto layout = lnf.tooltipLayout (text);
        for (int i = 0; i < layout.getNumLines(); ++i)
            for (auto* run : layout.getLine (i).runs)
                runs.emplace_back (run->font, run->colour);
        return runs;
    };

    const auto titleOnly = runFonts ("UNDO");
    // Without this, an empty layout would skip the loop below and pass.
    ASSERT_FALSE (titleOnly.empty());
    for (const auto& [font, colour] : titleOnly)
    {
        EXPECT_EQ (font.getTypefacePtr(), looktest::fonts().bold);
        EXPECT_FLOAT_EQ (font.getHeight(), 14.0f);
        EXPECT_EQ (colour, pal (4));
    }

    const auto twoLines = runFonts ("UNDO\nCtrl+Z");
    // Must stop the test on failure: front() and back() are undefined on an empty vector, and with
    // a single run they would be the same one.
    ASSERT_GE (twoLines.size(), 2u);
    EXPECT_EQ (twoLines.front().first.getTypefacePtr(), looktest::fonts().bold);
    EXPECT_EQ (twoLines.back().first.getTypefacePtr(), looktest::fonts().regular);
    EXPECT_FLOAT_EQ (twoLines.back().first.getHeight(), 13.5f);
    EXPECT_EQ (twoLines.back().second, pal (5));
    EXPECT_EQ (lnf.tooltipLayout ("UNDO\nCtrl+Z").getNumLines(), 2);

    // Long bodies wrap by word within 320.
    const auto wrapped = lnf.tooltipLayout ("DISTANCE\nHow far away the sound is, from half a metre to 100 metres. "
                                            "Further is duller, thinner, softer, narrower and more of the place.");
    EXPECT_LE (wrapped.getWidth(), 320.0f);
    // The text has one line break, so without wrapping it would have just two lines.
    EXPECT_GT (wrapped.getNumLines(), 2);
}

TEST_F (LookAndFeelTest, PrimaryButtonsAreLight)
{
    struct Case
    {
        const char* text;
        const char* componentId;
        bool toggled, highlighted, down;
        juce::Colour fill, outline;
    };
    const auto light = pal (4);
    // The match on the text is case-sensitive: "OK" is light, "ok" is not. The id "primary" makes
    // a button light whatever its text. Being pressed wins over being highlighted: the last
    // "Close" row expects pal (1) darkened, not pal (2).
    const std::vector<Case> cases = {
        { "OK", "", false, false, false, light, light },
        { "Save", "", false, false, false, light, light },
        { "Apply", "", true, false, false, light, light },
        { "Download", "primary", false, false, false, light, light },
        { "ok", "", false, false, false, pal (1), pal (3) },
        { "Close", "", false, true, false, pal (2), pal (3) },
        { "OK", "", false, true, false, light.darker (0.08f), light },
        { "OK", "", false, false, true, light.darker (0.15f), light },
        { "Close", "", false, true, true, pal (1).darker (0.15f), pal (3) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.text) + (c.highlighted ? " highlighted" : "") + (c.down ? " down" : ""));
        juce::TextButton button (c.text);
        button.setComponentID (c.componentId);
        button.setToggleState (c.toggled, juce::dontSendNotification);
        button.setBounds (0, 0, 96, 28);
        // Red is passed as the button's own colour and appears in no expected value, so the
        // look-and-feel must ignore that argument.
        const auto image = render (96, 28, [&] (juce::Graphics& g)
                                   { lnf.drawButtonBackground (g, button, juce::Colours::red, c.highlighted, c.down); });
        EXPECT_TRUE (near (image.getPixelAt (10, 14), c.fill)) << describe (image.getPixelAt (10, 14));
        // The 1-unit outline is centred on the inset edge y = 1: half of it covers row 0.
        EXPECT_TRUE (near (image.getPixelAt (48, 0), pal (9).interpolatedWith (c.outline, 0.5f), 6))
            << describe (image.getPixelAt (48, 0));
    }
}

TEST_F (LookAndFeelTest, ButtonTextIsDarkOnPrimaryButtons)
{
    for (const auto& [text, expected] : std::vector<std::pair<const char*, juce::Colour>> {
             { "OK", pal (6) }, { "Cancel", pal (4) } })
    {
        SCOPED_TRACE (text);
        juce::TextButton button (text);
        button.setLookAndFeel (&lnf);
        button.setBounds (0, 0, 96, 28);
        // The whole button is painted through its look-and-feel, background and text together,
        // unlike the test above, which calls the background method alone.
        juce::Image image (juce::Image::RGB, 96, 28, true);
        {
            // The inner scope ends the Graphics before the pixels are read back.
            juce::Graphics g (image);
            button.paintEntireComponent (g, true);
        }
        // The pixel of the text farthest from the fill is the text colour.
        const auto fill = image.getPixelAt (10, 14);
        juce::Colour farthest = fill;
        // The search keeps away from the edges, where the outline and the corners could be farther
        // from the fill than the text is.
        for (int y = 6; y < 22; ++y)
            for (int x = 20; x < 76; ++x)
                if (looktest::channelDistance (image.getPixelAt (x, y), fill) > looktest::channelDistance (farthest, fill))
                    farthest = image.getPixelAt (x, y);
        EXPECT_TRUE (near (farthest, expected, 12)) << describe (farthest);
        // Detached while both objects still exist; a JUCE component must not go on using a
        // look-and-feel that has been destroyed.
        button.setLookAndFeel (nullptr);
    }
    juce::TextButton button ("X");
    // The font does not simply grow with the button: 11 at height 20 would be 22 at height 40, but
    // 15 is expected.
    EXPECT_FLOAT_EQ (lnf.getTextButtonFont (button, 20).getHeight(), 11.0f);
    EXPECT_FLOAT_EQ (lnf.getTextButtonFont (button, 40).getHeight(), 15.0f);
    // Either form of bold passes, the font's style flag or the kit's bold typeface.
    EXPECT_TRUE (lnf.getTextButtonFont (button, 40).isBold() || lnf.getTextButtonFont (button, 40).getTypefacePtr() == looktest::fonts().bold);
}

TEST_F (LookAndFeelTest, AlertBoxDrawsAccentBarAndTextInMainColour)
{
    // An AlertWindow cannot be built without a display; drawAlertBox draws this panel over its bounds.
    juce::AttributedString string;
    // The text is laid out in red on purpose: any red left in the picture means the panel used the
    // layout's own colours instead of its main colour.
    string.append ("Could not read the preset file.", looktest::fonts().font (false, 15.0f), juce::Colours::red);
    juce::TextLayout layout;
    layout.createLayout (string, 260.0f);

    const juce::Rectangle<int> textArea (20, 40, 260, 40);
    const auto image = render (300, 140, [&] (juce::Graphics& g) { lnf.drawAlertPanel (g, { 0, 0, 300, 140 }, textArea, layout); },
                               juce::Colours::white);
    // Row 35 lies just above the text area, so no glyph can disturb the probe. The accent bar
    // covers x = 30 and has ended by x = 50.
    EXPECT_TRUE (near (image.getPixelAt (30, 35), pal (7))) << describe (image.getPixelAt (30, 35));
    EXPECT_TRUE (near (image.getPixelAt (50, 35), pal (9)));
    EXPECT_TRUE (near (image.getPixelAt (150, 120), pal (9)));
    EXPECT_TRUE (near (image.getPixelAt (0, 0), juce::Colours::white, 3)); // rounded corner
    // The wide tolerance allows for the border being blended with its surroundings on the
    // outermost row.
    EXPECT_TRUE (near (image.getPixelAt (150, 0), pal (10), 40));

    // The two flags belong together: no red alone would also hold for a panel without text, so
    // some pixel must come close to pal (4) as well.
    bool anyRed = false, anyLight = false;
    for (int y = 40; y < 80; ++y)
        for (int x = 20; x < 280; ++x)
        {
            const auto p = image.getPixelAt (x, y);
            anyRed |= p.getRed() > p.getGreen() + 60;
            anyLight |= near (p, pal (4), 10);
        }
    EXPECT_FALSE (anyRed);
    EXPECT_TRUE (anyLight);

    EXPECT_EQ (lnf.getAlertBoxWindowFlags(), 1);
    EXPECT_FLOAT_EQ (lnf.getAlertWindowTitleFont().getHeight(), 17.0f);
    EXPECT_EQ (lnf.getAlertWindowTitleFont().getTypefacePtr(), looktest::fonts().bold);
    EXPECT_FLOAT_EQ (lnf.getAlertWindowMessageFont().getHeight(), 15.0f);
    EXPECT_FLOAT_EQ (lnf.getAlertWindowFont().getHeight(), 14.0f);
}

TEST_F (LookAndFeelTest, LabelFonts)
{
    juce::Label placeholder ("a", "text");
    // A font without a named typeface is replaced by the kit's typeface of the same weight, and
    // its height is kept.
    placeholder.setFont (juce::Font (13.0f, juce::Font::bold));
    const auto kit = lnf.getLabelFont (placeholder);
    EXPECT_EQ (kit.getTypefacePtr(), looktest::fonts().bold);
    EXPECT_FLOAT_EQ (kit.getHeight(), 13.0f);

    placeholder.setFont (juce::Font (12.0f));
    EXPECT_EQ (lnf.getLabelFont (placeholder).getTypefacePtr(), looktest::fonts().regular);

    juce::Label named ("b", "text");
    // A typeface chosen by name must be left alone. Only the name is compared.
    named.setFont (juce::Font ("DejaVu Sans Mono", 12.0f, juce::Font::plain));
    EXPECT_EQ (lnf.getLabelFont (named).getTypefaceName(), "DejaVu Sans Mono");
}

TEST_F (LookAndFeelTest, PointingHandOverControls)
{
    juce::TextButton button;
    juce::Slider slider;
    juce::ComboBox combo;
    juce::Label label;
    const juce::MouseCursor hand (juce::MouseCursor::PointingHandCursor);
    EXPECT_TRUE (lnf.getMouseCursorFor (button) == hand);
    EXPECT_TRUE (lnf.getMouseCursorFor (slider) == hand);
    EXPECT_TRUE (lnf.getMouseCursorFor (combo) == hand);
    // The label is the counterexample: the hand must not be returned for all components alike.
    EXPECT_FALSE (lnf.getMouseCursorFor (label) == hand);
}

TEST_F (LookAndFeelTest, PopupChromeAndTooltipFrame)
{
    // White does not count as near the expected colours, so both probes prove that the method
    // painted the border and the inside itself.
    const auto background = render (100, 60, [&] (juce::Graphics& g) { lnf.drawPopupMenuBackground (g, 100, 60); },
                                    juce::Colours::white);
    EXPECT_TRUE (near (background.getPixelAt (0, 30), pal (10)));
    EXPECT_TRUE (near (background.getPixelAt (50, 30), pal (9)));

    const auto up = render (40, 20, [&] (juce::Graphics& g) { lnf.drawPopupMenuUpDownArrow (g, 40, 20, true); },
                            juce::Colours::white);
    EXPECT_TRUE (near (up.getPixelAt (20, 11), pal (5), 30)) << describe (up.getPixelAt (20, 11));
    // The arrow brings its own background: away from the chevron the white must be covered.
    EXPECT_TRUE (near (up.getPixelAt (3, 3), pal (9)));

    const auto tip = render (200, 50, [&] (juce::Graphics& g) { lnf.drawTooltip (g, "UNDO\nCtrl+Z", 200, 50); },
                             juce::Colours::white);
    EXPECT_TRUE (near (tip.getPixelAt (0, 0), juce::Colours::white, 3));
    // This point lies beyond the text region measured below, which ends at x = 188 and y = 42, so
    // it shows the plain fill.
    EXPECT_TRUE (near (tip.getPixelAt (190, 45), pal (9)));
    // The region is the tooltip less 12 units at each side and 8 at top and bottom, the same 24
    // and 16 that getTooltipBounds adds to the text.
    EXPECT_GT (looktest::ink (tip, { 12, 8, 176, 34 }), 20.0);
}

// A menu long enough to scroll draws its arrows over the items, moving only the
// origin to the arrow's band: the arrow must paint that band and nothing else.
TEST_F (LookAndFeelTest, ScrollArrowsPaintOnlyTheirBand)
{
    struct Case
    {
        bool up;
        int bandTop;
    };
    // In an image 100 high, the 24-row bands are rows 0 to 23 for the up arrow and 76 to 99 for
    // the down arrow.
    for (const auto& c : { Case { true, 0 }, Case { false, 76 } })
    {
        const auto menu = render (200, 100, [&] (juce::Graphics& g)
                                  {
                                      // Only the origin moves and no clip is set, so a fillAll
                                      // inside the arrow method would colour the whole image, not
                                      // just the band.
                                      g.setOrigin (0, c.bandTop);
                                      lnf.drawPopupMenuUpDownArrow (g, 200, 24, c.up);
                                  },
                                  juce::Colours::white);
        SCOPED_TRACE (c.up ? "up arrow" : "down arrow");
        EXPECT_TRUE (near (menu.getPixelAt (100, c.bandTop + 12), pal (5), 30))
            << describe (menu.getPixelAt (100, c.bandTop + 12));
        EXPECT_TRUE (near (menu.getPixelAt (4, c.bandTop + 4), pal (9)));
        // Rows inside the band under test are skipped: row 0 for the up arrow and row 99 for the
        // down arrow. Each therefore checks the other's end of the menu.
        for (const int y : { 0, 30, 50, 70, 99 })
            if (y < c.bandTop || y >= c.bandTop + 24)
                EXPECT_TRUE (near (menu.getPixelAt (100, y), juce::Colours::white)) << "row " << y;
    }
}

TEST_F (LookAndFeelTest, TextEditorFieldAndUnfocusedOutline)
{
    // The editor is never shown, so it cannot have keyboard focus and the outline is drawn in its
    // unfocused colour.
    juce::TextEditor editor;
    editor.setBounds (0, 0, 120, 30);
    const auto image = render (120, 30, [&] (juce::Graphics& g)
                               {
                                   // Background first, then outline, so that the fill does not
                                   // cover the border probed at row 0.
                                   lnf.fillTextEditorBackground (g, 120, 30, editor);
                                   lnf.drawTextEditorOutline (g, 120, 30, editor);
                               },
                               juce::Colours::white);
    EXPECT_TRUE (near (image.getPixelAt (60, 15), pal (1)));
    EXPECT_TRUE (near (image.getPixelAt (60, 0), pal (10), 40)) << describe (image.getPixelAt (60, 0));
    EXPECT_TRUE (near (image.getPixelAt (0, 0), juce::Colours::white, 3)); // rounded corner
}
