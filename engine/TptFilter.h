#pragma once

#include <juce_dsp/juce_dsp.h>

#include <cmath>

namespace ynd
{
// Two-channel topology-preserving state-variable filter: the same arithmetic,
// in the same order and precision, as juce::dsp::StateVariableTPTFilter<float>,
// written here so its per-sample step inlines into the engine's loops.
class TptFilter
{
public:
    using Type = juce::dsp::StateVariableTPTFilterType;

    TptFilter() { update(); }

    void prepare (double newSampleRate)
    {
        sampleRate = newSampleRate;
        reset();
        update();
    }

    void setType (Type newType) { type = newType; }

    void setCutoffFrequency (float hz)
    {
        cutoff = hz;
        update();
    }

    void setResonance (float newResonance)
    {
        resonance = newResonance;
        update();
    }

    void reset()
    {
        for (int c = 0; c < 2; ++c)
            s1[c] = s2[c] = 0.0f;
    }

    void snapToZero() noexcept
    {
        for (int c = 0; c < 2; ++c)
        {
            juce::dsp::util::snapToZero (s1[c]);
            juce::dsp::util::snapToZero (s2[c]);
        }
    }

    float processSample (int channel, float x) noexcept
    {
        float& ls1 = s1[channel];
        float& ls2 = s2[channel];

        // gPlusR2 is the float sum g + R2 the original forms on every sample.
        const float yHP = h * (x - ls1 * gPlusR2 - ls2);
        const float yBP = yHP * g + ls1;
        ls1 = yHP * g + yBP;
        const float yLP = yBP * g + ls2;
        ls2 = yBP * g + yLP;

        switch (type)
        {
            case Type::bandpass:
                return yBP;
            case Type::highpass:
                return yHP;
            case Type::lowpass:
            default:
                return yLP;
        }
    }

private:
    // Mixed float and double steps exactly as the original's coefficient update.
    void update()
    {
        g = static_cast<float> (std::tan (juce::MathConstants<double>::pi * cutoff / sampleRate));
        R2 = static_cast<float> (1.0 / resonance);
        h = static_cast<float> (1.0 / (1.0 + R2 * g + g * g));
        gPlusR2 = g + R2;
    }

    float g = 0.0f, h = 0.0f, R2 = 0.0f, gPlusR2 = 0.0f;
    float s1[2]{}, s2[2]{};
    double sampleRate = 44100.0;
    Type type = Type::lowpass;
    float cutoff = 1000.0f;
    float resonance = static_cast<float> (1.0 / std::sqrt (2.0));
};
} // namespace ynd
