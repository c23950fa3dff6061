#pragma once

#include <juce_core/juce_core.h>

namespace halvern::update
{
// Hands a verified installer to the operating system's shell, with no parameters.
// True when it started.
bool startInstallerFile (const juce::File& installer);
} // namespace halvern::update
