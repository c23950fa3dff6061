// The distance engine as a host hears it: the built bundle, the demo voice,
// measured on the signal.

#include "HostFixture.h"

#include "host/AudioMeasure.h"
#include "host/WavFiles.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace
{
using Settings = std::map<juce::String, juce::String>;

constexpr int measureFrom = 48000 * 3; // after 3 s the loudness match has settled

// Every render works on a copy, so voice stays the unprocessed reference that the level tests
// compare against.
class EngineSignal : public HostFixture
{
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        juce::String error;
        ASSERT_TRUE (yndhost::readAudioFile (juce::File (YND_TEST_VOICE), sampleRate, 2, voice, error)) << error;
        // Cuts the voice to at most 144000 + 168000 = 312000 samples. That is 6.5 s, which leaves
        // 3.5 s to measure after the first three. A shorter file keeps its length, and the last
        // argument keeps the samples already read.
        voice.setSize (2, std::min (voice.getNumSamples(), measureFrom + 48000 * 7 / 2), true);
    }

    // Settings are applied before prepareToPlay, so the engine starts with them. Nothing is reset
    // between calls: a setting from an earlier render stays on the instance until another one
    // replaces it.
    juce::AudioBuffer<float> render (juce::AudioPluginInstance& instance, const Settings& settings)
    {
        for (const auto& [name, value] : settings)
            EXPECT_TRUE (yndhost::setParameter (instance, name, value)) << name;
        juce::AudioBuffer<float> audio (voice);
        instance.prepareToPlay (sampleRate, blockSize);
        yndhost::processInBlocks (instance, audio, blockSize);
        instance.releaseResources();
        return audio;
    }

    juce::AudioBuffer<float> render (const Settings& settings) { return render (*plugin, settings); }

    double loudness (const juce::AudioBuffer<float>& audio) const
    {
        return yndhost::integratedLoudness (audio, sampleRate, measureFrom);
    }

    double highShare (const juce::AudioBuffer<float>& audio) const
    {
        return yndhost::highFrequencyShare (audio, sampleRate, 8000.0, measureFrom);
    }

    juce::AudioBuffer<float> voice;
};

// Ordered from near to far, because the tests compare each reading with the one before it.
const char* const distances[] = { "0.1", "0.4", "0.7", "1.0" };
const char* const types[] = { "0", "1", "2" };

TEST_F (EngineSignal, LevelLockHoldsTheInputLoudnessAtEveryDistanceAndType)
{
    const double input = loudness (voice);
    for (const auto* type : types)
        for (const auto* distance : distances)
        {
            const auto out = render ({ { "Distance", distance }, { "Type", type }, { "Level Lock", "1" } });
            // Fatal, since a loudness taken from NaN or infinite samples would mean nothing.
            ASSERT_TRUE (yndhost::allFinite (out));
            EXPECT_NEAR (loudness (out), input, 1.5) << "type " << type << ", distance " << distance;
        }
}

TEST_F (EngineSignal, WithoutLevelLockTheVoiceGetsQuieterWithDistance)
{
    for (const auto* type : types)
    {
        // Both start values lie far outside any real loudness, so the first reading passes the
        // comparison and then becomes the nearest value.
        double previous = 1000.0, nearest = -1000.0;
        for (const auto* distance : distances)
        {
            const double l = loudness (render ({ { "Distance", distance }, { "Type", type }, { "Level Lock", "0" } }));
            EXPECT_LT (l, previous - 0.1) << "type " << type << ", distance " << distance;
            nearest = std::max (nearest, l);
            previous = l;
        }
        // After the loop previous holds the farthest reading, which must lie more than 6 below the
        // loudest one. The small steps of 0.1 alone would not prove that.
        EXPECT_LT (previous, nearest - 6.0) << "type " << type;
    }
}

// Air absorption dulls the voice as it moves away. Close in, the low shelf
// thins the lows faster than the air takes the highs, so the share is
// compared from the middle distance outwards and far against near.
TEST_F (EngineSignal, HighFrequenciesFadeWithDistance)
{
    for (const auto* type : types)
    {
        const double nearShare = highShare (render ({ { "Distance", "0.1" }, { "Type", type } }));
        // A share cannot exceed 1, so the reading at 0.4 has no real predecessor and is not held
        // against nearShare.
        double previous = 1.0;
        for (const auto* distance : { "0.4", "0.7", "1.0" })
        {
            const double share = highShare (render ({ { "Distance", distance }, { "Type", type } }));
            EXPECT_LT (share, previous) << "type " << type << ", distance " << distance;
            previous = share;
        }
        EXPECT_LT (previous, 0.9 * nearShare) << "type " << type;
    }
}

TEST_F (EngineSignal, TwoInstancesGiveBitIdenticalOutput)
{
    juce::String error;
    auto second = host.load (juce::File (YND_BUNDLE_PATH), sampleRate, blockSize, error);
    ASSERT_NE (second, nullptr) << error;
    // The cases build on each other in both instances. The first runs on the defaults, and the
    // third names no Space, so it still renders with the 0.7 of the second.
    const std::vector<Settings> cases = {
        {},
        { { "Distance", "0.95" }, { "Type", "2" }, { "Space", "0.7" } },
        { { "Distance", "0.6" }, { "Type", "1" }, { "Follow", "1" }, { "Level Lock", "0" } },
    };
    for (const auto& settings : cases)
        EXPECT_TRUE (yndhost::bitIdentical (render (*plugin, settings), render (*second, settings)));
}
} // namespace
