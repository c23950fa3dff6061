/*
 * Tests the ClearCoat reverb at two levels. Tests of internal state build the class directly with
 * a fixed random seed and read its delay lines, feedback and cycle counter after feeding it short
 * blocks. Tests of the sound create it through the effect registry and compare rendered output. A
 * changed select value takes effect when the next block starts, so the state tests process an
 * empty block after setting it. The cases cover program choice, the reverb's reduced rate at high
 * sample rates, the dry/wet balance, the replacement of tiny input, and the decay.
 */
#include "StereoSignal.h"

#include "effects/ClearCoat/ClearCoat.h"
#include "effects/EffectRegistry.h"
#include "effects/HostedRandom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace halvern::airwindows;
using fx_ClearCoat::ClearCoat;

namespace
{
// The seeded engine is in force during construction alone, since both it and the guard end with
// this function. The generator is declared first so that it outlives the guard. The same seed
// gives the same starting dither, which the near-denormal test relies on.
std::unique_ptr<ClearCoat> makeClearCoat (std::uint32_t generatorSeed = 11u)
{
    std::mt19937 generator (generatorSeed);
    ScopedRandomEngine guard (generator);
    return std::make_unique<ClearCoat>();
}

// Drops the output; callers read the effect's state afterwards. State carries over between calls,
// so many short calls continue one signal.
void run (ClearCoat& effect, const StereoSignal<double>& input)
{
    StereoSignal<double> output (input.frames());
    const double* in[] = { input.left.data(), input.right.data() };
    double* out[] = { output.left.data(), output.right.data() };
    effect.processDoubleReplacing (in, out, static_cast<std::int32_t> (input.frames()));
}

// A block of zero frames runs the work done at the start of a block, such as loading a program,
// without touching a sample. That is why null buffers are enough.
void startBlock (ClearCoat& effect) { effect.processDoubleReplacing (nullptr, nullptr, 0); }

// Tests compare separately built instances sample by sample, so building one twice with the same
// names has to give the same behaviour. The parameters are set by index here: 0 is select and 1 is
// dry/wet.
std::unique_ptr<Effect> makeRoom (double sampleRate, float select, float dryWet, const char* slot = "room.room.dry")
{
    auto effect = createEffect ("ClearCoat", { "Yondering", slot });
    effect->setSampleRate (sampleRate);
    effect->setParameter (0, select);
    effect->setParameter (1, dryWet);
    return effect;
}

// Sum of squares over the half-open range from begin to end; an empty range gives 0.
double energy (const std::vector<double>& samples, std::size_t begin, std::size_t end)
{
    double sum = 0.0;
    for (auto i = begin; i < end; ++i)
        sum += samples[i] * samples[i];
    return sum;
}
} // namespace

struct ProgramCase
{
    float select;
    int row;
    int program;
};

class ClearCoatProgram : public ::testing::TestWithParam<ProgramCase>
{
};

TEST_P (ClearCoatProgram, SelectPicksTheRowOfDelayLengths)
{
    const auto c = GetParam();
    auto effect = makeClearCoat();
    // A new instance already reports program -1 with the lengths of row 16, so the -0.1 case would
    // hold even if nothing were loaded. Starting from select 0.3, which is program 5, makes each
    // case a real change.
    effect->setParameter (ClearCoat::selectParameter, 0.3f);
    startBlock (*effect);
    effect->setParameter (ClearCoat::selectParameter, c.select);
    startBlock (*effect);
    EXPECT_EQ (effect->currentProgram(), c.program);
    for (int line = 0; line < fx_ClearCoat::lineCount; ++line)
        EXPECT_EQ (effect->delayLength (line), fx_ClearCoat::programLengths[c.row][line]) << "line " << line;
}

INSTANTIATE_TEST_SUITE_P (Selects, ClearCoatProgram,
                          ::testing::Values (ProgramCase{ 0.0f, 0, 0 }, ProgramCase{ 0.5f, 8, 8 },
                                             ProgramCase{ 0.94f, 15, 15 }, ProgramCase{ 0.9413f, 16, 16 },
                                             ProgramCase{ 1.0f, 16, 16 }, ProgramCase{ -0.1f, 16, -1 },
                                             ProgramCase{ 7.0f, 16, 118 }));

// Until the first block the instance reports -1 and has the lengths of row 16. The default select
// is applied by that block and gives program 8.
TEST (ClearCoat, NewInstanceLoadsTheProgramOfItsSelectOnTheFirstBlock)
{
    auto effect = makeClearCoat();
    EXPECT_EQ (effect->currentProgram(), -1);
    EXPECT_EQ (effect->delayLength (ClearCoat::N), fx_ClearCoat::programLengths[16][ClearCoat::N]);
    startBlock (*effect);
    EXPECT_EQ (effect->currentProgram(), 8);
    EXPECT_EQ (effect->delayLength (ClearCoat::N), fx_ClearCoat::programLengths[8][ClearCoat::N]);
}

class ClearCoatProgramChange : public ::testing::Test
{
protected:
    // Fills the lines with 3000 frames of noise at the default select, then records feedback,
    // output points and slew state, so that each test can tell what a program change touched.
    void SetUp() override
    {
        effect = makeClearCoat();
        run (*effect, StereoSignal<double>::noise (3000, 0.5));
        for (int i = 0; i < 4; ++i)
            feedbackBefore[i] = effect->feedback (0, i);
        for (int i = 0; i < 5; ++i)
            pointsBefore[i] = effect->outputPoint (1, i);
        slewBefore = effect->slewState (7);
    }

    // Looks at the full capacity of each line, not just the delay length in use, because a longer
    // program would bring leftovers beyond the current length back into the sound.
    bool linesAreClear() const
    {
        for (int channel = 0; channel < 2; ++channel)
            for (int line = 0; line < fx_ClearCoat::lineCount; ++line)
                for (int i = 0; i < fx_ClearCoat::lineCapacity[line]; ++i)
                    if (effect->lineSample (channel, line, i) != 0.0)
                        return false;
        return true;
    }

    std::unique_ptr<ClearCoat> effect;
    double feedbackBefore[4]{};
    double pointsBefore[5]{};
    double slewBefore = 0.0;
};

TEST_F (ClearCoatProgramChange, AnotherProgramClearsTheLinesAndKeepsTheFeedback)
{
    // Without old content in the lines, finding them clear after the change would prove nothing.
    // The check for a nonzero feedback value at the end does the same for the comparisons of kept
    // state.
    ASSERT_FALSE (linesAreClear());
    effect->setParameter (ClearCoat::selectParameter, 0.0f);
    startBlock (*effect);
    EXPECT_TRUE (linesAreClear());
    // Write positions restart at 1, not 0.
    for (int line = 0; line < fx_ClearCoat::lineCount; ++line)
        EXPECT_EQ (effect->writePosition (1, line), 1);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (effect->feedback (0, i), feedbackBefore[i]);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (effect->outputPoint (1, i), pointsBefore[i]);
    EXPECT_EQ (effect->slewState (7), slewBefore);
    EXPECT_NE (feedbackBefore[0], 0.0);
}

TEST_F (ClearCoatProgramChange, ASelectOfTheSameProgramChangesNothing)
{
    effect->setParameter (ClearCoat::selectParameter, 0.51f); // still program 8
    startBlock (*effect);
    EXPECT_FALSE (linesAreClear());
    EXPECT_EQ (effect->currentProgram(), 8);
}

// k is the number of whole times 44100 goes into the rate, held between 1 and 4. 144000 / 44100 =
// 3.27 gives 3, 22050 gives 1 instead of 0, and 220500 gives 4 instead of 5.
struct RateCase
{
    double sampleRate;
    int k;
};

class ClearCoatOversampling : public ::testing::TestWithParam<RateCase>
{
};

TEST_P (ClearCoatOversampling, ReverbRunsOnceEveryKSamples)
{
    const auto c = GetParam();
    auto effect = makeClearCoat();
    effect->setSampleRate (static_cast<float> (c.sampleRate));
    EXPECT_EQ (effect->oversampling(), c.k);

    // The reverb runs when the cycle wraps to 0: count the runs over 120 frames.
    int runs = 0;
    const auto input = StereoSignal<double>::noise (1, 0.3);
    // One frame per call makes the cycle counter readable after every sample. 120 is divisible by
    // 1, 2, 3 and 4, so the expected number of runs is exact for each k.
    for (int frame = 0; frame < 120; ++frame)
    {
        run (*effect, input);
        runs += effect->cycleCount() == 0 ? 1 : 0;
    }
    EXPECT_EQ (runs, 120 / c.k);
}

INSTANTIATE_TEST_SUITE_P (Rates, ClearCoatOversampling,
                          ::testing::Values (RateCase{ 22050.0, 1 }, RateCase{ 44100.0, 1 }, RateCase{ 48000.0, 1 },
                                             RateCase{ 88200.0, 2 }, RateCase{ 96000.0, 2 }, RateCase{ 132300.0, 3 },
                                             RateCase{ 144000.0, 3 }, RateCase{ 176400.0, 4 }, RateCase{ 192000.0, 4 },
                                             RateCase{ 220500.0, 4 }, RateCase{ 384000.0, 4 }));

TEST (ClearCoat, AtKThreeTheReverbOutputMovesInEqualThirds)
{
    auto effect = makeClearCoat();
    effect->setSampleRate (132300.0f);
    const auto input = StereoSignal<double>::noise (1, 0.5);
    std::vector<double> taken;
    std::vector<int> cycles;
    for (int frame = 0; frame < 6000; ++frame)
    {
        run (*effect, input);
        cycles.push_back (effect->cycleCount());
        // The cycle count picks the output point that belongs to this frame, so taken holds the
        // interpolated reverb output in time order.
        taken.push_back (effect->outputPoint (0, cycles.back()));
    }
    // From a run on, three frames hold old, old + (new - old) / 3 and
    // old + 2 (new - old) / 3; the next run's frame holds new.
    ASSERT_EQ (cycles[2], 0);
    int nonTrivial = 0;
    for (std::size_t run = 2; run + 3 < taken.size(); run += 3)
    {
        ASSERT_EQ (cycles[run + 1], 1);
        ASSERT_EQ (cycles[run + 2], 2);
        const double oldValue = taken[run], newValue = taken[run + 3];
        // Thirds have no exact binary form, so a rounding error of a few units in the last place
        // is allowed, relative to the size of the two values.
        const double tolerance = 1e-15 * (std::fabs (oldValue) + std::fabs (newValue));
        EXPECT_NEAR (taken[run + 1], (2.0 * oldValue + newValue) / 3.0, tolerance) << run;
        EXPECT_NEAR (taken[run + 2], (oldValue + 2.0 * newValue) / 3.0, tolerance) << run;
        nonTrivial += oldValue != newValue ? 1 : 0;
    }
    // Equal neighbours, such as the zeros before the first echo arrives, satisfy the thirds
    // trivially. Of the 1999 groups checked, more than 500 have to show a real movement.
    EXPECT_GT (nonTrivial, 500);
}

TEST (ClearCoat, DryWetSetsTheBalanceOfGuardedInputAndReverb)
{
    const auto input = StereoSignal<double>::noise (4800, 0.5);
    const auto wetOnly = render (*makeRoom (48000.0, 0.5f, 1.0f), input);
    const auto dryOnly = render (*makeRoom (48000.0, 0.5f, 0.0f), input);
    const auto full = render (*makeRoom (48000.0, 0.5f, 0.5f), input);
    const auto halfWet = render (*makeRoom (48000.0, 0.5f, 0.25f), input);

    EXPECT_TRUE (dryOnly == input);
    EXPECT_GT (energy (wetOnly.left, 0, input.frames()), 1.0);
    for (std::size_t i = 0; i < input.frames(); ++i)
    {
        ASSERT_EQ (full.left[i], input.left[i] + wetOnly.left[i]) << i;
        ASSERT_EQ (full.right[i], input.right[i] + wetOnly.right[i]) << i;
        ASSERT_EQ (halfWet.left[i], input.left[i] + wetOnly.left[i] * 0.5) << i;
    }
}

TEST (ClearCoat, NearDenormalInputIsReplacedByTheDitherValue)
{
    // Repeats the draw made during construction from the same seed, so the first dither value can
    // be predicted. Zero is ruled out because its negation would not wrap.
    std::mt19937 reference (11u);
    const auto firstDraw = reference() & 0x7FFFu;
    ASSERT_NE (firstDraw, 0u);

    auto effect = makeClearCoat (11u);
    effect->setParameter (ClearCoat::dryWetParameter, 0.0f);
    const auto input = StereoSignal<double>::constant (64, 1e-30);
    StereoSignal<double> output (input.frames());
    const double* in[] = { input.left.data(), input.right.data() };
    double* out[] = { output.left.data(), output.right.data() };
    effect->processDoubleReplacing (in, out, 64);

    // The first state is the draw negated in 32-bit arithmetic: a draw of 5 gives 4294967291. The
    // cast comes before the subtraction because the generator's result type can be wider than 32
    // bits, and the wrap would then happen elsewhere.
    EXPECT_EQ (output.left[0], static_cast<double> (0u - static_cast<std::uint32_t> (firstDraw)) * 1.18e-17);
    for (std::size_t i = 0; i < output.frames(); ++i)
    {
        const double state = output.left[i] / 1.18e-17;
        EXPECT_GE (state, 16386.0);
        EXPECT_LT (state, 4294967296.0);
        if (i > 0)
            EXPECT_NE (output.left[i], output.left[i - 1]);
    }
}

// Together with the previous test this brackets the guard's threshold: 1e-30 is replaced and 1e-20
// is kept.
TEST (ClearCoat, InputAboveTheGuardPassesUnchanged)
{
    const auto input = StereoSignal<double>::constant (64, 1e-20);
    EXPECT_TRUE (render (*makeRoom (48000.0, 0.5f, 0.0f), input) == input);
}

class ClearCoatImpulse : public ::testing::TestWithParam<double>
{
};

TEST_P (ClearCoatImpulse, DecaysAndStaysFiniteOverTenSeconds)
{
    const double rate = GetParam();
    const auto frames = static_cast<std::size_t> (rate * 10.0);
    // The reverb takes the input only on its runs, every k samples: a burst of
    // four samples reaches it at every rate.
    StereoSignal<double> input (frames);
    for (std::size_t i = 0; i < 4; ++i)
        input.left[i] = input.right[i] = 1.0;
    auto output = render (*makeRoom (rate, 0.5f, 1.0f), input);

    for (std::size_t i = 0; i < frames; ++i)
        ASSERT_TRUE (std::isfinite (output.left[i]) && std::isfinite (output.right[i])) << i;
    const auto second = static_cast<std::size_t> (rate);
    const double first = energy (output.left, 0, second) + energy (output.right, 0, second);
    // Compares the tenth second with the first. A ratio of 1e-6 in energy is a drop of 60 dB, and
    // the lower bound on the first second keeps a silent output from passing.
    const double last = energy (output.left, frames - second, frames) + energy (output.right, frames - second, frames);
    EXPECT_GT (first, 1e-3);
    EXPECT_LT (last, first * 1e-6);
}

INSTANTIATE_TEST_SUITE_P (Rates, ClearCoatImpulse, ::testing::Values (44100.0, 96000.0, 192000.0));
