/*
 * Checks the processor without playing audio: its parameter list, the record getEngineParameters
 * builds, and its name, tail and latency. Some tests change values through setPlain, the parameter
 * route, while one writes the raw cells directly to reach values that route would round off. Each
 * test makes its own processor, so no change carries over.
 */
#include "processor/ParameterIds.h"
#include "processor/YNDProcessor.h"

#include <gtest/gtest.h>

namespace
{
void setPlain (YNDProcessor& p, const char* id, float plain)
{
    // The host-facing setter takes a position from 0 to 1, so the plain value goes through the
    // parameter's own range first; -6 dB passed straight in would be out of range.
    auto* param = p.apvts.getParameter (id);
    param->setValueNotifyingHost (param->convertTo0to1 (plain));
}

TEST (ProcessorSpine, ParametersComeInTheirOrderWithTheirIds)
{
    YNDProcessor p;
    const auto& params = p.getParameters();
    // Must stop the test on a mismatch, since the loop below indexes params up to ids::count.
    ASSERT_EQ (params.size(), ynd::ids::count);
    for (int i = 0; i < ynd::ids::count; ++i)
    {
        auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (params[i]);
        ASSERT_NE (withId, nullptr);
        EXPECT_EQ (withId->getParameterID(), ynd::ids::all[i]);
        EXPECT_EQ (withId->getVersionHint(), 1);
    }
    EXPECT_EQ (p.apvts.state.getType().toString(), "Yondering");
}

TEST (ProcessorSpine, EngineParametersStartAtTheDefaults)
{
    YNDProcessor p;
    const auto e = p.getEngineParameters();
    const ynd::EngineParameters d;
    EXPECT_FLOAT_EQ (e.distance, d.distance);
    EXPECT_FLOAT_EQ (e.space, d.space);
    EXPECT_EQ (e.type, d.type);
    EXPECT_EQ (e.levelLock, d.levelLock);
    EXPECT_EQ (e.follow, d.follow);
    EXPECT_FLOAT_EQ (e.mix, d.mix);
    EXPECT_FLOAT_EQ (e.inputDb, d.inputDb);
    EXPECT_FLOAT_EQ (e.outputDb, d.outputDb);
    EXPECT_EQ (e.bypass, d.bypass);
}

TEST (ProcessorSpine, TypeRoundsAndClampsAndSwitchesNeedMoreThanAHalf)
{
    YNDProcessor p;
    struct Case
    {
        float raw;
        int type;
    };
    // The raw cell may hold values a choice parameter would never store; the
    // record still has to come out in range.
    const Case cases[] = { { 2.4f, 2 }, { 2.6f, 2 }, { -0.3f, 0 }, { 0.5f, 0 }, { 1.5f, 2 }, { 1.0f, 1 } };
    // Storing into this cell skips the parameter's own snapping. Halves go to the even neighbour,
    // so 0.5 gives type 0 and 1.5 gives 2, while -0.3 must not come out negative.
    auto* typeCell = p.apvts.getRawParameterValue (ynd::ids::type);
    for (const auto& c : cases)
    {
        typeCell->store (c.raw);
        EXPECT_EQ (p.getEngineParameters().type, c.type) << c.raw;
    }

    auto* bypassCell = p.apvts.getRawParameterValue (ynd::ids::bypass);
    // Exactly one half still counts as off; 0.51 is the first tried value that switches on.
    bypassCell->store (0.5f);
    EXPECT_FALSE (p.getEngineParameters().bypass);
    bypassCell->store (0.51f);
    EXPECT_TRUE (p.getEngineParameters().bypass);
}

TEST (ProcessorSpine, EngineParametersFollowThePlainValues)
{
    YNDProcessor p;
    setPlain (p, ynd::ids::distance, 0.8f);
    setPlain (p, ynd::ids::mix, 0.25f);
    setPlain (p, ynd::ids::input, -6.0f);
    setPlain (p, ynd::ids::output, 3.0f);
    setPlain (p, ynd::ids::type, 1.0f);
    setPlain (p, ynd::ids::levelLock, 0.0f);
    setPlain (p, ynd::ids::follow, 1.0f);
    const auto e = p.getEngineParameters();
    EXPECT_NEAR (e.distance, 0.8f, 1e-6f);
    EXPECT_NEAR (e.mix, 0.25f, 1e-6f);
    EXPECT_NEAR (e.inputDb, -6.0f, 1e-5f);
    EXPECT_NEAR (e.outputDb, 3.0f, 1e-5f);
    EXPECT_EQ (e.type, 1);
    EXPECT_FALSE (e.levelLock);
    EXPECT_TRUE (e.follow);
}

TEST (ProcessorSpine, NameAndTailHoldInEveryState)
{
    YNDProcessor p;
    for (float d : { 0.0f, 0.5f, 1.0f })
    {
        setPlain (p, ynd::ids::distance, d);
        EXPECT_EQ (p.getName(), "Brenlow Yondering Effect");
        EXPECT_DOUBLE_EQ (p.getTailLengthSeconds(), 2.0);
    }
}

TEST (ProcessorSpine, PrepareWithoutOutputChannelsStillWorks)
{
    YNDProcessor p;
    // No inputs and no outputs: preparing has to cope with a channel count of zero.
    p.setPlayConfigDetails (0, 0, 48000.0, 256);
    p.prepareToPlay (48000.0, 256);
    EXPECT_EQ (p.getLatencySamples(), 0);
}
} // namespace
