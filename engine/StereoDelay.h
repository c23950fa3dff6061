#pragma once

#include <juce_core/juce_core.h>

#include <cmath>
#include <vector>

namespace ynd
{
// A two-channel delay line with linear interpolation, fed and read one frame
// at a time: the samples of juce::dsp::DelayLine<float, Linear> driven by
// setDelay, pushSample (0), pushSample (1), popSample (0), popSample (1).
// Both channels always move together there, so they share one write and one
// read position here; the wrap-arounds replace the original's modulo, which
// gives the same index for every position in range.
class StereoDelay
{
public:
    // Room for delays up to maxDelay samples; clears the line. Allocates.
    void prepare (int maxDelay)
    {
        totalSize = std::max (4, maxDelay + 1);
        for (auto& line : lines)
            line.assign ((size_t) totalSize, 0.0f);
        reset();
    }

    void reset()
    {
        for (auto& line : lines)
            std::fill (line.begin(), line.end(), 0.0f);
        writePos = readPos = 0;
    }

    int getMaximumDelayInSamples() const noexcept { return totalSize - 1; }

    void setDelay (float samples) noexcept
    {
        const float delay = juce::jlimit (0.0f, (float) getMaximumDelayInSamples(), samples);
        delayInt = static_cast<int> (std::floor (delay));
        delayFrac = delay - (float) delayInt;
    }

    void push (float left, float right) noexcept
    {
        lines[0][(size_t) writePos] = left;
        lines[1][(size_t) writePos] = right;
        writePos = writePos == 0 ? totalSize - 1 : writePos - 1;
    }

    void pop (float& left, float& right) noexcept
    {
        int index1 = readPos + delayInt;
        int index2 = index1 + 1;
        if (index2 >= totalSize)
        {
            index1 = index1 >= totalSize ? index1 - totalSize : index1;
            index2 -= totalSize;
        }
        left = interpolate (lines[0], index1, index2);
        right = interpolate (lines[1], index1, index2);
        readPos = readPos == 0 ? totalSize - 1 : readPos - 1;
    }

private:
    float interpolate (const std::vector<float>& line, int index1, int index2) const noexcept
    {
        const float value1 = line[(size_t) index1];
        const float value2 = line[(size_t) index2];
        return value1 + delayFrac * (value2 - value1);
    }

    std::vector<float> lines[2];
    int totalSize = 4;
    int writePos = 0, readPos = 0;
    int delayInt = 0;
    float delayFrac = 0.0f;
};
} // namespace ynd
