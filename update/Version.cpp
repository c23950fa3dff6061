/*
 * Turns dotted text into a list of integers, compares such lists and prints them back. Malformed
 * text gives nullopt, not a partial version. operatingSystemVersion sends the system's name
 * through versionFromSystemName to parseVersion, so the same limits apply to it.
 */
#include "update/Version.h"

namespace halvern::update
{
namespace
{
    constexpr int maxParts = 4;
    constexpr int maxPartLength = 6;
} // namespace

std::optional<Version> parseVersion (const juce::String& text)
{
    auto t = text.trim();

    if (t.startsWithChar ('v') || t.startsWithChar ('V'))
        t = t.substring (1);

    if (t.isEmpty() || !t.containsOnly ("0123456789.") || t.startsWithChar ('.') || t.endsWithChar ('.') ||
        t.contains (".."))
        return std::nullopt;

    auto parts = juce::StringArray::fromTokens (t, ".", "");

    if (parts.size() > maxParts)
        return std::nullopt;

    Version version;

    for (auto& part : parts)
    {
        // Six digits reach 999999 at most, so getIntValue cannot overflow an int.
        if (part.length() > maxPartLength)
            return std::nullopt;

        version.push_back (part.getIntValue());
    }

    return version;
}

int compareVersions (const Version& a, const Version& b)
{
    const auto count = std::max (a.size(), b.size());

    for (size_t i = 0; i < count; ++i)
    {
        // Padding with 0 makes 1.2 equal to 1.2.0, and 1.2 older than 1.2.1.
        const auto x = i < a.size() ? a[i] : 0;
        const auto y = i < b.size() ? b[i] : 0;

        if (x != y)
            return x < y ? -1 : 1;
    }

    return 0;
}

juce::String versionToString (const Version& version)
{
    juce::StringArray parts;

    for (auto part : version)
        parts.add (juce::String (part));

    return parts.joinIntoString (".");
}

std::optional<Version> versionFromSystemName (const juce::String& systemName)
{
    auto words = juce::StringArray::fromTokens (systemName, " ", "");

    // Only the last word starting with a digit is tried; if it does not parse, earlier words are
    // not. "Windows 8.1" gives {8, 1}.
    for (int i = words.size(); --i >= 0;)
        if (juce::CharacterFunctions::isDigit (words[i][0]))
            return parseVersion (words[i]);

    return std::nullopt;
}

std::optional<Version> operatingSystemVersion()
{
    return versionFromSystemName (juce::SystemStats::getOperatingSystemName());
}
} // namespace halvern::update
