/*
 * Keeps a saved state in memory behind the SDK's stream interface. Reads and writes share one
 * position, so what was just written can be read only after a rewind or seek.
 */
#include "MemoryStream.h"

#include <algorithm>
#include <cstring>

namespace vst3host
{
using namespace Steinberg;

tresult PLUGIN_API MemoryStream::queryInterface (const TUID iid, void** obj)
{
    // The macro returns on a match, so the lines below serve unknown interfaces.
    QUERY_INTERFACE (iid, obj, FUnknown::iid, IBStream)
    QUERY_INTERFACE (iid, obj, IBStream::iid, IBStream)
    *obj = nullptr;
    return kNoInterface;
}

tresult PLUGIN_API MemoryStream::read (void* buffer, int32 numBytes, int32* numBytesRead)
{
    // Zero when the position lies past the end. With 10 bytes, position 8 and 4 asked for, 2 are
    // copied; a short read still returns kResultOk, and only the count tells.
    const auto left = bytes.size() - std::min (position, bytes.size());
    const auto count = numBytes <= 0 ? 0 : std::min (left, (size_t) numBytes);
    if (count > 0)
        std::memcpy (buffer, bytes.data() + position, count);
    position += count;
    if (numBytesRead != nullptr)
        *numBytesRead = (int32) count;
    return kResultOk;
}

tresult PLUGIN_API MemoryStream::write (void* buffer, int32 numBytes, int32* numBytesWritten)
{
    if (numBytes < 0)
        return kInvalidArgument;
    // Grows only when needed; bytes beyond the written range stay.
    if (bytes.size() < position + (size_t) numBytes)
        bytes.resize (position + (size_t) numBytes);
    std::memcpy (&bytes[position], buffer, (size_t) numBytes);
    position += (size_t) numBytes;
    if (numBytesWritten != nullptr)
        *numBytesWritten = numBytes;
    return kResultOk;
}

tresult PLUGIN_API MemoryStream::seek (int64 pos, int32 mode, int64* result)
{
    const int64 base = mode == kIBSeekCur ? (int64) position : mode == kIBSeekEnd ? (int64) bytes.size() : 0;
    // Only positions before the start are refused. A write after seeking past the end fills the
    // gap with zero bytes.
    if (base + pos < 0)
        return kInvalidArgument;
    position = (size_t) (base + pos);
    if (result != nullptr)
        *result = (int64) position;
    return kResultOk;
}

tresult PLUGIN_API MemoryStream::tell (int64* pos)
{
    if (pos == nullptr)
        return kInvalidArgument;
    *pos = (int64) position;
    return kResultOk;
}
} // namespace vst3host
