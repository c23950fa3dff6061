/*
 * A stereo reverb made of sixteen delay lines per channel, passed through in four steps of four.
 * process sets up the block, feeds one input frame in every k to runReverb, and takes the frames
 * between from the points that updatePoints interpolates; slewAndMix then shapes that signal
 * before it is added to the dry input. Lines, feedback, cycle and filter states carry over from
 * block to block, so blocks have to arrive in order. Parameter changes are picked up by beginBlock
 * at the start of a block.
 */
#include "effects/ClearCoat/ClearCoat.h"

#include "effects/EffectMath.h"

#include <cmath>
#include <type_traits>

namespace halvern::airwindows::fx_ClearCoat
{
using namespace effectmath;

namespace
{
    constexpr int left = 0;
    constexpr int right = 1;
    // Each fourWay pass doubles the root of the summed squares of its four values, so the four
    // passes of one round give a factor of 16. Times about 1/24 this leaves roughly 2/3, and the
    // tail dies away; a gain of 1/16 or more could keep it going.
    constexpr double feedbackGain = 0.04166666666;

    double limit (double value, double low, double high) noexcept
    {
        if (value > high)
            return high;
        if (value < low)
            return low;
        return value;
    }

    // The order in which each channel's lines are fed (step 0), mixed and read back.
    constexpr int mixLines[2][4][4] = {
        { { ClearCoat::A, ClearCoat::B, ClearCoat::C, ClearCoat::D },
          { ClearCoat::E, ClearCoat::F, ClearCoat::G, ClearCoat::H },
          { ClearCoat::I, ClearCoat::J, ClearCoat::K, ClearCoat::L },
          { ClearCoat::M, ClearCoat::N, ClearCoat::O, ClearCoat::P } },
        { { ClearCoat::D, ClearCoat::H, ClearCoat::L, ClearCoat::P },
          { ClearCoat::C, ClearCoat::G, ClearCoat::K, ClearCoat::O },
          { ClearCoat::B, ClearCoat::F, ClearCoat::J, ClearCoat::N },
          { ClearCoat::A, ClearCoat::E, ClearCoat::I, ClearCoat::M } },
    };

    // Each output is its own input minus the sum of the other three.
    void fourWay (const StereoPair (&v)[4], StereoPair (&out)[4]) noexcept
    {
        out[0] = v[0] - (v[1] + v[2] + v[3]);
        out[1] = v[1] - (v[0] + v[2] + v[3]);
        out[2] = v[2] - (v[0] + v[1] + v[3]);
        out[3] = v[3] - (v[0] + v[1] + v[2]);
    }
} // namespace

ClearCoat::ClearCoat() noexcept : AudioEffectX (parameterCount)
{
    select = 0.5f;
    dryWet = 1.0f;
    clearLines();
    for (auto& channel : feedbackState)
        for (auto& value : channel)
            value = 0.0;
    for (auto& channel : points)
        for (auto& value : channel)
            value = 0.0;
    previousRaw[left] = previousRaw[right] = 0.0;
    previousOutput[left] = previousOutput[right] = 0.0;
    for (auto& state : slew)
        state = 0.0;
    for (auto& value : position)
        value = 1;
    cycle = 0;
    for (int line = 0; line < lineCount; ++line)
        delay[line] = programLengths[fallbackProgram][line];
    // A select between 0 and 1 never yields -1, so the first block makes its own selection. Until
    // then the fallback delays above are in place.
    program = -1;
    dither[left] = seedDitherState();
    dither[right] = seedDitherState();
}

void ClearCoat::processReplacing (const float* const* inputs, float* const* outputs, std::int32_t frames)
{
    process (inputs, outputs, frames);
}

void ClearCoat::processDoubleReplacing (const double* const* inputs, double* const* outputs, std::int32_t frames)
{
    process (inputs, outputs, frames);
}

int ClearCoat::oversampling() const noexcept
{
    // The whole part of the rate ratio, held between 1 and 4 because updatePoints handles no more:
    // 2.17 gives 2, and 0.5 gives 1.
    const auto factor = truncateToInt (std::floor (static_cast<double> (sampleRate) * per44100));
    return factor < 1 ? 1 : (factor > 4 ? 4 : factor);
}

ClearCoat::BlockSettings ClearCoat::beginBlock() noexcept
{
    const double rateFactor = static_cast<double> (sampleRate) * per44100;
    BlockSettings block;
    block.k = oversampling();
    // If the rate has dropped since the last block, cycle could already be past the new k. It
    // would then never equal k again and the reverb would stop running.
    if (cycle > block.k - 1)
        cycle = block.k - 1;
    // Spreads a select of 0 to 1 over programs 0 to 16: 0.5 gives 8.4995 and so 8. A factor just
    // under 17 keeps 1.0 from reaching 17.
    selectProgram (truncateToInt (static_cast<double> (select) * 16.999));
    block.scale = 0.001 / rateFactor;
    // Both shares are full in the middle: 0.5 gives wet 1 and dry 1, 0.25 gives wet 0.5 and dry 1,
    // and 1.0 gives wet 1 and dry 0.
    block.wet = limit (2.0 * static_cast<double> (dryWet), 0.0, 1.0);
    block.dry = limit (2.0 - 2.0 * static_cast<double> (dryWet), 0.0, 1.0);
    return block;
}

void ClearCoat::selectProgram (int newProgram) noexcept
{
    // Without this return the tail would be wiped at every block.
    if (newProgram == program)
        return;
    clearLines();
    // A position left from the old program could lie past the end of a shorter new delay.
    for (auto& value : position)
        value = 1;
    const int row = newProgram >= 0 && newProgram < fallbackProgram ? newProgram : fallbackProgram;
    for (int line = 0; line < lineCount; ++line)
        delay[line] = programLengths[row][line];
    // The requested number is kept, not the row, so that an out-of-range request still matches
    // itself in the next block.
    program = newProgram;
}

// Goes over the full capacity, not the delay in use, so that no old sample is left for a program
// with longer delays.
void ClearCoat::clearLines() noexcept
{
    for (auto& channel : lines)
        for (int line = 0; line < lineCount; ++line)
            for (int i = 0; i < lineCapacity[line]; ++i)
                channel[lineOffset[line] + i] = 0.0;
}

template <typename Sample>
void ClearCoat::process (const Sample* const* inputs, Sample* const* outputs, std::int32_t frames) noexcept
{
    const auto block = beginBlock();
    for (std::int32_t frame = 0; frame < frames; ++frame)
    {
        // Both inputs of a frame are read before either output is written, so the output buffers
        // may be the input buffers.
        double in[2] = { guardDenormal (static_cast<double> (inputs[left][frame]), dither[left]),
                         guardDenormal (static_cast<double> (inputs[right][frame]), dither[right]) };
        ++cycle;
        // With k = 4, cycle runs 1, 2, 3, 0, and the run at 0 fills the points for that frame and
        // the next three. The input of the other frames reaches just the dry path.
        if (cycle == block.k)
        {
            runReverb (in[left], in[right], block.k);
            cycle = 0;
        }
        const auto mixed = slewAndMix (StereoPair{ points[left][cycle], points[right][cycle] }, block);

        for (int channel = left; channel <= right; ++channel)
        {
            auto out = mixed[channel];
            if (block.wet < 1.0)
                out *= block.wet;
            if (block.dry < 1.0)
                in[channel] *= block.dry;
            dither[channel] = advanceDither (dither[channel]);
            if constexpr (std::is_same_v<Sample, float>)
                outputs[channel][frame] = ditherToFloat (out + in[channel], dither[channel]);
            else
                outputs[channel][frame] = in[channel] + out;
        }
    }
}

// Both channels at once: slew[2 * stage] and slew[2 * stage + 1] are one stage's left and right state.
StereoPair ClearCoat::slewAndMix (StereoPair reverb, const BlockSettings& block) noexcept
{
    StereoPair x = reverb * splat (block.scale);
    for (int stage = 0; stage < 4; ++stage)
    {
        const StereoPair state{ slew[stage * 2 + left], slew[stage * 2 + right] };
        const StereoPair amount = absolute (x * splat (0.5)) + splat (0.5);
        const StereoPair y = state + amount * sine (state - x);
        const StereoPair next = amount * y;
        slew[stage * 2 + left] = next[left];
        slew[stage * 2 + right] = next[right];
        x = y;
    }
    // The limited value times 16 changes the reverb signal by at most 4 in either direction.
    StereoPair out = reverb - limitPair (x, -0.25, 0.25) * splat (16.0);
    if (block.k > 1)
    {
        const StereoPair previous{ previousOutput[left], previousOutput[right] };
        // The value before averaging is stored; storing the average would turn the two-frame mean
        // into a filter that feeds back on itself.
        const StereoPair unaveraged = out;
        out = (out + previous) * splat (0.5);
        previousOutput[left] = unaveraged[left];
        previousOutput[right] = unaveraged[right];
    }
    return out;
}

void ClearCoat::writeLines (int step, const StereoPair (&values)[4], const int (&at)[lineCount]) noexcept
{
    for (int i = 0; i < 4; ++i)
        for (int channel = left; channel <= right; ++channel)
        {
            const int line = mixLines[channel][step][i];
            lines[channel][lineOffset[line] + at[line]] = values[i][channel];
        }
}

void ClearCoat::readLines (int step, StereoPair (&values)[4], const int (&at)[lineCount]) const noexcept
{
    for (int i = 0; i < 4; ++i)
    {
        const int lineL = mixLines[left][step][i], lineR = mixLines[right][step][i];
        values[i] = StereoPair{ lines[left][lineOffset[lineL] + at[lineL]], lines[right][lineOffset[lineR] + at[lineR]] };
    }
}

// One run of both channels' feedback network. Every line is written once and
// then read at its next position, which holds its oldest sample; both channels
// do the same arithmetic on their own lines, so they run as the two lanes of a pair.
void ClearCoat::runReverb (double inLeft, double inRight, int k) noexcept
{
    int writeAt[lineCount], readAt[lineCount];
    for (int line = 0; line < lineCount; ++line)
    {
        writeAt[line] = position[line];
        // Positions run from 0 to delay inclusive, so a sample comes back after delay runs and the
        // line needs room for delay + 1 samples. With a delay of 3, position 3 wraps to 0.
        readAt[line] = position[line] + 1 > delay[line] ? 0 : position[line] + 1;
        position[line] = readAt[line];
    }

    const StereoPair in{ inLeft, inRight };
    StereoPair values[4], read[4];
    for (int i = 0; i < 4; ++i)
        values[i] = StereoPair{ feedbackState[left][i], feedbackState[right][i] } * splat (feedbackGain) + in;
    for (int step = 0; step < 3; ++step)
    {
        writeLines (step, values, writeAt);
        readLines (step, read, readAt);
        // The mixed values become the input of the next step. Step 3 stands outside the loop
        // because its mix goes to the feedback instead.
        fourWay (read, values);
    }
    writeLines (3, values, writeAt);
    readLines (3, read, readAt);

    // The last step smooths its first line's raw value with the previous one.
    const StereoPair raw = read[0];
    read[0] = (splat (3.0) * raw + StereoPair{ previousRaw[left], previousRaw[right] }) / splat (4.0);
    // Keeps the unsmoothed value, so the filter looks back one run only. A steady signal passes
    // whole, and one that flips its sign at each run is halved: (3 - 1) / 4.
    previousRaw[left] = raw[left];
    previousRaw[right] = raw[right];
    StereoPair feedback[4];
    fourWay (read, feedback);
    for (int i = 0; i < 4; ++i)
        for (int channel = left; channel <= right; ++channel)
            feedbackState[channel][i] = feedback[i][channel];

    const StereoPair out = limitPair ((read[0] + read[1] + read[2] + read[3]) * splat (0.125), -1.0, 1.0);
    updatePoints (left, out[left], k);
    updatePoints (right, out[right], k);
}

void ClearCoat::updatePoints (int channel, double newValue, int k) noexcept
{
    auto& p = points[channel];
    // The previous end point becomes the new start, so successive runs join without a jump.
    const double old = p[k == 1 ? 0 : k];
    switch (k)
    {
        case 4:
            p[0] = old;
            p[4] = newValue;
            // The midpoint comes first because the quarter points are built on it: between 0 and 1
            // the three become 0.25, 0.5 and 0.75.
            p[2] = (old + newValue) * 0.5;
            p[1] = (old + p[2]) * 0.5;
            p[3] = (p[2] + newValue) * 0.5;
            break;
        case 3:
            p[0] = old;
            p[3] = newValue;
            p[1] = (2.0 * old + newValue) / 3.0;
            p[2] = (old + 2.0 * newValue) / 3.0;
            break;
        case 2:
            p[0] = old;
            p[2] = newValue;
            p[1] = (old + newValue) * 0.5;
            break;
        default:
            p[0] = newValue;
            break;
    }
}

void ClearCoat::setParameter (std::int32_t index, float value)
{
    if (index == selectParameter)
        select = value;
    else if (index == dryWetParameter)
        dryWet = value;
}

float ClearCoat::getParameter (std::int32_t index) const
{
    if (index == selectParameter)
        return select;
    if (index == dryWetParameter)
        return dryWet;
    return 0.0f;
}

void ClearCoat::getParameterName (std::int32_t index, char* text) const
{
    if (index == selectParameter)
        writeText (text, "Select", parameterTextLength);
    else if (index == dryWetParameter)
        writeText (text, "Dry/Wet", parameterTextLength);
}

void ClearCoat::getParameterDisplay (std::int32_t index, char* text) const
{
    // The same formula as in beginBlock, so the number shown is the program in use; the two must
    // change together.
    if (index == selectParameter)
        writeDisplayInteger (text, truncateToInt (static_cast<double> (select) * 16.999));
    else if (index == dryWetParameter)
        writeDisplayFloat (text, static_cast<double> (dryWet));
}

void ClearCoat::getParameterLabel (std::int32_t index, char* text) const
{
    if (index == selectParameter || index == dryWetParameter)
        writeText (text, "", parameterTextLength);
}

bool ClearCoat::getEffectName (char* text) const
{
    // The caller's buffer needs stringLength + 1 bytes, which is 65.
    writeText (text, "ClearCoat", stringLength);
    return true;
}

bool ClearCoat::getProductString (char* text) const
{
    writeText (text, "airwindows ClearCoat", stringLength);
    return true;
}
} // namespace halvern::airwindows::fx_ClearCoat
