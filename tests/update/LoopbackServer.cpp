#include "LoopbackServer.h"

#include <cerrno>
#include <cstdlib>
#include <sys/socket.h>

namespace halvern::update::test
{
namespace
{
    constexpr int ioTimeoutMs = 3000;

    // libcurl sends even loopback requests through a proxy named in the environment, which
    // would take the tests off this machine. Set before main, while no other thread runs.
    [[maybe_unused]] const bool proxiesBypassed = []
    {
        for (auto* name : { "http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY" })
            ::unsetenv (name);

        ::setenv ("no_proxy", "*", 1);
        ::setenv ("NO_PROXY", "*", 1);
        return true;
    }();
} // namespace

LoopbackServer::LoopbackServer() : juce::Thread ("loopback http")
{
    // Port 0 lets the system pick a free port. If binding fails, port stays 0, no thread starts
    // and isListening returns false.
    if (listener.createListener (0, "127.0.0.1"))
    {
        port = listener.getBoundPort();
        startThread();
    }
}

LoopbackServer::~LoopbackServer()
{
    signalThreadShouldExit();
    // The limit is longer than the 3000 ms a silent client can hold serve in one wait. The
    // listener closes afterwards, once run has stopped using it.
    stopThread (5000);
    listener.close();
}

juce::String LoopbackServer::url (const juce::String& path) const
{
    return "http://127.0.0.1:" + juce::String (port) + path;
}

void LoopbackServer::setReply (const juce::String& path, Reply reply)
{
    const std::lock_guard<std::mutex> sl (lock);
    replies[path] = std::move (reply);
}

int LoopbackServer::closedPort()
{
    juce::StreamingSocket probe;
    probe.createListener (0, "127.0.0.1");
    const auto free = probe.getBoundPort();
    probe.close();
    return free;
}

void LoopbackServer::run()
{
    while (!threadShouldExit())
    {
        if (listener.waitUntilReady (true, 50) != 1)
            continue;

        if (std::unique_ptr<juce::StreamingSocket> client{ listener.waitForNextConnection() })
            serve (*client);
    }
}

void LoopbackServer::serve (juce::StreamingSocket& client)
{
    juce::String request;
    char buffer[1024];

    // The head may arrive in several reads, so text gathers until the blank line. The timeout
    // applies to each wait, not to the whole head.
    while (!request.contains ("\r\n\r\n") && !threadShouldExit())
    {
        if (client.waitUntilReady (true, ioTimeoutMs) != 1)
            return;

        const auto got = client.read (buffer, sizeof (buffer), false);

        if (got <= 0)
            return;

        request += juce::String::fromUTF8 (buffer, got);
    }

    ++requests;
    const auto path = request.fromFirstOccurrenceOf (" ", false, false).upToFirstOccurrenceOf (" ", false, false);
    Reply reply;
    {
        // The reply is copied so that a slow or hanging send does not keep setReply waiting for
        // the lock.
        const std::lock_guard<std::mutex> sl (lock);
        const auto found = replies.find (path);
        reply = found != replies.end() ? found->second : Reply{ 404 };
    }

    if (reply.hang)
        return holdOpen (client);

    const auto length = reply.declaredLength >= 0 ? reply.declaredLength : (juce::int64)reply.body.getSize();
    auto head = "HTTP/1.1 " + juce::String (reply.status) + " Canned\r\nContent-Length: " + juce::String (length) +
                "\r\nConnection: close\r\n";

    if (reply.location.isNotEmpty())
        head << "Location: " << reply.location << "\r\n";

    head << "\r\n";

    if (!sendAll (client, head.toRawUTF8(), head.getNumBytesAsUTF8()))
        return;

    auto* body = static_cast<const char*> (reply.body.getData());
    auto size = reply.body.getSize();

    if (reply.stallAfter >= 0)
    {
        if (sendAll (client, body, std::min (size, (size_t)reply.stallAfter)))
            holdOpen (client);
        return;
    }

    // A 10-byte body with chunkBytes 4 goes out as 4, 4 and 2 bytes, with the delay after the last
    // piece too. An empty body skips the loop, so a chunk of 0 cannot stall it.
    const auto chunk = reply.chunkDelayMs > 0 && reply.chunkBytes > 0 ? (size_t)reply.chunkBytes : size;

    for (size_t sent = 0; sent < size && !threadShouldExit(); sent += chunk)
    {
        if (!sendAll (client, body + sent, std::min (chunk, size - sent)))
            return;

        if (reply.chunkDelayMs > 0)
            juce::Thread::sleep (reply.chunkDelayMs);
    }
}

// One send may take part of the data, so the pointer and size advance by what was accepted. True
// means the whole block was handed over.
bool LoopbackServer::sendAll (juce::StreamingSocket& client, const void* data, size_t size)
{
    auto* bytes = static_cast<const char*> (data);

    while (size > 0 && !threadShouldExit())
    {
        // MSG_NOSIGNAL: a client that hung up must not end the test run with SIGPIPE.
        const auto sent = ::send (client.getRawSocketHandle(), bytes, size, MSG_NOSIGNAL);

        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        {
            client.waitUntilReady (false, 50); // the accepted socket does not block
            continue;
        }

        if (sent <= 0)
            return false;

        bytes += sent;
        size -= (size_t)sent;
    }

    return size == 0;
}

void LoopbackServer::holdOpen (juce::StreamingSocket& client)
{
    char scratch[256];

    // Until the client gives up or the server stops.
    while (!threadShouldExit())
        if (client.waitUntilReady (true, 50) == 1 && client.read (scratch, sizeof (scratch), false) <= 0)
            return;
}

// The same size and seed give the same bytes again, so a test can rebuild what it expects to
// receive.
juce::MemoryBlock patternBytes (size_t size, int seed)
{
    juce::MemoryBlock block (size);
    juce::Random random (seed + 1);

    for (size_t i = 0; i < size; ++i)
        block[i] = (char)random.nextInt (256);

    return block;
}
} // namespace halvern::update::test
