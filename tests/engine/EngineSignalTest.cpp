/*
 * Sends noise and silence through DistanceEngine and checks the samples that come out, together
 * with the peaks, meters and flags it leaves behind. The fixture holds one engine and one
 * parameter set; a test normally changes the parameters, prepares the engine with them and then
 * renders in place. Because rendering overwrites its input, anything needed for comparison is
 * copied beforehand. Where the right output cannot be calculated directly, a second engine given
 * the same noise supplies it, and DistanceEngineView shows state that the samples do not reveal.
 */
#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace
{
using enginetest::fillNoise;
using enginetest::largestMagnitude;
using enginetest::processInBlocks;

constexpr double rate = 48000.0;

struct EngineFixture : ::testing::Test
{
    ynd::DistanceEngine engine;
    ynd::EngineParameters p;

    // Hands over p as it stands, so a test sets its parameters before calling this.
    void prepare (int channels = 2, int blockSize = 512) { engine.prepare (rate, blockSize, channels, p); }
};

TEST_F (EngineFixture, BypassCrossfadesOverTwentyMillisecondsThenGivesTheRawInput)
{
    p.inputDb = 6.0f; // bypass gives the input before its gain
    // Receives the same noise but is never bypassed, so it supplies the processed signal that the
    // fade is calculated from.
    ynd::DistanceEngine reference;
    prepare();
    reference.prepare (rate, 512, 2, p);

    juce::AudioBuffer<float> audio (2, 24000), kept;
    fillNoise (audio, 0.2f);
    const juce::AudioBuffer<float> raw (audio);
    kept = audio;

    // 12000 is 25 blocks of 480, so the switch comes exactly at the start of a block.
    const int switchAt = 12000;
    processInBlocks (engine, audio, p, 480, 0, switchAt);
    processInBlocks (reference, kept, p, 480, 0, switchAt);
    auto bypassed = p;
    bypassed.bypass = true;
    processInBlocks (engine, audio, bypassed, 480, switchAt);
    processInBlocks (reference, kept, p, 480, switchAt);

    for (int ch = 0; ch < 2; ++ch)
        for (int k = 0; switchAt + k < audio.getNumSamples(); ++k)
        {
            const int i = switchAt + k;
            const float x = raw.getSample (ch, i);
            // 960 samples are 20 ms at 48 kHz. From there on the output has to equal the raw input
            // exactly, not just closely.
            if (k >= 960)
            {
                ASSERT_EQ (audio.getSample (ch, i), x) << "sample " << k << " after the switch";
                continue;
            }
            // The weight of the processed signal falls in a straight line: 959/960 at k = 0, one
            // half at k = 479 and 0 at k = 959, so the fade joins the raw input without a step.
            const float w = 1.0f - (float) (k + 1) / 960.0f;
            ASSERT_NEAR (audio.getSample (ch, i), x + (kept.getSample (ch, i) - x) * w, 1.0e-5f) << k;
        }
}

TEST_F (EngineFixture, MixZeroGivesTheGainedInputTimesTheOutputGainUnlimited)
{
    p.mix = 0.0f;
    p.inputDb = 6.0f;
    p.outputDb = -3.0f;
    prepare();
    juce::AudioBuffer<float> audio (2, 9600);
    fillNoise (audio, 1.0f);
    const juce::AudioBuffer<float> raw (audio);
    processInBlocks (engine, audio, p, 512);

    // The input gain of +6 dB and the output gain of -3 dB add up to +3 dB, a factor of about
    // 1.413.
    const float gain = std::pow (10.0f, 3.0f / 20.0f);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < audio.getNumSamples(); ++i)
            ASSERT_NEAR (audio.getSample (ch, i), raw.getSample (ch, i) * gain, 2.0e-6f) << i;
    // Noise close to full scale comes out near 1.41. A peak above 1.2 shows that the limit on the
    // wet signal does not touch the dry one.
    EXPECT_GT (largestMagnitude (audio, 0, audio.getNumSamples()), 1.2f);
}

struct CeilingCase
{
    const char* name;
    float distance;
    int type;
    bool levelLock;
};

class WetCeilingTest : public EngineFixture, public ::testing::WithParamInterface<CeilingCase>
{
};

TEST_P (WetCeilingTest, NoWetSampleExceedsMinusOneDecibel)
{
    p.distance = GetParam().distance;
    p.type = GetParam().type;
    p.levelLock = GetParam().levelLock;
    // Full-scale noise with 24 dB of gain before and after the effect, so the ceiling has to hold
    // after the output gain as well.
    p.inputDb = 24.0f;
    p.outputDb = 24.0f;
    prepare();
    juce::AudioBuffer<float> audio (2, 48000);
    fillNoise (audio, 1.0f);
    processInBlocks (engine, audio, p, 512);
    // -1 dB is a factor of about 0.891251. The lower bound that follows keeps a nearly silent
    // output from passing.
    EXPECT_LE (largestMagnitude (audio, 0, audio.getNumSamples()), 0.8912510f);
    EXPECT_GT (largestMagnitude (audio, 0, audio.getNumSamples()), 0.8f) << "the limiter is driven";
}

INSTANTIATE_TEST_SUITE_P (Settings, WetCeilingTest,
                          ::testing::Values (CeilingCase{ "Defaults", 0.35f, 0, true },
                                             CeilingCase{ "NearRoom", 0.0f, 0, false },
                                             CeilingCase{ "FarOutdoors", 1.0f, 2, true }),
                          [] (const auto& info) { return std::string (info.param.name); });

TEST_F (EngineFixture, NonFiniteInputBecomesSilenceAndLeavesThePeaksAlone)
{
    prepare();
    ynd::DistanceEngine reference;
    reference.prepare (rate, 512, 2, p);

    juce::AudioBuffer<float> audio (2, 512);
    fillNoise (audio, 0.25f);
    // The three positions are zeroed before the clean copy is made and only then filled with NaN
    // and both infinities. The outputs can match only if the engine treats such samples exactly as
    // zeros.
    audio.setSample (0, 10, 0.0f);
    audio.setSample (0, 20, 0.0f);
    audio.setSample (1, 30, 0.0f);
    juce::AudioBuffer<float> clean (audio);
    audio.setSample (0, 10, std::numeric_limits<float>::quiet_NaN());
    audio.setSample (0, 20, std::numeric_limits<float>::infinity());
    audio.setSample (1, 30, -std::numeric_limits<float>::infinity());

    // Taken before processing, because process writes its output over the clean input.
    const float leftPeak = clean.getMagnitude (0, 0, 512);
    const float rightPeak = clean.getMagnitude (1, 0, 512);
    engine.process (audio, p);
    reference.process (clean, p);

    EXPECT_EQ (engine.inputPeak[0].load(), leftPeak);
    EXPECT_EQ (engine.inputPeak[1].load(), rightPeak);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 512; ++i)
            ASSERT_EQ (audio.getSample (ch, i), clean.getSample (ch, i)) << ch << " " << i;
}

TEST_F (EngineFixture, MonoTouchesOnlyTheFirstChannel)
{
    prepare (1);
    juce::AudioBuffer<float> audio (2, 4800);
    fillNoise (audio, 0.25f);
    audio.clear (1, 0, 4800);
    // A constant that any write to the second channel would disturb. The buffer has two channels
    // although the engine was prepared for one.
    juce::FloatVectorOperations::fill (audio.getWritePointer (1), 0.123f, 4800);
    juce::AudioBuffer<float> single (1, 4800);
    single.copyFrom (0, 0, audio, 0, 0, 4800);

    processInBlocks (engine, audio, p, 512);
    for (int i = 0; i < 4800; ++i)
        ASSERT_EQ (audio.getSample (1, i), 0.123f);
    EXPECT_EQ (engine.inputPeak[1].load(), 0.0f);
    EXPECT_EQ (engine.outputPeak[1].load(), 0.0f);
    EXPECT_GT (engine.outputPeak[0].load(), 0.0f);

    // An engine given a buffer with only one channel must produce the same samples, which shows
    // that the spare channel has no influence on the first.
    ynd::DistanceEngine alone;
    alone.prepare (rate, 512, 1, p);
    processInBlocks (alone, single, p, 512);
    for (int i = 0; i < 4800; ++i)
        ASSERT_EQ (single.getSample (0, i), audio.getSample (0, i));
}

struct TailCase
{
    const char* name;
    float distance;
    float space;
    int type;
    // Seconds after the input stops by which the output must have dropped below 1e-6.
    double tailSeconds;
};

class SilenceTailTest : public EngineFixture, public ::testing::WithParamInterface<TailCase>
{
};

TEST_P (SilenceTailTest, OutputDiesAwayWithinItsTail)
{
    p.distance = GetParam().distance;
    p.space = GetParam().space;
    p.type = GetParam().type;
    prepare();
    juce::AudioBuffer<float> audio (2, (int) rate * 6);
    audio.clear();
    // One second of noise followed by five seconds of silence.
    fillNoise (audio, 0.3f, 3, 0, (int) rate);
    processInBlocks (engine, audio, p, 512);

    // With a tail of 2.0 s this is sample 144000, leaving three seconds to check. The hall's 4.5 s
    // gives 264000 and still leaves half a second.
    const int tailEnd = (int) (rate * (1.0 + GetParam().tailSeconds));
    // Looks at the first 100 ms after the noise; without it, an engine that gave no tail at all
    // would pass.
    EXPECT_GT (largestMagnitude (audio, (int) rate, (int) rate / 10), 1.0e-3f) << "the effect rings on";
    EXPECT_LT (largestMagnitude (audio, tailEnd, audio.getNumSamples() - tailEnd), 1.0e-6f);
}

INSTANTIATE_TEST_SUITE_P (Settings, SilenceTailTest,
                          ::testing::Values (TailCase{ "Defaults", 0.35f, 0.4f, 0, 2.0 },
                                             TailCase{ "LiveRoom", 0.5f, 1.0f, 0, 2.0 },
                                             TailCase{ "FarOutdoors", 1.0f, 0.5f, 2, 2.0 },
                                             // The hall programs ring for about 2 s to -60 dB; they
                                             // reach 1e-6 only about 4 s after a loud input stops.
                                             TailCase{ "LiveHall", 0.8f, 1.0f, 1, 4.5 }),
                          [] (const auto& info) { return std::string (info.param.name); });

// A second prepare at a new rate leaves nothing of the first life: the
// output equals that of an engine prepared at the new rate only.
TEST_F (EngineFixture, SecondPrepareRebuildsEverythingAndSnapsTheSmoothers)
{
    // The first life runs at 48 kHz with the default parameters, so its delays, filters and meters
    // are full when the second prepare comes.
    prepare();
    juce::AudioBuffer<float> audio (2, 48000);
    fillNoise (audio, 0.3f);
    processInBlocks (engine, audio, p, 512);

    auto far = p;
    far.distance = 0.9f;
    far.type = 2;
    engine.prepare (96000.0, 256, 2, far);
    ynd::DistanceEngine fresh;
    fresh.prepare (96000.0, 256, 2, far);

    juce::AudioBuffer<float> a (2, 96000), b;
    fillNoise (a, 0.3f, 7);
    // Copied before rendering, so that both engines receive the same noise.
    b = a;
    // Renders a single control interval first, so that the view can see the smoothers at rest
    // straight after the first update. This engine's later blocks therefore start 32 samples off
    // those of the fresh one, and the exact match below also needs the output not to depend on how
    // the stream is cut.
    processInBlocks (engine, a, far, 256, 0, 32);
    const ynd::DistanceEngineView view (engine);
    EXPECT_TRUE (view.smoothersResting());
    EXPECT_EQ (view.sampleRate(), 96000.0);
    processInBlocks (engine, a, far, 256, 32);
    processInBlocks (fresh, b, far, 256);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < a.getNumSamples(); ++i)
            ASSERT_EQ (a.getSample (ch, i), b.getSample (ch, i)) << ch << " " << i;
}

TEST_F (EngineFixture, ResetZeroesThePeaks)
{
    prepare();
    juce::AudioBuffer<float> audio (2, 512);
    fillNoise (audio, 0.5f);
    engine.process (audio, p);
    // Both peaks must be above zero first, or the zeros after reset would prove nothing.
    ASSERT_GT (engine.inputPeak[0].load(), 0.0f);
    ASSERT_GT (engine.outputPeak[1].load(), 0.0f);
    engine.reset();
    for (int c = 0; c < 2; ++c)
    {
        EXPECT_EQ (engine.inputPeak[c].load(), 0.0f);
        EXPECT_EQ (engine.outputPeak[c].load(), 0.0f);
    }
}

TEST_F (EngineFixture, ProcessBeforePrepareLeavesTheBufferAlone)
{
    juce::AudioBuffer<float> audio (2, 64);
    fillNoise (audio, 0.5f);
    const juce::AudioBuffer<float> before (audio);
    // The engine has not been prepared here, so process has to return with the samples as they
    // were.
    engine.process (audio, p);
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ (audio.getSample (0, i), before.getSample (0, i));
}

TEST_F (EngineFixture, BadPrepareArgumentsFallBackToSafeValues)
{
    // A rate of 0, a block size of 0 and seven channels. The rate falls back to 48000, and the
    // counter at 100 shows that the whole block was still rendered.
    engine.prepare (0.0, 0, 7, p);
    juce::AudioBuffer<float> audio (2, 100);
    fillNoise (audio, 0.5f);
    engine.process (audio, p);
    const ynd::DistanceEngineView view (engine);
    EXPECT_EQ (view.sampleRate(), 48000.0);
    EXPECT_EQ (view.sampleCounter(), 100);
}

// A sudden loud entry: once the input meter jumps, the output meter takes
// its next analysed batch as its average and holds it, so the match target
// moves at once instead of over the meters' 3 s memory.
TEST_F (EngineFixture, InputJumpMakesTheOutputMeterFollowAtOnce)
{
    // Blocks of 32 samples match the control interval, so both events are located to within one
    // update.
    prepare (2, 32);
    const ynd::DistanceEngineView view (engine);
    juce::AudioBuffer<float> audio (2, (int) rate * 3);
    fillNoise (audio, 0.01f);
    // The last second is 20 times louder, about 26 dB.
    fillNoise (audio, 0.2f, 9, (int) rate * 2, (int) rate);

    int jumpAt = -1, followedAt = -1;
    for (int pos = 0; pos < audio.getNumSamples() && followedAt < 0; pos += 32)
    {
        // Read before the block is rendered; a different weight afterwards shows that the output
        // meter has taken in a new batch.
        const double outputWeight = view.outputMeter().weight;
        processInBlocks (engine, audio, p, 32, pos, 32);
        if (jumpAt < 0 && view.inputMeter().jumped)
            jumpAt = pos;
        // Not an else branch, because the output meter may follow in the very block in which the
        // input meter jumps.
        if (jumpAt >= 0 && view.outputMeter().weight != outputWeight)
        {
            followedAt = pos;
            EXPECT_EQ (view.outputMeter().weight, 256.0);
            // Equal energies mean that the latest batch has replaced the average and was not
            // blended into it. The hold checked next is 0.4 s, or 19200 samples.
            EXPECT_EQ (view.outputMeter().energy, view.outputMeter().lastEnergy);
            EXPECT_EQ (view.outputMeter().holdSamples, 0.4 * rate);
        }
    }
    // Both positions start at -1, so an event that never happens fails here, as does a jump before
    // the loud entry at sample 96000.
    ASSERT_GE (jumpAt, (int) rate * 2);
    ASSERT_GE (followedAt, jumpAt);
    // At most eight blocks of 32 samples, about 5.3 ms.
    EXPECT_LE (followedAt - jumpAt, 256);
}

// The far-distance colour runs while wanted, then on silence until its
// output has stayed below 1e-6 for 50 ms, and costs nothing after that.
TEST_F (EngineFixture, FarColourFlushesThenStops)
{
    ASSERT_TRUE (enginetest::effectAvailable ("Distance3"));
    // Distance 1 with type 2 is the setting at which the Distance3 blend aims at 0.5, so the
    // colour is running before it is turned away.
    p.distance = 1.0f;
    p.type = 2;
    prepare();
    const ynd::DistanceEngineView view (engine);
    juce::AudioBuffer<float> audio (2, (int) rate * 3);
    fillNoise (audio, 0.3f);
    processInBlocks (engine, audio, p, 512, 0, 24000);
    EXPECT_TRUE (view.farColourActive());

    // The blend now glides down to zero. Rendering goes on in steps of 32 so that the end of the
    // glide and the stop can be told apart.
    p.distance = 0.2f;
    int blendGoneAt = -1, stoppedAt = -1;
    for (int pos = 24000; pos < audio.getNumSamples() && stoppedAt < 0; pos += 32)
    {
        processInBlocks (engine, audio, p, 32, pos, 32);
        // Both marks are the end of the block in which the change was seen, so their difference
        // counts the samples rendered in between.
        if (blendGoneAt < 0 && view.farColourMix() <= 0.0f)
            blendGoneAt = pos + 32;
        if (! view.farColourActive())
            stoppedAt = pos + 32;
    }
    ASSERT_GT (blendGoneAt, 0);
    ASSERT_GT (stoppedAt, 0) << "Distance3 never stopped";
    // 2400 samples are the 50 ms of quiet at 48 kHz. The wait may be longer, since the effect has
    // to ring out first, but stopping sooner would cut off its tail.
    EXPECT_GE (stoppedAt - blendGoneAt, 2400);
}
} // namespace
