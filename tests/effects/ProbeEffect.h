/*
 * Provides a test effect whose sound is a plain swap of the two channels and whose public fields
 * tell a test how it was called. The constructor and the calls note whether a random generator was
 * installed at that moment, and processing counts its frames. Tests reach the object through the
 * static latest pointer, as the adapter exposes only its own interface.
 */
#pragma once

#include "effects/AudioEffectX.h"
#include "effects/HostedRandom.h"

#include <cstdint>

// A minimal effect that records what the adapter does to it: the draws its
// constructor made, whether a generator was installed when it was called,
// and how many frames it has processed.
class ProbeEffect final : public halvern::airwindows::AudioEffectX
{
public:
    static constexpr const char* registeredName = "Probe";

    ProbeEffect() : AudioEffectX (2)
    {
        // Drawn in the body, one after the other, so that the order of the two numbers is fixed.
        firstDraw = halvern::airwindows::hostedRand();
        secondDraw = halvern::airwindows::hostedRand();
        constructedWithEngine = halvern::airwindows::currentRandomEngine != nullptr;
        // Points to this object without owning it and is not cleared on destruction, so use it
        // only while the instance lives.
        latest = this;
    }

    void processReplacing (const float* const* in, float* const* out, std::int32_t frames) override
    {
        run (in, out, frames);
    }
    void processDoubleReplacing (const double* const* in, double* const* out, std::int32_t frames) override
    {
        run (in, out, frames);
    }

    void setParameter (std::int32_t index, float value) override
    {
        // Noted before the index check, so an ignored index is recorded too. Each call overwrites
        // the flag, which therefore describes the latest call only.
        setWithEngine = halvern::airwindows::currentRandomEngine != nullptr;
        if (index >= 0 && index < 2)
            values[index] = value;
    }
    float getParameter (std::int32_t index) const override { return index >= 0 && index < 2 ? values[index] : 0.0f; }
    void getParameterName (std::int32_t index, char* text) const override
    {
        // Other indices write nothing, so the caller's buffer must already hold a valid text.
        if (index >= 0 && index < 2)
            writeText (text, index == 0 ? "First" : "Second", parameterTextLength);
    }
    void getParameterDisplay (std::int32_t index, char* text) const override
    {
        if (index >= 0 && index < 2)
            writeDisplayFloat (text, values[index]);
    }
    void getParameterLabel (std::int32_t, char*) const override {}
    bool getEffectName (char* text) const override
    {
        writeText (text, "Probe", stringLength);
        return true;
    }
    bool getProductString (char* text) const override
    {
        writeText (text, "Probe", stringLength);
        return true;
    }

    // The probe constructed last, for tests to inspect inside its instance.
    static inline ProbeEffect* latest = nullptr;

    int firstDraw = 0;
    int secondDraw = 0;
    bool constructedWithEngine = false;
    bool setWithEngine = false;
    bool processedWithEngine = false;
    // Adds up over all calls and both sample types.
    std::int64_t framesProcessed = 0;
    // Stored as given, without limits, so a test can tell whether the adapter alters a value on
    // the way.
    float values[2] = { 0.25f, 0.75f };

private:
    // Shared by the float and double paths, so both record the same things.
    template <typename Sample> void run (const Sample* const* in, Sample* const* out, std::int32_t frames)
    {
        processedWithEngine = halvern::airwindows::currentRandomEngine != nullptr;
        for (std::int32_t i = 0; i < frames; ++i)
        {
            // Both inputs are read before either output is written, because in and out may be the
            // same arrays.
            const auto left = in[0][i];
            const auto right = in[1][i];
            out[0][i] = right;
            out[1][i] = left;
            ++framesProcessed;
        }
    }
};
