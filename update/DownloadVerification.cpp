/*
 * Compares a downloaded file with its manifest entry and builds the installer's file name.
 */
#include "update/DownloadVerification.h"

#include <juce_cryptography/juce_cryptography.h>

namespace halvern::update
{
bool verifyDownload (const juce::File& file, const Installer& installer)
{
    // The cheap size test spares hashing a file that cannot match.
    if (!file.existsAsFile() || file.getSize() != installer.size)
        return false;

    juce::String digest;
    juce::FileInputStream in (file);

    if (in.openedOk())
        digest = juce::SHA256 (in).toHexString().toLowerCase();

    // A file that could not be opened leaves the digest empty and fails here.
    return digest.isNotEmpty() && digest == installer.sha256.toLowerCase();
}

juce::String installerFileName (const juce::String& productKey, const Version& version, const juce::String& platformKey)
{
    return productKey + "-" + versionToString (version) + (platformKey.startsWith ("mac") ? ".pkg" : "-Setup.exe");
}
} // namespace halvern::update
