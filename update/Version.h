#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

namespace halvern::update
{
// A dotted version: 1 to 4 parts, each 0 to 999999, most significant first.
using Version = std::vector<int>;

std::optional<Version> parseVersion (const juce::String& text);

// -1 when a is older than b, 0 when equal, 1 when a is newer; missing parts count as 0.
int compareVersions (const Version& a, const Version& b);

juce::String versionToString (const Version& version);

// The running system's version, read from the last word of its name that starts with a digit.
std::optional<Version> operatingSystemVersion();

// Reads a version from an operating-system name such as "Windows 8.1".
std::optional<Version> versionFromSystemName (const juce::String& systemName);
} // namespace halvern::update
