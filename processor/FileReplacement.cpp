#include "processor/FileReplacement.h"

namespace ynd
{
namespace
{
// The framework's stream reports a failed write in its status, but its flush
// ignores a write that stops short, so the size on disk is checked too.
bool writeWhole (const juce::File& file, const void* data, size_t numBytes)
{
    {
        juce::FileOutputStream out (file);
        if (! out.openedOk())
            return false;
        const bool written = out.write (data, numBytes);
        out.flush();
        if (! written || out.getStatus().failed())
            return false;
    }
    return file.getSize() == (juce::int64) numBytes;
}
} // namespace

bool replaceFileWith (const juce::File& target, const void* data, size_t numBytes)
{
    const juce::TemporaryFile temporary (target);
    return writeWhole (temporary.getFile(), data, numBytes) && temporary.overwriteTargetFileWithTemporary();
}
} // namespace ynd
