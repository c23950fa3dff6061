#pragma once

#include <juce_core/juce_core.h>

#include <map>
#include <mutex>

namespace halvern::update::test
{
// A small HTTP/1.1 server on 127.0.0.1 and a free port, serving canned replies one
// connection at a time on its own thread. Used only by tests, for a bounded time.
class LoopbackServer : private juce::Thread
{
public:
    struct Reply
    {
        int status = 200;
        juce::MemoryBlock body;
        juce::int64 declaredLength = -1; // Content-Length; -1 sends the body's size
        juce::String location;           // a Location header when set
        bool hang = false;               // accept, read the request and never answer
        juce::int64 stallAfter = -1;     // send the head and this many body bytes, then go silent
        int chunkBytes = 0;              // with chunkDelayMs: send the body in pieces this large
        int chunkDelayMs = 0;            // and wait this long after each piece
    };

    LoopbackServer();
    ~LoopbackServer() override;

    bool isListening() const { return port > 0; }
    juce::String url (const juce::String& path) const;

    void setReply (const juce::String& path, Reply reply);
    int requestCount() const { return requests.load(); }

    // A port on 127.0.0.1 with nothing listening on it.
    static int closedPort();

private:
    void run() override;
    void serve (juce::StreamingSocket& client);
    bool sendAll (juce::StreamingSocket& client, const void* data, size_t size);
    void holdOpen (juce::StreamingSocket& client);

    juce::StreamingSocket listener;
    int port = 0;
    std::mutex lock;
    std::map<juce::String, Reply> replies;
    std::atomic<int> requests{ 0 };
};

juce::MemoryBlock patternBytes (size_t size, int seed = 0);
} // namespace halvern::update::test
