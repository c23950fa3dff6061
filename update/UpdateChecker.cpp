/*
 * Runs the checker's one current worker and turns what it reports into states for the overlay.
 * startJob stops the previous job, raises checkId and starts the new job with that id. Its task
 * hands results to postToMessageThread, which drops them once the id is no longer current.
 * Functions such as showReady and showError store their data and the state before calling
 * showOverlay, because the overlay reads both from the checker. launchInstaller comes last and
 * turns a verification result into a started installer or an error.
 */
#include "update/UpdateChecker.h"

#include "update/UpdateOverlay.h"
#include "update/UpdatesFolder.h"

namespace halvern::update
{
namespace
{
    // Workers that did not end within the stop wait. They are never used again and
    // are deleted once they have finished; the list itself is never destroyed, so
    // that unloading cannot wait on one.
    std::vector<std::unique_ptr<UpdateChecker::Job>>& abandonedJobs()
    {
        static auto* jobs = new std::vector<std::unique_ptr<UpdateChecker::Job>>();
        return *jobs;
    }

    // Each stopJob call comes through here, so finished workers are freed without any waiting; one
    // that still runs stays listed for a later call.
    void deleteFinishedAbandonedJobs()
    {
        auto& jobs = abandonedJobs();
        jobs.erase (std::remove_if (jobs.begin(), jobs.end(), [] (auto& j) { return !j->isThreadRunning(); }),
                    jobs.end());
    }
} // namespace

UpdateChecker::Job::Job (Task taskToRun, int checkId, juce::WeakReference<UpdateChecker> owner)
    : juce::Thread ("Halvern updater"), task (std::move (taskToRun)), id (checkId), checker (std::move (owner))
{
}

UpdateChecker::Job::~Job() = default;

void UpdateChecker::Job::run()
{
    // Nothing may leave the worker; a task that throws simply ends.
    try
    {
        if (task)
            task (*this);
    }
    catch (...)
    {
    }
}

UpdateChecker::UpdateChecker (const juce::String& productName, const juce::String& currentVersionText,
                              juce::Component* editorToCover, juce::LookAndFeel* lookAndFeelForOverlay)
    : productKey (productName), currentVersion (currentVersionText), editor (editorToCover),
      overlayLookAndFeel (lookAndFeelForOverlay), self (this)
{
    if (editor != nullptr)
        editor->addComponentListener (this);
}

UpdateChecker::~UpdateChecker()
{
    // Can block for up to stopTimeoutMs, 8 seconds, when the worker is slow to end.
    stopJob();

    // The editor is a plain pointer that the checker does not own, so it must still be alive here.
    if (editor != nullptr)
        editor->removeComponentListener (this);

    if (overlay != nullptr)
        if (auto* parent = overlay->getParentComponent())
            parent->removeChildComponent (overlay.get());

    // Calls still queued for the message thread find no checker.
    self = nullptr;
    masterReference.clear();
}

void UpdateChecker::startJob (Job::Task task)
{
    stopJob();
    // stopJob raises the id only if there was a job, so it is raised here in any case. With job 3
    // current, stopJob makes it 4 and the new job gets 5; the very first job gets 1.
    ++checkId;
    job = std::make_unique<Job> (std::move (task), checkId, self);
    job->startThread();
}

void UpdateChecker::stopJob()
{
    deleteFinishedAbandonedJobs();

    if (job == nullptr)
        return;

    job->signalThreadShouldExit();
    job->fetcher.cancel();

    // Waiting rather than juce::Thread::stopThread, which kills a late thread by force.
    if (!job->waitForThreadToExit (stopTimeoutMs))
        abandonedJobs().push_back (std::move (job));

    // Deletes a worker that ended in time; after the move above, job is already null and this does
    // nothing. The new id makes results the old job has already queued stale.
    job.reset();
    ++checkId;
}

void UpdateChecker::postToMessageThread (Job& job, std::function<void (UpdateChecker&)> fn)
{
    // The weak reference and the id are copied out of the job, because the job may be deleted
    // before the call runs.
    juce::MessageManager::callAsync (
        [checker = job.checker, id = job.id, fn = std::move (fn)]
        {
            if (auto* c = checker.get())
                if (c->checkId == id)
                    fn (*c);
        });
}

void UpdateChecker::showError (const juce::String& title, const juce::String& body)
{
    errorTitle = title;
    errorBody = body;
    state = error;
    showOverlay();
}

void UpdateChecker::showRefusal() { showError ("Download refused", "The installer's address is not one we trust."); }

void UpdateChecker::showProgress (juce::int64 total)
{
    downloaded = total;
    // A size of 0 gives 0.0 instead of a division by zero; 25,000,000 of 100,000,000 bytes gives
    // 0.25.
    progress = installer.size > 0 ? (double)total / (double)installer.size : 0.0;

    if (overlay != nullptr)
        overlay->updateProgress();

    if (onOverlayChanged)
        onOverlayChanged();
}

void UpdateChecker::showDownloadFailure (const juce::String& fetchError)
{
    showError ("The download didn't finish", "The update could not be downloaded (" + fetchError +
                                                 "). Nothing was installed. Try again, or get the installer "
                                                 "from the download page.");
}

void UpdateChecker::showVerifying()
{
    state = verifying;
    showOverlay();
}

void UpdateChecker::showReady (const juce::String& path)
{
    installerPath = path;
    state = readyToInstall;
    showOverlay();
}

void UpdateChecker::showVerifyFailed()
{
    showError ("The download could not be verified",
               "It did not match the signed update information, so it was deleted and not opened. Try again, "
               "or get the installer from the download page.");
}

void UpdateChecker::launchInstaller (bool verified, const juce::String& path)
{
    // Only a full path names the file that was verified; a relative one would be read
    // against whatever the working folder happens to be.
    if (!verified || !juce::File::isAbsolutePath (path))
    {
        // A relative path could lead to an unrelated folder, so nothing is deleted for one.
        if (juce::File::isAbsolutePath (path))
            removeDownloadFolder (juce::File (path).getParentDirectory(), service.updatesFolder);

        installerPath.clear();
        showVerifyFailed();
        return;
    }

    const juce::File file (path);

    // An empty launcher counts as a failed start. The file is kept then, since the message tells
    // the user where it is.
    if (installerLauncher && installerLauncher (file))
    {
        state = installerOpen;
        showOverlay();
        return;
    }

    showError ("The installer didn't open", "Windows would not start the installer. It is saved at " + path +
                                                " -- you can open it from there, or get it from the download "
                                                "page.");
}
} // namespace halvern::update
