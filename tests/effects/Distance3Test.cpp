/*
 * Tests the Distance3 effect, a chain of slope-limited stages per channel, each with a short delay
 * ring. Most tests of internal state feed a directly built instance one frame at a time and
 * inspect its stages after each frame. Tests of the sound use instances from the registry and
 * compare whole renders. The cases cover the constants derived per block, the dry/wet blend, the
 * handling of silence, the delay position, and the ring index under extreme input.
 */
#include "StereoSignal.h"

#include "effects/Distance3/Distance3.h"
#include "effects/EffectRegistry.h"
#include "effects/HostedRandom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

using namespace halvern::airwindows;
using fx_Distance3::Distance3;

namespace
{
// The fixed seed makes the dither repeatable. It applies while the object is constructed, because
// the guard ends with this function.
std::unique_ptr<Distance3> makeDistance3 (float distance, float topDb, float dryWet, float sampleRate = 44100.0f)
{
    std::mt19937 generator (5u);
    ScopedRandomEngine guard (generator);
    auto effect = std::make_unique<Distance3>();
    effect->setSampleRate (sampleRate);
    effect->setParameter (Distance3::distanceParameter, distance);
    effect->setParameter (Distance3::topDbParameter, topDb);
    effect->setParameter (Distance3::dryWetParameter, dryWet);
    return effect;
}

// Uses the registry and a rate of 48000. Instances built with equal settings are expected to match
// sample for sample, which the dry/wet tests depend on.
std::unique_ptr<Effect> makeColour (float distance, float topDb, float dryWet)
{
    auto effect = createEffect ("Distance3", { "Yondering", "farcolour" });
    effect->setSampleRate (48000.0);
    effect->setParameter (0, distance);
    effect->setParameter (1, topDb);
    effect->setParameter (2, dryWet);
    return effect;
}

// Blocks of a single frame let check see the state after each sample. The out array belongs to the
// current iteration, so check must not keep the pointer. An ASSERT that fails inside check leaves
// check alone, and the loop goes on with the next frame.
template <typename Check> void runFrameByFrame (Distance3& effect, const StereoSignal<double>& input, Check check)
{
    for (std::size_t i = 0; i < input.frames(); ++i)
    {
        const double in[] = { input.left[i], input.right[i] };
        const double* inputs[] = { &in[0], &in[1] };
        double out[2];
        double* outputs[] = { &out[0], &out[1] };
        effect.processDoubleReplacing (inputs, outputs, 1);
        check (effect, out);
    }
}
} // namespace

struct ConstantsCase
{
    float sampleRate;
    float distance;
    float topDb;
    double c;
    double d;
    double h;
    // With topDb 1 at 44100 the formula gives 10^7 x 7.5e-8 = 0.75. With topDb 0.5 it is 10^5.25 x
    // 7.5e-8, about 0.013337, and doubling the rate to 88200 doubles that.
    double level;
};

class Distance3Constants : public ::testing::TestWithParam<ConstantsCase>
{
};

TEST_P (Distance3Constants, PerBlockValuesFollowDistanceTopDbAndRate)
{
    const auto e = GetParam();
    const auto constants = makeDistance3 (e.distance, e.topDb, 0.75f, e.sampleRate)->blockConstants();
    EXPECT_NEAR (constants.c, e.c, 1e-12 * e.c);
    EXPECT_NEAR (constants.d, e.d, 1e-12 * e.d);
    EXPECT_NEAR (constants.h, e.h, 1e-12 * e.h);
    // A wider tolerance than for the other constants, because the expected levels are written with
    // about ten digits.
    EXPECT_NEAR (constants.level, e.level, 1e-9 * e.level);
    EXPECT_EQ (constants.wet, 0.75);
}

// level = 10^((topDb * 70 + 70) / 20) * 7.5e-8 * rate / 44100.
INSTANTIATE_TEST_SUITE_P (
    Settings, Distance3Constants,
    ::testing::Values (ConstantsCase{ 44100.0f, 0.0f, 0.5f, 0.5, 0.5, 0.25, 0.01333709558 },
                       ConstantsCase{ 44100.0f, 1.0f, 0.5f, 100.5, 67.0335, 50.25, 0.01333709558 },
                       ConstantsCase{ 44100.0f, 0.5f, 0.0f, 50.5, 42.09175, 25.25, 2.371708245e-4 },
                       ConstantsCase{ 44100.0f, 0.5f, 1.0f, 50.5, 42.09175, 25.25, 0.75 },
                       ConstantsCase{ 88200.0f, 0.0f, 0.5f, 1.0, 1.0, 0.5, 0.02667419115 }));

// If dry/wet 0 skipped the stages, the first instance would lack the history of the first 4000
// frames and drift from the second after the switch. Both therefore get the same input in the same
// order.
TEST (Distance3, DryWetZeroGivesTheGuardedInputWhileTheStagesKeepRunning)
{
    const auto input = StereoSignal<double>::noise (4000, 0.5);
    auto dryFirst = makeColour (0.6f, 0.5f, 0.0f);
    auto wetAlways = makeColour (0.6f, 0.5f, 1.0f);

    EXPECT_TRUE (render (*dryFirst, input) == input);
    const auto wetReference = render (*wetAlways, input);
    // Shows that the stages do alter the signal; otherwise the equality at the end would hold for
    // a bypass too.
    EXPECT_FALSE (wetReference == input);

    // Switched to wet, the first instance continues exactly like the second.
    const auto more = StereoSignal<double>::noise (2000, 0.5, 99);
    dryFirst->setParameter (2, 1.0f);
    EXPECT_TRUE (render (*dryFirst, more) == render (*wetAlways, more));
}

// Halving is exact in binary, so the blend can be compared without a tolerance.
TEST (Distance3, DryWetBlendsInputAndStageOutput)
{
    const auto input = StereoSignal<double>::noise (2000, 0.5);
    const auto wet = render (*makeColour (0.3f, 0.4f, 1.0f), input);
    const auto half = render (*makeColour (0.3f, 0.4f, 0.5f), input);
    for (std::size_t i = 0; i < input.frames(); ++i)
        ASSERT_EQ (half.left[i], 0.5 * input.left[i] + wet.left[i] * 0.5) << i;
}

TEST (Distance3, SilentInputNeverReachesTheStagesAsExactZeros)
{
    auto effect = makeDistance3 (0.5f, 0.5f, 1.0f);
    // Read once, since the settings stay the same for the whole run. Dividing by it below undoes
    // the scaling in front of the first stage.
    const auto c = effect->blockConstants().c;
    int frames = 0;
    runFrameByFrame (*effect, StereoSignal<double> (2000),
                     [&] (const Distance3& effectState, const double* out)
                     {
                         for (int channel = 0; channel < 2; ++channel)
                         {
                             const double scaled = effectState.stage (channel, 0).previousInput;
                             ASSERT_GT (scaled, 0.0);
                             // The guard's value: a 32-bit dither state times 1.18e-17.
                             const double state = scaled / c / 1.18e-17;
                             // The quotient has to be a whole number because the dither state is
                             // an integer. The tolerance covers the rounding of the
                             // multiplications and divisions, which grows with states of up to
                             // 2^32.
                             ASSERT_NEAR (state, std::round (state), 1e-3);
                             ASSERT_GE (state, 1.0);
                             ASSERT_LT (state, 4294967296.0);
                             ASSERT_NE (effectState.stage (channel, 2).previousInput, 0.0);
                             ASSERT_NE (out[channel], 0.0);
                         }
                         ++frames;
                     });
    // Counts the frames whose checks all passed, because a failed ASSERT returns from the lambda
    // before the increment.
    EXPECT_EQ (frames, 2000);
}

// The stages start from zero, so on the first frame the change in input equals the input itself.
// previousInput already holds that input when the check runs.
TEST (Distance3, FirstSlopeOfEachStageIsItsScaledInput)
{
    auto effect = makeDistance3 (0.2f, 0.5f, 1.0f);
    runFrameByFrame (*effect, StereoSignal<double>::constant (1, 0.25),
                     [] (const Distance3& state, const double*)
                     {
                         for (int index = 0; index < Distance3::stageCount; ++index)
                             EXPECT_EQ (state.stage (0, index).slope, state.stage (0, index).previousInput);
                     });
}

TEST (Distance3, PositionOfAStageFedAConstantConvergesToTwiceItsStep)
{
    // A loud constant input holds the first stage at the limit s = 0.222.
    auto effect = makeDistance3 (0.5f, 1.0f, 1.0f);
    runFrameByFrame (*effect, StereoSignal<double>::constant (200, 0.9), [] (const Distance3&, const double*) {});
    const double s = 0.222;
    // With s = 0.222 the step is |(0.0555 - 0.5) x 0.111| = 0.0493395, so the position settles at
    // 0.098679. After 200 frames what is left of the start is far below the tolerance.
    EXPECT_NEAR (effect->stageDelay (0, 0).position, 2.0 * std::fabs ((s * 0.25 - 0.5) * s * 0.5), 1e-12);
}

// Some cases use distance and topDb values outside 0 to 1, such as 3 and 4 or -1 and -2, because
// the ring index has to stay in bounds for those too.
struct LoudCase
{
    float distance;
    float topDb;
    double amplitude;
};

class Distance3Ring : public ::testing::TestWithParam<LoudCase>
{
};

// Run under AddressSanitizer and UndefinedBehaviorSanitizer (array bounds).
TEST_P (Distance3Ring, LoudNoiseNeverReadsOutsideTheRing)
{
    const auto c = GetParam();
    auto effect = makeDistance3 (c.distance, c.topDb, 1.0f, 192000.0f);
    auto input = StereoSignal<double>::noise (20000, c.amplitude, 3);
    // Infinity on one channel and NaN on the other reach the stages in the middle of the noise.
    // The write index is checked on every frame, including those after them.
    input.left[100] = std::numeric_limits<double>::infinity();
    input.right[200] = std::numeric_limits<double>::quiet_NaN();
    double furthest = 0.0;
    runFrameByFrame (*effect, input,
                     [&] (const Distance3& state, const double*)
                     {
                         for (int channel = 0; channel < 2; ++channel)
                             for (int index = 0; index < Distance3::stageCount; ++index)
                             {
                                 const auto& delay = state.stageDelay (channel, index);
                                 ASSERT_GE (delay.write, 0);
                                 ASSERT_LT (delay.write, Distance3::ringLength);
                                 // Non-finite positions are left out because a single infinity
                                 // would stay the maximum for good.
                                 if (std::isfinite (delay.position))
                                     furthest = std::max (furthest, delay.position * 90.0);
                             }
                     });
    // A position at the limit from the constant-input test, 0.098679, gives 0.098679 x 90 = 8.88,
    // which leaves room below the bound of 12.
    EXPECT_LT (furthest, 12.0);
}

INSTANTIATE_TEST_SUITE_P (Loud, Distance3Ring,
                          ::testing::Values (LoudCase{ 0.0f, 1.0f, 1.0 }, LoudCase{ 1.0f, 1.0f, 1e6 },
                                             LoudCase{ 0.5f, 0.5f, 1e30 }, LoudCase{ 1.0f, 0.0f, 1e-3 },
                                             LoudCase{ 3.0f, 4.0f, 1e3 }, LoudCase{ -1.0f, -2.0f, 10.0 }));
