/*
 * Checks when the loudness meter analyses a batch, when it has a reading and how its average
 * reacts to silence, quieter sound and sudden loudness. Frames go in one at a time, and push
 * returns true on the frame that completes an analysed batch. The tests then compare the newest
 * window's lastEnergy with the running energy and its weight. The meter must be prepared before it
 * can read, which the fixture does before each test.
 */
#include "engine/LoudnessMeter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{
constexpr double rate = 48000.0;

// Feeds a 1 kHz tone at the given amplitude; calls back after each analysed batch.
struct MeterFeeder
{
    ynd::LoudnessMeter& meter;
    // Carries on across calls, through silence too, so a change of amplitude does not also restart
    // the sine's phase.
    long position = 0;

    void tone (float amplitude, double seconds, const std::function<void()>& onBatch = {})
    {
        // Rounding keeps a length such as 64.0 / rate at exactly 64 frames, where truncation could
        // lose one and leave a batch incomplete.
        const long frames = std::lround (seconds * rate);
        for (long i = 0; i < frames; ++i, ++position)
        {
            const auto x = amplitude * (float) std::sin (2.0 * M_PI * 1000.0 * (double) position / rate);
            if (meter.push (x, x) && onBatch)
                onBatch();
        }
    }
};

class LoudnessMeterTest : public ::testing::Test
{
protected:
    void SetUp() override { meter.prepare (rate); }

    ynd::LoudnessMeter meter;
    MeterFeeder feed{ meter };
};

TEST_F (LoudnessMeterTest, FirstReadingComesAfterHundredMillisecondsOfSmallBatches)
{
    int batches = 0;
    int firstReading = 0;
    feed.tone (0.1f, 0.2,
               [&]
               {
                   ++batches;
                   if (firstReading == 0 && meter.hasReading())
                       firstReading = batches;
               });
    EXPECT_EQ (firstReading, 75);

    // 75 batches of 64 frames make 4800 frames, or 100 ms. This second meter stops right there, so
    // its average holds a single batch: weight 64 and energy equal to lastEnergy.
    ynd::LoudnessMeter fresh;
    fresh.prepare (rate);
    MeterFeeder again{ fresh };
    again.tone (0.1f, 4800.0 / rate);
    ASSERT_TRUE (fresh.hasReading());
    EXPECT_EQ (fresh.weight, 64.0);
    EXPECT_EQ (fresh.energy, fresh.lastEnergy);
    EXPECT_GT (fresh.energy, 1.0e-6);
}

TEST_F (LoudnessMeterTest, BatchesGrowToTwoHundredFiftySixFramesAfterTheFirstReading)
{
    feed.tone (0.1f, 0.1);
    ASSERT_TRUE (meter.hasReading());
    int pushes = 0;
    // The push that returns true ends the loop uncounted, hence the + 1 below. Counting starts on
    // a batch boundary because 0.1 s ends exactly with the first reading.
    while (! meter.push (0.1f, 0.1f))
        ++pushes;
    EXPECT_EQ (pushes + 1, 256);
    EXPECT_EQ (meter.lastBatch, 256.0);
}

TEST_F (LoudnessMeterTest, WindowCoversAllFramesUntilFourHundredMillisecondsThenSlides)
{
    // 200 ms of tone, then silence: while the window covers everything the
    // tone's share shrinks with time; once it slides the tone drops out.
    feed.tone (0.1f, 0.2);
    const double toneEnergy = meter.lastEnergy;
    double atThreeHundred = 0.0;
    feed.tone (0.0f, 0.1, [&] { atThreeHundred = meter.lastEnergy; });
    // Frames still waiting for a full batch are not analysed yet, so the share is worked out from
    // the meter's own count. With 4800 frames and then 37 batches of 256 that is 14272 frames or
    // 297.3 ms, and the expected share is 200 / 297.3 = 0.673.
    const double analysedMs = meter.totalFrames * 1000.0 / rate;
    EXPECT_NEAR (atThreeHundred / toneEnergy, 200.0 / analysedMs, 0.03);

    feed.tone (0.0f, 0.35);
    EXPECT_LT (meter.lastEnergy, 1.0e-12);
}

// Once the 400 ms window holds only silence (or only a signal more than
// 10 dB below the average), the batches no longer move the average.
struct GateCase
{
    const char* name;
    float amplitude;
};

class LoudnessMeterGateTest : public LoudnessMeterTest, public ::testing::WithParamInterface<GateCase>
{
};

TEST_P (LoudnessMeterGateTest, GatedBatchesLeaveTheAverageAlone)
{
    feed.tone (0.1f, 1.0);
    // 0.45 s flushes the louder tone out of the 400 ms window before the average is recorded.
    // Amplitude 0.02 against 0.1 is 20 * log10 (0.2) = -14 dB, beyond the 10 dB gate.
    feed.tone (GetParam().amplitude, 0.45);
    const double energy = meter.energy;
    const double weight = meter.weight;
    int batches = 0;
    feed.tone (GetParam().amplitude, 1.0, [&] { ++batches; });
    // One second holds about 187 batches of 256 frames. Without this check the equalities below
    // would also pass if nothing had been analysed.
    EXPECT_GT (batches, 150);
    EXPECT_EQ (meter.energy, energy);
    EXPECT_EQ (meter.weight, weight);
}

INSTANTIATE_TEST_SUITE_P (Signals, LoudnessMeterGateTest,
                          ::testing::Values (GateCase{ "Silence", 0.0f }, GateCase{ "FourteenDbQuieter", 0.02f }),
                          [] (const auto& info) { return std::string (info.param.name); });

struct JumpCase
{
    bool jumpOnLoud;
};

class LoudnessMeterJumpTest : public LoudnessMeterTest, public ::testing::WithParamInterface<JumpCase>
{
};

// Quiet tone, then 20 dB louder, then 3 dB below that: with the jump the
// average follows every batch for 0.4 s; without it the loud entry is averaged.
TEST_P (LoudnessMeterJumpTest, LoudEntryJumpsAndHolds)
{
    meter.jumpOnLoud = GetParam().jumpOnLoud;
    feed.tone (0.01f, 1.0);
    ASSERT_TRUE (meter.hasReading());

    int jumps = 0, batchesAfterJump = -1, trackedDuringHold = 0, averagedAfterHold = 0;
    bool averagedLoudEntry = false;
    const auto onBatch = [&]
    {
        if (meter.jumped)
        {
            ++jumps;
            batchesAfterJump = 0;
            EXPECT_EQ (meter.energy, meter.lastEnergy);
            EXPECT_EQ (meter.weight, 256.0);
            // The hold is 19200 samples, or 75 batches of 256. The 74 batches after the jump must
            // equal lastEnergy, and the 75th must be averaged again.
            EXPECT_EQ (meter.holdSamples, 0.4 * rate);
            return;
        }
        if (meter.lastEnergy > 10.0 * meter.energy)
            averagedLoudEntry = true;
        if (batchesAfterJump < 0)
            return;
        ++batchesAfterJump;
        if (batchesAfterJump < 75)
            trackedDuringHold += meter.energy == meter.lastEnergy ? 1 : 0;
        else if (batchesAfterJump == 75)
            averagedAfterHold += meter.energy != meter.lastEnergy ? 1 : 0;
    };
    feed.tone (0.1f, 0.3, onBatch);
    // The hold outlasts the 0.3 s of loud tone, so it ends while the window's energy is falling.
    // On a steady level, an averaged batch could not be told from a tracked one.
    feed.tone (0.0708f, 0.5, onBatch);

    if (GetParam().jumpOnLoud)
    {
        EXPECT_EQ (jumps, 1);
        EXPECT_EQ (trackedDuringHold, 74);
        EXPECT_EQ (averagedAfterHold, 1);
    }
    else
    {
        EXPECT_EQ (jumps, 0);
        EXPECT_TRUE (averagedLoudEntry);
    }
}

INSTANTIATE_TEST_SUITE_P (JumpOnLoud, LoudnessMeterJumpTest, ::testing::Values (JumpCase{ true }, JumpCase{ false }));

TEST_F (LoudnessMeterTest, SilenceFromTheStartGivesNoReadingUntilSoundArrives)
{
    int batches = 0;
    feed.tone (0.0f, 1.0, [&] { ++batches; });
    EXPECT_EQ (batches, 750) << "64-frame batches while there is no reading";
    EXPECT_FALSE (meter.hasReading());
    EXPECT_EQ (meter.lastEnergy, 0.0);

    // A single 64-frame batch is enough here, because the second of silence has already covered
    // the first 100 ms.
    feed.tone (0.1f, 64.0 / rate);
    ASSERT_TRUE (meter.hasReading());
    EXPECT_EQ (meter.weight, 64.0);
    EXPECT_GT (meter.energy, 1.0e-6);
}

TEST_F (LoudnessMeterTest, ClearKeepsTheHistoryButDropsTheReading)
{
    feed.tone (0.1f, 0.5);
    ASSERT_TRUE (meter.hasReading());
    meter.clear();
    EXPECT_FALSE (meter.hasReading());
    EXPECT_EQ (meter.totalFrames, 0);
    EXPECT_NE (meter.state, nullptr);
}

TEST_F (LoudnessMeterTest, AnalysedFrameCountStopsAtTwoToTheThirtieth)
{
    feed.tone (0.1f, 0.2);
    // Reaching 2^30 frames would take over six hours of audio, so the count is set just below it.
    // One batch of 256 would overshoot by 246 without the limit.
    meter.totalFrames = (1 << 30) - 10;
    feed.tone (0.1f, 0.01);
    EXPECT_EQ (meter.totalFrames, 1 << 30);
}

TEST (LoudnessMeterWithoutState, DropsFramesAndNeverReads)
{
    ynd::LoudnessMeter meter;
    // prepare is left out on purpose of the test, and 10000 frames is well past the 4800 that give
    // a prepared meter its first reading.
    for (int i = 0; i < 10000; ++i)
        EXPECT_FALSE (meter.push (0.5f, 0.5f));
    EXPECT_FALSE (meter.hasReading());
}
} // namespace
