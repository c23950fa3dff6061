/*
 * Tests the adapter that owns an effect and calls it with the instance's own random generator
 * installed. Each test creates a hosted ProbeEffect, drives it through the Effect interface and
 * then reads the probe's records through ProbeEffect::latest. A reset constructs another probe, so
 * latest must be read again after it.
 */
#include "ProbeEffect.h"

#include "effects/Hosted.h"

#include <gtest/gtest.h>

#include <random>

using namespace halvern::airwindows;

namespace
{
constexpr std::uint64_t testSeed = 0x0123456789abcdefull;

std::mt19937 generatorFor (std::uint64_t seed)
{
    // Folds both halves of the seed into 32 bits. For testSeed, 0x01234567 ^ 0x89abcdef gives
    // 0x88888888.
    return std::mt19937 (static_cast<std::uint32_t> (seed ^ (seed >> 32)));
}

void processSome (Effect& effect, int frames)
{
    // right is copied from left, which is declared before it in the same statement.
    std::vector<float> left (static_cast<std::size_t> (frames), 0.5f), right (left);
    float* channels[] = { left.data(), right.data() };
    effect.processFloat (channels, channels, frames);
}
} // namespace

TEST (Hosted, ConstructorDrawsFromTheInstanceGenerator)
{
    auto effect = Hosted<ProbeEffect>::create (testSeed);
    auto* probe = ProbeEffect::latest;
    auto expected = generatorFor (testSeed);
    EXPECT_EQ (effect->seed(), testSeed);
    EXPECT_TRUE (probe->constructedWithEngine);
    EXPECT_EQ (probe->firstDraw, static_cast<int> (expected() & 0x7FFFu));
    // The two expectations must stay in this order, since each one advances the expected
    // generator.
    EXPECT_EQ (probe->secondDraw, static_cast<int> (expected() & 0x7FFFu));
    // The generator is installed only during the constructor, and the thread is left as it was.
    EXPECT_EQ (currentRandomEngine, nullptr);
}

TEST (Hosted, SetParameterAndProcessingRunWithTheGeneratorInstalled)
{
    auto effect = Hosted<ProbeEffect>::create (testSeed);
    auto* probe = ProbeEffect::latest;
    effect->setParameter (0, 0.5f);
    processSome (*effect, 4);
    EXPECT_TRUE (probe->setWithEngine);
    EXPECT_TRUE (probe->processedWithEngine);
    EXPECT_EQ (currentRandomEngine, nullptr);
}

TEST (Hosted, ResetRebuildsFromTheSeedAndKeepsRateAndParameters)
{
    auto effect = Hosted<ProbeEffect>::create (testSeed);
    // Copied by value, because reset replaces the probe they are read from.
    const auto firstDraws = std::make_pair (ProbeEffect::latest->firstDraw, ProbeEffect::latest->secondDraw);
    effect->setSampleRate (96000.0);
    effect->setParameter (0, 0.125f);
    effect->setParameter (1, 3.5f);
    processSome (*effect, 100);

    effect->reset();
    auto* rebuilt = ProbeEffect::latest;
    EXPECT_EQ (std::make_pair (rebuilt->firstDraw, rebuilt->secondDraw), firstDraws);
    // A new probe starts at 0; one that had merely been reseeded would still show the 100 frames.
    EXPECT_EQ (rebuilt->framesProcessed, 0);
    EXPECT_EQ (rebuilt->getSampleRate(), 96000.0f);
    EXPECT_EQ (effect->getParameter (0), 0.125f);
    EXPECT_EQ (effect->getParameter (1), 3.5f);
    // The new probe starts with false here, so reset has set the parameters again with the
    // generator installed.
    EXPECT_TRUE (rebuilt->setWithEngine);
}

TEST (Hosted, SampleRateIsNarrowedToFloat)
{
    auto effect = Hosted<ProbeEffect>::create (testSeed);
    effect->setSampleRate (44100.123456789);
    // Floats near 44100 are 1/256 apart, so both sides become 44100.125.
    EXPECT_EQ (ProbeEffect::latest->getSampleRate(), 44100.123456789f);
}

TEST (Hosted, TextsOfUnknownIndicesAreEmpty)
{
    auto effect = Hosted<ProbeEffect>::create (testSeed);
    EXPECT_EQ (effect->parameterName (0), "First");
    EXPECT_EQ (effect->parameterDisplay (1), "0.75");
    // 2 is the first index past the probe's two parameters.
    for (int index : { -1, 2, 64 })
    {
        EXPECT_EQ (effect->parameterName (index), "");
        EXPECT_EQ (effect->parameterDisplay (index), "");
        EXPECT_EQ (effect->getParameter (index), 0.0f);
    }
}

TEST (Hosted, ProcessingInPlaceReadsBothInputsFirst)
{
    auto effect = Hosted<ProbeEffect>::create (testSeed);
    std::vector<double> left{ 1.0, 2.0 }, right{ 3.0, 4.0 };
    // The same arrays serve as input and output. Writing the left output before reading the right
    // input would leave 3 and 4 in both channels.
    double* channels[] = { left.data(), right.data() };
    effect->processDouble (channels, channels, 2);
    EXPECT_EQ (left, (std::vector<double>{ 3.0, 4.0 }));
    EXPECT_EQ (right, (std::vector<double>{ 1.0, 2.0 }));
}
