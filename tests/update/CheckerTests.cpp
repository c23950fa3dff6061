#include "LoopbackServer.h"

#include "update/DownloadTask.h"
#include "update/DownloadVerification.h"
#include "update/UpdateUrlRule.h"

#include <juce_cryptography/juce_cryptography.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace halvern::update;
using namespace halvern::update::test;

namespace
{
// Runs the message loop until done() holds or the time is up.
bool pumpUntil (const std::function<bool()>& done, int timeoutMs = 5000)
{
    // Jobs post to the message thread, which is this one, so sleeping here would keep their
    // results from arriving. The loop runs in slices of 5 ms and asks done() before it looks at
    // the clock, so a condition that already holds returns at once.
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32)timeoutMs;

    while (!done())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }

    return true;
}

// The condition never holds, so this runs for the full time. It gives a post that should have been
// dropped a real chance to arrive before a test claims that it didn't.
void pumpFor (int ms)
{
    pumpUntil ([] { return false; }, ms);
}

// Gives the permission bits alone, or -1 if the path can't be read. lstat reports on a link
// itself, not on its target.
int modeOf (const juce::File& f)
{
    struct stat info
    {
    };
    return ::lstat (f.getFullPathName().toRawUTF8(), &info) == 0 ? (int)(info.st_mode & 0777) : -1;
}

// Gives each test its own server, checker and scratch folder. Helpers that use ASSERT only leave
// the helper when they fail, so the tests check checker.state again after calling them.
class CheckerTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        ASSERT_TRUE (server.isListening());
        scratch = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("ynd-update", {});
        ASSERT_TRUE (scratch.createDirectory().wasOk());
        // Only named here, not created, so that tests can tell whether a download made it.
        updates = scratch.getChildFile ("Halvern Updates");
        checker.service.updatesFolder = updates;

        checker.installerLauncher = [this] (const juce::File& f)
        {
            // Records the path and answers with launcherStarts, so a test can play a shell that
            // refuses.
            launched.add (f.getFullPathName());
            return launcherStarts;
        };
    }

    void TearDown() override
    {
        // The job has to end before its folder is deleted, or it could still be writing there.
        checker.stopJob();
        scratch.deleteRecursively();
    }

    // Describes an honest download of these bytes: size and hash come from the block itself. A
    // test breaks the match by serving other bytes or by changing a field afterwards.
    DownloadTaskInputs inputsFor (const juce::MemoryBlock& bytes, const juce::String& path = "/y.exe")
    {
        DownloadTaskInputs in;
        in.installer.url = server.url (path);
        in.installer.size = (juce::int64)bytes.getSize();
        in.installer.sha256 = juce::SHA256 (bytes).toHexString();
        in.productKey = "Yondering";
        in.version = { 1, 2, 0 };
        in.platformKey = "win-x64";
        // Worked out from the URL as it is now; a test that changes the URL has to run the rule
        // again.
        in.addressAccepted = isAcceptableUpdateUrl (in.installer.url, { "downloads.example.com" }, true);
        in.updatesFolder = updates;
        return in;
    }

    void serve (const juce::MemoryBlock& bytes, const juce::String& path = "/y.exe")
    {
        LoopbackServer::Reply reply;
        reply.body = bytes;
        server.setReply (path, reply);
    }

    // Starts the download as the checker does and waits for its outcome.
    void download (const DownloadTaskInputs& in)
    {
        // These are set by hand because no update check ran before. The state must be reset before
        // the wait: after an earlier failure it is still error, and the wait would end before the
        // new job had done anything.
        checker.installer = in.installer;
        checker.state = UpdateChecker::downloading;
        // The inputs are captured by value because the task reads them on another thread.
        checker.startJob ([in] (UpdateChecker::Job& job) { downloadTask (in, job); });
        ASSERT_TRUE (pumpUntil (
            [this]
            { return checker.state == UpdateChecker::readyToInstall || checker.state == UpdateChecker::error; }));
    }

    // Runs the re-check that comes before opening the installer and waits until the state leaves
    // verifying. It needs the installerPath and installer left by a finished download.
    void launch()
    {
        checker.state = UpdateChecker::verifying;
        const ReverifyTaskInputs in{ checker.installerPath, checker.installer };
        checker.startJob ([in] (UpdateChecker::Job& job) { reverifyTask (in, job); });
        ASSERT_TRUE (pumpUntil ([this] { return checker.state != UpdateChecker::verifying; }));
    }

    // Looks at the top level only and at directories only, so a plain file with the same prefix
    // isn't listed.
    juce::StringArray downloadFolders (const juce::String& product = "Yondering") const
    {
        juce::StringArray names;
        for (auto& f : updates.findChildFiles (juce::File::findDirectories, false, product + "-*"))
            names.add (f.getFileName());
        return names;
    }

    LoopbackServer server;
    // Declared after the server and so destroyed before it.
    UpdateChecker checker{ "Yondering", "1.0.0", nullptr, nullptr };
    juce::File scratch, updates;
    juce::StringArray launched;
    bool launcherStarts = true;
    // Long enough for the cases below, which change byte 70000 and list a size of 100000.
    const juce::MemoryBlock installerBytes = patternBytes (150000, 7);
};

const juce::String verifyTitle = "The download could not be verified";
const juce::String verifyBody = "It did not match the signed update information, so it was deleted and not opened. "
                                "Try again, or get the installer from the download page.";

TEST_F (CheckerTest, DownloadOfExactSizeBecomesReady)
{
    serve (installerBytes);
    download (inputsFor (installerBytes));

    ASSERT_EQ (checker.state, UpdateChecker::readyToInstall) << checker.errorBody;
    const juce::File file (checker.installerPath);
    EXPECT_EQ (file.getFileName(), "Yondering-1.2.0-Setup.exe");
    // The file sits two levels down: updates folder, a folder for this download, then the
    // installer.
    EXPECT_EQ (file.getParentDirectory().getParentDirectory(), updates);
    EXPECT_TRUE (file.getParentDirectory().getFileName().matchesWildcard ("Yondering-*", false));
    // The product name and its dash take 10 characters; what follows has to be lower-case hex
    // digits.
    EXPECT_TRUE (file.getParentDirectory().getFileName().substring (10).containsOnly ("0123456789abcdef"));

    juce::MemoryBlock written;
    ASSERT_TRUE (file.loadFileAsData (written));
    EXPECT_EQ (written, installerBytes);
    // Only the owner may read, write or enter the folder.
    EXPECT_EQ (modeOf (updates), 0700);
    EXPECT_EQ (checker.downloaded, (juce::int64)installerBytes.getSize());
    EXPECT_EQ (checker.progress, 1.0);
}

// One way for a download to fail. arrange runs after the honest inputs are built and may change
// the server's reply, the inputs or both. updatesFolderMade tells whether the task gets far enough
// to create the folder.
struct FailedDownloadCase
{
    const char* name;
    std::function<void (CheckerTest&, DownloadTaskInputs&)> arrange;
    juce::String title;
    juce::String body;
    bool updatesFolderMade;
};

TEST_F (CheckerTest, FailedDownloadsLeaveNoFolder)
{
    const auto failed = [] (const juce::String& error)
    {
        return "The update could not be downloaded (" + error +
               "). Nothing was installed. Try again, or get the installer from the download page.";
    };

    const std::vector<FailedDownloadCase> cases{
        { "one changed byte",
          [] (CheckerTest& t, DownloadTaskInputs&)
          {
              auto changed = t.installerBytes;
              // Flips a single bit and keeps the length, so only the hash can tell the difference.
              changed[70000] = (char)(changed[70000] ^ 1);
              t.serve (changed);
          },
          verifyTitle, verifyBody, true },
        { "reply ends part way",
          [] (CheckerTest& t, DownloadTaskInputs& in)
          {
              LoopbackServer::Reply reply;
              reply.body = patternBytes (500);
              // The header and the listed size agree on 1000 while 500 bytes are sent, so the
              // early end is the only thing wrong.
              reply.declaredLength = 1000;
              t.server.setReply ("/y.exe", reply);
              in.installer.size = 1000;
          },
          "The download didn't finish", failed ("the download stopped part way (500 of 1000 bytes)"), true },
        { "more bytes than listed",
          [] (CheckerTest& t, DownloadTaskInputs& in)
          {
              t.serve (t.installerBytes);
              // 150000 bytes are served against a listed 100000, so the task fails on size, with a
              // message of its own rather than the verification text.
              in.installer.size = 100000;
          },
          "The download didn't finish", failed ("the download is larger than the update list says"), true },
        { "server error",
          [] (CheckerTest& t, DownloadTaskInputs&)
          {
              LoopbackServer::Reply reply;
              reply.status = 500;
              t.server.setReply ("/y.exe", reply);
          },
          "The download didn't finish", failed ("the update server answered 500"), true },
        { "installer host not in the list",
          [] (CheckerTest& t, DownloadTaskInputs& in)
          {
              t.serve (t.installerBytes);
              in.installer.url = "https://evil.example.com/y.exe";
              // Run again because inputsFor judged the server's own URL.
              in.addressAccepted = isAcceptableUpdateUrl (in.installer.url, { "downloads.example.com" }, true);
          },
          "Download refused", "The installer's address is not one we trust.", false },
    };

    for (auto& c : cases)
    {
        // Removed before each case, so that its existence afterwards speaks for this case alone.
        updates.deleteRecursively();
        auto in = inputsFor (installerBytes);
        c.arrange (*this, in);
        // The server's count runs on through all cases, so the check below compares against this
        // value instead of zero.
        const auto requestsBefore = server.requestCount();

        download (in);

        EXPECT_EQ (checker.state, UpdateChecker::error) << c.name;
        EXPECT_EQ (checker.errorTitle, c.title) << c.name;
        EXPECT_EQ (checker.errorBody, c.body) << c.name;
        EXPECT_TRUE (downloadFolders().isEmpty()) << c.name;
        EXPECT_EQ (updates.exists(), c.updatesFolderMade) << c.name;

        if (!c.updatesFolderMade)
            EXPECT_EQ (server.requestCount(), requestsBefore) << c.name << ": refused before any request";
    }
}

TEST_F (CheckerTest, CleanupRemovesOnlyThisProductsFolders)
{
    // Made ahead of the download so that leftovers can be planted in it. Each entry tests one
    // limit of the cleanup: old folders of this product go, while another product's folder, a
    // plain file with the right prefix and whatever a link points to must stay.
    ASSERT_TRUE (prepareUpdatesFolder (updates));
    const auto outside = scratch.getChildFile ("outside");
    outside.getChildFile ("keep.txt").create();
    updates.getChildFile ("Yondering-1111").getChildFile ("old-Setup.exe").create();
    updates.getChildFile ("Yondering-2222").createDirectory();
    updates.getChildFile ("Other-3333").getChildFile ("Other-1.0-Setup.exe").create();
    updates.getChildFile ("Yondering-notes.txt").create();
    outside.createSymbolicLink (updates.getChildFile ("Yondering-link"), true);

    serve (installerBytes);
    download (inputsFor (installerBytes));
    ASSERT_EQ (checker.state, UpdateChecker::readyToInstall) << checker.errorBody;

    EXPECT_FALSE (updates.getChildFile ("Yondering-1111").exists());
    EXPECT_FALSE (updates.getChildFile ("Yondering-2222").exists());
    EXPECT_TRUE (updates.getChildFile ("Other-3333").getChildFile ("Other-1.0-Setup.exe").existsAsFile());
    EXPECT_TRUE (updates.getChildFile ("Yondering-notes.txt").existsAsFile());
    EXPECT_TRUE (outside.getChildFile ("keep.txt").existsAsFile()) << "links are never followed";
    EXPECT_TRUE (juce::File (checker.installerPath).existsAsFile());
}

TEST_F (CheckerTest, UnsafeUpdatesFolderIsNeverWritten)
{
    const auto elsewhere = scratch.getChildFile ("elsewhere");
    ASSERT_TRUE (elsewhere.createDirectory().wasOk());
    elsewhere.getChildFile ("Yondering-5555").createDirectory();
    // The updates folder is itself a link to another place, which holds one folder whose name the
    // cleanup would match.
    ASSERT_TRUE (elsewhere.createSymbolicLink (updates, true));

    serve (installerBytes);
    download (inputsFor (installerBytes));

    EXPECT_EQ (checker.state, UpdateChecker::error);
    EXPECT_EQ (checker.errorBody, "The update could not be downloaded (could not write to " +
                                      updates.getFullPathName() +
                                      "). Nothing was installed. Try again, or get the installer from the "
                                      "download page.");
    // Still exactly the one planted folder: nothing was written through the link and nothing was
    // removed.
    EXPECT_EQ (elsewhere.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
    EXPECT_TRUE (elsewhere.getChildFile ("Yondering-5555").isDirectory());
}

TEST_F (CheckerTest, LaunchChecksTheFileAgain)
{
    serve (installerBytes);
    download (inputsFor (installerBytes));
    ASSERT_EQ (checker.state, UpdateChecker::readyToInstall);
    const auto path = checker.installerPath;

    launch();
    EXPECT_EQ (checker.state, UpdateChecker::installerOpen);
    // Exactly one launch, with the path the download left.
    EXPECT_EQ (launched, juce::StringArray{ path });
}

TEST_F (CheckerTest, FileChangedAfterReadyFailsTheRecheck)
{
    serve (installerBytes);
    download (inputsFor (installerBytes));
    ASSERT_EQ (checker.state, UpdateChecker::readyToInstall);
    const juce::File file (checker.installerPath);

    auto changed = installerBytes;
    // Same length, one bit changed, after the first verification had already passed.
    changed[0] = (char)(changed[0] ^ 0x80);
    ASSERT_TRUE (file.replaceWithData (changed.getData(), changed.getSize()));

    launch();
    EXPECT_EQ (checker.state, UpdateChecker::error);
    EXPECT_EQ (checker.errorTitle, verifyTitle);
    EXPECT_EQ (checker.errorBody, verifyBody);
    EXPECT_TRUE (checker.installerPath.isEmpty());
    // The whole folder of this download goes, not just the file in it.
    EXPECT_FALSE (file.getParentDirectory().exists());
    EXPECT_TRUE (launched.isEmpty());
}

// A failed re-check deletes the installer's folder only when it lies inside the updates
// folder; a relative path is never read against the working folder.
TEST_F (CheckerTest, AFailedRecheckDeletesNothingOutsideTheUpdatesFolder)
{
    // Two traps: a file in the working folder, which a relative path would reach if it were
    // resolved, and an installer of the right name at an absolute path outside the updates folder.
    const auto workingFolder = scratch.getChildFile ("working");
    workingFolder.getChildFile ("keep.txt").create();
    const auto elsewhere = scratch.getChildFile ("elsewhere");
    elsewhere.getChildFile ("Yondering-1.2.0-Setup.exe").create();
    const auto previous = juce::File::getCurrentWorkingDirectory();
    // The working folder belongs to the whole process, so it is put back after the loop for the
    // tests that follow.
    ASSERT_TRUE (workingFolder.setAsCurrentWorkingDirectory());

    for (auto path : { juce::String ("Yondering-1.2.0-Setup.exe"), juce::String ("sub/Yondering-1.2.0-Setup.exe"),
                       elsewhere.getChildFile ("Yondering-1.2.0-Setup.exe").getFullPathName() })
    {
        for (auto verified : { false, true })
        {
            // Set again on each round because a failed launch empties it.
            checker.installerPath = path;
            // A relative path is tried unverified and then verified. The absolute one is passed as
            // unverified in both rounds, since here it only has to show that a failed check
            // deletes nothing outside.
            checker.launchInstaller (verified && !juce::File::isAbsolutePath (path), path);
            EXPECT_EQ (checker.state, UpdateChecker::error) << path;
            EXPECT_EQ (checker.errorTitle, verifyTitle) << path;
            EXPECT_TRUE (checker.installerPath.isEmpty()) << path;
        }
    }

    previous.setAsCurrentWorkingDirectory();
    EXPECT_TRUE (workingFolder.getChildFile ("keep.txt").existsAsFile());
    EXPECT_TRUE (elsewhere.getChildFile ("Yondering-1.2.0-Setup.exe").existsAsFile());
    EXPECT_TRUE (launched.isEmpty()) << "a relative path is never started, even marked verified";
}

TEST_F (CheckerTest, ARefusingShellKeepsTheFile)
{
    serve (installerBytes);
    download (inputsFor (installerBytes));
    ASSERT_EQ (checker.state, UpdateChecker::readyToInstall);
    const auto path = checker.installerPath;
    // The file passes its re-check and only the start fails, so unlike a failed check this keeps
    // both the file and installerPath for the user.
    launcherStarts = false;

    launch();
    EXPECT_EQ (checker.state, UpdateChecker::error);
    EXPECT_EQ (checker.errorTitle, "The installer didn't open");
    EXPECT_EQ (checker.errorBody, "Windows would not start the installer. It is saved at " + path +
                                      " -- you can open it from there, or get it from the download page.");
    EXPECT_EQ (checker.installerPath, path);
    EXPECT_TRUE (juce::File (path).existsAsFile());
}

TEST_F (CheckerTest, StopJobCancelsAHangingRequestAndPostsNothing)
{
    LoopbackServer::Reply silent;
    silent.hang = true;
    server.setReply ("/slow", silent);

    // Shared with the task, so the values live as long as either side needs them. outcome is
    // written on the job's thread and read here only after stopJob.
    auto outcome = std::make_shared<juce::String>();
    auto posted = std::make_shared<bool> (false);
    checker.startJob (
        [url = server.url ("/slow"), outcome, posted] (UpdateChecker::Job& job)
        {
            *outcome = job.fetcher.fetch (url, 1048576).error;
            UpdateChecker::postToMessageThread (job, [posted] (UpdateChecker&) { *posted = true; });
        });

    // Stopping before the request has reached the server would not test an open one.
    ASSERT_TRUE (pumpUntil ([this] { return server.requestCount() == 1; }));
    pumpFor (100);

    const auto started = juce::Time::getMillisecondCounter();
    checker.stopJob();
    const auto waited = juce::Time::getMillisecondCounter() - started;

    // A hanging reply never ends by itself, so a short wait shows that the stop broke off the
    // request.
    EXPECT_LT (waited, 3000u);
    EXPECT_EQ (*outcome, "cancelled");
    EXPECT_EQ (checker.job, nullptr);
    pumpFor (200);
    EXPECT_FALSE (*posted);
}

TEST_F (CheckerTest, StoppingADownloadRemovesItsFolder)
{
    LoopbackServer::Reply silent;
    silent.hang = true;
    server.setReply ("/slow", silent);
    const auto in = inputsFor (installerBytes, "/slow");
    checker.state = UpdateChecker::downloading;
    checker.startJob ([in] (UpdateChecker::Job& job) { downloadTask (in, job); });

    ASSERT_TRUE (pumpUntil ([this] { return server.requestCount() == 1; }));
    // The folder exists while the request is still waiting, so the check after the stop is about
    // removal.
    EXPECT_EQ (downloadFolders().size(), 1);
    checker.stopJob();

    // Checked without pumping first: the folder must be gone by the time stopJob returns.
    EXPECT_TRUE (downloadFolders().isEmpty());
    pumpFor (200);
    // The state stays as the test set it, because the stopped job's outcome doesn't arrive.
    EXPECT_EQ (checker.state, UpdateChecker::downloading);
}

TEST_F (CheckerTest, PostsOfStoppedOrReplacedJobsAreDropped)
{
    int arrived = 0;
    const auto postAndWait = [&]
    {
        checker.startJob ([] (UpdateChecker::Job& job)
                          { UpdateChecker::postToMessageThread (job, [] (UpdateChecker& c) { c.downloaded += 1; }); });
        // Waits for the thread without running the message loop. The post is then queued but not
        // delivered, which is the moment the three parts below need.
        ASSERT_TRUE (checker.job->waitForThreadToExit (2000));
    };

    postAndWait();
    pumpFor (50);
    arrived = (int)checker.downloaded;
    EXPECT_EQ (arrived, 1) << "a current job's post arrives";

    postAndWait();
    // An empty task is enough to replace the job; the queued post belongs to the old one and is
    // dropped, so the counter stays at 1.
    checker.startJob ({});
    pumpFor (50);
    EXPECT_EQ (checker.downloaded, 1) << "replaced before the message thread ran it";

    postAndWait();
    checker.stopJob();
    pumpFor (50);
    EXPECT_EQ (checker.downloaded, 1) << "stopped before the message thread ran it";
}

TEST (UpdateCheckerJobs, PostsToADestroyedCheckerAreDropped)
{
    // Shared because the post outlives the checker; a plain reference into it would dangle.
    auto reached = std::make_shared<int> (0);
    {
        UpdateChecker checker{ "Yondering", "1.0.0", nullptr, nullptr };
        checker.startJob ([reached] (UpdateChecker::Job& job)
                          { UpdateChecker::postToMessageThread (job, [reached] (UpdateChecker&) { ++*reached; }); });
        ASSERT_TRUE (checker.job->waitForThreadToExit (2000));
    }
    // The checker is gone by now with its post still queued, and this is when that post would run.
    pumpFor (50);
    EXPECT_EQ (*reached, 0);
}

TEST (UpdateCheckerJobs, CheckIdAdvancesOnlyWhenAJobStartsOrStops)
{
    UpdateChecker checker{ "Yondering", "1.0.0", nullptr, nullptr };
    // With no job there is nothing to stop, so the id stays 0. Starting makes it 1, which the job
    // carries as its own id, stopping makes it 2, and a second stop leaves it at 2.
    checker.stopJob();
    EXPECT_EQ (checker.checkId, 0);

    juce::String threadName;
    checker.startJob ([&threadName] (UpdateChecker::Job&)
                      { threadName = juce::Thread::getCurrentThread()->getThreadName(); });
    EXPECT_EQ (checker.checkId, 1);
    EXPECT_EQ (checker.job->id, 1);

    checker.stopJob();
    EXPECT_EQ (checker.checkId, 2);
    // Read only after stopJob, as the job's thread writes it.
    EXPECT_EQ (threadName, "Halvern updater");
    checker.stopJob();
    EXPECT_EQ (checker.checkId, 2);
}

TEST (UpdateCheckerJobs, AThrowingTaskEndsQuietly)
{
    UpdateChecker checker{ "Yondering", "1.0.0", nullptr, nullptr };
    // An exception that left the thread's function would end the whole process, so reaching the
    // next line with the thread finished is the test.
    checker.startJob ([] (UpdateChecker::Job&) { throw std::runtime_error ("boom"); });
    EXPECT_TRUE (checker.job->waitForThreadToExit (2000));
}

TEST (UpdateCheckerProgress, IsAFractionOfTheInstallerSize)
{
    UpdateChecker checker{ "Yondering", "1.0.0", nullptr, nullptr };
    // Installer size, bytes so far, expected fraction: 250 of 1000 gives 0.25. A size of 0 or
    // below gives 0 rather than a division by zero or a negative fraction.
    const std::vector<std::tuple<juce::int64, juce::int64, double>> cases{
        { 1000, 250, 0.25 }, { 1000, 1000, 1.0 }, { 0, 10, 0.0 }, { -5, 10, 0.0 }
    };

    for (auto& [size, total, fraction] : cases)
    {
        checker.state = UpdateChecker::downloading;
        checker.installer.size = size;
        checker.showProgress (total);
        EXPECT_EQ (checker.downloaded, total);
        EXPECT_DOUBLE_EQ (checker.progress, fraction);
        // Even at 1000 of 1000 the state stays downloading; showing progress doesn't finish a
        // download.
        EXPECT_EQ (checker.state, UpdateChecker::downloading);
    }
}
} // namespace
