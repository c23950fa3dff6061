/*
 * Makes HTTP requests that another thread can abort. open() creates and connects the stream,
 * fetch() and download() read it in chunks into memory or a file, and closeStream() ends it. The
 * stream is replaced and deleted under the lock, so that cancel() can reach it from another thread
 * without meeting a deleted one. The cancelled flag is never cleared, so open() refuses every
 * request made after it is set.
 */
#include "update/Fetcher.h"

namespace halvern::update
{
namespace
{
    constexpr int fetchChunk = 16384;
    constexpr int downloadChunk = 65536;
    constexpr int fileBuffer = 16384;
} // namespace

Fetcher::~Fetcher() { closeStream(); }

void Fetcher::cancel()
{
    // The flag is set before the lock is taken. If open() has not yet made its stream, it will see
    // the flag and cancel the stream itself; if it has, the stream is cancelled here.
    cancelled = true;
    const juce::ScopedLock sl (lock);

    if (stream != nullptr)
        stream->cancel();
}

void Fetcher::closeStream()
{
    const juce::ScopedLock sl (lock);
    stream.reset();
}

bool Fetcher::open (const juce::String& url, const juce::String& headers, FetchResult& result)
{
    if (cancelled)
    {
        result.error = fetchErrors::cancelled;
        return false;
    }

    juce::WebInputStream* request = nullptr;
    {
        const juce::ScopedLock sl (lock);
        stream = std::make_unique<juce::WebInputStream> (juce::URL (url), false);
        // No redirects are followed, so the reply comes from the address that was asked for; a
        // redirect ends up as a status other than 200 and fails.
        stream->withConnectionTimeout (connectionTimeoutMs).withNumRedirectsToFollow (0);

        if (headers.isNotEmpty())
            stream->withExtraHeaders (headers);

        if (cancelled)
            stream->cancel();

        request = stream.get();
    }

    // The stream is only ever deleted on this thread, so it may be used outside the lock.
    // A reply that arrived whole but ended early also reports an error; it still has a
    // status, and reading it shows how far it got.
    const auto opened = request->connect (nullptr);
    const auto status = opened ? request->getStatusCode() : 0;
    const auto connected = opened && (!request->isError() || status > 0);
    result.status = connected ? status : 0;

    if (cancelled)
        result.error = fetchErrors::cancelled;
    else if (!connected)
        result.error = fetchErrors::noAnswer;
    else if (result.status != 200)
        result.error = "the update server answered " + juce::String (result.status);

    if (result.error.isEmpty())
        return true;

    closeStream();
    return false;
}

FetchResult Fetcher::fetch (const juce::String& url, int limit)
{
    FetchResult result;

    if (!open (url, "Cache-Control: no-cache\r\n", result))
        return result;

    juce::HeapBlock<char> buffer (fetchChunk);

    while (!cancelled)
    {
        const auto got = stream->read (buffer, fetchChunk);

        if (got <= 0)
            break;

        result.body.append (buffer, (size_t)got);

        // Tested after appending, so on refusal the body can exceed the limit by up to one chunk.
        // With a limit of 20000, a first read of 16384 passes and a second that reaches 32768 is
        // refused. jmax keeps a negative limit from turning into a huge size_t.
        if (result.body.getSize() > (size_t)juce::jmax (0, limit))
        {
            result.error = fetchErrors::tooLarge;
            break;
        }
    }

    closeStream();

    if (cancelled)
        result.error = fetchErrors::cancelled;

    return result;
}

FetchResult Fetcher::download (const juce::String& url, const juce::File& file, juce::int64 expectedSize,
                               const Progress& progress)
{
    FetchResult result;

    if (!open (url, {}, result))
        return result;

    // FileOutputStream opens an existing file at its end, so leftover bytes would stay in front of
    // the new ones.
    if (file.exists())
        file.deleteFile();

    auto out = std::make_unique<juce::FileOutputStream> (file, fileBuffer);

    if (!out->openedOk())
    {
        closeStream();
        result.error = "could not write to " + file.getParentDirectory().getFullPathName();
        return result;
    }

    juce::HeapBlock<char> buffer (downloadChunk);
    juce::int64 total = 0;

    while (!cancelled)
    {
        const auto got = stream->read (buffer, downloadChunk);

        if (got <= 0)
            break;

        total += got;

        if (total > expectedSize)
        {
            result.error = fetchErrors::largerThanListed;
            break;
        }

        if (!out->write (buffer, (size_t)got))
        {
            result.error = fetchErrors::diskFull;
            break;
        }

        if (progress && !progress (total))
            cancelled = true;
    }

    // Writes are buffered, so a full disk may only show once the rest is flushed.
    out->flush();

    if (result.error.isEmpty() && out->getStatus().failed())
        result.error = fetchErrors::diskFull;

    closeStream();

    // The read that ends the loop does not say why, so the byte count tells a whole file from a
    // broken transfer: 65536 of 100000 bytes is reported as stopped part way.
    if (cancelled)
        result.error = fetchErrors::cancelled;
    else if (result.error.isEmpty() && total != expectedSize)
        result.error =
            "the download stopped part way (" + juce::String (total) + " of " + juce::String (expectedSize) + " bytes)";

    return result;
}
} // namespace halvern::update
