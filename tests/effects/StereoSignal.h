/*
 * Builds two-channel test signals and sends them through an effect in float or double. A signal is
 * filled with noise or a constant and given to render, which cuts it into blocks and calls
 * processBlock, where the sample type selects processFloat or processDouble. The input stays
 * unchanged and the result is a new signal, so two renders can be compared with ==. Nothing here
 * resets the effect, so whatever state it holds runs on from block to block and into the next
 * render.
 */
#pragma once

#include "effects/Effect.h"

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

// A stereo signal and helpers to run it through an effect in engine-sized blocks.
template <typename Sample> struct StereoSignal
{
    std::vector<Sample> left, right;

    // The vectors zero their elements, so a new signal is silence.
    explicit StereoSignal (std::size_t frames = 0) : left (frames), right (frames) {}

    // The left channel speaks for both; code that resizes the vectors must keep them equally long.
    std::size_t frames() const { return left.size(); }

    // Left and right take turns drawing from one generator, so the channels differ, the same seed
    // repeats the signal, and a longer signal begins with the shorter one.
    static StereoSignal noise (std::size_t frames, double amplitude, std::uint32_t seed = 1)
    {
        StereoSignal signal (frames);
        std::mt19937 generator (seed);
        std::uniform_real_distribution<double> uniform (-amplitude, amplitude);
        for (std::size_t i = 0; i < frames; ++i)
        {
            signal.left[i] = static_cast<Sample> (uniform (generator));
            signal.right[i] = static_cast<Sample> (uniform (generator));
        }
        return signal;
    }

    static StereoSignal constant (std::size_t frames, Sample value)
    {
        StereoSignal signal (frames);
        std::fill (signal.left.begin(), signal.left.end(), value);
        std::fill (signal.right.begin(), signal.right.end(), value);
        return signal;
    }

    template <typename Other> StereoSignal<Other> as() const
    {
        StereoSignal<Other> other (frames());
        std::copy (left.begin(), left.end(), other.left.begin());
        std::copy (right.begin(), right.end(), other.right.begin());
        return other;
    }

    // Exact comparison with no tolerance; a NaN makes a signal unequal even to itself.
    bool operator== (const StereoSignal& other) const { return left == other.left && right == other.right; }
};

inline void processBlock (halvern::airwindows::Effect& effect, const float* const* in, float* const* out, int frames)
{
    effect.processFloat (in, out, frames);
}

inline void processBlock (halvern::airwindows::Effect& effect, const double* const* in, double* const* out, int frames)
{
    effect.processDouble (in, out, frames);
}

// Runs the signal through the effect in blocks of at most blockSize frames.
template <typename Sample>
StereoSignal<Sample> render (halvern::airwindows::Effect& effect, const StereoSignal<Sample>& input, int blockSize = 32)
{
    StereoSignal<Sample> output (input.frames());
    for (std::size_t start = 0; start < input.frames(); start += static_cast<std::size_t> (blockSize))
    {
        // The last block takes what is left: 100 frames in blocks of 32 give 32, 32, 32 and 4.
        // blockSize must be positive or the loop would not advance.
        const auto count =
            static_cast<int> (std::min<std::size_t> (static_cast<std::size_t> (blockSize), input.frames() - start));
        const Sample* in[] = { input.left.data() + start, input.right.data() + start };
        Sample* out[] = { output.left.data() + start, output.right.data() + start };
        processBlock (effect, in, out, count);
    }
    return output;
}
