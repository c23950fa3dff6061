/*
 * Turns the frames gathered by push into a slow average of signal energy. A full batch goes to
 * libebur128, whose loudness is converted to linear energy and then has to pass a gate before it
 * can move the average, with a jump rule for sudden loud input. The weight is the average's length
 * in frames; above zero it also marks a valid reading and makes push use the larger batch.
 */
#include "engine/LoudnessMeter.h"

#include <algorithm>
#include <cmath>

namespace ynd
{
namespace
{
    constexpr int maxTotalFrames = 1 << 30;
    constexpr double silenceEnergy = 1.0e-6;
    constexpr double gateRatio = 0.1; // 10 dB
    constexpr double holdSeconds = 0.4;
    constexpr double memorySeconds = 3.0;
    constexpr double momentaryMs = 400.0;
} // namespace

LoudnessMeter::~LoudnessMeter()
{
    if (state != nullptr)
        ebur128_destroy (&state);
}

void LoudnessMeter::prepare (double newSampleRate)
{
    if (state != nullptr)
        ebur128_destroy (&state);
    sampleRate = newSampleRate;
    state = ebur128_init (2, (unsigned long) std::lround (sampleRate), EBUR128_MODE_M);
    // Describes the libebur128 history, so it is reset with the new state and not in clear, which
    // keeps that history.
    heardSignal = false;
    clear();
}

void LoudnessMeter::clear()
{
    energy = 0.0;
    weight = 0.0;
    lastEnergy = 0.0;
    lastBatch = firstBatch;
    holdSamples = 0.0;
    jumped = false;
    count = 0;
    totalFrames = 0;
}

bool LoudnessMeter::analyseBatch (int batch)
{
    count = 0;
    if (state == nullptr)
        return false;

    ebur128_add_frames_float (state, frames, (size_t) batch);
    totalFrames = std::min (totalFrames + batch, maxTotalFrames);
    // Too little signal to measure yet. At 48 kHz this passes at 4800 frames, the 75th batch of
    // 64.
    if (totalFrames < sampleRate * 0.1)
        return true;

    updateAverage (batchEnergy(), batch);
    return true;
}

// Energy of the last 400 ms, or of all frames so far while fewer have been analysed.
// A state that has only ever seen zeros holds zero energy: the query, which
// sums the whole window, would return silence, so it is skipped.
double LoudnessMeter::batchEnergy()
{
    if (! heardSignal)
        return 0.0;
    const auto ms = (unsigned long) ((double) totalFrames * 1000.0 / sampleRate);
    double loudness = -HUGE_VAL;
    if (ms < momentaryMs)
        ebur128_loudness_window (state, ms, &loudness);
    else
        ebur128_loudness_momentary (state, &loudness);
    return std::isfinite (loudness) ? std::pow (10.0, (loudness + 0.691) / 10.0) : 0.0;
}

void LoudnessMeter::updateAverage (double e, int batch)
{
    const bool pass = e > silenceEnergy && (weight <= 0.0 || e > gateRatio * energy);

    lastEnergy = e;
    lastBatch = batch;
    jumped = false;
    holdSamples = std::max (holdSamples - batch, 0.0);

    if (! pass)
        return;

    if (jumpOnLoud && weight > 0.0 && e > energy / gateRatio)
    {
        jumped = true;
        weight = batch;
        holdSamples = holdSeconds * sampleRate;
        energy = e;
        return;
    }

    // The 400 ms window takes time to fill with the new level, so for 0.4 s after a jump each
    // passing batch replaces the average.
    if (holdSamples > 0.0 && holdAfterJump)
    {
        weight = batch;
        energy = e;
        return;
    }

    // A running mean until the weight reaches 3 s, then an exponential one. With weight and batch
    // both 256, energy moves halfway to e; at the 144000-frame cap for 48 kHz, by about 0.18
    // percent.
    const double w = std::min (memorySeconds * sampleRate, batch + weight);
    energy += (e - energy) * batch / w;
    weight = w;
}
} // namespace ynd
