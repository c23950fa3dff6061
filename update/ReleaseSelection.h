#pragma once

#include "update/Manifest.h"

#include <optional>

namespace halvern::update
{
struct CheckResult
{
    enum Kind
    {
        noNewerRelease = 0,
        newerRelease = 1,
        productNotListed = 2,
        noInstaller = 3,
        systemTooOld = 4
    };

    int kind = productNotListed;
    Version current;
    Release release;
    Installer installer;
};

// Decides what a verified manifest means for this product, this platform and this system.
CheckResult pickRelease (const std::map<juce::String, Release>& products, const juce::String& productKey,
                         const Version& current, const juce::String& platformKey,
                         const std::optional<Version>& systemVersion);
} // namespace halvern::update
