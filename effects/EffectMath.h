#pragma once

#include "effects/HostedRandom.h"

#include <cmath>
#include <cstdint>
#include <cstring>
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

// The exponent std::frexp gives for value. Normal numbers are read straight
// from the bits, which costs far less than the library call; zero, subnormals,
// infinities and NaN go through frexp.
inline int floatExponent (float value) noexcept
{
    std::uint32_t bits = 0;
    std::memcpy (&bits, &value, sizeof (bits));
    const auto field = static_cast<int> ((bits >> 23) & 0xFFu);
    if (field != 0 && field != 0xFF)
        return field - 126;
    int exponent = 0;
    std::frexp (value, &exponent);
    return exponent;
}

// 2 to the power n, built from the bits; n must lie within the normal doubles
// (-1022 to 1023), where this equals std::ldexp (1.0, n) exactly.
inline double powerOfTwo (int n) noexcept
{
    const auto bits = static_cast<std::uint64_t> (n + 1023) << 52;
    double value = 0.0;
    std::memcpy (&value, &bits, sizeof (value));
    return value;
}

// Rounds to float with a dither at the float's last bit. The exponent of a
// float lies within -148..128, so the power of two stays a normal double.
inline float ditherToFloat (double sample, std::uint32_t ditherState) noexcept
{
    const int exponent = floatExponent (static_cast<float> (sample));
    const auto dither = (static_cast<double> (ditherState) - 2147483647.0) * 5.5e-36 * powerOfTwo (exponent + 62);
    return static_cast<float> (sample + dither);
}
} // namespace halvern::airwindows::effectmath
