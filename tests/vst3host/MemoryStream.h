/*
 * Declares an in-memory stream that collects a state or plays one back, with a single position for
 * both.
 */
#pragma once

#include <pluginterfaces/base/ibstream.h>

#include <string>

namespace vst3host
{
// The bytes of a saved state, as a stream the plug-in writes and reads.
class MemoryStream : public Steinberg::IBStream
{
public:
    MemoryStream() = default;
    // The position starts at 0, so the contents can be read at once.
    explicit MemoryStream (std::string contents) : bytes (std::move (contents)) {}

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** obj) override;
    // The count is fixed: a release by the plug-in never deletes the stream, so whoever created it
    // must keep it alive while it is in use.
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    Steinberg::tresult PLUGIN_API read (void* buffer, Steinberg::int32 numBytes,
                                        Steinberg::int32* numBytesRead) override;
    Steinberg::tresult PLUGIN_API write (void* buffer, Steinberg::int32 numBytes,
                                         Steinberg::int32* numBytesWritten) override;
    Steinberg::tresult PLUGIN_API seek (Steinberg::int64 pos, Steinberg::int32 mode, Steinberg::int64* result) override;
    Steinberg::tresult PLUGIN_API tell (Steinberg::int64* pos) override;

    const std::string& contents() const { return bytes; }
    void rewind() { position = 0; }

private:
    std::string bytes;
    // May exceed bytes.size() after a seek.
    size_t position = 0;
};
} // namespace vst3host
