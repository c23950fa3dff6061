/*
 * Starts the given file through juce::File and returns whether that worked.
 */
#include "update/InstallerLauncher.h"

namespace halvern::update
{
bool startInstallerFile (const juce::File& installer) { return installer.startAsProcess(); }
} // namespace halvern::update
