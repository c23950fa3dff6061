#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace halvern::airwindows
{
// Data shared by the hosted effect algorithms, in the shape of a classic
// plug-in effect: sample rate, parameter count, program name and the
// capabilities the effect reports.
class AudioEffect
{
public:
    static constexpr int programNameLength = 24;

    explicit AudioEffect (std::int32_t numParameters) noexcept;
    virtual ~AudioEffect() = default;

    float getSampleRate() const noexcept { return sampleRate; }
    void setSampleRate (float newRate) noexcept { sampleRate = newRate; }
    std::int32_t getNumParameters() const noexcept { return numParams; }

protected:
    float sampleRate = 44100.0f;
    std::int32_t numParams;
    char programName[programNameLength + 1] = {};
    // Kept sorted byte-wise; fixed storage so an effect needs no heap.
    std::array<std::string_view, 3> capabilities;
};
} // namespace halvern::airwindows
