#pragma once

#include "effects/AudioEffectX.h"
#include "effects/ClearCoat/ClearCoatPrograms.h"
#include "effects/StereoPair.h"

#include <array>
#include <cstdint>

namespace halvern::airwindows::fx_ClearCoat
{
// Stereo feedback-delay room reverb with 17 fixed room programs. At high
// sample rates the reverb runs once every 2 to 4 samples and the samples
// in between are interpolated.
class ClearCoat final : public AudioEffectX
{
public:
    static constexpr const char* registeredName = "ClearCoat";
    enum Parameter
    {
        selectParameter,
        dryWetParameter,
        parameterCount
    };
    // clang-format off
    enum Line { A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P };
    // clang-format on

    ClearCoat() noexcept;

    void processReplacing (const float* const* inputs, float* const* outputs, std::int32_t frames) override;
    void processDoubleReplacing (const double* const* inputs, double* const* outputs, std::int32_t frames) override;

    void setParameter (std::int32_t index, float value) override;
    float getParameter (std::int32_t index) const override;
    void getParameterName (std::int32_t index, char* text) const override;
    void getParameterDisplay (std::int32_t index, char* text) const override;
    void getParameterLabel (std::int32_t index, char* text) const override;
    bool getEffectName (char* text) const override;
    bool getProductString (char* text) const override;

    // How many samples one reverb run covers at the current sample rate.
    int oversampling() const noexcept;

    // Read-only views of the running state, for inspection.
    int currentProgram() const noexcept { return program; }
    int delayLength (int line) const noexcept { return delay[line]; }
    int writePosition (int, int line) const noexcept { return position[line]; }
    double lineSample (int channel, int line, int index) const noexcept
    {
        return lines[channel][lineOffset[line] + index];
    }
    double feedback (int channel, int index) const noexcept { return feedbackState[channel][index]; }
    double outputPoint (int channel, int index) const noexcept { return points[channel][index]; }
    double slewState (int index) const noexcept { return slew[index]; }
    int cycleCount() const noexcept { return cycle; }

private:
    struct BlockSettings
    {
        int k;
        double scale;
        double wet;
        double dry;
    };

    template <typename Sample>
    void process (const Sample* const* inputs, Sample* const* outputs, std::int32_t frames) noexcept;
    BlockSettings beginBlock() noexcept;
    void selectProgram (int newProgram) noexcept;
    void clearLines() noexcept;

    void runReverb (double inLeft, double inRight, int k) noexcept;
    // The four lines of one mixing step, left channel in lane 0, right in lane 1.
    void writeLines (int step, const StereoPair (&values)[4], const int (&at)[lineCount]) noexcept;
    void readLines (int step, StereoPair (&values)[4], const int (&at)[lineCount]) const noexcept;
    void updatePoints (int channel, double newValue, int k) noexcept;
    StereoPair slewAndMix (StereoPair reverb, const BlockSettings& block) noexcept;

    std::uint32_t dither[2];
    double lines[2][lineOffset[lineCount]];
    double feedbackState[2][4];
    double points[2][5];
    // Write position of each line. Both channels write every line once a run,
    // so their positions are always the same and one set serves both.
    int position[lineCount];
    int cycle;
    double previousRaw[2]; // left line M, right line A
    double previousOutput[2];
    int delay[lineCount];
    int program;
    double slew[8]; // stage 1 left, stage 1 right, ... stage 4 right
    float select;
    float dryWet;
};
} // namespace halvern::airwindows::fx_ClearCoat
