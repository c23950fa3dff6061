#pragma once

#include "effects/AudioEffectX.h"
#include "effects/StereoPair.h"

#include <cstdint>

namespace halvern::airwindows::fx_Distance3
{
// Far-distance colouring: per channel three cascaded stages, each a
// slew-dependent smoothing filter followed by a short level-dependent
// fractional delay.
class Distance3 final : public AudioEffectX
{
public:
    static constexpr const char* registeredName = "Distance3";
    static constexpr int stageCount = 3;
    static constexpr int ringLength = 90;
    enum Parameter
    {
        distanceParameter,
        topDbParameter,
        dryWetParameter,
        parameterCount
    };

    // Values fixed for one block by the parameters and the sample rate.
    struct BlockConstants
    {
        double c;     // input scale of every stage
        double d;     // divisor of the first two stages' smoothing
        double level; // scale into and out of the delay rings
        double h;     // smoothing added to each stage's change
        double wet;
    };

    Distance3() noexcept;

    void processReplacing (const float* const* inputs, float* const* outputs, std::int32_t frames) override;
    void processDoubleReplacing (const double* const* inputs, double* const* outputs, std::int32_t frames) override;

    void setParameter (std::int32_t index, float value) override;
    float getParameter (std::int32_t index) const override;
    void getParameterName (std::int32_t index, char* text) const override;
    void getParameterDisplay (std::int32_t index, char* text) const override;
    void getParameterLabel (std::int32_t index, char* text) const override;
    bool getEffectName (char* text) const override;
    bool getProductString (char* text) const override;

    BlockConstants blockConstants() const noexcept;

    struct Stage
    {
        double previousSlope;
        double slope;
        double change;
        double smoothed;
        double previousInput;
    };

    struct StageDelay
    {
        double ring[95]; // only the first ringLength are used
        double position;
        int write;
    };

    // Read-only views of the running state, for inspection.
    const Stage& stage (int channel, int index) const noexcept { return channels[channel].stages[index]; }
    const StageDelay& stageDelay (int channel, int index) const noexcept { return channels[channel].delays[index]; }

private:
    struct Channel
    {
        Stage stages[stageCount];
        StageDelay delays[stageCount];
    };

    template <typename Sample>
    void process (const Sample* const* inputs, Sample* const* outputs, std::int32_t frames) noexcept;
    StereoPair runChannels (StereoPair x, const BlockConstants& block) noexcept;
    StereoPair runStage (int index, StereoPair u, double q, const BlockConstants& block) noexcept;

    float distance;
    float topDb;
    float dryWet;
    Channel channels[2]; // left, right
    std::uint32_t dither[2];
};
} // namespace halvern::airwindows::fx_Distance3
