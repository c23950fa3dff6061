// The distance engine as a host hears it: the built bundle, the demo voice,
// measured on the signal.

#include "HostFixture.h"

#include "host/AudioMeasure.h"
#include "host/WavFiles.h"

#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace
{
using Settings = std::map<juce::String, juce::String>;

constexpr int measureFrom = 48000 * 3; // after 3 s the loudness match has settled

class EngineSignal : public HostFixture
{
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        juce::String error;
        ASSERT_TRUE (yndhost::readAudioFile (juce::File (YND_TEST_VOICE), sampleRate, 2, voice, error)) << error;
    }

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
        return yndhost::highFrequencyShare (audio, sampleRate, 4000.0, measureFrom);
    }

    juce::AudioBuffer<float> voice;
};

const char* const distances[] = { "0.1", "0.4", "0.7", "1.0" };
const char* const types[] = { "0", "1", "2" };

TEST_F (EngineSignal, LevelLockHoldsTheInputLoudnessAtEveryDistanceAndType)
{
    const double input = loudness (voice);
    for (const auto* type : types)
        for (const auto* distance : distances)
        {
            const auto out = render ({ { "Distance", distance }, { "Type", type }, { "Level Lock", "1" } });
            ASSERT_TRUE (yndhost::allFinite (out));
            EXPECT_NEAR (loudness (out), input, 1.5) << "type " << type << ", distance " << distance;
        }
}

TEST_F (EngineSignal, WithoutLevelLockTheVoiceGetsQuieterWithDistance)
{
    for (const auto* type : types)
    {
        double previous = 1000.0;
        for (const auto* distance : distances)
        {
            const double l = loudness (render ({ { "Distance", distance }, { "Type", type }, { "Level Lock", "0" } }));
            EXPECT_LT (l, previous - 1.0) << "type " << type << ", distance " << distance;
            previous = l;
        }
    }
}

TEST_F (EngineSignal, HighFrequenciesFadeWithDistance)
{
    for (const auto* type : types)
    {
        double previous = 1.0;
        for (const auto* distance : distances)
        {
            const double share = highShare (render ({ { "Distance", distance }, { "Type", type } }));
            EXPECT_LT (share, previous) << "type " << type << ", distance " << distance;
            previous = share;
        }
        EXPECT_LT (previous, 0.5 * highShare (voice)) << "type " << type;
    }
}

TEST_F (EngineSignal, DISABLED_Probe)
{
    for (double cut : { 3000.0, 6000.0, 8000.0 })
        std::cout << "voice " << cut << ": " << yndhost::highFrequencyShare (voice, sampleRate, cut, measureFrom) << "\n";
    for (const auto* type : types)
        for (const auto* distance : distances)
        {
            const auto out = render ({ { "Distance", distance }, { "Type", type }, { "Level Lock", "0" } });
            std::cout << type << " " << distance << " L " << loudness (out);
            for (double cut : { 3000.0, 6000.0, 8000.0 })
                std::cout << " hf" << cut << " " << yndhost::highFrequencyShare (out, sampleRate, cut, measureFrom);
            std::cout << "\n";
        }
}

TEST_F (EngineSignal, TwoInstancesGiveBitIdenticalOutput)
{
    juce::String error;
    auto second = host.load (juce::File (YND_BUNDLE_PATH), sampleRate, blockSize, error);
    ASSERT_NE (second, nullptr) << error;
    const std::vector<Settings> cases = {
        {},
        { { "Distance", "0.95" }, { "Type", "2" }, { "Space", "0.7" } },
        { { "Distance", "0.6" }, { "Type", "1" }, { "Follow", "1" }, { "Level Lock", "0" } },
    };
    for (const auto& settings : cases)
        EXPECT_TRUE (yndhost::bitIdentical (render (*plugin, settings), render (*second, settings)));
}
} // namespace
