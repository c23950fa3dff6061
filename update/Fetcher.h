#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <memory>

namespace halvern::update
{
struct FetchResult
{
    int status = 0; // 0 when no connection was made
    juce::MemoryBlock body;
    juce::String error; // empty on success
};

// One job's HTTP requests. Connecting and reading run on the worker; cancel() may be
// called from the message thread at any moment and makes a blocked request return.
class Fetcher
{
public:
    Fetcher() = default;
    ~Fetcher();

    // True when a 200 reply is open; otherwise fills result's status and error.
    bool open (const juce::String& url, const juce::String& headers, FetchResult& result);

    // Reads the whole reply into the body, refusing one larger than limit bytes.
    FetchResult fetch (const juce::String& url, int limit);

    using Progress = std::function<bool (juce::int64 bytesSoFar)>;

    // Streams the reply into file, refusing more than expectedSize bytes. The file is
    // left as written whatever the outcome.
    FetchResult download (const juce::String& url, const juce::File& file, juce::int64 expectedSize,
                          const Progress& progress);

    // Marks the fetcher cancelled for good and cancels any open request.
    void cancel();
    bool isCancelled() const { return cancelled.load(); }

    // How long to wait for a connection, and for a stalled transfer to move again.
    int connectionTimeoutMs = 20000;

private:
    void closeStream();

    juce::CriticalSection lock;
    std::unique_ptr<juce::WebInputStream> stream;
    std::atomic<bool> cancelled{ false };

    JUCE_DECLARE_NON_COPYABLE (Fetcher)
};

namespace fetchErrors
{
    inline const juce::String cancelled = "cancelled";
    inline const juce::String noAnswer = "no answer from the update server (are you online?)";
    inline const juce::String tooLarge = "the reply was too large";
    inline const juce::String largerThanListed = "the download is larger than the update list says";
    inline const juce::String diskFull = "could not write the download (is the disk full?)";
} // namespace fetchErrors
} // namespace halvern::update
