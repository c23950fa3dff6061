// Pins the exact output of both effects: a bounce must sound the same on every
// machine and after every change to the code, so any change in a constant, an
// order of operations or a rounding shows up here as a different fingerprint.
#include "StereoSignal.h"

#include "effects/EffectRegistry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ios>
#include <vector>

using namespace halvern::airwindows;

namespace
{
enum class Path
{
    floats,
    doubles
};

struct OutputCase
{
    const char* name;
    const char* slot;
    double sampleRate;
    std::vector<float> parameters;
    // Parameter 0 takes this value for the second half of the run.
    float laterParameter0;
    Path path;
    std::uint64_t fingerprint;
};

void PrintTo (const OutputCase& c, std::ostream* os)
{
    *os << c.name << " " << c.slot << " at " << c.sampleRate << (c.path == Path::floats ? " float" : " double");
}

constexpr std::size_t runFrames = 1 << 16;

// Noise with a stretch of digital silence, so the denormal guard is part of the run.
template <typename Sample> StereoSignal<Sample> testInput()
{
    auto signal = StereoSignal<double>::noise (runFrames, 0.7, 2024).as<Sample>();
    for (std::size_t i = runFrames / 4; i < runFrames / 4 + 3000; ++i)
        signal.left[i] = signal.right[i] = Sample (0);
    return signal;
}

template <typename Sample> void hashSamples (std::uint64_t& hash, const std::vector<Sample>& samples)
{
    for (const auto sample : samples)
    {
        unsigned char bytes[sizeof (Sample)];
        std::memcpy (bytes, &sample, sizeof (Sample));
        for (const auto byte : bytes)
            hash = (hash ^ byte) * 0x100000001b3ull;
    }
}

template <typename Sample> std::uint64_t renderFingerprint (const OutputCase& c)
{
    auto effect = createEffect (c.name, { "Yondering", c.slot });
    effect->setSampleRate (c.sampleRate);
    for (std::size_t i = 0; i < c.parameters.size(); ++i)
        effect->setParameter (static_cast<std::int32_t> (i), c.parameters[i]);

    const auto input = testInput<Sample>();
    StereoSignal<Sample> firstHalf (runFrames / 2), secondHalf (runFrames / 2);
    std::copy (input.left.begin(), input.left.begin() + runFrames / 2, firstHalf.left.begin());
    std::copy (input.right.begin(), input.right.begin() + runFrames / 2, firstHalf.right.begin());
    std::copy (input.left.begin() + runFrames / 2, input.left.end(), secondHalf.left.begin());
    std::copy (input.right.begin() + runFrames / 2, input.right.end(), secondHalf.right.begin());

    std::uint64_t hash = 0xcbf29ce484222325ull;
    const auto first = render (*effect, firstHalf);
    effect->setParameter (0, c.laterParameter0);
    const auto second = render (*effect, secondHalf);
    for (const auto* part : { &first, &second })
    {
        hashSamples (hash, part->left);
        hashSamples (hash, part->right);
    }
    return hash;
}

class EffectOutput : public ::testing::TestWithParam<OutputCase>
{
};
} // namespace

TEST_P (EffectOutput, MatchesTheReferenceRenderBitForBit)
{
    const auto& c = GetParam();
    const auto fingerprint = c.path == Path::floats ? renderFingerprint<float> (c) : renderFingerprint<double> (c);
    EXPECT_EQ (fingerprint, c.fingerprint) << "got 0x" << std::hex << fingerprint;
}

// Every oversampling factor of the reverb, programs changed half way, dry/wet
// below, at and above the point where both parts are full; Distance3 across
// distance, top dB and dry/wet.
INSTANTIATE_TEST_SUITE_P (
    Renders, EffectOutput,
    ::testing::Values (
        OutputCase{ "ClearCoat", "room.room.dry", 44100.0, { 0.5f, 1.0f }, 0.1f, Path::floats, 0x55a9e6d1cea68debull },
        OutputCase{ "ClearCoat", "room.room.dry", 44100.0, { 0.5f, 1.0f }, 0.1f, Path::doubles, 0xeb92f8dde034373cull },
        OutputCase{
            "ClearCoat", "room.hall.live", 48000.0, { 0.94f, 0.3f }, 1.0f, Path::floats, 0xf0369c03a64d094cull },
        OutputCase{ "ClearCoat", "room.hall.live", 96000.0, { 0.2f, 0.5f }, 0.7f, Path::floats, 0xc459483c8f6405a3ull },
        OutputCase{
            "ClearCoat", "room.hall.live", 96000.0, { 0.2f, 0.5f }, 0.7f, Path::doubles, 0xcf4b2a575eed7eeaull },
        OutputCase{
            "ClearCoat", "room.outdoors.dry", 132300.0, { 0.0f, 0.8f }, 0.6f, Path::floats, 0x6e39408354e0e490ull },
        OutputCase{
            "ClearCoat", "room.outdoors.dry", 192000.0, { 1.0f, 0.65f }, 0.45f, Path::floats, 0xf94386aeb50f7fe5ull },
        OutputCase{
            "ClearCoat", "room.outdoors.dry", 192000.0, { 1.0f, 0.65f }, 0.45f, Path::doubles, 0x1cdfb0ef5988a08eull },
        OutputCase{
            "Distance3", "farcolour", 44100.0, { 0.5f, 0.5f, 1.0f }, 0.9f, Path::floats, 0xbe0fa53666a1ad90ull },
        OutputCase{
            "Distance3", "farcolour", 44100.0, { 0.5f, 0.5f, 1.0f }, 0.9f, Path::doubles, 0x374b12b7f82dd2f7ull },
        OutputCase{
            "Distance3", "farcolour", 48000.0, { 0.0f, 1.0f, 0.4f }, 1.0f, Path::floats, 0x58deaca63a9b89ccull },
        OutputCase{
            "Distance3", "farcolour", 96000.0, { 1.0f, 0.0f, 0.75f }, 0.3f, Path::floats, 0x0d1d6157d09a96c9ull },
        OutputCase{
            "Distance3", "farcolour", 192000.0, { 0.25f, 0.8f, 1.0f }, 0.6f, Path::doubles, 0x05baeabc9e9328e8ull }));
