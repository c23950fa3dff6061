/*
 * Checks how a distance in metres becomes lit cells, a text readout and repaints in the DISTANCE
 * NOW strip. Each test gets a new 164 x 56 strip from the fixture, sets a distance, then looks at
 * the stored value and layout, at pixels of a rendered image, or at the areas a RepaintRecorder
 * saw. The strip keeps a lit and an unlit image for the current pixel scale, and a new distance
 * only changes how much of the lit one shows.
 */
#include "WidgetTestSupport.h"

#include "editor/DistanceStrip.h"
#include "ui/Palette.h"

#include <gtest/gtest.h>

using widgettest::RepaintRecorder;

namespace
{
struct Strip : ::testing::Test
{
    Strip() { strip.setBounds (610, 544, 164, 56); }
    DistanceStrip strip { &widgettest::fonts() };
};

// Centre of cell j, before scaling. Cells are 6 wide and step 6.6 from x = 29.5, so cell 0 is
// centred at 32.5 and cell 15 at 131.5.
float cellX (int j) { return 32.5f + 6.6f * (float) j; }
} // namespace

TEST_F (Strip, StartsAtEightMetresNamedAndOpaque)
{
    EXPECT_FLOAT_EQ (strip.distance, 8.0f);
    EXPECT_EQ (strip.litCells(), 8);
    EXPECT_EQ (strip.getName(), "DISTANCE NOW meter");
    EXPECT_TRUE (strip.isOpaque());
    // Both start as the opposite of what is expected, so the call has to write them.
    bool self = false, children = true;
    strip.getInterceptsMouseClicks (self, children);
    EXPECT_TRUE (self);
    EXPECT_FALSE (children);
}

TEST_F (Strip, CellsLightOnALogScaleClamped)
{
    struct Case
    {
        float metres, stored;
        int cells;
        const char* text;
    };
    // Distances are held to 0.5 to 100 m before they are stored, and the lowest still lights one
    // cell. The scale is logarithmic: 8 to 16 m adds two cells, and the six left cover 16 to 100
    // m.
    const std::vector<Case> cases = {
        { 0.2f, 0.5f, 1, "0.5 M" }, { 0.5f, 0.5f, 1, "0.5 M" },      { 1.0f, 1.0f, 2, "1.0 M" },
        { 8.0f, 8.0f, 8, "8.0 M" }, { 16.0f, 16.0f, 10, "16 M" },    { 100.0f, 100.0f, 16, "100 M" },
        { 1000.0f, 100.0f, 16, "100 M" },
    };
    const auto& p = tessel::palette();
    for (const auto& c : cases)
    {
        strip.setDistance (c.metres);
        EXPECT_FLOAT_EQ (strip.distance, c.stored) << c.metres;
        EXPECT_EQ (strip.litCells(), c.cells) << c.metres;
        EXPECT_EQ (strip.layout().runs.back().text, c.text) << c.metres;

        for (float scale : { 1.0f, 2.0f })
        {
            const auto image = widgettest::render (strip, scale);
            for (int j = 0; j < 16; ++j)
            {
                const auto colour = widgettest::pixelAt (image, cellX (j) * scale, 28.0f * scale);
                if (j < c.cells)
                    EXPECT_EQ (colour, p[7]) << c.metres << " m, cell " << j << ", scale " << scale;
                else
                    EXPECT_LT (colour.getPerceivedBrightness(), 0.3f) << c.metres << " m, cell " << j;
            }
        }
    }
}

TEST_F (Strip, LitClipAtOneHundredMetresEndsAfterTheLastCell)
{
    strip.setDistance (100.0f);
    const auto image = widgettest::render (strip);
    EXPECT_EQ (widgettest::pixelAt (image, cellX (15), 28.0f), tessel::palette()[7]);
    // Cell 15 ends at 134.5, so this point at 135.5 must show the background.
    EXPECT_EQ (widgettest::pixelAt (image, cellX (15) + 4.0f, 28.0f), tessel::palette()[0]);
    EXPECT_EQ (strip.cellSpan (0, 16), juce::Rectangle<int> (29, 25, 106, 6)); // 105 wide from x = 29.5
}

TEST_F (Strip, DrawsWhateverColourTheParentLeftSet)
{
    juce::Image image (juce::Image::ARGB, 164, 56, true);
    {
        juce::Graphics g (image);
        // Graphics::drawImage uses the opacity of the current colour, so the strip has to set its
        // own or its images would vanish here.
        g.setColour (juce::Colours::transparentBlack);
        strip.paintEntireComponent (g, true);
    }
    EXPECT_EQ (widgettest::pixelAt (image, cellX (0), 28.0f), tessel::palette()[7]);
    EXPECT_EQ (widgettest::pixelAt (image, 2.0f, 2.0f), tessel::palette()[0]);
}

TEST_F (Strip, CaptionAndMetresAreDrawn)
{
    const auto image = widgettest::render (strip);
    EXPECT_GT (widgettest::brightest (image, { 30, 2, 104, 14 }), 0.8f); // DISTANCE NOW
    EXPECT_GT (widgettest::brightest (image, { 60, 41, 44, 13 }), 0.5f); // 8.0 M
}

TEST_F (Strip, RepaintsOnlyChangedCellsAndTheReadout)
{
    auto& recorder = RepaintRecorder::attachTo (strip);

    strip.setDistance (16.0f); // 8 -> 10 cells: cells 8 and 9, and 8.0 M -> 16 M
    // Cell 8 starts at 82.3 and cell 9 ends at 94.9; rounded outwards that is 82 to 95, 13 wide.
    // The readout is repainted over the full width.
    EXPECT_EQ (recorder.areas, (std::vector<juce::Rectangle<int>> { { 82, 25, 13, 6 }, { 0, 41, 164, 13 } }));
    const auto cells = recorder.areas.front();
    EXPECT_TRUE (cells.contains (juce::Rectangle<float> (cellX (8) - 2, 26, 4, 4).getSmallestIntegerContainer()));
    EXPECT_TRUE (cells.contains (juce::Rectangle<float> (cellX (9) - 2, 26, 4, 4).getSmallestIntegerContainer()));
    EXPECT_FALSE (cells.intersects (juce::Rectangle<float> (cellX (7) - 2, 26, 4, 4).getSmallestIntegerContainer()));
    EXPECT_FALSE (cells.intersects (juce::Rectangle<float> (cellX (10) - 2, 26, 4, 4).getSmallestIntegerContainer()));

    strip.setDistance (8.0f);
    // Going back to 8 m repaints too, so those areas are dropped first.
    recorder.clear();
    strip.setDistance (8.02f); // same cells, same text
    EXPECT_FALSE (recorder.any());

    strip.setDistance (std::numeric_limits<float>::quiet_NaN()); // not a reading: ignored
    EXPECT_FALSE (recorder.any());
    EXPECT_FLOAT_EQ (strip.distance, 8.02f);
}

TEST_F (Strip, PrerendersOncePerPixelScale)
{
    widgettest::render (strip, 1.0f);
    EXPECT_FLOAT_EQ (strip.prerenderScale, 1.0f);
    EXPECT_EQ (strip.litImage.getWidth(), 164);
    const auto* first = strip.litImage.getPixelData();

    strip.setDistance (50.0f);
    widgettest::render (strip, 1.0f);
    EXPECT_EQ (strip.litImage.getPixelData(), first); // a new distance is a clip, not a render

    widgettest::render (strip, 2.0f);
    EXPECT_FLOAT_EQ (strip.prerenderScale, 2.0f);
    EXPECT_EQ (strip.litImage.getWidth(), 328);
    EXPECT_EQ (strip.unlitImage.getHeight(), 112);

    widgettest::render (strip, 0.1f); // tiny scales are taken as 0.25
    EXPECT_FLOAT_EQ (strip.prerenderScale, 0.25f);
    EXPECT_EQ (strip.litImage.getWidth(), 41);
}
