#pragma once

#include "update/SigningKey.h"
#include "update/Version.h"

#include <juce_core/juce_core.h>

#include <map>

namespace halvern::update
{
struct Installer
{
    juce::String url;
    juce::int64 size = 0;
    juce::String sha256;
    juce::String min_os;
};

struct Release
{
    juce::String key;
    juce::String name;
    juce::String notes;
    juce::String page;
    Version version;
    std::map<juce::String, Installer> installers;
};

struct Manifest
{
    // 0 valid; 1 not a manifest or payload not Base64; 2 unsigned; 3 bad signature; 4 bad content.
    int code = 0;
    juce::String message;
    juce::String issued;
    juce::StringArray allowedHosts;
    std::map<juce::String, Release> products;
};

inline constexpr const char* manifestFormat = "hlv-update-manifest/1";

// Checks the envelope, the Ed25519 signature over the format tag, a line feed and the
// payload bytes, then every release and installer. The first failed check decides the
// outcome and nothing else of a failed manifest is kept.
Manifest parseManifest (const juce::String& text, const PublicKey& publicKey = signingPublicKey(),
                        bool allowLocalHttp = false);
} // namespace halvern::update
