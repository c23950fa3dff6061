/*
 * Checks rules that each registered effect has to keep whatever its sound: repeatable output, a
 * dither that depends on the slot, a complete reset, matching float and double paths, and
 * independence from block size. The fixture builds instances from the current case, and the tests
 * render the same noise through two of them and compare the results. Since an instance carries
 * state from one render to the next, each comparison needs a new or a reset one.
 */
#include "StereoSignal.h"

#include "effects/EffectRegistry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace halvern::airwindows;

namespace
{
struct BehaviourCase
{
    const char* name;
    double sampleRate;
    std::vector<float> parameters;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BehaviourCase.
void PrintTo (const BehaviourCase& c, std::ostream* os) { *os << c.name << " at " << c.sampleRate; }

// The two keys differ only in the slot, so a difference in output can come from nothing else.
const EffectKey dryKey{ "Yondering", "room.hall.dry" };
const EffectKey liveKey{ "Yondering", "room.hall.live" };

class EffectBehaviour : public ::testing::TestWithParam<BehaviourCase>
{
protected:
    std::unique_ptr<Effect> make (const EffectKey& key = dryKey) const
    {
        auto effect = createEffect (GetParam().name, key);
        effect->setSampleRate (GetParam().sampleRate);
        configure (*effect);
        return effect;
    }

    // Kept apart from make so that a test can put the case's settings back on an instance it has
    // changed.
    void configure (Effect& effect) const
    {
        const auto& values = GetParam().parameters;
        for (std::size_t i = 0; i < values.size(); ++i)
            effect.setParameter (static_cast<std::int32_t> (i), values[i]);
    }

    const StereoSignal<float> input = StereoSignal<float>::noise (6000, 0.6);
};
} // namespace

TEST_P (EffectBehaviour, SameNameAndKeyGiveIdenticalOutput)
{
    EXPECT_TRUE (render (*make(), input) == render (*make(), input));
    EXPECT_TRUE (render (*make(), input.as<double>()) == render (*make(), input.as<double>()));
}

TEST_P (EffectBehaviour, AnotherSlotChangesTheDither)
{
    const auto dry = render (*make (dryKey), input);
    const auto live = render (*make (liveKey), input);
    int differing = 0;
    for (std::size_t i = 0; i < input.frames(); ++i)
        differing += dry.left[i] != live.left[i] ? 1 : 0;
    // Some samples may round to the same float under both dithers, so the test asks for more than
    // 100 differences, not for all 6000.
    EXPECT_GT (differing, 100);
}

TEST_P (EffectBehaviour, ResetGivesTheOutputOfANewInstance)
{
    auto used = make();
    render (*used, StereoSignal<float>::noise (5000, 0.9, 42));
    used->setParameter (0, 0.0f);
    render (*used, StereoSignal<float>::noise (700, 0.9, 43)); // a block at other settings
    // reset keeps the parameters, so the case's values must be back before it runs.
    configure (*used);
    used->reset();

    EXPECT_TRUE (render (*used, input) == render (*make(), input));
    // The float render above has advanced the state again, so the double path needs its own reset.
    used->reset();
    EXPECT_TRUE (render (*used, input.as<double>()) == render (*make(), input.as<double>()));
}

TEST_P (EffectBehaviour, ResetKeepsSampleRateAndParameters)
{
    auto effect = make();
    effect->setParameter (1, 0.375f);
    effect->reset();
    EXPECT_EQ (effect->getParameter (1), 0.375f);
    EXPECT_EQ (effect->getParameter (0), GetParam().parameters[0]);

    auto fresh = make();
    fresh->setParameter (1, 0.375f);
    // The sample rate is checked only through the sound: the reset instance must match one that
    // was newly set to the same rate.
    EXPECT_TRUE (render (*effect, input) == render (*fresh, input));
}

TEST_P (EffectBehaviour, FloatAndDoubleDifferOnlyByTheDither)
{
    const auto viaFloat = render (*make(), input);
    const auto viaDouble = render (*make(), input.as<double>());
    int differing = 0;
    for (std::size_t i = 0; i < input.frames(); ++i)
    {
        const float rounded = static_cast<float> (viaDouble.right[i]);
        // The dither may move a sample by one float step at most. Around 0.5 that allows about
        // 0.49999997 to 0.50000006.
        ASSERT_GE (viaFloat.right[i], std::nextafter (rounded, -HUGE_VALF)) << i;
        ASSERT_LE (viaFloat.right[i], std::nextafter (rounded, HUGE_VALF)) << i;
        differing += viaFloat.right[i] != rounded ? 1 : 0;
    }
    // Without this, a float path with no dither at all would pass.
    EXPECT_GT (differing, 100);
}

TEST_P (EffectBehaviour, AnyFrameCountIsAcceptedAndNothingIsProcessedForNone)
{
    auto effect = make();
    float left = 0.5f, right = -0.5f;
    float* channels[] = { &left, &right };
    effect->processFloat (channels, channels, 0);
    effect->processFloat (channels, channels, -5);
    EXPECT_EQ (left, 0.5f);
    // The same instance goes on to the render below, so the empty calls must not have advanced its
    // state either.
    EXPECT_EQ (right, -0.5f);
    // Blocks of any size give the output of engine-sized blocks.
    EXPECT_TRUE (render (*effect, input, 7) == render (*make(), input, 32));
}

// Each case needs at least one parameter, and the first must not be 0, the value the reset test
// uses as its other setting.
INSTANTIATE_TEST_SUITE_P (Effects, EffectBehaviour,
                          ::testing::Values (BehaviourCase{ "ClearCoat", 48000.0, { 0.3f, 0.5f } },
                                             BehaviourCase{ "ClearCoat", 176400.0, { 0.8f, 0.7f } },
                                             BehaviourCase{ "Distance3", 48000.0, { 0.4f, 0.6f, 0.9f } },
                                             BehaviourCase{ "Distance3", 96000.0, { 1.0f, 0.5f, 1.0f } }));
