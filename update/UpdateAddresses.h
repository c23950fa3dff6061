#pragma once

#include <juce_core/juce_core.h>

namespace halvern::update
{
// The maker's update server; it publishes the signed manifest at manifestPath.
inline constexpr const char* updateServerHost = "updates.halvern.example";
inline constexpr const char* manifestPath = "/updates/manifest.json";

#ifndef YND_MAKER_WEBSITE
#error "YND_MAKER_WEBSITE (the maker's web site) is set by the build"
#endif

// The maker's web site, set once in the build (the plug-in's factory info carries it
// too): the download page offered when a release names none of its own.
inline constexpr const char* makerWebSite = YND_MAKER_WEBSITE;

inline juce::String manifestAddress() { return juce::String ("https://") + updateServerHost + manifestPath; }
} // namespace halvern::update
