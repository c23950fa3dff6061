/*
 * Checks a two-row level meter with sixteen LEDs per row and a decibel readout that follows the
 * louder channel. The tests feed linear peaks and elapsed seconds to update, then inspect the
 * stored levels, the readout text, rendered pixels or the rectangles asked to repaint. Time enters
 * only through that argument, so nothing here waits on a clock. Levels carry over from one update
 * to the next, which makes the order of calls within a test matter.
 */
#include "WidgetTestSupport.h"

#include "ui/LedMeter.h"
#include "ui/Palette.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using widgettest::RepaintRecorder;

namespace
{
float gainOf (float decibels) { return std::pow (10.0f, decibels / 20.0f); }

struct Meter : ::testing::Test
{
    Meter() { meter.setBounds (24, 544, 120, 56); }
    tessel::LedMeter meter { &widgettest::fonts(), "IN" };
};
} // namespace

TEST_F (Meter, FallsAt26DecibelsPerSecondFromFullScale)
{
    struct Case
    {
        float seconds;
        const char* readout;
        int lit;
    };
    // Each LED covers 3 dB above -48 dB. After half a second the level is -13 dB, and (48 - 13) /
    // 3 = 11.67 rounds to 12 lit. At 1.79 s it is -46.54 dB, too low for the first LED though the
    // readout still gives a number; 1.87 s reaches -48.62 dB, where the text turns to -INF.
    const std::vector<Case> cases = {
        { 0.0f, "0.0 DB", 16 },      { 0.5f, "-13.0 DB", 12 },  { 1.0f, "-26.0 DB", 7 },
        { 1.79f, "-46.5 DB", 0 },    { 1.85f, "-48.1 DB", 0 },  { 1.87f, "-INF DB", 0 },
    };
    for (const auto& c : cases)
    {
        tessel::LedMeter m (&widgettest::fonts(), "IN");
        m.update (1.0f, 1.0f, 1.0f / 30.0f);
        m.update (0.0f, 0.0f, c.seconds);
        EXPECT_EQ (m.readoutText(), c.readout) << c.seconds;
        EXPECT_EQ (tessel::LedMeter::litCount (m.levels[0]), c.lit) << c.seconds;
        EXPECT_EQ (tessel::LedMeter::litCount (m.levels[1]), c.lit) << c.seconds;
    }
}

TEST_F (Meter, FallsFrameByFrameAndRisesAtOnce)
{
    meter.update (1.0f, 0.0f, 1.0f / 30.0f);
    // Fifteen frames of 1/30 s make the same half second as one 0.5 s step, so both ways must end
    // at -13 dB.
    for (int frame = 0; frame < 15; ++frame)
        meter.update (0.0f, 0.0f, 1.0f / 30.0f);
    EXPECT_EQ (meter.readoutText(), "-13.0 DB");
    EXPECT_EQ (tessel::LedMeter::litCount (meter.levels[0]), 12);

    meter.update (gainOf (-3.0f), 0.0f, 1.0f / 30.0f);
    EXPECT_NEAR (meter.levels[0], -3.0f, 1.0e-4f);
    EXPECT_EQ (meter.readoutText(), "-3.0 DB");
}

TEST (LedMeterCounts, OneLedPerThreeDecibelsTiesToEven)
{
    // The ties are -4.5, where 43.5 / 3 = 14.5 goes down to 14, and -1.5, where 46.5 / 3 = 15.5
    // goes up to 16. At +6 the quotient is 18, capped at 16.
    const std::vector<std::pair<float, int>> cases = {
        { -100.0f, 0 }, { -48.0f, 0 }, { -46.6f, 0 }, { -45.0f, 1 }, { -24.0f, 8 },
        { -4.5f, 14 },  { -1.5f, 16 }, { 0.0f, 16 },  { 6.0f, 16 },
    };
    for (auto [level, lit] : cases)
        EXPECT_EQ (tessel::LedMeter::litCount (level), lit) << level;
}

TEST_F (Meter, ReadoutTexts)
{
    const std::vector<std::pair<float, const char*>> cases = {
        { -100.0f, "-INF DB" }, { -48.5f, "-INF DB" }, { -48.4f, "-48.4 DB" },
        { -12.3f, "-12.3 DB" }, { 0.0f, "0.0 DB" },    { 6.0f, "6.0 DB" },
    };
    for (auto [level, text] : cases)
    {
        // Setting the level directly tests the text apart from the fall and the peak conversion.
        meter.readoutLevel = level;
        EXPECT_EQ (meter.readoutText(), text) << level;
    }
}

TEST_F (Meter, PeaksAboveFullScaleAndBadPeaks)
{
    meter.update (2.0f, 0.5f, 0.0f);
    EXPECT_EQ (meter.readoutText(), "6.0 DB");
    EXPECT_EQ (tessel::LedMeter::litCount (meter.levels[0]), 16);

    // None of these has a usable logarithm, so each must land on the -100 dB floor.
    for (float bad : { 0.0f, -0.5f, std::numeric_limits<float>::quiet_NaN() })
    {
        tessel::LedMeter m (&widgettest::fonts(), "OUT");
        m.update (bad, bad, 0.1f);
        EXPECT_EQ (m.levels[0], -100.0f) << bad;
        EXPECT_EQ (m.readoutText(), "-INF DB") << bad;
    }
}

TEST_F (Meter, StartsDarkAndTakesNoClicks)
{
    EXPECT_EQ (meter.readoutText(), "-INF DB");
    EXPECT_TRUE (meter.isOpaque());
    // Both start true so that the call has to clear them.
    bool self = true, children = true;
    meter.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_FALSE (children);
}

TEST_F (Meter, TopLedIsBlueOthersNearWhiteUnlitDim)
{
    meter.update (1.0f, gainOf (-24.0f), 0.0f); // L: all 16; R: 8
    const auto image = widgettest::render (meter);
    const auto& p = tessel::palette();
    const auto dim = p[0].overlaidWith (p[4].withAlpha (0.22f));

    for (int j = 0; j < 16; ++j)
    {
        const float x = 14.0f + 6.6f * (float) j;
        const auto left = widgettest::pixelAt (image, x, 23.0f);
        const auto right = widgettest::pixelAt (image, x, 32.0f);
        EXPECT_TRUE (widgettest::sameColour (left, j == 15 ? p[7] : p[4])) << "L " << j;
        EXPECT_TRUE (widgettest::sameColour (right, j < 8 ? p[4] : dim)) << "R " << j;
    }
    EXPECT_EQ (widgettest::pixelAt (image, 60.0f, 40.0f), p[0]); // the black panel between the rows and the readout
}

TEST_F (Meter, CaptionReadoutAndRowLabelsAreDrawn)
{
    meter.update (1.0f, 1.0f, 0.0f);
    const auto image = widgettest::render (meter);
    auto brightIn = [&] (juce::Rectangle<int> area) { return widgettest::brightest (image, area); };
    EXPECT_GT (brightIn ({ 50, 2, 20, 14 }), 0.8f);  // "IN"
    EXPECT_GT (brightIn ({ 30, 41, 60, 13 }), 0.5f); // "0.0 DB"
    EXPECT_GT (brightIn ({ 0, 18, 8, 10 }), 0.4f);   // "L"
    EXPECT_GT (brightIn ({ 0, 27, 8, 10 }), 0.4f);   // "R"
}

TEST_F (Meter, RepaintsOnlyTheChangedSpans)
{
    auto& recorder = RepaintRecorder::attachTo (meter);

    meter.update (0.0f, 1.0f, 1.0f / 30.0f); // only R lights, 0 -> 16, and the readout changes
    EXPECT_EQ (recorder.areas, (std::vector<juce::Rectangle<int>> { { 11, 29, 105, 6 }, { 0, 41, 120, 13 } }));
    EXPECT_FALSE (recorder.whole);

    recorder.clear();
    meter.update (0.0f, 1.0f, 1.0f / 30.0f); // a steady signal costs nothing
    EXPECT_FALSE (recorder.any());

    recorder.clear();
    // One second would allow a fall to -26 dB, but the new peak stops it at -6 dB, and (48 - 6) /
    // 3 = 14.
    meter.update (0.0f, gainOf (-6.0f), 1.0f); // R falls to -6 dB: 16 -> 14, LEDs 14 and 15
    EXPECT_EQ (recorder.areas, (std::vector<juce::Rectangle<int>> { { 103, 29, 13, 6 }, { 0, 41, 120, 13 } }));

    recorder.clear();
    // R stays the louder channel at -6 dB, so lighting L's first LED leaves the readout alone.
    meter.update (gainOf (-45.0f), gainOf (-6.0f), 1.0f / 30.0f); // L: 0 -> 1; R steady, readout unchanged
    EXPECT_EQ (recorder.areas, (std::vector<juce::Rectangle<int>> { { 11, 20, 6, 6 } }));
}
