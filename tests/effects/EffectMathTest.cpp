/*
 * Compares the fast exponent, power-of-two and dither helpers with the standard library functions
 * they replace. The results must be equal, not merely close, because rendered output depends on
 * each bit. Inputs are built from raw bit patterns to reach every float exponent, and random
 * doubles fill the space between.
 */
#include "effects/EffectMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

using namespace halvern::airwindows::effectmath;

namespace
{
float fromBits (std::uint32_t bits)
{
    float value = 0.0f;
    std::memcpy (&value, &bits, sizeof (value));
    return value;
}

int libraryExponent (float value)
{
    int exponent = 0;
    std::frexp (value, &exponent);
    return exponent;
}

// Unlike ==, this tells 0 from -0 and lets a NaN match an identical NaN.
bool sameBits (float a, float b) { return std::memcmp (&a, &b, sizeof (float)) == 0; }

// Floats of every exponent field (subnormals, zero, infinities and NaN
// included), both signs, with mantissas at both ends and in between.
std::vector<float> floatsOfEveryExponent()
{
    std::vector<float> values;
    const std::uint32_t mantissas[] = { 0u, 1u, 2u, 0x3FFFFFu, 0x400000u, 0x555555u, 0x7FFFFEu, 0x7FFFFFu };
    // Sign, exponent field and mantissa are joined by OR. Field 127 with mantissa 0 is 1.0f, and
    // field 255 with mantissa 0 is infinity. In all this makes 2 * 256 * 8 = 4096 values.
    for (std::uint32_t sign : { 0u, 0x80000000u })
        for (std::uint32_t field = 0; field < 256; ++field)
            for (auto mantissa : mantissas)
                values.push_back (fromBits (sign | (field << 23) | mantissa));
    return values;
}
} // namespace

TEST (EffectMath, FloatExponentIsTheOneFrexpGives)
{
    for (const auto value : floatsOfEveryExponent())
        ASSERT_EQ (floatExponent (value), libraryExponent (value)) << value;
}

TEST (EffectMath, PowerOfTwoEqualsLdexpOverTheDitherRange)
{
    // These are the exponents of the normal doubles.
    for (int n = -1022; n <= 1023; ++n)
        ASSERT_EQ (powerOfTwo (n), std::ldexp (1.0, n)) << n;
}

// The dither step written with the library functions, as it reads.
float libraryDither (double sample, std::uint32_t state)
{
    int exponent = 0;
    // The exponent is taken after narrowing, which can raise it: 0.99999999 becomes 1.0f, with
    // exponent 1 instead of 0.
    std::frexp (static_cast<float> (sample), &exponent);
    return static_cast<float> (sample +
                               (static_cast<double> (state) - 2147483647.0) * 5.5e-36 * std::pow (2.0, exponent + 62));
}

TEST (EffectMath, DitherToFloatMatchesTheLibraryFormulaBitForBit)
{
    std::vector<double> samples;
    for (const auto value : floatsOfEveryExponent())
        samples.push_back (static_cast<double> (value));
    std::mt19937 generator (17u);
    std::uniform_real_distribution<double> uniform (-2.0, 2.0);
    // The powers run from 1e-40, below the normal floats, to 1e19.
    for (int i = 0; i < 20000; ++i)
        samples.push_back (uniform (generator) * std::pow (10.0, (i % 60) - 40));
    samples.push_back (std::numeric_limits<double>::max());
    samples.push_back (1e-320);

    std::uint32_t state = 123456789u;
    for (const auto sample : samples)
        for (int i = 0; i < 3; ++i)
        {
            state = advanceDither (state);
            ASSERT_TRUE (sameBits (ditherToFloat (sample, state), libraryDither (sample, state)))
                << sample << " " << state;
        }
    // 2147483647 gives an offset of zero and its neighbours change the sign; 0 and 4294967295 give
    // the largest offsets.
    for (std::uint32_t edge : { 0u, 1u, 2147483647u, 2147483648u, 4294967295u })
        ASSERT_TRUE (sameBits (ditherToFloat (0.3, edge), libraryDither (0.3, edge))) << edge;
}
