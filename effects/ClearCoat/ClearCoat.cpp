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
    constexpr double feedbackGain = 0.04166666666;

    double limit (double value, double low, double high) noexcept
    {
        if (value > high)
            return high;
        if (value < low)
            return low;
        return value;
    }

    // The order in which each channel's lines are fed, mixed and read back.
    constexpr int inputLines[2][4] = { { ClearCoat::A, ClearCoat::B, ClearCoat::C, ClearCoat::D },
                                       { ClearCoat::D, ClearCoat::H, ClearCoat::L, ClearCoat::P } };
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

    void fourWay (const double (&v)[4], double (&out)[4]) noexcept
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
    for (auto& channel : position)
        for (auto& value : channel)
            value = 1;
    cycle = 0;
    for (int line = 0; line < lineCount; ++line)
        delay[line] = programLengths[fallbackProgram][line];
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
    const auto factor = truncateToInt (std::floor (static_cast<double> (sampleRate) * per44100));
    return factor < 1 ? 1 : (factor > 4 ? 4 : factor);
}

ClearCoat::BlockSettings ClearCoat::beginBlock() noexcept
{
    const double rateFactor = static_cast<double> (sampleRate) * per44100;
    BlockSettings block;
    block.k = oversampling();
    if (cycle > block.k - 1)
        cycle = block.k - 1;
    selectProgram (truncateToInt (static_cast<double> (select) * 16.999));
    block.scale = 0.001 / rateFactor;
    block.wet = limit (2.0 * static_cast<double> (dryWet), 0.0, 1.0);
    block.dry = limit (2.0 - 2.0 * static_cast<double> (dryWet), 0.0, 1.0);
    return block;
}

void ClearCoat::selectProgram (int newProgram) noexcept
{
    if (newProgram == program)
        return;
    clearLines();
    for (auto& channel : position)
        for (auto& value : channel)
            value = 1;
    const int row = newProgram >= 0 && newProgram < fallbackProgram ? newProgram : fallbackProgram;
    for (int line = 0; line < lineCount; ++line)
        delay[line] = programLengths[row][line];
    program = newProgram;
}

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
        double in[2] = { guardDenormal (static_cast<double> (inputs[left][frame]), dither[left]),
                         guardDenormal (static_cast<double> (inputs[right][frame]), dither[right]) };
        double reverb[2];
        ++cycle;
        if (cycle == block.k)
        {
            runReverb (in[left], in[right], block.k);
            cycle = 0;
        }
        for (int channel = left; channel <= right; ++channel)
            reverb[channel] = points[channel][cycle];

        for (int channel = left; channel <= right; ++channel)
        {
            auto out = slewAndMix (channel, reverb[channel], block);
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

double ClearCoat::slewAndMix (int channel, double reverb, const BlockSettings& block) noexcept
{
    double x = reverb * block.scale;
    for (int stage = 0; stage < 4; ++stage)
    {
        auto& state = slew[stage * 2 + channel];
        const double amount = std::fabs (x * 0.5) + 0.5;
        const double y = state + amount * std::sin (state - x);
        state = amount * y;
        x = y;
    }
    double out = reverb - limit (x, -0.25, 0.25) * 16.0;
    if (block.k > 1)
    {
        const double unaveraged = out;
        out = (out + previousOutput[channel]) * 0.5;
        previousOutput[channel] = unaveraged;
    }
    return out;
}

void ClearCoat::writeLine (int channel, int line, double value) noexcept
{
    auto& pos = position[channel][line];
    lines[channel][lineOffset[line] + pos] = value;
    ++pos;
    if (pos > delay[line])
        pos = 0;
}

double ClearCoat::readLine (int channel, int line) const noexcept
{
    return lines[channel][lineOffset[line] + position[channel][line]];
}

void ClearCoat::mixStep (int channel, const int (&from)[4], const int (&into)[4]) noexcept
{
    const double read[4] = { readLine (channel, from[0]), readLine (channel, from[1]), readLine (channel, from[2]),
                             readLine (channel, from[3]) };
    double mixed[4];
    fourWay (read, mixed);
    for (int i = 0; i < 4; ++i)
        writeLine (channel, into[i], mixed[i]);
}

double ClearCoat::lastStep (int channel, const int (&from)[4], double& previous) noexcept
{
    const double raw = readLine (channel, from[0]);
    const double smoothed = (3.0 * raw + previous) / 4.0;
    previous = raw;
    const double read[4] = { smoothed, readLine (channel, from[1]), readLine (channel, from[2]),
                             readLine (channel, from[3]) };
    fourWay (read, feedbackState[channel]);
    return limit ((read[0] + read[1] + read[2] + read[3]) * 0.125, -1.0, 1.0);
}

void ClearCoat::runReverb (double inLeft, double inRight, int k) noexcept
{
    const double in[2] = { inLeft, inRight };
    for (int channel = left; channel <= right; ++channel)
    {
        for (int i = 0; i < 4; ++i)
            writeLine (channel, inputLines[channel][i], feedbackState[channel][i] * feedbackGain + in[channel]);
        for (int step = 0; step < 3; ++step)
            mixStep (channel, mixLines[channel][step], mixLines[channel][step + 1]);
        updatePoints (channel, lastStep (channel, mixLines[channel][3], previousRaw[channel]), k);
    }
}

void ClearCoat::updatePoints (int channel, double newValue, int k) noexcept
{
    auto& p = points[channel];
    const double old = p[k == 1 ? 0 : k];
    switch (k)
    {
        case 4:
            p[0] = old;
            p[4] = newValue;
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
    writeText (text, "ClearCoat", stringLength);
    return true;
}

bool ClearCoat::getProductString (char* text) const
{
    writeText (text, "airwindows ClearCoat", stringLength);
    return true;
}
} // namespace halvern::airwindows::fx_ClearCoat
