#pragma once

#include <cstdint>
#include <string>

namespace halvern::airwindows
{
// One hosted effect instance as the distance engine sees it. Instances are
// made by createEffect (EffectRegistry.h) and owned through the returned
// pointer. Calls on one instance must be serialised by its owner.
class Effect
{
public:
    virtual ~Effect() = default;

    // The registered effect name, e.g. "ClearCoat".
    virtual const char* name() const = 0;
    // The seed the instance was made with; reset starts again from it.
    virtual std::uint64_t seed() const = 0;

    virtual void setSampleRate (double sampleRate) = 0;

    virtual std::int32_t numParameters() const = 0;
    // Values are used as given (normally 0 to 1). Indices outside
    // 0 .. numParameters() - 1 change nothing.
    virtual void setParameter (std::int32_t index, float value) = 0;
    virtual float getParameter (std::int32_t index) const = 0;
    virtual std::string parameterName (std::int32_t index) const = 0;
    virtual std::string parameterDisplay (std::int32_t index) const = 0;

    // Two channels; each frame reads both inputs before writing both
    // outputs, so inputs and outputs may be the same buffers. Frame counts
    // of 0 or less process nothing. No allocation, lock or system call.
    virtual void processDouble (const double* const* inputs, double* const* outputs, std::int32_t frames) = 0;
    virtual void processFloat (const float* const* inputs, float* const* outputs, std::int32_t frames) = 0;

    // Returns the instance to the state of a new one with the same seed,
    // keeping the sample rate and parameter values. Allocates a little:
    // not for the audio thread.
    virtual void reset() = 0;
};
} // namespace halvern::airwindows
