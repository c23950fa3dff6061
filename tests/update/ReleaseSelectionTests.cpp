/*
 * Checks how pickRelease() chooses between a listed release and the running version. Small
 * builders make a listing with one product and its installers per platform, and a table feeds each
 * listing through the function together with a system version. Every row states the expected kind
 * and which parts of the result are filled, since a release can be reported without an installer.
 * A second test pins the exact spelling of product and platform keys.
 */
#include "update/ReleaseSelection.h"

#include <gtest/gtest.h>

using namespace halvern::update;

namespace
{
// An empty minOs stands for no requirement. The address, size and short hash are fillers; the
// tests only look at whether the address is there.
Installer installerNeeding (const juce::String& minOs)
{
    return { "https://downloads.example.com/y.exe", 1000, "ab", minOs };
}

// The map key and the release's own key are the same, and the tests recognise a filled release by
// that key not being empty.
std::map<juce::String, Release> listing (const Version& version, std::map<juce::String, Installer> installers)
{
    Release release;
    release.key = "Yondering";
    release.name = "Yondering";
    release.version = version;
    release.installers = std::move (installers);
    return { { "Yondering", release } };
}

struct PickCase
{
    const char* name;
    std::map<juce::String, Release> products;
    // Empty when the system's version could not be determined.
    std::optional<Version> system;
    int kind;
    // True also for results without an update: a product that is found is reported even if its
    // release is no newer.
    bool releaseFilled;
    bool installerFilled;
};

TEST (PickRelease, DecidesByVersionPlatformAndSystem)
{
    const Version current{ 1, 0, 0 };
    const auto plain = std::map<juce::String, Installer>{ { "win-x64", installerNeeding ({}) } };
    const std::vector<PickCase> cases{
        { "same version", listing ({ 1, 0, 0 }, plain), Version{ 11 }, CheckResult::noNewerRelease, true, false },
        { "same version, fewer parts", listing ({ 1 }, plain), Version{ 11 }, CheckResult::noNewerRelease, true,
          false },
        { "older version", listing ({ 0, 9, 9 }, plain), Version{ 11 }, CheckResult::noNewerRelease, true, false },
        { "1.0.0.1 against 1.0.0", listing ({ 1, 0, 0, 1 }, plain), Version{ 11 }, CheckResult::newerRelease, true,
          true },
        { "product not listed", {}, Version{ 11 }, CheckResult::productNotListed, false, false },
        { "only other platforms",
          listing ({ 2, 0 }, { { "mac-arm64", installerNeeding ({}) }, { "win-x86", installerNeeding ({}) } }),
          Version{ 11 }, CheckResult::noInstaller, true, false },
        { "no installers at all", listing ({ 2, 0 }, {}), Version{ 11 }, CheckResult::noInstaller, true, false },
        { "min_os 10 on 10", listing ({ 2, 0 }, { { "win-x64", installerNeeding ("10") } }), Version{ 10 },
          CheckResult::newerRelease, true, true },
        { "min_os 10.0.19045 on 10", listing ({ 2, 0 }, { { "win-x64", installerNeeding ("10.0.19045") } }),
          Version{ 10 }, CheckResult::systemTooOld, true, true },
        { "min_os 10.0.19045 on 11", listing ({ 2, 0 }, { { "win-x64", installerNeeding ("10.0.19045") } }),
          Version{ 11 }, CheckResult::newerRelease, true, true },
        { "unknown system version", listing ({ 2, 0 }, { { "win-x64", installerNeeding ("99") } }), std::nullopt,
          CheckResult::newerRelease, true, true },
    };

    for (auto& c : cases)
    {
        const auto result = pickRelease (c.products, "Yondering", current, "win-x64", c.system);
        EXPECT_EQ (result.kind, c.kind) << c.name;
        EXPECT_EQ (result.current, current) << c.name;
        EXPECT_EQ (result.release.key.isNotEmpty(), c.releaseFilled) << c.name;
        EXPECT_EQ (result.installer.url.isNotEmpty(), c.installerFilled) << c.name;

        // The row without a listing has an empty map, on which at() would throw.
        if (c.releaseFilled)
            EXPECT_EQ (result.release.version, c.products.at ("Yondering").version) << c.name;
    }
}

TEST (PickRelease, ProductKeyIsCaseSensitive)
{
    const auto products = listing ({ 2, 0 }, { { "win-x64", installerNeeding ({}) } });
    // The wrong case in the product key fails at the first lookup; in the platform key the product
    // is found and only its installer is missing.
    EXPECT_EQ (pickRelease (products, "yondering", { 1 }, "win-x64", Version{ 11 }).kind,
               CheckResult::productNotListed);
    EXPECT_EQ (pickRelease (products, "Yondering", { 1 }, "WIN-X64", Version{ 11 }).kind, CheckResult::noInstaller);
}
} // namespace
