#pragma once

#include <juce_core/juce_core.h>

namespace halvern::update
{
// The maker's update server; it publishes the signed manifest at manifestPath.
inline constexpr const char* updateServerHost = "updates.halvern.com";
inline constexpr const char* manifestPath = "/updates/manifest.json";

// The maker's web site: the download page offered when a release names none of its own.
inline constexpr const char* makerWebSite = "https://www.halvern.com/";

inline juce::String manifestAddress() { return juce::String ("https://") + updateServerHost + manifestPath; }
} // namespace halvern::update
