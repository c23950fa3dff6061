// The update flow as a user meets it, against a real HTTP server on 127.0.0.1 that
// publishes manifests signed with a test key.
#include "UpdateFlowSupport.h"

using namespace halvern::update;
using namespace halvern::update::test;

namespace
{
const juce::String couldNotCheck = "Couldn't check for updates";

// The fetcher's error text goes inside the brackets, so a 404 reads "No answer from the update
// server (the update server answered 404). Check your internet connection...".
juce::String noAnswerBody (const juce::String& error)
{
    return "No answer from the update server (" + error +
           "). Check your internet connection and try again, or get the latest version from the download page.";
}

// Used when a manifest did arrive but its signature was rejected, so the advice is the download
// page and not another try.
juce::String notVerifiedBody (const juce::String& message)
{
    return "The update information could not be verified (" + message +
           "), so nothing was downloaded. Please get the latest version from the download page.";
}

juce::String downloadFailedBody (const juce::String& error)
{
    return "The update could not be downloaded (" + error +
           "). Nothing was installed. Try again, or get the installer from the download page.";
}

// Shared by two tests: a digest mismatch right after the download, and a file changed between the
// download and the opening. Both must read the same to the user.
const juce::String verifyTitle = "The download could not be verified";
const juce::String verifyBody = "It did not match the signed update information, so it was deleted and not opened. "
                                "Try again, or get the installer from the download page.";

// The overlay does not exist until it is first needed, so the pointer is null and the editor has
// no child. Pumping the message loop for 200 ms gives a check started by itself the chance to show
// up.
TEST_F (UpdateFlow, NothingHappensUntilTheUserAsks)
{
    pumpFor (200);
    EXPECT_EQ (server.requestCount(), 0);
    EXPECT_EQ (checker->state, UpdateChecker::hidden);
    EXPECT_EQ (checker->getOverlay(), nullptr);
    EXPECT_EQ (editor.getNumChildComponents(), 0);
}

// Two different causes share one title. A product listed at the running version is named in the
// body, while an unlisted product has no entry to take a name from, so the body says "this
// plug-in".
TEST_F (UpdateFlow, UpToDateWhenListedAtTheRunningVersionOrNotListed)
{
    ListedRelease same;
    same.version = "1.0.0";
    publish (same, installerBytes);

    checker->checkForUpdates();
    // Read before the message loop is pumped, while the first view is still up. The pump below
    // lets the result replace it.
    expectShown ("Checking for updates" + ellipsis, "Asking the Halvern update server for the latest version.", {},
                 "Cancel");
    ASSERT_TRUE (pumpUntil ([this] { return settled(); }));
    expectShown ("You're up to date (1.0.0)", "There is no newer version of Yondering.", "OK", {});
    EXPECT_EQ (server.requestCount(), 1);

    pressPrimary();
    EXPECT_EQ (checker->state, UpdateChecker::hidden);
    // Dismissing hides the overlay but keeps it, so it can still be asked about here.
    EXPECT_FALSE (overlay()->isVisible());

    publish ({}, installerBytes, "SomeOtherProduct");
    check();
    expectShown ("You're up to date (1.0.0)", "There is no newer version of this plug-in.", "OK", {});
}

TEST_F (UpdateFlow, ANewerReleaseIsOfferedWithItsNotes)
{
    publish ({}, installerBytes);
    check();

    expectShown ("Version 1.2.0 is available", "You have 1.0.0. What's new:", "Download and install", "Later");
    EXPECT_TRUE (overlay()->notes.isVisible());
    EXPECT_EQ (overlay()->notes.getText(), "Better rooms.\nQuieter tails.");
    EXPECT_FALSE (overlay()->bar.isVisible());
    EXPECT_EQ (checker->allowedHosts, juce::StringArray{ testHost });

    // Empty notes get a placeholder, so the notes box is not left blank under "What's new:".
    ListedRelease quiet;
    quiet.notes = {};
    publish (quiet, installerBytes);
    check();
    EXPECT_EQ (overlay()->notes.getText(), "(No release notes.)");
}

// An offer alone must leave nothing on disk: the download folder is made only once the user
// accepts.
TEST_F (UpdateFlow, LaterLeavesTheOffer)
{
    publish ({}, installerBytes);
    check();
    overlay()->secondary.onClick();
    EXPECT_EQ (checker->state, UpdateChecker::hidden);
    EXPECT_FALSE (overlay()->isVisible());
    EXPECT_TRUE (downloadFolders().isEmpty());
}

TEST_F (UpdateFlow, DownloadVerifyOpen)
{
    publish ({}, installerBytes);
    check();
    // Dropping the events of the check makes the recorded states begin with downloading.
    events.clear();

    // Called directly so that the first downloading view can be read before any pumping. Elsewhere
    // pressPrimary is used where the next line expects the finished state.
    checker->primaryAction();
    expectShown ("Downloading Yondering 1.2.0" + ellipsis, "You can keep working while it downloads.", {}, "Cancel");
    EXPECT_TRUE (overlay()->bar.isVisible());
    // The installer is 200000 bytes, shown as 0.2 MB, and nothing has arrived yet.
    EXPECT_EQ (overlay()->progressText.getText(), "0.0 of 0.2 MB");
    ASSERT_TRUE (pumpUntil ([this] { return settled(); }));

    EXPECT_EQ (statesShown(), (std::vector<int>{ UpdateChecker::downloading, UpdateChecker::verifying,
                                                 UpdateChecker::readyToInstall }));
    expectShown ("Close your DAW to finish",
                 "The installer opens next. Save your session and quit your DAW (and any other app using Yondering) "
                 "before you click Install -- a plug-in that is in use cannot be replaced.",
                 "Open the installer", "Later");
    const juce::File file (checker->installerPath);
    EXPECT_TRUE (file.existsAsFile());
    // The file sits in a folder of its own directly inside the updates folder, which is what lets
    // the whole download be deleted as one folder.
    EXPECT_EQ (file.getParentDirectory().getParentDirectory(), updates);
    EXPECT_EQ (file.getFileName(), "Yondering-1.2.0-Setup.exe");
    // Finishing the download must not start anything; the launch waits for the second press.
    EXPECT_TRUE (launched.isEmpty());

    events.clear();
    pressPrimary();
    // The file is verified again just before it is opened, because it may have changed on disk
    // since the first check. AnInstallerChangedAfterReadyIsNeverOpened covers the failing side.
    EXPECT_EQ (statesShown(), (std::vector<int>{ UpdateChecker::verifying, UpdateChecker::installerOpen }));
    EXPECT_EQ (launched, juce::StringArray{ file.getFullPathName() });
    expectShown ("The installer is open",
                 "Save your work, close your DAW, then follow the installer's steps. Yondering 1.2.0 is ready the "
                 "next time you open your DAW.",
                 "OK", {});

    pressPrimary();
    EXPECT_EQ (checker->state, UpdateChecker::hidden);
    EXPECT_TRUE (file.existsAsFile()) << "the installer runs from its folder";
}

// Progress reports of a download reach the overlay at most once per 80 ms, and once at
// exactly the full size.
TEST_F (UpdateFlow, ProgressIsPostedAtMostEvery80Ms)
{
    // Zero chunkBytes and chunkDelayMs leave the reply unpaced. The second case sends 1000000
    // bytes in chunks of 20000, which is 50 chunks at 20 ms each, or about 1000 ms.
    struct Case
    {
        const char* name;
        size_t size;
        int chunkBytes, chunkDelayMs;
    };

    for (auto& c :
         { Case{ "10 MB at full speed", 10000000, 0, 0 }, Case{ "1 MB over about a second", 1000000, 20000, 20 } })
    {
        const auto bytes = patternBytes (c.size, 5);
        publish ({}, bytes);
        LoopbackServer::Reply reply;
        reply.body = bytes;
        reply.chunkBytes = c.chunkBytes;
        reply.chunkDelayMs = c.chunkDelayMs;
        // Set after publish so that the paced reply is the one in force for the installer. Its
        // bytes are those that were published, so verification still passes.
        server.setReply ("/y.exe", reply);
        check();
        events.clear();

        const auto started = juce::Time::getMillisecondCounter();
        pressPrimary();
        ASSERT_EQ (checker->state, UpdateChecker::readyToInstall) << c.name << ": " << checker->errorBody;

        std::vector<Event> progress;
        // The first event is the downloading view itself, shown before any byte is reported, so
        // counting starts at the second.
        for (size_t i = 1; i < events.size(); ++i)
            if (events[i].state == UpdateChecker::downloading)
                progress.push_back (events[i]);

        ASSERT_FALSE (progress.empty()) << c.name;
        const auto finished = progress.back().ms;
        // One report per full 80 ms, plus two for a report at the very start and the closing one
        // at full size, which need not wait. A download of 1000 ms allows 1000 / 80 + 2 = 14.
        const auto allowed = (finished - started) / 80 + 2;
        EXPECT_LE (progress.size(), allowed) << c.name;
        EXPECT_EQ (progress.back().downloaded, (juce::int64)c.size) << c.name;
        // The full size must be reported exactly once, even if a regular report happens to fall on
        // the last bytes.
        EXPECT_EQ (std::count_if (progress.begin(), progress.end(),
                                  [&] (const Event& e) { return e.downloaded == (juce::int64)c.size; }),
                   1)
            << c.name;

        // Strictly rising totals rule out repeated reports and reports delivered out of order.
        for (size_t i = 1; i < progress.size(); ++i)
            EXPECT_GT (progress[i].downloaded, progress[i - 1].downloaded) << c.name;

        // A second of download leaves time for about twelve reports, so three is a low bar that a
        // slow machine still clears. The unpaced case may finish with only the closing report.
        if (c.chunkDelayMs > 0)
            EXPECT_GE (progress.size(), 3u) << c.name << ": a slow download reports along the way";
    }
}

// The arrange step takes the fixture as an argument because the table is built before the loop
// replaces the checker. Reaching through the fixture at call time finds the current checker, where
// a captured pointer would be left dangling.
struct ErrorCase
{
    const char* name;
    std::function<void (UpdateFlow&)> arrange;
    juce::String title, body;
};

// Each case spoils one thing in an otherwise good setup, so the text shown can only come from that
// one cause. All of them end in the error state with the same two buttons, and no download folder
// is made.
TEST_F (UpdateFlow, CheckErrorsGiveTheirTitleAndBody)
{
    // A key the checker does not hold. The manifest signed with it is otherwise complete, so only
    // the signature can be at fault.
    const auto otherKey = TestKey::make();
    const std::vector<ErrorCase> cases{
        { "refused connection",
          [] (UpdateFlow& t) {
              t.checker->service.manifestUrl =
                  "http://127.0.0.1:" + juce::String (LoopbackServer::closedPort()) + manifestPath;
          },
          couldNotCheck, noAnswerBody ("no answer from the update server (are you online?)") },
        { "404", [] (UpdateFlow& t) { t.checker->service.manifestUrl = t.server.url ("/missing.json"); }, couldNotCheck,
          noAnswerBody ("the update server answered 404") },
        { "oversized manifest",
          [] (UpdateFlow& t)
          { t.serveText (manifestPath, juce::String::repeatedString (" ", UpdateChecker::manifestSizeLimit + 1)); },
          couldNotCheck, noAnswerBody ("the reply was too large") },
        { "bad signature",
          [otherKey] (UpdateFlow& t)
          {
              ListedRelease r;
              r.url = t.server.url ("/y.exe");
              r.size = 1000;
              r.sha256 = testSha;
              t.serveText (manifestPath, signedManifest (otherKey, manifestPayload ("Yondering", r)));
          },
          couldNotCheck, notVerifiedBody ("the update list's signature does not verify") },
        { "manifest address not https", [] (UpdateFlow& t) { t.checker->service.allowLocalHttp = false; },
          couldNotCheck, noAnswerBody ("the update address is not https") },
        { "no installer for this platform",
          [] (UpdateFlow& t)
          {
              // The release is newer but lists only a mac-arm64 installer. The title therefore
              // still announces the version, although the state is error.
              ListedRelease r;
              r.platform = "mac-arm64";
              t.publish (r, t.installerBytes);
          },
          "Version 1.2.0 is available",
          "There is no installer for Windows in this update yet. Please get it from the download page." },
    };

    for (auto& c : cases)
    {
        // A new checker for each case keeps changes to its service settings, such as manifestUrl
        // or allowLocalHttp, from leaking into the next one.
        makeChecker ("1.0.0");
        publish ({}, installerBytes);
        // Must follow publish, because several cases replace the good manifest that publish has
        // just put on the server.
        c.arrange (*this);
        const auto requestsBefore = server.requestCount();
        check();

        EXPECT_EQ (checker->state, UpdateChecker::error) << c.name;
        expectShown (c.title, c.body, "Open download page", "Close");
        EXPECT_FALSE (overlay()->notes.isVisible()) << c.name;
        EXPECT_TRUE (downloadFolders().isEmpty()) << c.name;

        // The name is wrapped in a juce::String so that the text is compared and not the two
        // pointers.
        if (juce::String (c.name) == "manifest address not https")
            EXPECT_EQ (server.requestCount(), requestsBefore) << "nothing is asked of a refused address";
    }
}

// The running version is judged before any job is created, so the error is up as soon as
// checkForUpdates returns, with no pumping. An empty version leaves empty brackets: "This build's
// version () is not a version number."
TEST_F (UpdateFlow, ABadVersionTextStopsBeforeAnyRequest)
{
    for (auto version : { "", "1.0-beta", "v" })
    {
        makeChecker (version);
        checker->checkForUpdates();
        expectShown (couldNotCheck, "This build's version (" + juce::String (version) + ") is not a version number.",
                     "Open download page", "Close");
        EXPECT_EQ (checker->job, nullptr);
        // Gives a request started by mistake the time to reach the server before the count is
        // read.
        pumpFor (50);
        EXPECT_EQ (server.requestCount(), 0) << version;
    }
}

TEST_F (UpdateFlow, DownloadErrorsGiveTheirTitleAndBody)
{
    auto changedByte = installerBytes;
    // Flips a single bit. The size stays the same, so the size check passes and only the digest
    // can tell the files apart.
    changedByte[1234] = (char)(changedByte[1234] ^ 0x10);

    const std::vector<ErrorCase> cases{
        { "more bytes than the manifest says",
          [] (UpdateFlow& t)
          {
              ListedRelease r;
              // The manifest lists 199900 bytes while the server sends 200000.
              r.size = (juce::int64)t.installerBytes.getSize() - 100;
              t.publish (r, t.installerBytes);
          },
          "The download didn't finish", downloadFailedBody ("the download is larger than the update list says") },
        { "fewer bytes than the manifest says",
          [] (UpdateFlow& t)
          {
              ListedRelease r;
              // The manifest lists 200100 bytes while the server ends after 200000, which gives
              // the two numbers in the expected message.
              r.size = (juce::int64)t.installerBytes.getSize() + 100;
              t.publish (r, t.installerBytes);
          },
          "The download didn't finish", downloadFailedBody ("the download stopped part way (200000 of 200100 bytes)") },
        { "installer missing on the server",
          [] (UpdateFlow& t)
          {
              ListedRelease r;
              r.url = t.server.url ("/gone.exe");
              t.publish (r, t.installerBytes);
          },
          "The download didn't finish", downloadFailedBody ("the update server answered 404") },
        { "digest mismatch",
          [changedByte] (UpdateFlow& t)
          {
              ListedRelease r;
              // The listed digest belongs to the untouched bytes, while the changed ones are
              // served.
              r.sha256 = juce::SHA256 (t.installerBytes).toHexString();
              t.publish (r, changedByte);
          },
          verifyTitle, verifyBody },
    };

    for (auto& c : cases)
    {
        makeChecker ("1.0.0");
        c.arrange (*this);
        check();
        // The offer must appear first, which proves that the manifest was accepted and that the
        // error below comes from the download.
        ASSERT_EQ (checker->state, UpdateChecker::updateAvailable) << c.name;
        // Cleared for each case, so after the loop the events are those of the last one. The check
        // of states at the end relies on the digest mismatch staying last in the table.
        events.clear();
        pressPrimary();

        EXPECT_EQ (checker->state, UpdateChecker::error) << c.name;
        expectShown (c.title, c.body, "Open download page", "Close");
        EXPECT_TRUE (downloadFolders().isEmpty()) << c.name << ": a failed download leaves no folder";
        EXPECT_TRUE (launched.isEmpty()) << c.name;
    }

    // The digest mismatch passed through the verifying state before its error.
    EXPECT_EQ (statesShown(),
               (std::vector<int>{ UpdateChecker::downloading, UpdateChecker::verifying, UpdateChecker::error }));
}

// Stands for a file altered while the user was closing the DAW. The second verification has to
// catch it, delete the folder and forget the path, so that a later press has nothing to open.
TEST_F (UpdateFlow, AnInstallerChangedAfterReadyIsNeverOpened)
{
    publish ({}, installerBytes);
    check();
    pressPrimary();
    ASSERT_EQ (checker->state, UpdateChecker::readyToInstall);
    const juce::File file (checker->installerPath);

    auto changed = installerBytes;
    // The length is kept, so the change shows only in the digest.
    changed[10] = (char)(changed[10] ^ 1);
    ASSERT_TRUE (file.replaceWithData (changed.getData(), changed.getSize()));

    pressPrimary();
    expectShown (verifyTitle, verifyBody, "Open download page", "Close");
    EXPECT_TRUE (launched.isEmpty());
    EXPECT_TRUE (checker->installerPath.isEmpty());
    EXPECT_FALSE (file.getParentDirectory().exists());
}

TEST_F (UpdateFlow, ARefusingShellNamesTheFileAndTheDownloadPageOpens)
{
    publish ({}, installerBytes);
    check();
    pressPrimary();
    // Copied before the press, so the expected text does not depend on what the checker does with
    // its own path after the failure.
    const auto path = checker->installerPath;
    launcherStarts = false;

    pressPrimary();
    expectShown ("The installer didn't open",
                 "Windows would not start the installer. It is saved at " + path +
                     " -- you can open it from there, or get it from the download page.",
                 "Open download page", "Close");

    overlay()->primary.onClick();
    EXPECT_EQ (opened, juce::StringArray{ "https://example.com/yondering" });
    EXPECT_EQ (checker->state, UpdateChecker::hidden);
    EXPECT_FALSE (overlay()->isVisible());
}

// The page from the manifest is opened only if it is https. An empty address and a plain http one
// both fall back to makerWebSite.
TEST_F (UpdateFlow, WithoutAnHttpsPageTheMakersSiteOpens)
{
    for (auto page : { "", "http://example.com/yondering" })
    {
        makeChecker ("1.0.0");
        opened.clear();
        checker->latest.page = page;
        // Puts the checker straight into the error state, so no server or manifest is needed to
        // reach the button.
        checker->showError ("Something", "went wrong");
        checker->primaryAction();
        EXPECT_EQ (opened, juce::StringArray{ juce::URL (makerWebSite).toString (false) }) << page;
    }

    opened.clear();
    checker->showError ("Something", "went wrong");
    overlay()->secondary.onClick();
    EXPECT_TRUE (opened.isEmpty()) << "Close opens nothing";
}

TEST_F (UpdateFlow, CancelDuringAHangingRequestReturnsAtOnce)
{
    LoopbackServer::Reply silent;
    silent.hang = true;
    server.setReply (manifestPath, silent);

    checker->checkForUpdates();
    // Waits until the server has seen the request, so the cancel lands in the middle of a fetch
    // and not before it began.
    ASSERT_TRUE (pumpUntil ([this] { return server.requestCount() == 1; }));
    pumpFor (50);

    const auto started = juce::Time::getMillisecondCounter();
    overlay()->secondary.onClick();
    // The server would hang on, so returning within 3000 ms shows that the cancel interrupts the
    // wait. The bound is loose to allow for a slow machine.
    EXPECT_LT (juce::Time::getMillisecondCounter() - started, 3000u);
    EXPECT_EQ (checker->state, UpdateChecker::hidden);
    EXPECT_FALSE (overlay()->isVisible());

    // A result of the cancelled job could still be waiting in the message queue. Pumping delivers
    // it, and it must not bring the overlay back.
    events.clear();
    pumpFor (300);
    EXPECT_TRUE (events.empty()) << "nothing is shown afterwards";
    EXPECT_FALSE (overlay()->isVisible());
}

TEST_F (UpdateFlow, EscapeCancelsADownloadAndItsFolderGoes)
{
    // An ASSERT inside a helper only leaves the helper. This wrapper ends the test too, which
    // would otherwise go on without a running download.
    ASSERT_NO_FATAL_FAILURE (startStalledDownload());
    ASSERT_EQ (downloadFolders().size(), 1);

    // A true result means the overlay has used the key, so it is not passed on to other
    // components.
    EXPECT_TRUE (overlay()->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_EQ (checker->state, UpdateChecker::hidden);
    // Checked without pumping, so the folder must be gone by the time the key press returns.
    EXPECT_TRUE (downloadFolders().isEmpty());
    pumpFor (200);
    EXPECT_EQ (checker->state, UpdateChecker::hidden);
}

TEST_F (UpdateFlow, CheckingDuringADownloadOnlyBringsTheOverlayBack)
{
    ASSERT_NO_FATAL_FAILURE (startStalledDownload());

    // Together with the request count, the pointer shows that the download goes on in the same job
    // and was not quietly restarted.
    const auto* runningJob = checker->job.get();
    const auto requests = server.requestCount();
    // Hidden by hand, so that only checkForUpdates can be what shows it again.
    overlay()->setVisible (false);

    checker->checkForUpdates();
    EXPECT_EQ (checker->state, UpdateChecker::downloading);
    EXPECT_TRUE (overlay()->isVisible());
    EXPECT_EQ (checker->job.get(), runningJob);
    EXPECT_TRUE (checker->job->isThreadRunning());
    pumpFor (100);
    EXPECT_EQ (server.requestCount(), requests);
    EXPECT_EQ (checker->state, UpdateChecker::downloading);
}

TEST_F (UpdateFlow, LaterThenANewCheckForgetsTheInstaller)
{
    publish ({}, installerBytes);
    check();
    pressPrimary();
    ASSERT_EQ (checker->state, UpdateChecker::readyToInstall);
    const juce::File file (checker->installerPath);

    overlay()->secondary.onClick();
    EXPECT_EQ (checker->state, UpdateChecker::hidden);
    EXPECT_EQ (checker->installerPath, file.getFullPathName()) << "Later keeps it";

    checker->checkForUpdates();
    // The path is dropped as soon as the new check starts, before its answer arrives, so an
    // installer from an earlier offer cannot be opened from the new one.
    EXPECT_TRUE (checker->installerPath.isEmpty());
    ASSERT_TRUE (pumpUntil ([this] { return settled(); }));
    EXPECT_TRUE (file.existsAsFile()) << "the folder stays until the next download";
}

TEST_F (UpdateFlow, ClosingTheEditorDuringADownloadDeletesThePartialFolder)
{
    ASSERT_NO_FATAL_FAILURE (startStalledDownload());
    ASSERT_EQ (downloadFolders().size(), 1);
    const auto partial = updates.getChildFile (downloadFolders()[0]);
    // The partial file already carries its final name, so its presence does not mean that the
    // download is complete.
    EXPECT_TRUE (partial.getChildFile ("Yondering-1.2.0-Setup.exe").existsAsFile());

    // Destroying the checker has to stop the job and remove its folder before it returns, since
    // the next line looks without pumping. The pump further down delivers messages left over from
    // the job, which must not touch the destroyed checker.
    checker.reset();
    EXPECT_FALSE (partial.exists());
    EXPECT_EQ (editor.getNumChildComponents(), 0) << "the overlay left the editor";
    pumpFor (200);
    EXPECT_EQ (editor.getNumChildComponents(), 0);
}

TEST_F (UpdateFlow, TheOverlayFollowsTheEditorsSize)
{
    publish ({}, installerBytes);
    check();
    editor.setSize (720, 450);
    EXPECT_EQ (overlay()->getBounds(), juce::Rectangle<int> (0, 0, 720, 450));

    overlay()->secondary.onClick();
    editor.setSize (1200, 750);
    EXPECT_EQ (overlay()->getBounds(), juce::Rectangle<int> (0, 0, 1200, 750)) << "hidden, it follows too";
}

// Needs no server or fixture: the result is built by hand and handed to applyCheckResult, as if a
// check had just ended.
TEST (UpdateCheckResult, SystemTooOldNamesBothVersions)
{
    StandInEditor editor;
    UpdateChecker checker ("Yondering", "1.0.0", &editor, nullptr);
    CheckResult result;
    result.kind = CheckResult::systemTooOld;
    result.release.name = "Yondering";
    // Versions are printed with as many parts as they have, so { 1, 2 } reads 1.2 and Version{ 10
    // } reads 10.
    result.release.version = { 1, 2 };
    result.installer.min_os = "10.0.19045";

    checker.applyCheckResult (result, "win-x64", Version{ 10 });
    EXPECT_EQ (checker.state, UpdateChecker::error);
    EXPECT_EQ (checker.errorTitle, "Version 1.2 needs a newer Windows");
    EXPECT_EQ (checker.errorBody,
               "It needs Windows 10.0.19045 or later, and this computer has 10. The version you have keeps working.");

    // The platform text picks the system's name, and without a known system version the part about
    // this computer is left out.
    checker.applyCheckResult (result, "mac-arm64", std::nullopt);
    EXPECT_EQ (checker.errorTitle, "Version 1.2 needs a newer macOS");
    EXPECT_EQ (checker.errorBody, "It needs macOS 10.0.19045 or later. The version you have keeps working.");
}
} // namespace
