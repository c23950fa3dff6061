/*
 * Checks the values the engine derives from its parameters at a control update, and the sample
 * positions at which updates fall. The table-driven cases prepare an engine, render one short
 * silent block and read its internal figures through DistanceEngineView. Longer renders then
 * follow the room gain down to zero and watch loud input push the distance. The grid is also
 * walked on its own, with callbacks that record its steps in place of an engine. A view reads the
 * live engine, so one made early shows the new state after later process calls.
 */
#include "EngineTestSupport.h"

#include "engine/ControlGrid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
using View = ynd::DistanceEngineView;

// One figure to compare. The getter is stored as a pointer to a member function, so a single loop
// can check any mix of figures from the table.
struct Check
{
    const char* what;
    float (View::*read)() const;
    float expected;
    float tolerance; // half a unit of the printed rounding
};

struct ControlCase
{
    const char* name;
    ynd::EngineParameters params;
    std::vector<Check> checks;
};

// Starts from default parameters and applies one change, so a row states only what differs from
// the defaults. It takes a plain function pointer, which means the lambdas passed in cannot
// capture anything.
ynd::EngineParameters with (void (*change) (ynd::EngineParameters&))
{
    ynd::EngineParameters p;
    change (p);
    return p;
}

// Where a row lists both direct and room, their squares add up to about 1: the defaults give
// 0.871² + 0.491² = 0.759 + 0.241. A change to one gain that leaves the other alone would break
// this. The drop figure reads 0 while levelLock is on and -8.44 dB once only that switch is turned
// off.
const std::vector<ControlCase> controlCases = {
    { "Defaults",
      {},
      {
          { "metres", &View::metres, 8.0f, 0.05f },
          { "curve", &View::curve, 0.523f, 0.0005f },
          { "direct", &View::directTarget, 0.871f, 0.0005f },
          { "room", &View::roomTarget, 0.491f, 0.0005f },
          { "drop", &View::dropDb, 0.0f, 1.0e-6f },
          { "boost", &View::boostDb, 4.27f, 0.005f },
          { "width", &View::width, 0.581f, 0.0005f },
          { "pre-delay", &View::preDelay, 457.6f, 0.05f },
          { "ground gain", &View::groundGain, 0.0f, 1.0e-6f },
          { "ground delay", &View::groundDelay, 76.1f, 0.05f },
          { "shelf", &View::shelfDb, -4.71f, 0.005f },
          { "peak", &View::peakDb, -3.14f, 0.005f },
          { "high-pass", &View::highPassHz, 57.4f, 0.05f },
          { "air low-pass", &View::lowPassHz, 10330.0f, 5.0f },
          { "ratio", &View::ratio, 2.57f, 0.005f },
          { "Distance3 blend", &View::farColourMix, 0.0f, 1.0e-6f },
          { "threshold without a reading", &View::thresholdDb, -20.0f, 1.0e-6f },
      } },
    { "LevelLockOff", with ([] (auto& p) { p.levelLock = false; }), { { "drop", &View::dropDb, -8.44f, 0.005f } } },
    { "DistanceZero",
      with ([] (auto& p) { p.distance = 0.0f; }),
      {
          { "metres", &View::metres, 0.5f, 0.0005f },
          { "direct", &View::directTarget, 0.9994f, 0.00005f },
          { "room", &View::roomTarget, 0.0352f, 0.00005f },
          { "pre-delay", &View::preDelay, 960.0f, 0.05f },
          { "ground delay", &View::groundDelay, 355.6f, 0.05f },
          { "high-pass", &View::highPassHz, 20.0f, 0.05f },
          { "air low-pass", &View::lowPassHz, 15680.0f, 5.0f },
      } },
    { "FarOutdoors",
      with (
          [] (auto& p)
          {
              // levelLock goes off so that the drop becomes visible; with it on, as in Defaults,
              // the figure reads 0.
              p.distance = 1.0f;
              p.type = 2;
              p.levelLock = false;
          }),
      {
          { "metres", &View::metres, 100.0f, 0.05f },
          { "direct", &View::directTarget, 0.648f, 0.0005f },
          { "room", &View::roomTarget, 0.761f, 0.0005f },
          { "drop", &View::dropDb, -18.12f, 0.005f },
          { "ground gain", &View::groundGain, 0.39f, 0.005f },
          { "Distance3 blend", &View::farColourMix, 0.5f, 0.0005f },
          { "pre-delay", &View::preDelay, 0.0f, 0.05f },
          { "high-pass", &View::highPassHz, 150.0f, 0.05f },
          { "air low-pass", &View::lowPassHz, 4150.0f, 5.0f },
          { "ratio", &View::ratio, 4.0f, 0.005f },
      } },
    { "HallAtPointEight",
      with (
          [] (auto& p)
          {
              p.distance = 0.8f;
              p.space = 0.5f;
              p.type = 1;
              p.levelLock = false;
          }),
      {
          { "direct", &View::directTarget, 0.171f, 0.0005f },
          { "room", &View::roomTarget, 0.985f, 0.0005f },
          { "drop", &View::dropDb, -9.39f, 0.005f },
      } },
    { "SpaceZeroNear",
      with (
          [] (auto& p)
          {
              // This row and the next take both ends of the distance range: with space at 0 the
              // direct gain stays 1 and the room gain 0 at either end.
              p.space = 0.0f;
              p.distance = 0.0f;
          }),
      { { "direct", &View::directTarget, 1.0f, 1.0e-6f }, { "room", &View::roomTarget, 0.0f, 1.0e-6f } } },
    { "SpaceZeroFar",
      with (
          [] (auto& p)
          {
              p.space = 0.0f;
              p.distance = 1.0f;
          }),
      { { "direct", &View::directTarget, 1.0f, 1.0e-6f }, { "room", &View::roomTarget, 0.0f, 1.0e-6f } } },
};

class ControlUpdateTest : public ::testing::TestWithParam<ControlCase>
{
};

// One sub-block after preparing: the first control update snaps every smoother.
TEST_P (ControlUpdateTest, FirstUpdateAimsEveryStage)
{
    const auto& c = GetParam();
    ynd::DistanceEngine engine;
    engine.prepare (48000.0, 512, 2, c.params);
    // 32 samples are one control interval, so exactly one update runs. The block is silent, which
    // leaves the meters without a reading and the threshold at the -20 dB listed in Defaults.
    juce::AudioBuffer<float> block (2, 32);
    block.clear();
    engine.process (block, c.params);

    const View view (engine);
    EXPECT_TRUE (view.smoothersResting());
    for (const auto& check : c.checks)
        EXPECT_NEAR ((view.*check.read)(), check.expected, check.tolerance) << check.what;
}

// The case name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P (Figures, ControlUpdateTest, ::testing::ValuesIn (controlCases),
                          [] (const auto& info) { return std::string (info.param.name); });

TEST (ControlUpdate, SpaceZeroStopsFeedingTheRoomsOnceTheRoomGainHasRampedDown)
{
    ynd::EngineParameters p;
    ynd::DistanceEngine engine;
    engine.prepare (48000.0, 512, 2, p);
    juce::AudioBuffer<float> audio (2, 48000);
    enginetest::fillNoise (audio, 0.1f);
    enginetest::processInBlocks (engine, audio, p, 512, 0, 4800);
    const View view (engine);
    EXPECT_FALSE (view.rooms().roomSilent);

    // The room gain starts to fall here. After 512 samples, about 10.7 ms, the rooms must still be
    // fed, or the ramp would be cut short; a further 9600 samples, 200 ms, are enough for it to
    // end.
    p.space = 0.0f;
    enginetest::processInBlocks (engine, audio, p, 512, 4800, 512);
    EXPECT_FALSE (view.rooms().roomSilent) << "the room gain is still ramping";
    enginetest::processInBlocks (engine, audio, p, 512, 5312, 9600);
    // Compared exactly: the ramp has to land on zero and not merely come close.
    EXPECT_EQ (view.roomValue(), 0.0f);
    EXPECT_TRUE (view.rooms().roomSilent);
}

//==============================================================================
struct GridStep
{
    // True when an update ran directly before this stretch of samples.
    bool update;
    int length;
    bool operator== (const GridStep& o) const { return update == o.update && length == o.length; }
};

// Records the stretches the grid hands out for one block. The update callback raises pending and
// the render callback stores and clears it, so a stretch is marked only if an update came just
// before it. The counter is passed by reference and carries the stream position into the next
// call.
std::vector<GridStep> walkGrid (int64_t& counter, int blockLength)
{
    std::vector<GridStep> steps;
    bool pending = false;
    ynd::ControlGrid::run (
        counter, blockLength, [&] { pending = true; },
        [&] (int, int n)
        {
            steps.push_back ({ pending, n });
            pending = false;
        });
    return steps;
}

TEST (ControlGrid, UpdatesFallEveryThirtyTwoSamplesOfTheRunningStream)
{
    int64_t counter = 0;
    // From position 0, updates fall at 0, 32, 64 and 96, and the last stretch has only 4 of its 32
    // samples.
    const std::vector<GridStep> first{ { true, 32 }, { true, 32 }, { true, 32 }, { true, 4 } };
    EXPECT_EQ (walkGrid (counter, 100), first);
    EXPECT_EQ (counter, 100);

    // The second block begins at 100, four samples into the interval that started at 96. The 28
    // samples up to 128 therefore come without an update, and the next updates fall at 128 and
    // 160; 28 + 32 + 10 = 70.
    const std::vector<GridStep> second{ { false, 28 }, { true, 32 }, { true, 10 } };
    EXPECT_EQ (walkGrid (counter, 70), second);
}

TEST (ControlGrid, EngineCountsTheSamplesItRenders)
{
    ynd::EngineParameters p;
    ynd::DistanceEngine engine;
    engine.prepare (48000.0, 64, 2, p);
    // The block is longer than the 64 frames the engine was prepared for, and the counter must
    // still advance by all 100.
    juce::AudioBuffer<float> block (2, 100);
    block.clear();
    engine.process (block, p);
    EXPECT_EQ (ynd::DistanceEngineView (engine).sampleCounter(), 100);
    engine.reset();
    EXPECT_EQ (ynd::DistanceEngineView (engine).sampleCounter(), 0);
}

//==============================================================================
// A steady tone, then 30 dB louder: the short-term level runs 9 dB or more
// above the input's loudness average, so follow pushes the distance by 0.35.
struct FollowCase
{
    const char* name;
    bool follow;
    float distance;
    // The push before the sum is capped: in OnCappedAtOne, 0.8 + 0.35 = 1.15, but the effective
    // distance stops at 1.0.
    float expectedPush;
};

class FollowTest : public ::testing::TestWithParam<FollowCase>
{
};

TEST_P (FollowTest, LoudPassagesPushTheSourceFarther)
{
    const auto& c = GetParam();
    ynd::EngineParameters p;
    p.follow = c.follow;
    p.distance = c.distance;
    ynd::DistanceEngine engine;
    engine.prepare (48000.0, 256, 2, p);
    const View view (engine);

    juce::AudioBuffer<float> audio (2, 48000 * 4);
    for (int i = 0; i < audio.getNumSamples(); ++i)
    {
        // The loud stretch is the third of the four seconds, samples 96000 to 143999.
        const float amplitude = i >= 96000 && i < 144000 ? 0.3f : 0.01f;
        const auto x = amplitude * (float) std::sin (2.0 * M_PI * 200.0 * i / 48000.0);
        audio.setSample (0, i, x);
        audio.setSample (1, i, x);
    }

    float largestPush = 0.0f, largestQ = 0.0f;
    // 192000 samples divide evenly into 750 blocks of 256, so the last call stays inside the
    // buffer.
    for (int pos = 0; pos < audio.getNumSamples(); pos += 256)
    {
        enginetest::processInBlocks (engine, audio, p, 256, pos, 256);
        // Looks only at blocks that end within the first 4800 samples, which is 100 ms.
        if (pos + 256 <= 4800)
            EXPECT_EQ (view.followPush(), 0.0f) << "no push before the input meter has a reading";
        // The largest values are kept because the tone is quiet again in the last second, so the
        // final ones need not show the full push.
        largestPush = std::max (largestPush, view.followPush());
        largestQ = std::max (largestQ, view.effectiveDistance());
    }
    EXPECT_FLOAT_EQ (largestPush, c.expectedPush);
    EXPECT_FLOAT_EQ (largestQ, std::min (1.0f, c.distance + c.expectedPush));
}

INSTANTIATE_TEST_SUITE_P (Follow, FollowTest,
                          ::testing::Values (FollowCase{ "On", true, 0.35f, 0.35f },
                                             FollowCase{ "OnCappedAtOne", true, 0.8f, 0.35f },
                                             FollowCase{ "Off", false, 0.35f, 0.0f }),
                          [] (const auto& info) { return std::string (info.param.name); });
} // namespace
