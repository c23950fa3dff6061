/*
 * Runs stereo audio through three stages in series, each an adaptive one-pole smoother, a limiter
 * and a short delay whose length follows the signal level. Every process call derives its
 * constants once from the parameters and sample rate, then sends one left/right pair at a time
 * through the stages. Filter and delay state carries over between calls, so blocks must arrive in
 * playing order. Each channel's dither state feeds both the denormal guard and the float rounding.
 */
#include "effects/Distance3/Distance3.h"

#include "effects/EffectMath.h"

#include <cmath>
#include <type_traits>

namespace halvern::airwindows::fx_Distance3
{
using namespace effectmath;

namespace
{
    constexpr int left = 0;
    constexpr int right = 1;
    // Bounds the delay: at s = -0.222 each frame adds 0.5555 * 0.222 * 0.5 = 0.0617 to the
    // position, which settles at twice that, or 11.1 samples after the scale of 90.
    constexpr double stageLimit = 0.222;

    // Whole samples the read point lies behind the write index. The level
    // limit keeps this near 11; the bounds only matter for non-finite input.
    int delayIndex (double offset) noexcept
    {
        constexpr int last = Distance3::ringLength - 1;
        // Written as a negated less-than so that NaN lands here too; every ordered comparison with
        // NaN is false.
        if (!(offset < static_cast<double> (last)))
            return last;
        if (offset < 0.0)
            return 0;
        return static_cast<int> (std::floor (offset));
    }

    // Adding one ring length is enough: the lowest index asked for is 0 - 89 - 1 = -90, which
    // becomes 0.
    int wrapped (int index) noexcept { return index < 0 ? index + Distance3::ringLength : index; }
} // namespace

Distance3::Distance3() noexcept : AudioEffectX (parameterCount)
{
    distance = 0.5f;
    topDb = 0.5f;
    dryWet = 1.0f;
    for (auto& channel : channels)
    {
        for (auto& stage : channel.stages)
            stage = Stage{};
        for (auto& delay : channel.delays)
        {
            for (int i = 0; i < 92; ++i)
                delay.ring[i] = 0.0;
            delay.position = 0.0;
            delay.write = 1;
        }
    }
    dither[left] = seedDitherState();
    dither[right] = seedDitherState();
}

void Distance3::processReplacing (const float* const* inputs, float* const* outputs, std::int32_t frames)
{
    process (inputs, outputs, frames);
}

void Distance3::processDoubleReplacing (const double* const* inputs, double* const* outputs, std::int32_t frames)
{
    process (inputs, outputs, frames);
}

Distance3::BlockConstants Distance3::blockConstants() const noexcept
{
    const double f = static_cast<double> (sampleRate) * per44100;
    const double dist = static_cast<double> (distance);
    BlockConstants block;
    // With the default parameters at 44.1 kHz, c is 50.5, d is 0.8335 * 50.5 = 42.09 and level is
    // 10^5.25 * 7.5e-8 = 0.0133. The added 0.5 keeps the divisors c and d above zero at distance
    // 0.
    block.c = (dist * 100.0 + 0.5) * f;
    block.d = (1.0 - dist * 0.333) * block.c;
    block.level = std::pow (10.0, (static_cast<double> (topDb) * 70.0 + 70.0) / 20.0) * 7.5e-8 * f;
    block.h = block.c * 0.5;
    block.wet = static_cast<double> (dryWet);
    return block;
}

template <typename Sample>
void Distance3::process (const Sample* const* inputs, Sample* const* outputs, std::int32_t frames) noexcept
{
    const auto block = blockConstants();
    for (std::int32_t frame = 0; frame < frames; ++frame)
    {
        const StereoPair x{ guardDenormal (static_cast<double> (inputs[left][frame]), dither[left]),
                            guardDenormal (static_cast<double> (inputs[right][frame]), dither[right]) };
        StereoPair y = runChannels (x, block);
        if (block.wet < 1.0)
            y = splat (1.0 - block.wet) * x + y * splat (block.wet);
        for (int channel = left; channel <= right; ++channel)
        {
            // Advanced for double output too, because the next frame's denormal guard uses the
            // state.
            dither[channel] = advanceDither (dither[channel]);
            if constexpr (std::is_same_v<Sample, float>)
                outputs[channel][frame] = ditherToFloat (y[channel], dither[channel]);
            else
                outputs[channel][frame] = y[channel];
        }
    }
}

// Both channels run the same arithmetic on their own state, so they go
// through the stages together as the two lanes of a pair.
StereoPair Distance3::runChannels (StereoPair x, const BlockConstants& block) noexcept
{
    StereoPair y = x;
    for (int index = 0; index < stageCount; ++index)
    {
        // A steady input settles at u / q, so the first two stages each gain c / d, about 1.2 at
        // distance 0.5, while the last has unity gain below the limit.
        const double q = index < stageCount - 1 ? block.d : block.c;
        y = runStage (index, y * splat (block.c), q, block);
    }
    return y;
}

StereoPair Distance3::runStage (int index, StereoPair u, double q, const BlockConstants& block) noexcept
{
    Stage& l = channels[left].stages[index];
    Stage& r = channels[right].stages[index];
    const StereoPair previousSlope{ l.slope, r.slope };
    const StereoPair slope = u - StereoPair{ l.previousInput, r.previousInput };
    const StereoPair change = absolute (slope - previousSlope);
    // A larger t gives the old value more weight, so abrupt bends in the waveform are smoothed
    // harder than straight ramps; h sets the least smoothing.
    const StereoPair t = change + splat (block.h);
    const StereoPair smoothed = (u / splat (q) + t * StereoPair{ l.smoothed, r.smoothed }) / (t + splat (1.0));
    for (int channel = left; channel <= right; ++channel)
    {
        Stage& stage = channels[channel].stages[index];
        stage.previousSlope = previousSlope[channel];
        stage.slope = slope[channel];
        stage.previousInput = u[channel];
        stage.change = change[channel];
        stage.smoothed = smoothed[channel];
    }

    // The return statement divides level out again, so raising topDb lowers the clipping point: at
    // topDb 1 and 44.1 kHz, level is 0.75 and the stage clips at 0.222 / 0.75 = 0.296.
    const StereoPair s = limitPair (smoothed * splat (block.level), -stageLimit, stageLimit);
    StereoPair position{ channels[left].delays[index].position, channels[right].delays[index].position };
    // Keeping half the old position makes the delay glide instead of jump. Negative s delays more
    // than positive s of the same size: 0.0617 against 0.0493 per frame at the limit.
    position = absolute ((s * splat (0.25) - splat (0.5)) * s * splat (0.5)) + position * splat (0.5);
    const StereoPair offset = position * splat (90.0);

    // The read points differ between the channels: fetch each lane on its own.
    StereoPair g, a, b;
    for (int channel = left; channel <= right; ++channel)
    {
        StageDelay& delay = channels[channel].delays[index];
        const int w = delay.write;
        // Written before the reads, so an offset below 1 can use the current sample.
        delay.ring[w] = s[channel];
        delay.position = position[channel];
        const int i = delayIndex (offset[channel]);
        // An offset of 8.25 gives i = 8 and g = 0.25: the result is 0.75 of the sample 8 back plus
        // 0.25 of the one 9 back.
        g[channel] = offset[channel] - static_cast<double> (i);
        a[channel] = delay.ring[wrapped (w - i)];
        b[channel] = delay.ring[wrapped (w - i - 1)];
        delay.write = w + 1;
        if (delay.write < 0 || delay.write > ringLength - 1)
            delay.write = 0;
    }
    return ((splat (1.0) - g) * a + g * b) / splat (block.level);
}

void Distance3::setParameter (std::int32_t index, float value)
{
    // Values are stored unclamped and take effect at the next process call, when the block
    // constants are rebuilt.
    switch (index)
    {
        case distanceParameter:
            distance = value;
            break;
        case topDbParameter:
            topDb = value;
            break;
        case dryWetParameter:
            dryWet = value;
            break;
        default:
            break;
    }
}

float Distance3::getParameter (std::int32_t index) const
{
    switch (index)
    {
        case distanceParameter:
            return distance;
        case topDbParameter:
            return topDb;
        case dryWetParameter:
            return dryWet;
        default:
            return 0.0f;
    }
}

void Distance3::getParameterName (std::int32_t index, char* text) const
{
    // An unknown index leaves the caller's buffer as it was.
    switch (index)
    {
        case distanceParameter:
            writeText (text, "Distance", parameterTextLength);
            break;
        case topDbParameter:
            writeText (text, "Top dB", parameterTextLength);
            break;
        case dryWetParameter:
            writeText (text, "Dry/Wet", parameterTextLength);
            break;
        default:
            break;
    }
}

void Distance3::getParameterDisplay (std::int32_t index, char* text) const
{
    switch (index)
    {
        case distanceParameter:
            writeDisplayFloat (text, static_cast<double> (distance) * 10.0);
            break;
        case topDbParameter:
            // Same decibel mapping as in blockConstants, so change both together; 0.5 shows as
            // 105.
            writeDisplayFloat (text, static_cast<double> (topDb) * 70.0 + 70.0);
            break;
        case dryWetParameter:
            writeDisplayFloat (text, static_cast<double> (dryWet));
            break;
        default:
            break;
    }
}

void Distance3::getParameterLabel (std::int32_t index, char* text) const
{
    switch (index)
    {
        case distanceParameter:
            writeText (text, "miles", parameterTextLength);
            break;
        case topDbParameter:
            writeText (text, "dB", parameterTextLength);
            break;
        case dryWetParameter:
            writeText (text, "", parameterTextLength);
            break;
        default:
            break;
    }
}

bool Distance3::getEffectName (char* text) const
{
    writeText (text, "Distance3", stringLength);
    return true;
}

bool Distance3::getProductString (char* text) const
{
    writeText (text, "airwindows Distance3", stringLength);
    return true;
}
} // namespace halvern::airwindows::fx_Distance3
