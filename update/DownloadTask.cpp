/*
 * Downloads an installer on the worker and reports each stage to the checker through posted calls.
 * downloadTask streams the file into a fresh folder and compares it with the manifest's size and
 * digest; the folder is kept only when that passes. reverifyTask repeats the comparison for a file
 * about to be opened.
 */
#include "update/DownloadTask.h"

#include "update/DownloadVerification.h"

namespace halvern::update
{
namespace
{
    constexpr juce::uint32 progressIntervalMs = 80;

    void post (UpdateChecker::Job& job, std::function<void (UpdateChecker&)> fn)
    {
        UpdateChecker::postToMessageThread (job, std::move (fn));
    }

    void postFailure (UpdateChecker::Job& job, const juce::String& error)
    {
        post (job, [error] (UpdateChecker& c) { c.showDownloadFailure (error); });
    }
} // namespace

void downloadTask (const DownloadTaskInputs& inputs, UpdateChecker::Job& job)
{
    if (!inputs.addressAccepted)
    {
        post (job, [] (UpdateChecker& c) { c.showRefusal(); });
        return;
    }

    if (!prepareUpdatesFolder (inputs.updatesFolder))
    {
        postFailure (job, "could not write to " + inputs.updatesFolder.getFullPathName());
        return;
    }

    removeOldDownloads (inputs.updatesFolder, inputs.productKey);
    const auto folder = makeDownloadFolder (inputs.productKey, inputs.updatesFolder);

    if (folder == juce::File())
    {
        postFailure (job, "could not write to " + inputs.updatesFolder.getFullPathName());
        return;
    }

    const auto file = folder.getChildFile (installerFileName (inputs.productKey, inputs.version, inputs.platformKey));
    const auto expected = inputs.installer.size;
    // Starting 1000 ms back lets the first progress call through the 80 ms limit. The counter is
    // unsigned, so the difference stays right when it wraps round to zero.
    auto lastPost = juce::Time::getMillisecondCounter() - 1000;

    auto progress = [&] (juce::int64 total)
    {
        // False makes Fetcher::download mark itself cancelled, which leads to the silent clean-up
        // below.
        if (job.threadShouldExit())
            return false;

        const auto now = juce::Time::getMillisecondCounter();

        // A call 50 ms after the last post is dropped, but the one that reaches the expected size
        // goes out, so the display does not stop short of the end.
        if (now - lastPost < progressIntervalMs && total != expected)
            return true;

        lastPost = now;
        post (job, [total] (UpdateChecker& c) { c.showProgress (total); });
        return true;
    };

    const auto result = job.fetcher.download (inputs.installer.url, file, expected, progress);

    // Comes before the error test, since a cancelled download carries an error too and must not be
    // shown as a failure.
    if (job.fetcher.isCancelled())
    {
        removeDownloadFolder (folder, inputs.updatesFolder);
        return;
    }

    if (result.status != 200 || result.error.isNotEmpty())
    {
        removeDownloadFolder (folder, inputs.updatesFolder);
        postFailure (job, result.error);
        return;
    }

    post (job, [] (UpdateChecker& c) { c.showVerifying(); });

    if (verifyDownload (file, inputs.installer))
    {
        post (job, [path = file.getFullPathName()] (UpdateChecker& c) { c.showReady (path); });
        return;
    }

    removeDownloadFolder (folder, inputs.updatesFolder);
    post (job, [] (UpdateChecker& c) { c.showVerifyFailed(); });
}

void reverifyTask (const ReverifyTaskInputs& inputs, UpdateChecker::Job& job)
{
    // juce::File expects an absolute path, so a relative one counts as unverified without being
    // opened. The launch call is posted either way, with the verdict in it.
    const auto verified = juce::File::isAbsolutePath (inputs.installerPath) &&
                          verifyDownload (juce::File (inputs.installerPath), inputs.installer);
    post (job, [verified, path = inputs.installerPath] (UpdateChecker& c) { c.launchInstaller (verified, path); });
}
} // namespace halvern::update
