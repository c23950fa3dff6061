#pragma once

#include "update/Fetcher.h"
#include "update/InstallerLauncher.h"
#include "update/Manifest.h"
#include "update/ReleaseSelection.h"
#include "update/UpdateAddresses.h"
#include "update/UpdatesFolder.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <optional>

namespace halvern::update
{
// The update feature as the editor sees it. The editor owns one, made with itself as the
// window to cover, and calls checkForUpdates when the user asks; the checker never checks
// on its own. It walks the user from the check through the download and its verification
// to the installer, showing each state in an overlay over the editor, which follows the
// editor's size. Every member is read and written on the message thread only; the network
// and file work runs in one job at a time, whose results come back through
// postToMessageThread.
class UpdateChecker : public juce::ComponentListener
{
public:
    class Overlay;

    enum State
    {
        hidden = 0,
        checking = 1,
        upToDate = 2,
        updateAvailable = 3,
        downloading = 4,
        verifying = 5,
        readyToInstall = 6,
        installerOpen = 7,
        error = 8
    };

    // One worker thread running one task.
    class Job : public juce::Thread
    {
    public:
        using Task = std::function<void (Job&)>;

        Job (Task taskToRun, int checkId, juce::WeakReference<UpdateChecker> owner);
        ~Job() override;

        void run() override;

        Task task;
        const int id;
        Fetcher fetcher;
        // Where results go; a weak reference, so a worker that outlives its checker posts nothing.
        const juce::WeakReference<UpdateChecker> checker;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Job)
    };

    // Where the checker asks and whom it trusts. The plug-in keeps these defaults; tests
    // point the checker at a local server and sign with their own key.
    struct Service
    {
        juce::String manifestUrl = manifestAddress();
        std::function<PublicKey()> publicKey = signingPublicKey;
        bool allowLocalHttp = false;
        juce::File updatesFolder = defaultUpdatesFolder();
    };

    // editorToCover may be null (no overlay is shown then); lookAndFeelForOverlay may be
    // null, and the overlay then draws with the editor's look-and-feel.
    UpdateChecker (const juce::String& productName, const juce::String& currentVersionText,
                   juce::Component* editorToCover, juce::LookAndFeel* lookAndFeelForOverlay);
    ~UpdateChecker() override;

    // The menu's "Check for updates…": starts a check, or only shows the overlay again
    // while a check, download or verification runs.
    void checkForUpdates();

    // The overlay's two buttons.
    void primaryAction();
    void dismiss();

    void startDownload();
    void applyCheckResult (const CheckResult& result, const juce::String& platform,
                           const std::optional<Version>& systemVersion);

    // Shows the overlay for the current state, or hides it in state 0.
    void showOverlay();
    Overlay* getOverlay() const { return overlay.get(); }

    void componentMovedOrResized (juce::Component& component, bool wasMoved, bool wasResized) override;

    void startJob (Job::Task task);
    void stopJob();

    // Called on the worker: runs fn on the message thread unless the checker has gone or
    // the job has been stopped or replaced meanwhile.
    static void postToMessageThread (Job& job, std::function<void (UpdateChecker&)> fn);

    // What the download and launch tasks post.
    void showRefusal();
    void showProgress (juce::int64 total);
    void showDownloadFailure (const juce::String& fetchError);
    void showVerifying();
    void showReady (const juce::String& path);
    void showVerifyFailed();
    void launchInstaller (bool verified, const juce::String& path);

    void showError (const juce::String& title, const juce::String& body);

    juce::String productKey;
    juce::String currentVersion;
    juce::Component* editor = nullptr;
    juce::LookAndFeel* overlayLookAndFeel = nullptr;
    int state = hidden;
    Release latest;
    Installer installer;
    juce::StringArray allowedHosts;
    juce::String installerPath;
    double progress = 0.0;
    juce::int64 downloaded = 0;
    juce::String errorTitle;
    juce::String errorBody;
    std::unique_ptr<Overlay> overlay;
    std::unique_ptr<Job> job;
    int checkId = 0;

    Service service;

    // Called after every state or progress change has reached the overlay. The editor needs
    // none; tests follow the flow through it.
    std::function<void()> onOverlayChanged;

    // Starts a verified installer; replaced in tests so that none is ever run.
    std::function<bool (const juce::File&)> installerLauncher = startInstallerFile;

    // How long stopJob waits for a worker to end.
    static constexpr int stopTimeoutMs = 8000;

    // The installers this build asks for, and the most a manifest reply may hold.
    static constexpr const char* platformKey = "win-x64";
    static constexpr int manifestSizeLimit = 1048576;

private:
    juce::WeakReference<UpdateChecker>::Master masterReference;
    friend class juce::WeakReference<UpdateChecker>;
    juce::WeakReference<UpdateChecker> self;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UpdateChecker)
};
} // namespace halvern::update
