#pragma once

#include "effects/AudioEffect.h"

#include <cstddef>
#include <cstdint>

namespace halvern::airwindows
{
// The operations every hosted effect algorithm offers. Texts go into the
// caller's buffer: a width of n means at most n characters, then zero
// bytes up to n + 1 bytes.
class AudioEffectX : public AudioEffect
{
public:
    static constexpr int parameterTextLength = 8;
    static constexpr int stringLength = 64;

    using AudioEffect::AudioEffect;
    ~AudioEffectX() override = default;

    virtual void processReplacing (const float* const* inputs, float* const* outputs, std::int32_t frames) = 0;
    virtual void processDoubleReplacing (const double* const* inputs, double* const* outputs, std::int32_t frames) = 0;

    // Out-of-range indices: set changes nothing, get returns 0 and the
    // text operations leave the buffer untouched.
    virtual void setParameter (std::int32_t index, float value) = 0;
    virtual float getParameter (std::int32_t index) const = 0;
    virtual void getParameterName (std::int32_t index, char* text) const = 0;
    virtual void getParameterDisplay (std::int32_t index, char* text) const = 0;
    virtual void getParameterLabel (std::int32_t index, char* text) const = 0;

    virtual bool getEffectName (char* text) const = 0;
    virtual std::int32_t getPlugCategory() const;
    virtual bool getProductString (char* text) const = 0;
    virtual bool getVendorString (char* text) const;
    virtual std::int32_t getVendorVersion() const;

    virtual void getProgramName (char* text) const;
    virtual void setProgramName (const char* text);

    // Hands the caller a new block of the parameters as 32-bit floats in
    // index order (release it with std::free); returns its byte size.
    virtual std::int32_t getChunk (void** data) const;
    // Reads the parameters back, each limited to 0..1; returns 0.
    virtual std::int32_t setChunk (const void* data, std::int32_t byteSize);

    // 1 when the capability is reported (exact, case-sensitive), else -1.
    virtual std::int32_t canDo (const char* text) const;

protected:
    // Copies at most maxChars characters of source and zero-fills the
    // rest of the maxChars + 1 bytes of text.
    static void writeText (char* text, const char* source, std::size_t maxChars) noexcept;
    // Display texts: formatted in full, then cut to 8 characters.
    static void writeDisplayInteger (char* text, int value) noexcept;
    static void writeDisplayFloat (char* text, double value) noexcept;
};
} // namespace halvern::airwindows
