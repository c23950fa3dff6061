/*
 * Follows the level of two channels with a one-pole smoother whose coefficient depends on whether
 * the level rises or falls. The coefficients derive from the stored times and the sample rate, so
 * prepare recomputes both before it clears the state.
 */
#pragma once

#include <juce_dsp/juce_dsp.h>

#include <cmath>

namespace ynd
{
// Two-channel attack/release envelope follower, peak or RMS: the arithmetic of
// juce::dsp::BallisticsFilter<float>, inline.
class Ballistics
{
public:
    using LevelType = juce::dsp::BallisticsFilterLevelCalculationType;

    Ballistics()
    {
        setAttackTime (attackTime);
        setReleaseTime (releaseTime);
    }

    void prepare (double newSampleRate)
    {
        expFactor = -2.0 * juce::MathConstants<double>::pi * 1000.0 / newSampleRate;
        setAttackTime (attackTime);
        setReleaseTime (releaseTime);
        reset();
    }

    void setAttackTime (float ms)
    {
        attackTime = ms;
        cteAT = calculateLimitedCte (ms);
    }

    void setReleaseTime (float ms)
    {
        releaseTime = ms;
        cteRL = calculateLimitedCte (ms);
    }

    void setLevelCalculationType (LevelType newType)
    {
        levelType = newType;
        reset();
    }

    void reset() noexcept { yold[0] = yold[1] = 0.0f; }

    void snapToZero() noexcept
    {
        juce::dsp::util::snapToZero (yold[0]);
        juce::dsp::util::snapToZero (yold[1]);
    }

    float processSample (int channel, float x) noexcept
    {
        // In RMS mode yold holds the smoothed square; the root is taken for the return value
        // alone.
        x = levelType == LevelType::RMS ? x * x : std::abs (x);
        const float cte = x > yold[channel] ? cteAT : cteRL;
        const float result = x + cte * (yold[channel] - x);
        yold[channel] = result;
        return levelType == LevelType::RMS ? std::sqrt (result) : result;
    }

private:
    float calculateLimitedCte (float ms) const noexcept
    {
        // A coefficient of 0 makes the result equal the input at once, and the test keeps a time
        // of 0 out of the division. At 48000 Hz, 30 ms gives exp(-0.1309 / 30), about 0.9956.
        return ms < 1.0e-3f ? 0.0f : static_cast<float> (std::exp (expFactor / ms));
    }

    float yold[2]{};
    double expFactor = -0.142;
    float attackTime = 1.0f, releaseTime = 100.0f, cteAT = 0.0f, cteRL = 0.0f;
    LevelType levelType = LevelType::peak;
};
} // namespace ynd
