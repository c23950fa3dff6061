/*
 * Runs the whole update flow against a local server, with everything that would leave the process
 * replaced by a recorder. A test publishes a release, which signs a manifest and serves it next to
 * the installer bytes, then starts a check and pumps the message loop until the checker settles.
 * Callbacks note each overlay change, launched installer and opened page for later assertions.
 * SetUp() prepares folder, page opener and checker, so publishing and checking come after it, and
 * TearDown() undoes them in an order that ends the checker first.
 */
#pragma once

// A checker over a stand-in editor, pointed at a loopback server that publishes
// manifests signed with a test key.
#include "LoopbackServer.h"
#include "TestManifests.h"

#include "OverlayStage.h"

#include "update/WebPageOpener.h"

#include <juce_cryptography/juce_cryptography.h>
#include <gtest/gtest.h>

namespace halvern::update::test
{
// Runs the message loop until done() holds or the time is up.
inline bool pumpUntil (const std::function<bool()>& done, int timeoutMs = 8000)
{
    // The condition is tested before the clock, so one that already holds returns true without
    // dispatching any message. Runs on the message thread; each pass dispatches for about 2 ms,
    // which lets asynchronous results arrive between tests of done().
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32)timeoutMs;

    while (!done())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        juce::MessageManager::getInstance()->runDispatchLoopUntil (2);
    }

    return true;
}

inline void pumpFor (int ms)
{
    // A condition that never holds makes the timeout the duration; the false it returns is
    // expected.
    pumpUntil ([] { return false; }, ms);
}

// One release as the test server lists it.
struct ListedRelease
{
    juce::String version = "1.2.0";
    juce::String name = "Yondering";
    juce::String notes = "Better rooms.\nQuieter tails.";
    juce::String page = "https://example.com/yondering";
    juce::String platform = "win-x64";
    // Left empty, or 0 for the size, these are filled in by publish() from the bytes served. A
    // test sets one to make the manifest disagree with the download.
    juce::String url;
    juce::int64 size = 0;
    juce::String sha256;
};

class UpdateFlow : public ::testing::Test
{
public:
    static inline const juce::String manifestPath = "/updates/manifest.json";

    void SetUp() override
    {
        ASSERT_TRUE (server.isListening());
        scratch = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("ynd-flow", {});
        ASSERT_TRUE (scratch.createDirectory().wasOk());
        // Only named here and not created, so a test can see whether the checker makes it.
        updates = scratch.getChildFile ("Halvern Updates");
        // openWebPage is shared by the whole process, so the real opener is kept and put back in
        // TearDown(); the recorder captures this fixture and must not outlive it.
        savedOpener = openWebPage;
        openWebPage = [this] (const juce::URL& page)
        {
            opened.add (page.toString (false));
            return true;
        };
        makeChecker ("1.0.0");
    }

    void TearDown() override
    {
        // The checker goes first, while the folder it writes to and the recorder it may call still
        // exist.
        checker.reset();
        openWebPage = savedOpener;
        scratch.deleteRecursively();
    }

    void makeChecker (const juce::String& version)
    {
        // Ends the previous checker before the next attaches to the same editor. A test calls this
        // again to run as another installed version; settings made on the old checker are lost,
        // while recorded events stay.
        checker.reset();
        checker = std::make_unique<UpdateChecker> ("Yondering", version, &editor, nullptr);
        checker->service.manifestUrl = server.url (manifestPath);
        checker->service.publicKey = [k = key.publicKey] { return k; };
        checker->service.allowLocalHttp = true;
        checker->service.updatesFolder = updates;
        // Records the path instead of starting anything. Setting launcherStarts to false plays an
        // installer that fails to start.
        checker->installerLauncher = [this] (const juce::File& f)
        {
            launched.add (f.getFullPathName());
            return launcherStarts;
        };
        checker->onOverlayChanged = [this] {
            events.push_back ({ checker->state, checker->downloaded, juce::Time::getMillisecondCounter() });
        };
    }

    static juce::String manifestPayload (const juce::String& product, const ListedRelease& r)
    {
        // Each raw DynamicObject is handed to a juce::var, which takes shared ownership by
        // reference count, so none is deleted by hand.
        auto* installer = new juce::DynamicObject();
        installer->setProperty ("url", r.url);
        installer->setProperty ("size", r.size);
        installer->setProperty ("sha256", r.sha256);
        auto* platforms = new juce::DynamicObject();
        platforms->setProperty (r.platform, juce::var (installer));

        auto* release = new juce::DynamicObject();
        release->setProperty ("name", r.name);
        release->setProperty ("version", r.version);
        // Empty notes or page leave their key out of the manifest, which differs from listing an
        // empty text.
        if (r.notes.isNotEmpty())
            release->setProperty ("notes", r.notes);
        if (r.page.isNotEmpty())
            release->setProperty ("page", r.page);
        release->setProperty ("platforms", juce::var (platforms));

        auto* products = new juce::DynamicObject();
        products->setProperty (product, juce::var (release));
        // Here JSON::toString does the escaping, so the line feed in the default notes survives,
        // as it would not in releaseJson().
        return payloadJson (juce::JSON::toString (juce::var (products), true));
    }

    // Lists the release under product and serves bytes as its installer.
    void publish (ListedRelease r, const juce::MemoryBlock& bytes, const juce::String& product = "Yondering")
    {
        // Only unset values are derived: 200000 bytes give a size of 200000 and their own SHA-256.
        // The bytes are served at /y.exe even when r.url names another address.
        if (r.url.isEmpty())
            r.url = server.url ("/y.exe");
        if (r.size == 0)
            r.size = (juce::int64)bytes.getSize();
        if (r.sha256.isEmpty())
            r.sha256 = juce::SHA256 (bytes).toHexString();

        serveText (manifestPath, signedManifest (key, manifestPayload (product, r)));
        LoopbackServer::Reply reply;
        reply.body = bytes;
        server.setReply ("/y.exe", reply);
    }

    void serveText (const juce::String& path, const juce::String& text, int status = 200)
    {
        LoopbackServer::Reply reply;
        reply.status = status;
        reply.body = utf8 (text);
        server.setReply (path, reply);
    }

    // Settled means that nothing is running any more; results, errors and the hidden state all
    // count.
    bool settled() const
    {
        const auto s = checker->state;
        return s != UpdateChecker::checking && s != UpdateChecker::downloading && s != UpdateChecker::verifying;
    }

    void check()
    {
        checker->checkForUpdates();
        // pumpUntil() tests first, so this relies on the state being checking by the time
        // checkForUpdates() returns. A failed ASSERT leaves only this helper, and the calling test
        // goes on.
        ASSERT_TRUE (pumpUntil ([this] { return settled(); }));
    }

    // Offers the update and starts its download from a server that stops sending
    // after 140000 of its bytes; returns once part of the file has arrived.
    void startStalledDownload()
    {
        publish ({}, installerBytes);
        LoopbackServer::Reply stalled;
        stalled.body = installerBytes;
        stalled.stallAfter = 140000;
        // Replaces the reply publish() set, while the manifest keeps the size and hash of the full
        // file. The wait below asks for 65536 bytes, less than the 140000 that are sent, so it can
        // be met while the download is still unfinished.
        server.setReply ("/y.exe", stalled);
        check();
        checker->primaryAction();
        ASSERT_TRUE (pumpUntil ([this] { return checker->downloaded >= 65536; }));
    }

    // Presses the overlay's primary button and waits for the outcome.
    void pressPrimary()
    {
        ASSERT_NE (overlay(), nullptr);
        ASSERT_TRUE (overlay()->primary.isVisible());
        // Calls the handler directly, so its effect on the state is there at once and no click
        // message has to be dispatched before the wait.
        overlay()->primary.onClick();
        ASSERT_TRUE (pumpUntil ([this] { return settled(); }));
    }

    UpdateChecker::Overlay* overlay() const { return checker->getOverlay(); }

    // Folds repeats in a row, since progress reports many events in one state: 1, 3, 4, 4, 4, 5
    // becomes 1, 3, 4, 5. A state entered again after another is listed again.
    std::vector<int> statesShown() const
    {
        std::vector<int> states;
        for (auto& e : events)
            if (states.empty() || states.back() != e.state)
                states.push_back (e.state);
        return states;
    }

    // The overlay as the user sees it; an empty text means that piece is hidden.
    void expectShown (const juce::String& title, const juce::String& body, const juce::String& primary,
                      const juce::String& secondary) const
    {
        auto* o = overlay();
        ASSERT_NE (o, nullptr);
        EXPECT_TRUE (o->isVisible());
        EXPECT_EQ (o->getParentComponent(), &editor);
        EXPECT_EQ (o->getBounds(), editor.getLocalBounds());
        EXPECT_EQ (o->title.getText(), title);
        EXPECT_EQ (o->body.getText(), body);
        EXPECT_EQ (o->primary.isVisible(), primary.isNotEmpty());
        EXPECT_EQ (o->secondary.isVisible(), secondary.isNotEmpty());
        // The label is compared only for a button that should show; what a hidden one holds does
        // not matter.
        if (primary.isNotEmpty())
            EXPECT_EQ (o->primary.getButtonText(), primary);
        if (secondary.isNotEmpty())
            EXPECT_EQ (o->secondary.getButtonText(), secondary);
    }

    // Looks at direct subfolders only and returns bare names, in the order the file system gives
    // them. The list is empty while the updates folder does not exist.
    juce::StringArray downloadFolders() const
    {
        juce::StringArray names;
        for (auto& f : updates.findChildFiles (juce::File::findDirectories, false, "Yondering-*"))
            names.add (f.getFileName());
        return names;
    }

    struct Event
    {
        int state;
        juce::int64 downloaded;
        juce::uint32 ms;
    };

    // Server, key and editor are declared before the checker that uses them, so they are destroyed
    // after it.
    LoopbackServer server;
    TestKey key = TestKey::make();
    StandInEditor editor;
    std::unique_ptr<UpdateChecker> checker;
    juce::File scratch, updates;
    juce::StringArray launched, opened;
    bool launcherStarts = true;
    std::vector<Event> events;
    WebPageOpener savedOpener;
    const juce::MemoryBlock installerBytes = patternBytes (200000, 3);
};
} // namespace halvern::update::test
