#pragma once

#include "update/Manifest.h"

namespace halvern::update
{
// True exactly when file holds the installer the signed manifest describes: the same
// byte count and the same SHA-256.
bool verifyDownload (const juce::File& file, const Installer& installer);

// productKey-version-Setup.exe, or productKey-version.pkg for a "mac" platform key.
juce::String installerFileName (const juce::String& productKey, const Version& version,
                                const juce::String& platformKey);
} // namespace halvern::update
