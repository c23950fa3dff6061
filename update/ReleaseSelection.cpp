/*
 * Compares one product's entry with the running version, the platform and the system, and stops at
 * the first obstacle. The kind starts as productNotListed, so an unknown product needs no
 * assignment. The release is filled in before the version test, so even a noNewerRelease result
 * carries its details.
 */
#include "update/ReleaseSelection.h"

namespace halvern::update
{
CheckResult pickRelease (const std::map<juce::String, Release>& products, const juce::String& productKey,
                         const Version& current, const juce::String& platformKey,
                         const std::optional<Version>& systemVersion)
{
    CheckResult result;
    result.current = current;

    const auto product = products.find (productKey);

    if (product == products.end())
        return result;

    result.release = product->second;

    if (compareVersions (result.release.version, current) <= 0)
    {
        result.kind = CheckResult::noNewerRelease;
        return result;
    }

    const auto installer = result.release.installers.find (platformKey);

    if (installer == result.release.installers.end())
    {
        result.kind = CheckResult::noInstaller;
        return result;
    }

    result.installer = installer->second;
    const auto minimum = parseVersion (result.installer.min_os);

    // Skipped when either version is unknown, and the release is then offered; a system equal to
    // the minimum passes.
    if (systemVersion && minimum && compareVersions (*systemVersion, *minimum) < 0)
    {
        result.kind = CheckResult::systemTooOld;
        return result;
    }

    result.kind = CheckResult::newerRelease;
    return result;
}
} // namespace halvern::update
