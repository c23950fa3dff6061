/*
 * Turns the envelope of a sample into a gain and applies it to that same sample. The setters store
 * plain settings and update derives the constants from them, so processSample needs no division or
 * decibel conversion.
 */
#pragma once

#include "engine/Ballistics.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>

namespace ynd
{
// Two-channel feed-forward compressor with a peak envelope: the arithmetic of
// juce::dsp::Compressor<float>, inline.
class Compressor
{
public:
    Compressor() { update(); }

    void prepare (double sampleRate)
    {
        envelope.prepare (sampleRate);
        update();
        reset();
    }

    void setThreshold (float db)
    {
        thresholdDb = db;
        update();
    }

    void setRatio (float newRatio)
    {
        ratio = newRatio;
        update();
    }

    void setAttack (float ms)
    {
        attackTime = ms;
        update();
    }

    void setRelease (float ms)
    {
        releaseTime = ms;
        update();
    }

    void reset() noexcept { envelope.reset(); }

    float processSample (int channel, float x) noexcept
    {
        // With ratio 4 the exponent is -0.75, so an envelope at twice the threshold gets a gain of
        // 2^-0.75, about 0.595. Ratio 1 makes the exponent 0 and the gain 1 at either side of the
        // threshold.
        const float env = envelope.processSample (channel, x);
        // exponent is the float difference ratioInverse - 1 the original forms on every sample.
        const float gain = env < threshold ? 1.0f : std::pow (env * thresholdInverse, exponent);
        return gain * x;
    }

private:
    void update()
    {
        threshold = juce::Decibels::decibelsToGain (thresholdDb, -200.0f);
        thresholdInverse = 1.0f / threshold;
        ratioInverse = 1.0f / ratio;
        exponent = ratioInverse - 1.0f;
        // The envelope keeps its own coefficients, so new times have to be passed on here.
        envelope.setAttackTime (attackTime);
        envelope.setReleaseTime (releaseTime);
    }

    float threshold = 1.0f, thresholdInverse = 1.0f, ratioInverse = 1.0f, exponent = 0.0f;
    Ballistics envelope;
    float thresholdDb = 0.0f, ratio = 1.0f, attackTime = 1.0f, releaseTime = 100.0f;
};
} // namespace ynd
