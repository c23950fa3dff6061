/*
 * Checks the conversions between control positions, metres, decibels and the texts people read and
 * type. Tables of cases pin the curve, each formatter and each parser, including out-of-range, NaN
 * and unreadable input. The last test joins the two directions, sending positions through text and
 * back and allowing only the error that the printed digits cause.
 */
#include "processor/ValueTexts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
struct CurveCase
{
    float x;
    float metres;
    float tolerance;
};

TEST (DistanceCurve, MapsControlPositionsToMetres)
{
    const CurveCase cases[] = {
        { 0.0f, 0.5f, 1e-6f },  { 1.0f, 100.0f, 1e-3f }, { 0.35f, 7.9994f, 1e-3f }, { 0.1f, 1.8f, 0.05f },
        { 0.5f, 15.8f, 0.05f }, { 0.8f, 50.6f, 0.05f },  { -1.0f, 0.5f, 1e-6f },    { 2.0f, 100.0f, 1e-3f },
    };
    // Positions outside 0 to 1 are held at the ends: -1 gives 0.5 m and 2 gives 100 m.
    for (const auto& c : cases)
        EXPECT_NEAR (ynd::normalisedToMetres (c.x), c.metres, c.tolerance) << c.x;
    // NaN lands at the near end, so it can't travel on into the result.
    EXPECT_FLOAT_EQ (ynd::normalisedToMetres (std::numeric_limits<float>::quiet_NaN()), 0.5f);
}

TEST (DistanceCurve, RisesMonotonically)
{
    // Starts below the curve's lowest value of 0.5 m, so the first comparison holds. Equal
    // neighbours are allowed; only a fall fails.
    float previous = 0.0f;
    for (int i = 0; i <= 1000; ++i)
    {
        const float m = ynd::normalisedToMetres ((float) i / 1000.0f);
        EXPECT_GE (m, previous);
        previous = m;
    }
}

struct TextCase
{
    const char* what;
    juce::String actual;
    const char* expected;
};

TEST (ValueTexts, ShowValuesAsTheEditorAndTheHostPrintThem)
{
    const TextCase cases[] = {
        { "metres 0.5", ynd::metresText (0.5f), "0.5 M" },
        { "metres 9.94", ynd::metresText (9.94f), "9.9 M" },
        { "metres 9.96", ynd::metresText (9.96f), "10 M" },
        { "metres 16.4", ynd::metresText (16.4f), "16 M" },
        { "metres 100", ynd::metresText (100.0f), "100 M" },
        { "distance 0.35", ynd::distanceValueText (0.35f), "8.0 M" },
        { "distance param 0.35", ynd::distanceParamText (0.35f, 8), "8.0 m" },
        { "distance param 0.4", ynd::distanceParamText (0.4f, 8), "10 m" },
        { "distance param 1", ynd::distanceParamText (1.0f, 8), "100 m" },
        { "distance param 0", ynd::distanceParamText (0.0f, 8), "0.5 m" },
        { "percent 0.35", ynd::percentText (0.35f), "35 %" },
        { "percent 1.7", ynd::percentText (1.7f), "100 %" },
        { "percent -0.2", ynd::percentText (-0.2f), "0 %" },
        { "percent NaN", ynd::percentText (std::numeric_limits<float>::quiet_NaN()), "0 %" },
        { "percent 0.125 (ties to even)", ynd::percentText (0.125f), "12 %" },
        { "percent param 0.35", ynd::percentParamText (0.35f, 8), "35%" },
        { "dB 3", ynd::decibelText (3.0f, 8), "+3.0 dB" },
        { "dB 0", ynd::decibelText (0.0f, 8), "0.0 dB" },
        { "dB -0.04", ynd::decibelText (-0.04f, 8), "0.0 dB" },
        { "dB -6.54", ynd::decibelText (-6.54f, 8), "-6.5 dB" },
        { "dB 24", ynd::decibelText (24.0f, 8), "+24.0 dB" },
        { "dB -24", ynd::decibelText (-24.0f, 8), "-24.0 dB" },
    };
    // Metres get one decimal below 10 and none from there on, decided after rounding: 9.94 prints
    // as 9.9 but 9.96 as 10, not 10.0. Likewise -0.04 dB rounds to zero and must lose its minus
    // sign.
    for (const auto& c : cases)
        EXPECT_EQ (c.actual, c.expected) << c.what;
}

struct ParseCase
{
    const char* text;
    float expected;
    float tolerance;
};

TEST (ValueTexts, DistanceTextGoesBackToTheControl)
{
    const ParseCase cases[] = {
        { "8", 0.35f, 1e-3f },    { "4.5 m", 0.240f, 1e-3f }, { "50%", 0.5f, 1e-6f },  { "-3%", 0.0f, 0.0f },
        { "150%", 1.0f, 0.0f },   { "0", 0.0f, 0.0f },        { "", 0.0f, 0.0f },      { "far", 0.0f, 0.0f },
        { "-20 m", 0.0f, 0.0f },  { "250", 1.0f, 0.0f },      { "1000", 1.0f, 0.0f },  { "100 m", 1.0f, 1e-6f },
    };
    // A bare number or one with m is read as metres and turned back through the curve, so 8 gives
    // about 0.35. A percent sign means the control position itself, so 50% gives 0.5. Text without
    // a number gives 0.
    for (const auto& c : cases)
        EXPECT_NEAR (ynd::distanceFromText (c.text), c.expected, c.tolerance) << "'" << c.text << "'";
}

TEST (ValueTexts, PercentTextGoesBackToTheControl)
{
    const ParseCase cases[] = {
        { "35", 0.35f, 1e-6f }, { "35%", 0.35f, 1e-6f }, { "35 %", 0.35f, 1e-6f }, { "", 0.0f, 0.0f },
        { "abc", 0.0f, 0.0f },  { "100%", 1.0f, 1e-6f },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (ynd::percentFromText (c.text), c.expected, c.tolerance) << "'" << c.text << "'";
}

TEST (ValueTexts, DistanceTextRoundTripsWithinItsRounding)
{
    for (int i = 0; i <= 100; ++i)
    {
        const float x = (float) i / 100.0f;
        const float metres = ynd::normalisedToMetres (x);
        const float back = ynd::normalisedToMetres (ynd::distanceFromText (ynd::distanceParamText (x, 8)));
        // Rounding to one decimal is off by at most 0.05 m and rounding to whole metres by at most
        // 0.5 m; the small extra covers float error.
        EXPECT_NEAR (back, metres, metres < 10.0f ? 0.051f : 0.51f) << x;
    }
}
} // namespace
