// The engine's inline filters, delay, envelope and compressor against the
// framework classes they stand in for: long random inputs with their settings
// swept as the engine sweeps them, every output compared bit for bit.
#include "engine/Ballistics.h"
#include "engine/Biquad.h"
#include "engine/Compressor.h"
#include "engine/StereoDelay.h"
#include "engine/TptFilter.h"

#include <juce_dsp/juce_dsp.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>

namespace
{
constexpr int totalSamples = 200000;
// In the filter and compressor tests the settings change at every 32nd sample, starting with
// sample 0. Both sides thus get equal settings before their first output, whatever defaults they
// were built with. A run of 200000 samples has 6250 such steps.
constexpr int controlStep = 32;
const double sampleRates[] = { 44100.0, 48000.0, 96000.0, 192000.0 };

// Lets floats be compared as integers, so 0.0f and -0.0f count as different and two NaNs with
// equal bits count as the same, unlike with ==. memcpy avoids the undefined behaviour of reading a
// float through an integer pointer.
std::uint32_t bitsOf (float x)
{
    std::uint32_t bits = 0;
    std::memcpy (&bits, &x, sizeof (bits));
    return bits;
}

// Counts outputs whose bits differ and remembers the first.
struct BitComparison
{
    int mismatches = 0;
    int first = -1;
    float expected = 0.0f, actual = 0.0f;

    void check (int index, float wanted, float got)
    {
        if (bitsOf (wanted) == bitsOf (got))
            return;
        // The old count is tested, so the first mismatch alone stores its values and later ones
        // just add to the count. A difference that spreads through filter state is reported at the
        // sample where it began.
        if (mismatches++ == 0)
        {
            first = index;
            expected = wanted;
            actual = got;
        }
    }

    void expectNone() const
    {
        EXPECT_EQ (mismatches, 0) << "first at sample " << first << ": " << expected << " against " << actual;
    }
};

// Noise whose level wanders over 120 dB, with stretches of digital silence and
// a few tiny values, so the envelopes, gates and denormal snaps are all reached.
class TestSignal
{
public:
    explicit TestSignal (std::uint32_t seed) : random (seed) {}

    float next()
    {
        // left starts at 0, so the first call draws a segment at once. A draw of 50 covers 50
        // calls: this one and the 49 that bring left down to 1. Stereo tests call twice per
        // sample, which makes that 25 frames.
        if (--left <= 0)
        {
            left = std::uniform_int_distribution<int> (50, 5000) (random);
            // The exponent runs from -6 to 0.3, which puts the level between 0.000001 and about 2,
            // or -120 to +6 dB. Input above full scale therefore occurs too.
            level = std::pow (10.0f, std::uniform_real_distribution<float> (-6.0f, 0.3f) (random));
            silent = std::uniform_int_distribution<int> (0, 7) (random) == 0;
        }
        if (silent)
            return 0.0f;
        return level * std::uniform_real_distribution<float> (-1.0f, 1.0f) (random);
    }

    float uniform (float low, float high) { return std::uniform_real_distribution<float> (low, high) (random); }
    // Spreads values evenly over octaves rather than over plain units: from 10 to 1000, a draw of
    // 0.5 gives 10 * 100^0.5 = 100. low must be above zero because it is a divisor.
    float logUniform (float low, float high) { return low * std::pow (high / low, uniform (0.0f, 1.0f)); }

private:
    // Samples and settings draw from this one generator, so the order of calls shapes both. The
    // fixed seed makes a run repeatable with the same standard library. Another library's
    // distributions may give other numbers, but both sides still receive the same ones.
    std::mt19937 random;
    int left = 0;
    float level = 1.0f;
    bool silent = false;
};

TEST (InlineDsp, StateVariableFilterMatchesTheFrameworkFilter)
{
    using Type = juce::dsp::StateVariableTPTFilterType;
    for (const auto type : { Type::lowpass, Type::bandpass, Type::highpass })
        for (const double rate : sampleRates)
        {
            juce::dsp::StateVariableTPTFilter<float> reference;
            ynd::TptFilter filter;
            reference.prepare ({ rate, (juce::uint32) controlStep, 2 });
            filter.prepare (rate);
            reference.setType (type);
            filter.setType (type);

            TestSignal signal (1u + (std::uint32_t) rate);
            BitComparison result;
            for (int i = 0; i < totalSamples; ++i)
            {
                if (i % controlStep == 0)
                {
                    // The top of the range stays below half the sample rate, 21600 Hz against
                    // 24000 at 48 kHz, because the tangent that tunes this kind of filter grows
                    // without bound at that limit.
                    const float cutoff = signal.logUniform (10.0f, (float) (0.45 * rate));
                    const float resonance = signal.logUniform (0.3f, 8.0f);
                    reference.setCutoffFrequency (cutoff);
                    filter.setCutoffFrequency (cutoff);
                    reference.setResonance (resonance);
                    filter.setResonance (resonance);
                    // Snapping sets tiny state values to zero, which can change later output bits,
                    // so both filters have to do it at the same sample.
                    reference.snapToZero();
                    filter.snapToZero();
                }
                // Samples are drawn once and handed to both sides. Calling next() inside the two
                // processSample calls would feed them different signals.
                const float l = signal.next(), r = signal.next();
                result.check (i, reference.processSample (0, l), filter.processSample (0, l));
                result.check (i, reference.processSample (1, r), filter.processSample (1, r));
            }
            result.expectNone();
        }
}

TEST (InlineDsp, BiquadMatchesTheFrameworkFilterForShelfAndPeak)
{
    using ArrayCoefficients = juce::dsp::IIR::ArrayCoefficients<float>;
    for (const bool shelf : { true, false })
        for (const double rate : sampleRates)
        {
            // The reference filter keeps a pointer to this object, so assigning through
            // *coefficients in the loop changes its settings in place and leaves its state alone.
            // The filter under test is handed the same values through setCoefficients. The
            // unity-gain shelf made here is replaced at sample 0.
            auto coefficients = juce::dsp::IIR::Coefficients<float>::makeLowShelf (rate, 200.0f, 0.70710677f, 1.0f);
            juce::dsp::IIR::Filter<float> reference (coefficients);
            ynd::Biquad filter;
            filter.setCoefficients (*coefficients);

            TestSignal signal (7u + (std::uint32_t) rate);
            BitComparison result;
            for (int i = 0; i < totalSamples; ++i)
            {
                if (i % controlStep == 0)
                {
                    // 0.115129255 is ln(10) / 20, so this turns decibels into linear gain: -6 dB
                    // becomes exp(-0.691) = 0.501. The range of -12 to 6 dB gives gains from about
                    // 0.25 to 2.
                    const float gain = std::exp (signal.uniform (-12.0f, 6.0f) * 0.115129255f);
                    const float hz = signal.logUniform (20.0f, (float) (0.45 * rate));
                    *coefficients = shelf ? ArrayCoefficients::makeLowShelf (rate, hz, 0.70710677f, gain)
                                          : ArrayCoefficients::makePeakFilter (rate, hz, 0.8f, gain);
                    filter.setCoefficients (*coefficients);
                    reference.snapToZero();
                    filter.snapToZero();
                }
                const float x = signal.next();
                result.check (i, reference.processSample (x), filter.processSample (x));
            }
            result.expectNone();
        }
}

TEST (InlineDsp, StereoDelayMatchesTheFrameworkDelayLine)
{
    for (const int maxDelay : { 0, 3, 200, 4227 })
    {
        juce::dsp::DelayLine<float, juce::dsp::DelayLineInterpolationTypes::Linear> reference (16);
        reference.setMaximumDelayInSamples (maxDelay);
        reference.prepare ({ 48000.0, (juce::uint32) controlStep, 2 });
        ynd::StereoDelay delay;
        delay.prepare (maxDelay);
        ASSERT_EQ (delay.getMaximumDelayInSamples(), reference.getMaximumDelayInSamples());

        TestSignal signal (11u + (std::uint32_t) maxDelay);
        BitComparison result;
        const float top = (float) reference.getMaximumDelayInSamples();
        float d = 0.0f;
        for (int i = 0; i < totalSamples; ++i)
        {
            // Glides, whole-sample delays, the ends of the range and beyond it.
            const int pick = (i / 500) % 5;
            // A pick lasts 500 samples and the five repeat after 2500, which gives 80 rounds per
            // run. With top at 200, pick 1 floors a draw between 0 and 201 and so reaches the
            // whole delays 0 to 200. Picks 2 and 3 stray below 0 and above top, where both sides
            // must respond alike.
            if (pick == 0)
                d = signal.uniform (0.0f, top);
            else if (pick == 1)
                d = std::floor (signal.uniform (0.0f, top + 1.0f));
            else if (pick == 2)
                d = signal.uniform (-2.0f, 0.5f);
            else if (pick == 3)
                d = signal.uniform (top - 0.5f, top + 3.0f);
            else
                d = std::min (top, d + 0.013f);

            reference.setDelay (d);
            delay.setDelay (d);
            const float l = signal.next(), r = signal.next();
            // Pushing comes before popping, so a delay of 0 returns the sample just written.
            // Popping first would make the shortest delay read old data.
            reference.pushSample (0, l);
            reference.pushSample (1, r);
            delay.push (l, r);
            float outL = 0.0f, outR = 0.0f;
            delay.pop (outL, outR);
            result.check (i, reference.popSample (0), outL);
            result.check (i, reference.popSample (1), outR);
        }
        result.expectNone();
    }
}

TEST (InlineDsp, BallisticsMatchesTheFrameworkFilter)
{
    using LevelType = juce::dsp::BallisticsFilterLevelCalculationType;
    for (const auto level : { LevelType::peak, LevelType::RMS })
        for (const double rate : sampleRates)
        {
            juce::dsp::BallisticsFilter<float> reference;
            ynd::Ballistics envelope;
            reference.prepare ({ rate, (juce::uint32) controlStep, 2 });
            envelope.prepare (rate);
            reference.setLevelCalculationType (level);
            envelope.setLevelCalculationType (level);

            TestSignal signal (13u + (std::uint32_t) rate);
            BitComparison result;
            for (int i = 0; i < totalSamples; ++i)
            {
                // 4000 is 125 control steps, so new times are set just before a snap. Samples 0,
                // 12000, 24000 and so on use the attack of 0.0005 ms, which is half a microsecond.
                if (i % 4000 == 0)
                {
                    // Times below 1 microsecond switch the smoothing off.
                    const float attack = i % 12000 == 0 ? 0.0005f : signal.logUniform (0.01f, 100.0f);
                    const float release = signal.logUniform (1.0f, 2000.0f);
                    reference.setAttackTime (attack);
                    envelope.setAttackTime (attack);
                    reference.setReleaseTime (release);
                    envelope.setReleaseTime (release);
                }
                if (i % controlStep == 0)
                {
                    reference.snapToZero();
                    envelope.snapToZero();
                }
                const float l = signal.next(), r = signal.next();
                result.check (i, reference.processSample (0, l), envelope.processSample (0, l));
                result.check (i, reference.processSample (1, r), envelope.processSample (1, r));
            }
            result.expectNone();
        }
}

TEST (InlineDsp, CompressorMatchesTheFrameworkCompressor)
{
    for (const double rate : sampleRates)
    {
        juce::dsp::Compressor<float> reference;
        ynd::Compressor compressor;
        reference.prepare ({ rate, (juce::uint32) controlStep, 2 });
        compressor.prepare (rate);

        TestSignal signal (17u + (std::uint32_t) rate);
        BitComparison result;
        for (int i = 0; i < totalSamples; ++i)
        {
            // 3200 is 100 control steps, so one step in a hundred runs at ratio 1000 and the next
            // returns to a gentle ratio with the envelope still charged.
            if (i % controlStep == 0)
            {
                // The engine's settings: ratio 1 to 4 and the limiter's 1000, thresholds near the signal.
                const float ratio = i % 3200 == 0 ? 1000.0f : signal.uniform (1.0f, 4.0f);
                const float threshold = signal.uniform (-60.0f, 0.0f);
                reference.setRatio (ratio);
                compressor.setRatio (ratio);
                reference.setThreshold (threshold);
                compressor.setThreshold (threshold);
            }
            // Attack and release hold for 20000 samples, 0.45 s at 44.1 kHz and 0.1 s at 192 kHz,
            // while ratio and threshold move 625 times.
            if (i % 20000 == 0)
            {
                const float attack = signal.logUniform (0.001f, 50.0f);
                const float release = signal.logUniform (10.0f, 500.0f);
                reference.setAttack (attack);
                compressor.setAttack (attack);
                reference.setRelease (release);
                compressor.setRelease (release);
            }
            const float l = signal.next(), r = signal.next();
            result.check (i, reference.processSample (0, l), compressor.processSample (0, l));
            result.check (i, reference.processSample (1, r), compressor.processSample (1, r));
        }
        result.expectNone();
    }
}
} // namespace
