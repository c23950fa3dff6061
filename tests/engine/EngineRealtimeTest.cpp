// Counts every heap allocation and mutex lock made on the thread that runs
// processBlock, through the allocator and mutex hooks linked into this binary.

#include "processor/ParameterIds.h"
#include "processor/YNDProcessor.h"
#include "support/RealtimeHooks.h"

#include <gtest/gtest.h>


#include <random>

namespace
{
struct LayoutCase
{
    const char* name;
    juce::AudioChannelSet channels;
};

class EngineRealtimeTest : public ::testing::TestWithParam<LayoutCase>
{
protected:
    // Takes the value in the parameter's own units and converts it to the 0 to 1 range that the
    // host-facing setter expects.
    void set (const char* id, float plain)
    {
        auto* parameter = processor.apvts.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plain));
    }

    // Moves every control in its own rhythm, so calls see glides, type
    // crossfades, bypass fades, follow pushes and the far-distance colour.
    void moveParameters (int call)
    {
        // 7 and 101 share no factor, so 101 calls in a row visit each hundredth from 0 to 1 once,
        // mostly in jumps of 0.07 with a fall back near 0.
        set (ynd::ids::distance, (float) ((call * 7) % 101) / 100.0f);
        if (call % 37 == 0)
            set (ynd::ids::type, (float) ((call / 37) % 3));
        if (call % 53 == 0)
            set (ynd::ids::bypass, (call / 53) % 2 == 1 ? 1.0f : 0.0f);
        if (call % 41 == 0)
            set (ynd::ids::follow, (call / 41) % 2 == 1 ? 1.0f : 0.0f);
        if (call % 67 == 0)
            set (ynd::ids::levelLock, (call / 67) % 2 == 0 ? 1.0f : 0.0f);
        // Space stays at 0 for the first 100 calls of every 400, long enough for the room gain to
        // ramp down, and then varies from 0 to 1 again.
        set (ynd::ids::space, call % 400 < 100 ? 0.0f : (float) (call % 11) / 10.0f);
        set (ynd::ids::mix, (float) (call % 5) / 4.0f);
        // The input gain runs from -24 to 24 in steps of 6, and the output gain below from -12 to
        // 12 in steps of 4.
        set (ynd::ids::input, (float) ((call % 9) * 6 - 24));
        set (ynd::ids::output, (float) ((call % 7) * 4 - 12));
    }

    YNDProcessor processor;
};

TEST_P (EngineRealtimeTest, ProcessBlockNeitherAllocatesNorLocks)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (GetParam().channels);
    layout.outputBuses.add (GetParam().channels);
    ASSERT_TRUE (processor.setBusesLayout (layout));
    processor.prepareToPlay (48000.0, 4096);

    const int channels = GetParam().channels.size();
    juce::AudioBuffer<float> storage (channels, 4096);
    juce::MidiBuffer midi;
    std::mt19937 random (5);
    // The first ten calls take the sizes around the 32-sample control interval and the prepared
    // maximum of 4096. Later calls draw 1 to 300 samples, or up to 4096 on every 25th.
    const int fixedSizes[] = { 1, 2, 31, 32, 33, 100, 512, 1024, 4095, 4096 };

    yndtest::RealtimeCounts total;
    for (int call = 0; call < 2500; ++call)
    {
        moveParameters (call);
        const int n = call < 10 ? fixedSizes[call] : 1 + (int) (random() % (call % 25 == 0 ? 4096 : 300));
        // Every 13th block is silent; the others hold values from -0.5 to 0.5. The cast to int has
        // to come before the subtraction, since the generator's result is unsigned and would wrap
        // below zero.
        for (int ch = 0; ch < channels; ++ch)
            for (int i = 0; i < n; ++i)
                storage.setSample (ch, i, call % 13 == 0 ? 0.0f : (float) ((int) (random() % 2001) - 1000) / 2000.0f);
        // Placed after the fill, which would overwrite it, so some calls also take the path for
        // non-finite input.
        if (call % 97 == 0)
            storage.setSample (0, 0, std::numeric_limits<float>::quiet_NaN());
        juce::AudioBuffer<float> block (storage.getArrayOfWritePointers(), channels, 0, n);

        // A new watch for each call keeps the parameter changes and the filling of the block out
        // of the counts, as only processBlock has to meet the limit.
        yndtest::RealtimeWatch watch;
        processor.processBlock (block, midi);
        total.allocations += watch.counts().allocations;
        total.locks += watch.counts().locks;
    }
    EXPECT_EQ (total.allocations, 0u);
    EXPECT_EQ (total.locks, 0u);
    processor.releaseResources();
}

INSTANTIATE_TEST_SUITE_P (Layouts, EngineRealtimeTest,
                          ::testing::Values (LayoutCase{ "Stereo", juce::AudioChannelSet::stereo() },
                                             LayoutCase{ "Mono", juce::AudioChannelSet::mono() }),
                          [] (const auto& info) { return std::string (info.param.name); });
} // namespace
