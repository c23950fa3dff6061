/*
 * Runs Fetcher against an HTTP server on the loopback address, so replies, delays and refusals are
 * chosen by the test and no outside network is needed. A typical test sets a reply for a path,
 * calls fetch or download, and compares the result's status and error text with what the server
 * was told to send. The server's request count shows whether a connection was made at all, which
 * the result alone cannot tell. DownloadTest adds a scratch folder, made in SetUp and removed in
 * TearDown, for replies that go to disk.
 */
#include "LoopbackServer.h"

#include "update/Fetcher.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace halvern::update;
using namespace halvern::update::test;

namespace
{
// The limit is inclusive: a reply of 1048576 bytes passes and one of 1048577 is refused.
constexpr int manifestLimit = 1048576;
constexpr int shortTimeoutMs = 1000;

LoopbackServer::Reply replyOf (juce::MemoryBlock body, int status = 200)
{
    LoopbackServer::Reply reply;
    reply.status = status;
    reply.body = std::move (body);
    return reply;
}

class FetcherTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE (server.isListening()); }

    LoopbackServer server;
    Fetcher fetcher;
};

// An empty error marks a case that must succeed, and only then is the body compared. The status is
// kept even when the fetch fails: the oversized reply still reports 200.
struct FetchCase
{
    const char* name;
    LoopbackServer::Reply reply;
    int status;
    juce::String error;
};

TEST_F (FetcherTest, FetchLimitsAndStatuses)
{
    LoopbackServer::Reply redirect = replyOf ({}, 302);
    // The redirect points back at the path that sent it, so following it would ask the same server
    // again and push the count past before + 1.
    redirect.location = server.url ("/exact");

    const std::vector<FetchCase> cases{
        { "exactly the limit", replyOf (patternBytes (manifestLimit)), 200, {} },
        { "one byte over the limit", replyOf (patternBytes (manifestLimit + 1)), 200, "the reply was too large" },
        { "empty reply", replyOf ({}), 200, {} },
        { "redirect", redirect, 302, "the update server answered 302" },
        { "not found", replyOf (patternBytes (10), 404), 404, "the update server answered 404" },
        { "server error", replyOf ({}, 500), 500, "the update server answered 500" },
    };

    for (auto& c : cases)
    {
        server.setReply ("/exact", c.reply);
        // The count runs on through the whole table, so each case measures only its own increase.
        const auto before = server.requestCount();
        const auto result = fetcher.fetch (server.url ("/exact"), manifestLimit);

        EXPECT_EQ (result.status, c.status) << c.name;
        EXPECT_EQ (result.error, c.error) << c.name;
        EXPECT_EQ (server.requestCount(), before + 1) << c.name << ": redirects are never followed";

        if (c.error.isEmpty())
        {
            // Compared by hand: JUCE's comparison of two empty blocks calls memcmp on null.
            ASSERT_EQ (result.body.getSize(), c.reply.body.getSize()) << c.name;
            EXPECT_TRUE (result.body.isEmpty() || result.body == c.reply.body) << c.name;
        }
    }
}

TEST_F (FetcherTest, NoConnectionGivesTheNoAnswerText)
{
    LoopbackServer::Reply silent;
    // With no reply coming, only the fetcher's own timeout can end the wait.
    silent.hang = true;
    server.setReply ("/silent", silent);
    fetcher.connectionTimeoutMs = shortTimeoutMs;

    const std::vector<std::pair<const char*, juce::String>> cases{
        { "connection refused", "http://127.0.0.1:" + juce::String (LoopbackServer::closedPort()) + "/m.json" },
        { "server never answers", server.url ("/silent") },
    };

    for (auto& [name, url] : cases)
    {
        // The counter is an unsigned 32-bit value, so the subtraction below stays right even if it
        // wraps between the two readings.
        const auto started = juce::Time::getMillisecondCounter();
        const auto result = fetcher.fetch (url, manifestLimit);

        EXPECT_EQ (result.status, 0) << name;
        EXPECT_EQ (result.error, "no answer from the update server (are you online?)") << name;
        EXPECT_LT (juce::Time::getMillisecondCounter() - started, 6000u) << name;
    }
}

// The requests run on this thread, so the environment may be changed here.
TEST_F (FetcherTest, AProxyInTheEnvironmentIsNeverUsed)
{
    server.setReply ("/m.json", replyOf (patternBytes (10)));
    // Nothing listens on this port, so a fetcher that obeyed either variable would get no
    // connection instead of status 200.
    const auto proxy = "http://127.0.0.1:" + juce::String (LoopbackServer::closedPort());
    ::setenv ("http_proxy", proxy.toRawUTF8(), 1);
    ::setenv ("ALL_PROXY", proxy.toRawUTF8(), 1);

    const auto result = fetcher.fetch (server.url ("/m.json"), manifestLimit);

    ::unsetenv ("http_proxy");
    ::unsetenv ("ALL_PROXY");
    EXPECT_EQ (result.status, 200);
    EXPECT_EQ (result.error, juce::String());
    EXPECT_EQ (server.requestCount(), 1);
}

TEST_F (FetcherTest, ACancelledFetcherMakesNoRequest)
{
    server.setReply ("/m.json", replyOf (patternBytes (10)));
    fetcher.cancel();

    // Cancelling lasts: the second pass shows that the first refused fetch did not clear it.
    for (int i = 0; i < 2; ++i)
    {
        const auto result = fetcher.fetch (server.url ("/m.json"), manifestLimit);
        EXPECT_EQ (result.error, "cancelled");
        EXPECT_EQ (result.status, 0);
    }

    EXPECT_EQ (server.requestCount(), 0);
}

class DownloadTest : public FetcherTest
{
protected:
    void SetUp() override
    {
        FetcherTest::SetUp();
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("ynd-fetch", {});
        ASSERT_TRUE (folder.createDirectory().wasOk());
    }

    void TearDown() override { folder.deleteRecursively(); }

    juce::File folder;
};

// bytesWritten is how much of the start of the reply the file must hold afterwards. Zero skips the
// file check, so the 404 case says nothing about the old content.
struct DownloadCase
{
    const char* name;
    LoopbackServer::Reply reply;
    juce::int64 expectedSize;
    juce::String error;
    size_t bytesWritten;
};

TEST_F (DownloadTest, WritesOnlyWhatTheListAllows)
{
    auto partial = replyOf (patternBytes (500));
    // The server announces 1000 bytes but has only 500 to send, which looks like a connection lost
    // part way.
    partial.declaredLength = 1000;

    // In the larger-than-listed case the file ends at 65536 bytes. With steps of that size, as
    // ProgressCanStopTheDownload sees, a second one would reach 131072, past the listed 100000, so
    // it must be refused before it is written.
    const std::vector<DownloadCase> cases{
        { "exact size", replyOf (patternBytes (200000)), 200000, {}, 200000 },
        { "ends part way", partial, 1000, "the download stopped part way (500 of 1000 bytes)", 500 },
        { "more than listed", replyOf (patternBytes (200000)), 100000,
          "the download is larger than the update list says", 65536 },
        { "not found", replyOf (patternBytes (10), 404), 10, "the update server answered 404", 0 },
    };

    for (auto& c : cases)
    {
        server.setReply ("/y.exe", c.reply);
        const auto file = folder.getChildFile ("y.exe");
        // The old text proves that a download replaces the file's content and does not append to
        // it.
        file.replaceWithText ("old content");

        const auto result = fetcher.download (server.url ("/y.exe"), file, c.expectedSize, {});

        EXPECT_EQ (result.error, c.error) << c.name;
        EXPECT_TRUE (result.body.isEmpty()) << c.name;

        if (c.bytesWritten > 0)
        {
            juce::MemoryBlock written;
            ASSERT_TRUE (file.loadFileAsData (written)) << c.name;
            EXPECT_EQ (written, juce::MemoryBlock (c.reply.body.getData(), c.bytesWritten)) << c.name;
        }
    }
}

TEST_F (DownloadTest, UnwritableTargetNamesItsFolder)
{
    server.setReply ("/y.exe", replyOf (patternBytes (100)));
    // The parent folder is left uncreated, so the file cannot be opened for writing.
    const auto file = folder.getChildFile ("missing").getChildFile ("y.exe");

    const auto result = fetcher.download (server.url ("/y.exe"), file, 100, {});
    EXPECT_EQ (result.error, "could not write to " + folder.getChildFile ("missing").getFullPathName());
}

TEST_F (DownloadTest, ProgressCanStopTheDownload)
{
    server.setReply ("/y.exe", replyOf (patternBytes (300000)));
    std::vector<juce::int64> totals;

    // Returning false cancels the fetcher itself and not just this download, so isCancelled() is
    // true afterwards. The single total shows that the callback is not called again once it has
    // refused.
    const auto result = fetcher.download (server.url ("/y.exe"), folder.getChildFile ("y.exe"), 300000,
                                          [&] (juce::int64 total)
                                          {
                                              totals.push_back (total);
                                              return false;
                                          });

    EXPECT_EQ (result.error, "cancelled");
    EXPECT_EQ (totals, std::vector<juce::int64>{ 65536 });
    EXPECT_TRUE (fetcher.isCancelled());
}
} // namespace
