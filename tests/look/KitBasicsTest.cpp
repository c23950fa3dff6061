/*
 * Checks the building blocks of the look: two colour tables, the pair of embedded typefaces, the
 * layout of upper-cased multi-line text and the rule that marks a button as primary. The font and
 * text tests share one FontPair, built on first use by embeddedFonts. Expected text sizes are
 * worked out in the tests from measured widths or written-out layout arithmetic. One test goes
 * further and looks for drawn ink in an image.
 */
#include "ui/FontPair.h"
#include "ui/MultilineText.h"
#include "ui/Palette.h"
#include "ui/PrimaryButton.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <limits>

namespace
{
// Returns a reference to one pair built on the first call, so tests can compare typeface pointers
// from separate calls and the fonts are loaded only once.
const tessel::FontPair& embeddedFonts()
{
    static const tessel::FontPair pair = tessel::FontPair::fromEmbeddedFonts();
    return pair;
}
} // namespace

TEST (Palette, EntriesByIndex)
{
    const std::vector<std::pair<int, juce::uint32>> main = {
        { 0, 0xff000000 }, { 1, 0xff1b1b1d }, { 2, 0xff2a2a2e }, { 3, 0xff2e2e33 },  { 4, 0xfff4f4f4 },  { 5, 0xffa9abb0 },
        { 6, 0xff000000 }, { 7, 0xff5fa8d3 }, { 8, 0xffffb340 }, { 9, 0xff121214 }, { 10, 0xff34353a }, { 11, 0xff2a2b30 },
    };
    ASSERT_EQ (tessel::palette().size(), main.size());
    for (auto [index, argb] : main)
        EXPECT_EQ (tessel::palette()[(size_t) index].getARGB(), argb) << index;

    const std::vector<juce::uint32> control = { 0xfff4f4f5, 0xffa7a9b0, 0xff6c6e76, 0xff0c0d0f,
                                                0xff1b1c20, 0xff2a2c31, 0x24ffffff, 0xff0b0b0d };
    // Entry 6, 0x24ffffff, is the one translucent colour here: its alpha is 0x24, or 36 of 255.
    ASSERT_EQ (tessel::controlPalette().size(), control.size());
    for (size_t i = 0; i < control.size(); ++i)
        EXPECT_EQ (tessel::controlPalette()[i].getARGB(), control[i]) << i;

    EXPECT_EQ (&tessel::palette(), &tessel::palette()); // one table for the process
}

TEST (FontPair, EmbeddedTypefacesLoad)
{
    const auto& fonts = embeddedFonts();
    // A null pointer must end the test here, since getName is called through regular below.
    ASSERT_NE (fonts.regular, nullptr);
    ASSERT_NE (fonts.bold, nullptr);
    EXPECT_EQ (fonts.regular->getName(), "DM Sans");
    EXPECT_EQ (fonts.font (false, 15.0f).getTypefacePtr(), fonts.regular);
    EXPECT_EQ (fonts.font (true, 15.0f).getTypefacePtr(), fonts.bold);
    EXPECT_FLOAT_EQ (fonts.font (true, 17.0f).getHeight(), 17.0f);
}

TEST (FontPair, MissingTypefaceFallsBackToDefaultSansSerif)
{
    // With only regular set, a bold request must not borrow the regular face: it gets the default
    // sans serif with the bold style, and height and kerning still carry over.
    tessel::FontPair noBold;
    noBold.regular = embeddedFonts().regular;

    const auto font = noBold.font (true, 13.0f, 0.06f);
    EXPECT_EQ (font.getTypefaceName(), juce::Font::getDefaultSansSerifFontName());
    EXPECT_TRUE (font.isBold());
    EXPECT_FLOAT_EQ (font.getHeight(), 13.0f);
    EXPECT_FLOAT_EQ (font.getExtraKerningFactor(), 0.06f);

    const auto plain = tessel::FontPair().font (false, 11.0f);
    EXPECT_FALSE (plain.isBold());
    EXPECT_EQ (plain.getTypefaceName(), juce::Font::getDefaultSansSerifFontName());
}

TEST (FontPair, ExtraKerning)
{
    const auto& fonts = embeddedFonts();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float own = fonts.font (true, 20.0f, 0.0f).getStringWidthFloat ("DISTANCE");
    EXPECT_FLOAT_EQ (fonts.font (true, 20.0f, 0.0f).getExtraKerningFactor(), 0.0f);
    EXPECT_GT (fonts.font (true, 20.0f, 0.06f).getStringWidthFloat ("DISTANCE"), own);
    EXPECT_GT (fonts.font (true, 20.0f, 0.14f).getStringWidthFloat ("DISTANCE"),
               fonts.font (true, 20.0f, 0.06f).getStringWidthFloat ("DISTANCE"));
    EXPECT_TRUE (std::isnan (fonts.font (true, 20.0f, nan).getExtraKerningFactor())); // NaN is "not 0"
}

TEST (FontPair, CopiesShareTheTypefaces)
{
    const auto copy = embeddedFonts();
    EXPECT_EQ (copy.regular.get(), embeddedFonts().regular.get());
    EXPECT_EQ (copy.bold.get(), embeddedFonts().bold.get());
}

TEST (MultilineText, SingleLineFitsOrShrinks)
{
    const auto& fonts = embeddedFonts();
    const float naturalWidth = fonts.font (true, 14.0f, 0.14f).getStringWidthFloat ("ROOM");

    struct Case
    {
        const char* name;
        float areaWidth;
        float expectedHeight;
        float expectedKerning;
    };
    // The layout keeps 8 units of the width free, hence the + 8 in each case. At 0.8 of the
    // natural width the height becomes 14 * 0.8 = 11.2 and the kerning drops to 0.10. At 0.5 the
    // height stops at 14 * 0.72 = 10.08.
    const std::vector<Case> cases = {
        { "fits", naturalWidth + 8.0f, 14.0f, 0.14f },
        { "shrinks", (naturalWidth * 0.8f) + 8.0f, 14.0f * 0.8f, 0.10f },
        { "floor at 72 %", (naturalWidth * 0.5f) + 8.0f, 14.0f * 0.72f, 0.10f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The text goes in as lower case and must come back in upper case. The run keeps the whole
        // area; only its font reacts to a lack of width.
        const auto layout = tessel::layoutMultilineText (fonts, "room", { 10, 20, c.areaWidth, 30 },
                                                         juce::Colours::red, 14.0f);
        ASSERT_EQ (layout.runs.size(), 1u);
        const auto& run = layout.runs[0];
        EXPECT_EQ (run.text, "ROOM");
        EXPECT_NEAR (run.font.getHeight(), c.expectedHeight, 1e-3);
        EXPECT_FLOAT_EQ (run.font.getExtraKerningFactor(), c.expectedKerning);
        EXPECT_TRUE (run.font.isBold());
        EXPECT_EQ (run.area, juce::Rectangle<float> (10, 20, c.areaWidth, 30));
        EXPECT_EQ (run.justification, juce::Justification (juce::Justification::centred));
        EXPECT_EQ (run.colour, juce::Colours::red);
    }
}

TEST (MultilineText, LinesStackAroundTheCentre)
{
    const auto layout = tessel::layoutMultilineText (embeddedFonts(), "level\nlock\nx", { 0, 0, 200, 40 },
                                                     juce::Colours::white, 12.0f);
    ASSERT_EQ (layout.runs.size(), 3u);

    // With more than one line the height is cut to 0.92: h1 = 11.04, and each box is 2 higher,
    // step1 = 13.04. The first box ends at the area's middle, 20, so it starts at 6.96, and the
    // rest of the text gets the box from 20 to 33.04.
    const float h1 = 0.92f * 12.0f, step1 = h1 + 2.0f, top1 = 20.0f - step1;
    EXPECT_EQ (layout.runs[0].text, "LEVEL");
    EXPECT_EQ (layout.runs[0].area, juce::Rectangle<float> (0, top1, 200, step1));
    EXPECT_NEAR (layout.runs[0].font.getHeight(), h1, 1e-4);

    // The third line is split again inside the second box at 0.92 of the reduced height.
    const float h2 = 0.92f * h1, step2 = h2 + 2.0f, top2 = top1 + step1 + step1 / 2.0f - step2;
    // Around that box's middle, 26.52, h2 = 10.157 and step2 = 12.157, which puts LOCK at 14.363
    // and X at 26.52.
    EXPECT_EQ (layout.runs[1].text, "LOCK");
    EXPECT_EQ (layout.runs[1].area, juce::Rectangle<float> (0, top2, 200, step2));
    EXPECT_NEAR (layout.runs[1].font.getHeight(), h2, 1e-4);
    EXPECT_EQ (layout.runs[2].text, "X");
    EXPECT_EQ (layout.runs[2].area, juce::Rectangle<float> (0, top2 + step2, 200, step2));
}

TEST (MultilineText, DrawsCentredInk)
{
    juce::Image image (juce::Image::ARGB, 120, 40, true);
    {
        juce::Graphics g (image);
        tessel::drawMultilineText (g, embeddedFonts(), "hall", { 0, 0, 120, 40 }, juce::Colours::white, 14.0f);
    }
    // Starts as a box turned inside out, so the first ink pixel sets all four edges. If nothing is
    // drawn, right stays at -1 and the assertion after the loop fails.
    int left = 120, right = -1, top = 40, bottom = -1;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x)
            if (image.getPixelAt (x, y).getAlpha() > 60)
                left = std::min (left, x), right = std::max (right, x), top = std::min (top, y),
                bottom = std::max (bottom, y);
    ASSERT_GE (right, 0);
    EXPECT_NEAR ((left + right) / 2.0, 60.0, 3.0);
    EXPECT_NEAR ((top + bottom) / 2.0, 20.0, 3.0);
}

TEST (PrimaryButton, Rules)
{
    struct Case
    {
        const char* text;
        const char* componentId;
        bool toggled;
        bool primary;
    };
    // Matches are exact and case-sensitive: "OK" and "Save" count, "ok" and "OK " with a trailing
    // space do not. Being toggled or having the component ID "primary" makes Cancel primary too,
    // but "Primary" does not.
    const std::vector<Case> cases = {
        { "OK", "", false, true },     { "Save", "", false, true },      { "ok", "", false, false },
        { "save", "", false, false },  { "OK ", "", false, false },      { "Cancel", "", true, true },
        { "Cancel", "primary", false, true }, { "Cancel", "Primary", false, false }, { "Close", "", false, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.text) + " / " + c.componentId);
        juce::TextButton button (c.text);
        button.setComponentID (c.componentId);
        button.setToggleState (c.toggled, juce::dontSendNotification);
        EXPECT_EQ (tessel::isPrimaryButton (button), c.primary);
    }
}
