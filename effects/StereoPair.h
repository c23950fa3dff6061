#pragma once

#include <cmath>

namespace halvern::airwindows
{
// A left and a right double in one SSE2 register (part of every x86-64
// processor). Each lane of an operation is the same IEEE operation as on a
// plain double, and nothing is contracted (-ffp-contract=off), so a pair gives
// the two channels' results bit for bit while doing both in one instruction.
using StereoPair = double __attribute__ ((vector_size (16)));

inline StereoPair splat (double value) noexcept { return StereoPair{ value, value }; }

inline StereoPair absolute (StereoPair v) noexcept { return StereoPair{ std::fabs (v[0]), std::fabs (v[1]) }; }

inline StereoPair sine (StereoPair v) noexcept { return StereoPair{ std::sin (v[0]), std::sin (v[1]) }; }

// Each lane limited to low..high by the same comparisons as a scalar limit.
inline StereoPair limitPair (StereoPair v, double low, double high) noexcept
{
    for (int lane = 0; lane < 2; ++lane)
    {
        if (v[lane] > high)
            v[lane] = high;
        else if (v[lane] < low)
            v[lane] = low;
    }
    return v;
}
} // namespace halvern::airwindows
