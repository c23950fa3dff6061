#pragma once

#include <juce_dsp/juce_dsp.h>

namespace ynd
{
// One channel of a second-order IIR filter in transposed direct form II: the
// arithmetic of juce::dsp::IIR::Filter<float> for a biquad, inline. It runs on
// a copy of the normalised coefficients of a juce::dsp::IIR::Coefficients,
// taken again by setCoefficients whenever those change.
class Biquad
{
public:
    void setCoefficients (const juce::dsp::IIR::Coefficients<float>& coefficients) noexcept
    {
        jassert (coefficients.getFilterOrder() == 2);
        const float* c = coefficients.getRawCoefficients();
        for (int i = 0; i < 5; ++i)
            k[i] = c[i];
    }

    void reset() noexcept { s0 = s1 = 0.0f; }

    void snapToZero() noexcept
    {
        juce::dsp::util::snapToZero (s0);
        juce::dsp::util::snapToZero (s1);
    }

    float processSample (float x) noexcept
    {
        const float y = (k[0] * x) + s0;
        s0 = (k[1] * x) - (k[3] * y) + s1;
        s1 = (k[2] * x) - (k[4] * y);
        return y;
    }

private:
    float k[5]{}; // b0, b1, b2, a1, a2 over a0
    float s0 = 0.0f, s1 = 0.0f;
};
} // namespace ynd
