/*
 * Runs one update check on the worker and turns a manifest address into a call posted to the
 * message thread. A refused address, a failed fetch and a manifest that does not verify each end
 * in postError, while a verified one goes through pickRelease to applyCheckResult. The checker is
 * touched only inside posted calls.
 */
#include "update/CheckTask.h"

#include "update/UpdateUrlRule.h"

namespace halvern::update
{
namespace
{
    const juce::String couldNotCheck = "Couldn't check for updates";

    void postError (UpdateChecker::Job& job, const juce::String& body)
    {
        UpdateChecker::postToMessageThread (job, [body] (UpdateChecker& c) { c.showError (couldNotCheck, body); });
    }

    // The manifest's own address: judged by the scheme, its characters and the port, with
    // its own host as the only one allowed.
    bool isAcceptableManifestUrl (const juce::String& url, bool allowLocalHttp)
    {
        return isAcceptableUpdateUrl (url, { juce::URL (url).getDomain().toLowerCase() }, allowLocalHttp);
    }
} // namespace

void checkTask (const CheckTaskInputs& inputs, UpdateChecker::Job& job)
{
    FetchResult reply;

    // Judged before asking, so that no request leaves on an address that is not trusted.
    if (isAcceptableManifestUrl (inputs.manifestUrl, inputs.allowLocalHttp))
        reply = job.fetcher.fetch (inputs.manifestUrl, UpdateChecker::manifestSizeLimit);
    else
        reply.error = "the update address is not https";

    // A cancelled fetch also comes back with an error, so this test has to come first; otherwise
    // cancelling would show the user a connection failure.
    if (job.fetcher.isCancelled())
        return;

    // Both parts are needed: a refused address leaves status 0, while a reply over the size limit
    // keeps status 200 and is marked only by its error.
    if (reply.status != 200 || reply.error.isNotEmpty())
    {
        postError (job, "No answer from the update server (" + reply.error +
                            "). Check your internet connection and try again, or get the latest version from the "
                            "download page.");
        return;
    }

    const auto text = juce::String::fromUTF8 ((const char*)reply.body.getData(), (int)reply.body.getSize());
    const auto manifest = parseManifest (text, inputs.publicKey, inputs.allowLocalHttp);

    if (manifest.code != 0)
    {
        postError (job, "The update information could not be verified (" + manifest.message +
                            "), so nothing was downloaded. Please get the latest version from the download page.");
        return;
    }

    auto result =
        pickRelease (manifest.products, inputs.productKey, inputs.current, inputs.platformKey, inputs.systemVersion);

    // The lambda owns its values, so it does not depend on this function's locals. The hosts go in
    // before applyCheckResult, so the checker already holds the list that belongs to this result.
    UpdateChecker::postToMessageThread (job,
                                        [result = std::move (result), hosts = manifest.allowedHosts,
                                         platform = inputs.platformKey,
                                         system = inputs.systemVersion] (UpdateChecker& c)
                                        {
                                            c.allowedHosts = hosts;
                                            c.applyCheckResult (result, platform, system);
                                        });
}
} // namespace halvern::update
