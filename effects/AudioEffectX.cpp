/*
 * Supplies what the effects have in common: identity values, the program name, parameters saved
 * and restored as a block, and text output. getChunk and setChunk go through the virtual
 * getParameter and setParameter, so a derived effect gets both without code of its own. Text
 * leaves through writeText, which enforces the length limit.
 */
#include "effects/AudioEffectX.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace halvern::airwindows
{
std::int32_t AudioEffectX::getPlugCategory() const { return 1; }

bool AudioEffectX::getVendorString (char* text) const
{
    writeText (text, "airwindows", stringLength);
    return true;
}

std::int32_t AudioEffectX::getVendorVersion() const { return 1000; }

void AudioEffectX::getProgramName (char* text) const { writeText (text, programName, programNameLength); }

void AudioEffectX::setProgramName (const char* text)
{
    writeText (programName, text != nullptr ? text : "", programNameLength);
}

std::int32_t AudioEffectX::getChunk (void** data) const
{
    // Allocated with calloc, not new, because the caller releases the block with std::free.
    auto* block = static_cast<float*> (std::calloc (static_cast<std::size_t> (numParams), sizeof (float)));
    if (block == nullptr)
        throw std::bad_alloc();
    for (std::int32_t i = 0; i < numParams; ++i)
        block[i] = getParameter (i);
    *data = block;
    return numParams * static_cast<std::int32_t> (sizeof (float));
}

std::int32_t AudioEffectX::setChunk (const void* data, std::int32_t byteSize)
{
    if (data == nullptr || byteSize <= 0)
        return 0;
    // A short block yields only the values it holds.
    const auto available = byteSize / static_cast<std::int32_t> (sizeof (float));
    // A block of 10 bytes holds 2 whole floats; its last 2 bytes are left unread.
    const auto count = std::min (numParams, available);
    const auto* bytes = static_cast<const unsigned char*> (data);
    for (std::int32_t i = 0; i < count; ++i)
    {
        float value;
        // Copied bytewise because the caller's block need not be aligned for float.
        std::memcpy (&value, bytes + i * sizeof (float), sizeof (float));
        if (value < 0.0f)
            value = 0.0f;
        if (value > 1.0f)
            value = 1.0f;
        setParameter (i, value);
    }
    return 0;
}

std::int32_t AudioEffectX::canDo (const char* text) const
{
    if (text == nullptr)
        return -1;
    const std::string_view wanted (text);
    // The search relies on capabilities being in byte order; in an unsorted list it could miss a
    // name that is there.
    return std::binary_search (capabilities.begin(), capabilities.end(), wanted) ? 1 : -1;
}

// The buffer must have room for maxChars + 1 bytes, as all of them are written, and source must
// not be null.
void AudioEffectX::writeText (char* text, const char* source, std::size_t maxChars) noexcept
{
    const auto length = std::min (std::strlen (source), maxChars);
    std::memcpy (text, source, length);
    std::memset (text + length, 0, maxChars + 1 - length);
}

void AudioEffectX::writeDisplayInteger (char* text, int value) noexcept
{
    char full[64];
    std::snprintf (full, sizeof (full), "%d", value);
    writeText (text, full, parameterTextLength);
}

void AudioEffectX::writeDisplayFloat (char* text, double value) noexcept
{
    char full[64];
    // Going through float first rounds the value to single precision before it is formatted.
    std::snprintf (full, sizeof (full), "%.2f", static_cast<double> (static_cast<float> (value)));
    writeText (text, full, parameterTextLength);
}
} // namespace halvern::airwindows
