// The checker's states as the user walks through them: check, offer, download,
// verification, launch, and the way back to no overlay.
#include "update/CheckTask.h"
#include "update/DownloadTask.h"
#include "update/UpdateOverlay.h"
#include "update/UpdateUrlRule.h"
#include "update/WebPageOpener.h"

namespace halvern::update
{
namespace
{
    // The states in which a worker is busy. checkForUpdates starts nothing new in them, and
    // dismiss has a job to stop.
    bool jobRuns (int state)
    {
        return state == UpdateChecker::checking || state == UpdateChecker::downloading ||
               state == UpdateChecker::verifying;
    }

    // Every key that does not begin with "mac" counts as Windows, so "win-x64" gives "Windows".
    juce::String operatingSystemFor (const juce::String& platform)
    {
        return platform.startsWith ("mac") ? "macOS" : "Windows";
    }
} // namespace

void UpdateChecker::checkForUpdates()
{
    if (jobRuns (state))
        return showOverlay();

    // Parsed before anything is reset: a version that cannot be read ends in an error with no job
    // started.
    const auto current = parseVersion (currentVersion);

    if (!current)
        return showError ("Couldn't check for updates",
                          "This build's version (" + currentVersion + ") is not a version number.");

    // Clears what an earlier check left, so that an error shown from here on does not offer the
    // earlier release's page.
    latest = {};
    allowedHosts.clear();
    installerPath.clear();
    state = checking;
    showOverlay();

    // The task gets its own copy of everything it needs, because the checker's members belong to
    // the message thread.
    CheckTaskInputs inputs;
    inputs.manifestUrl = service.manifestUrl;
    inputs.publicKey = service.publicKey ? service.publicKey() : PublicKey{};
    inputs.allowLocalHttp = service.allowLocalHttp;
    inputs.platformKey = platformKey;
    inputs.systemVersion = operatingSystemVersion();
    inputs.productKey = productKey;
    inputs.current = *current;
    startJob ([inputs] (Job& j) { checkTask (inputs, j); });
}

void UpdateChecker::applyCheckResult (const CheckResult& result, const juce::String& platform,
                                      const std::optional<Version>& systemVersion)
{
    // Stored before the switch: the overlay's texts read latest, and a later startDownload uses
    // both.
    latest = result.release;
    installer = result.installer;
    const auto v = versionToString (latest.version);
    const auto os = operatingSystemFor (platform);

    switch (result.kind)
    {
        case CheckResult::noNewerRelease:
        case CheckResult::productNotListed:
            state = upToDate;
            break;
        case CheckResult::newerRelease:
            state = updateAvailable;
            break;
        case CheckResult::noInstaller:
            errorTitle = "Version " + v + " is available";
            errorBody =
                "There is no installer for " + os + " in this update yet. Please get it from the download page.";
            state = error;
            break;
        // A kind not named above ends here too. When the system's version is unknown, the clause
        // about this computer is left out.
        case CheckResult::systemTooOld:
        default:
            errorTitle = "Version " + v + " needs a newer " + os;
            errorBody =
                "It needs " + os + " " + installer.min_os + " or later" +
                (systemVersion ? ", and this computer has " + versionToString (*systemVersion) : juce::String()) +
                ". The version you have keeps working.";
            state = error;
            break;
    }

    showOverlay();
}

void UpdateChecker::startDownload()
{
    DownloadTaskInputs inputs;
    inputs.installer = installer;
    inputs.productKey = productKey;
    inputs.version = latest.version;
    inputs.platformKey = platformKey;
    // The address is judged here, where allowedHosts may be read; the task receives only the
    // verdict.
    inputs.addressAccepted = isAcceptableUpdateUrl (installer.url, allowedHosts, service.allowLocalHttp);
    inputs.updatesFolder = service.updatesFolder;

    // Reset before showOverlay, or the bar would first show the previous download's figures.
    progress = 0.0;
    downloaded = 0;
    state = downloading;
    showOverlay();
    startJob ([inputs] (Job& j) { downloadTask (inputs, j); });
}

// The button's meaning depends on the state; in states without an action of their own it just
// closes the overlay.
void UpdateChecker::primaryAction()
{
    switch (state)
    {
        case updateAvailable:
            return startDownload();

        case readyToInstall:
        {
            // Time may have passed since the download was checked, so the file goes through
            // reverifyTask on a worker instead of straight to the launcher.
            const ReverifyTaskInputs inputs{ installerPath, installer };
            state = verifying;
            showOverlay();
            return startJob ([inputs] (Job& j) { reverifyTask (inputs, j); });
        }

        case error:
        {
            // An empty page, or one that is not https, falls back to the maker's web site.
            const auto page = latest.page.startsWith ("https://") ? latest.page : juce::String (makerWebSite);

            if (openWebPage)
                openWebPage (juce::URL (page));

            return dismiss();
        }

        default:
            return dismiss();
    }
}

void UpdateChecker::dismiss()
{
    // Stopping raises checkId, so a result already queued cannot bring the overlay back after it
    // is hidden.
    if (jobRuns (state))
        stopJob();

    state = hidden;

    if (overlay != nullptr)
        overlay->setVisible (false);
}

// Creates the overlay on first use and keeps it afterwards. With no editor it gets no parent, so
// it never appears, yet its texts are still refreshed.
void UpdateChecker::showOverlay()
{
    if (overlay == nullptr)
    {
        overlay = std::make_unique<Overlay> (*this);

        if (overlayLookAndFeel != nullptr)
            overlay->setLookAndFeel (overlayLookAndFeel);
    }

    if (state == hidden)
    {
        overlay->setVisible (false);
    }
    else
    {
        if (editor != nullptr)
        {
            if (overlay->getParentComponent() != editor)
                editor->addChildComponent (*overlay);

            overlay->setBounds (editor->getLocalBounds());
        }

        overlay->setVisible (true);
        overlay->toFront (false);
        // Comes after the bounds and visibility are set, because refresh lays the panel out by the
        // overlay's size and takes the focus only when it is showing.
        overlay->refresh();
    }

    if (onOverlayChanged)
        onOverlayChanged();
}

void UpdateChecker::componentMovedOrResized (juce::Component& component, bool, bool wasResized)
{
    // The overlay's bounds are relative to the editor, so a mere move changes nothing.
    if (wasResized && overlay != nullptr && &component == editor)
        overlay->setBounds (editor->getLocalBounds());
}
} // namespace halvern::update
