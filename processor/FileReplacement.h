#pragma once

#include <juce_core/juce_core.h>

namespace ynd
{
// Writes bytes to a temporary file beside the target and moves it over the
// target only when every byte reached the disk, so a failed write (a full
// disk, a quota, a file-size limit) never replaces or damages an existing file.
// Returns false on any failure; the temporary file is then removed.
bool replaceFileWith (const juce::File& target, const void* data, size_t numBytes);
} // namespace ynd
