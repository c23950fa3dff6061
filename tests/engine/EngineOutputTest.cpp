// Pins the processor's exact output: long noise renders at a few settings, with
// glides, a type change, bypass, follow and an input jump on the way. A change in
// any constant, order of operations or rounding of the chain shows up here as a
// different fingerprint; a deliberate change of the sound must update them.
#include "EngineTestSupport.h"

#include "processor/ParameterIds.h"
#include "processor/YNDProcessor.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstring>
#include <ios>
#include <string>
#include <vector>

namespace
{
// Changes must be listed in order of time, since render walks the list once with a single index.
// Those with equal times are applied in the order given.
struct Change
{
    double seconds; // applied before the block that starts here
    const char* id;
    float value; // in the parameter's own units
};

struct OutputCase
{
    const char* name;
    double sampleRate;
    int blockSize;
    bool stereo;
    std::vector<Change> changes;
    std::uint64_t fingerprint;
    // Comes last and has a default, so a row can leave it out.
    double silentStart = 0.0; // seconds of digital silence before the input begins
};

// GoogleTest finds this overload through the argument's namespace and prints the case by name
// instead of dumping its bytes.
void PrintTo (const OutputCase& c, std::ostream* os) { *os << c.name; }

// A change timed at or after this point would never be applied, because no block starts there.
constexpr double runSeconds = 3.0;

// Quiet noise, then a stretch of digital silence, then a loud entry.
juce::AudioBuffer<float> testInput (double sampleRate, int channels, double silentStart)
{
    // At 48 kHz the quiet noise ends at sample 57600, silence lasts up to 72000 and the loud noise
    // runs to 144000.
    const int total = (int) (sampleRate * runSeconds);
    const int quietEnd = (int) (sampleRate * 1.2);
    const int loudStart = (int) (sampleRate * 1.5);
    juce::AudioBuffer<float> audio (channels, total);
    enginetest::fillNoise (audio, 0.05f, 7, 0, quietEnd);
    audio.clear (quietEnd, loudStart - quietEnd);
    enginetest::fillNoise (audio, 0.5f, 11, loudStart, total - loudStart);
    // Must follow the fills, which would otherwise overwrite it. A start of 0.9 s wipes the first
    // 43200 samples at 48 kHz and leaves 0.3 s of the quiet noise; 0 wipes nothing.
    audio.clear (0, (int) (sampleRate * silentStart));
    return audio;
}

// Works on the bytes of each float, so even a last-bit difference, or -0.0 in place of 0.0, alters
// the result. The bytes are taken in memory order, which ties the fingerprints to the machine's
// byte order. The hash is passed by reference so that a further channel continues it.
void hashSamples (std::uint64_t& hash, const float* samples, int n)
{
    for (int i = 0; i < n; ++i)
    {
        unsigned char bytes[sizeof (float)];
        std::memcpy (bytes, samples + i, sizeof (float));
        for (const auto byte : bytes)
            hash = (hash ^ byte) * 0x100000001b3ull;
    }
}

class EngineOutput : public ::testing::TestWithParam<OutputCase>
{
protected:
    // The host-facing setter expects a value from 0 to 1, so the plain value is converted first.
    // The id must exist, as getParameter returns null for an unknown one.
    void set (const char* id, float plain)
    {
        auto* parameter = processor.apvts.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plain));
    }

    std::uint64_t render (const OutputCase& c)
    {
        const auto channels = c.stereo ? juce::AudioChannelSet::stereo() : juce::AudioChannelSet::mono();
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (channels);
        layout.outputBuses.add (channels);
        EXPECT_TRUE (processor.setBusesLayout (layout));
        processor.prepareToPlay (c.sampleRate, c.blockSize);

        auto audio = testInput (c.sampleRate, channels.size(), c.silentStart);
        juce::MidiBuffer midi;
        size_t next = 0;
        for (int pos = 0; pos < audio.getNumSamples();)
        {
            int n = std::min (c.blockSize, audio.getNumSamples() - pos);
            // Applies what is due by this position before the block is cut, so the next change
            // left in the list lies ahead of pos. Changes at 0.0 therefore arrive after
            // prepareToPlay but before the first sample.
            for (; next < c.changes.size() && (int) (c.changes[next].seconds * c.sampleRate) <= pos; ++next)
                set (c.changes[next].id, c.changes[next].value);
            // Shortens the block so that the next one starts on the change. In "type changes", the
            // change at 0.52 s falls on sample 24960; the block starting at 24900 is cut from 100
            // samples to 60.
            if (next < c.changes.size())
                n = std::min (n, std::max (1, (int) (c.changes[next].seconds * c.sampleRate) - pos));
            // This buffer refers to the memory of audio and does not copy it, so the output
            // replaces the input there and is what gets hashed below.
            juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), audio.getNumChannels(), pos, n);
            processor.processBlock (block, midi);
            pos += n;
        }

        std::uint64_t hash = 0xcbf29ce484222325ull;
        // One hash runs through the channels in turn, so swapping left and right would also change
        // it.
        for (int ch = 0; ch < audio.getNumChannels(); ++ch)
            hashSamples (hash, audio.getReadPointer (ch), audio.getNumSamples());
        return hash;
    }

    // GoogleTest builds a new fixture for each case, so no case inherits state from another.
    YNDProcessor processor;
};

TEST_P (EngineOutput, LongNoiseRenderGivesTheSameSamplesBitForBit)
{
    // Checked first, so that an unavailable effect is reported as such and not as a changed
    // fingerprint.
    ASSERT_TRUE (enginetest::effectAvailable ("ClearCoat"));
    ASSERT_TRUE (enginetest::effectAvailable ("Distance3"));
    const auto fingerprint = render (GetParam());
    EXPECT_EQ (fingerprint, GetParam().fingerprint) << "fingerprint 0x" << std::hex << fingerprint;
}

using namespace ynd::ids;

// Block sizes of 100 and 333 are not multiples of 32, so blocks begin partway through a control
// interval. In the bypass case the switch is undone after 10 ms, inside the 20 ms fade.
const OutputCase outputCases[] = {
    { "defaults", 48000.0, 512, true, {}, 0x5b195104836abb68ull },
    { "far outdoors and back",
      44100.0,
      256,
      true,
      { { 0.0, type, 2.0f }, { 0.0, levelLock, 0.0f }, { 0.0, distance, 1.0f }, { 2.0, distance, 0.3f } },
      0x74527dfdd59c88b4ull },
    { "type changes",
      48000.0,
      100,
      true,
      { { 0.0, space, 0.7f }, { 0.5, type, 1.0f }, { 0.52, type, 2.0f }, { 1.6, type, 0.0f }, { 2.2, space, 0.0f } },
      0xb338314508e92feeull },
    { "bypass, mix and gains",
      96000.0,
      1024,
      true,
      { { 0.0, mix, 0.5f },
        { 0.0, input, 6.0f },
        { 0.0, output, -3.0f },
        { 1.0, bypass, 1.0f },
        { 1.01, bypass, 0.0f },
        { 1.7, bypass, 1.0f },
        { 2.4, bypass, 0.0f } },
      0xccaf9386d37cc21eull },
    { "follow with a loud entry",
      48000.0,
      333,
      true,
      { { 0.0, follow, 1.0f }, { 0.0, distance, 0.5f }, { 0.0, levelLock, 0.0f }, { 2.5, distance, 0.2f } },
      0xc671aa55a4dc0878ull },
    { "silence first", 48000.0, 512, true, { { 0.0, space, 0.6f } }, 0xd24006c2cf255c41ull, 0.9 },
    { "mono glide",
      48000.0,
      64,
      false,
      { { 0.0, space, 0.0f }, { 0.8, space, 0.6f }, { 1.4, distance, 0.9f } },
      0xd2c2f9ae3cad2505ull },
};

INSTANTIATE_TEST_SUITE_P (Settings, EngineOutput, ::testing::ValuesIn (outputCases),
                          [] (const auto& info)
                          {
                              // Test names may not hold spaces or punctuation, so "bypass, mix and
                              // gains" becomes bypassmixandgains. Names must still differ after
                              // this.
                              std::string name;
                              for (const char* c = info.param.name; *c != 0; ++c)
                                  if (std::isalnum ((unsigned char) *c))
                                      name += *c;
                              return name;
                          });
} // namespace
