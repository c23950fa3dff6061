#pragma once

#include "effects/HostedRandom.h"

#include <cmath>
#include <cstdint>
#include <limits>

// Numeric steps the effect algorithms share. Their order of operations is part
// of the sound: change nothing here without checking the outputs bit for bit.
namespace halvern::airwindows::effectmath
{
// Sample rate in units of 44.1 kHz.
constexpr double per44100 = 2.2675736961451248e-05;

// Integer part toward zero, saturating where the value does not fit
// (NaN gives the lowest value) instead of overflowing.
inline int truncateToInt (double value) noexcept
{
    if (value >= 2147483647.0)
        return std::numeric_limits<int>::max();
    if (!(value > -2147483648.0))
        return std::numeric_limits<int>::min();
    return static_cast<int> (value);
}

// A dither state: redrawn until it is at least 16386 (a draw of 0 gives 0).
inline std::uint32_t seedDitherState() noexcept
{
    std::uint32_t state = 1;
    while (state < 16386)
        state = 0u - static_cast<std::uint32_t> (hostedRand());
    return state;
}

inline std::uint32_t advanceDither (std::uint32_t state) noexcept
{
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

// Replaces near-denormal input by a tiny value taken from the dither state.
inline double guardDenormal (double sample, std::uint32_t ditherState) noexcept
{
    if (std::fabs (sample) < 1.18e-23)
        return static_cast<double> (ditherState) * 1.18e-17;
    return sample;
}

// Rounds to float with a dither at the float's last bit.
inline float ditherToFloat (double sample, std::uint32_t ditherState) noexcept
{
    int exponent = 0;
    std::frexp (static_cast<float> (sample), &exponent);
    const auto dither = (static_cast<double> (ditherState) - 2147483647.0) * 5.5e-36 * std::ldexp (1.0, exponent + 62);
    return static_cast<float> (sample + dither);
}
} // namespace halvern::airwindows::effectmath
