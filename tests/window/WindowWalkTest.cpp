// A person's walk through the plug-in's window, on a real X display with a
// real pointer: open the MENU, pick a factory preset, step to the next and
// previous presets, save a preset and load it back, check for updates; with a
// screenshot of every step under <build>/contact-sheets/walk-*.png.
//
// Only what no test can drive is replaced: the system's file dialog hands back
// the file a person would pick, and the update checker asks a server on this
// machine and trusts a key made for the test.
#include "WalkTestSupport.h"

#include "editor/TesselEditor.h"
#include "processor/FactoryPresets.h"
#include "processor/PresetFiles.h"
#include "processor/YNDProcessor.h"
#include "update/LoopbackServer.h"
#include "update/TestManifests.h"
#include "update/UpdateOverlay.h"
#include "update/WebPageOpener.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

namespace
{
using yndwindow::eventually;
using yndwindow::pump;
using yndwindow::pumpUntil;

// Canvas positions of the controls the walk uses (centres).
const juce::Point<float> menuKey { 254, 20 }, saveKey { 286, 20 }, previousKey { 538, 20 }, nextKey { 570, 20 },
    outdoorsSegment { 580, 490 };

int factoryIndex (const juce::String& name)
{
    const auto& presets = ynd::getFactoryPresets();
    for (size_t i = 0; i < presets.size(); ++i)
        if (presets[i].name == name)
            return (int) i;
    return -1;
}

int stepFrom (int program, int delta)
{
    const auto& order = ynd::getFactoryPresetOrder();
    const auto at = std::find (order.begin(), order.end(), program);
    const int count = (int) order.size();
    const int position = at == order.end() ? 0 : (int) (at - order.begin());
    return order[(size_t) (((position + delta) % count + count) % count)];
}

// Every parameter's normalised value, in the processor's order.
std::vector<float> settingsOf (YNDProcessor& processor)
{
    std::vector<float> values;
    for (auto* p : processor.getParameters())
        values.push_back (p->getValue());
    return values;
}

// A label of the update overlay showing this text, if one is visible.
bool overlayShows (halvern::update::UpdateChecker& checker, const juce::String& text)
{
    auto* overlay = checker.getOverlay();
    if (overlay == nullptr || ! overlay->isShowing())
        return false;
    for (auto* child : overlay->getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child); label != nullptr && label->isVisible()
                                                               && label->getText() == text)
            return true;
    return false;
}

juce::Component* overlayButton (halvern::update::UpdateChecker& checker, const juce::String& id)
{
    auto* overlay = checker.getOverlay();
    return overlay == nullptr ? nullptr : overlay->findChildWithID (id);
}

// Sound playing through the processor on a thread of its own, as a host's
// audio thread runs it, so the meters, the strip and the lamps move.
class Playback
{
public:
    explicit Playback (juce::AudioProcessor& p) : processor (p), thread ([this] { run(); }) {}

    ~Playback()
    {
        running = false;
        thread.join();
    }

private:
    void run()
    {
        juce::AudioBuffer<float> block (2, 512);
        juce::MidiBuffer midi;
        double phase = 0.0;
        while (running)
        {
            for (int i = 0; i < block.getNumSamples(); ++i)
            {
                // A 220 Hz tone at half scale.
                const auto sample = (float) (0.5 * std::sin (phase));
                phase = std::fmod (phase + juce::MathConstants<double>::twoPi * 220.0 / 48000.0,
                                   juce::MathConstants<double>::twoPi);
                block.setSample (0, i, sample);
                block.setSample (1, i, sample);
            }
            processor.processBlock (block, midi);
            std::this_thread::sleep_for (std::chrono::milliseconds (10));
        }
    }

    juce::AudioProcessor& processor;
    std::atomic<bool> running { true };
    std::thread thread;
};

class WindowWalk : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (yndwindow::display() == nullptr)
            GTEST_SKIP() << yndwindow::noDisplayReason();
        ASSERT_TRUE (yndwindow::display()->hasPointerInput()) << "the X server has no XTEST extension";
        yndwindow::resetPrivateHome();
        yndwindow::deleteContactSheets ("walk-*.png");
        ASSERT_TRUE (server.isListening());

        savedOpener = halvern::update::openWebPage;
        halvern::update::openWebPage = [this] (const juce::URL& page) {
            pagesOpened.add (page.toString (false));
            return true;
        };

        processor = std::make_unique<YNDProcessor>();
        processor->prepareToPlay (48000.0, 512);
        playback = std::make_unique<Playback> (*processor);
        editor.reset (dynamic_cast<TesselEditor*> (processor->createEditor()));
        ASSERT_NE (editor, nullptr) << "the plug-in's window is not the product's own editor";
        replaceTheOutsideWorld();

        window = std::make_unique<yndwindow::DesktopWindow> (*editor);
        person = std::make_unique<yndwindow::Person> (*editor);
        pump (600);
    }

    void TearDown() override
    {
        person.reset();
        window.reset();
        editor.reset();
        playback.reset();
        processor.reset();
        halvern::update::openWebPage = savedOpener;
    }

    // The file dialog answers, a moment later, with the file a person picks;
    // the update checker asks the local server and never starts an installer.
    void replaceTheOutsideWorld()
    {
        editor->presentChooser = [this] (juce::FileChooser&, const TesselEditor::ChooserRequest& request,
                                         TesselEditor::ChooserResult done) {
            requests.push_back (request);
            juce::MessageManager::callAsync ([done, file = fileToPick] { done (file); });
        };
        editor->openFolder = [] (const juce::File&) { return true; };

        auto& service = editor->updateChecker.service;
        service.manifestUrl = server.url ("/updates/manifest.json");
        service.publicKey = [k = key.publicKey] { return k; };
        service.allowLocalHttp = true;
        service.updatesFolder = juce::File ("~").getChildFile ("Updates");
        editor->updateChecker.installerLauncher = [] (const juce::File&) { return false; };
    }

    void openMenu()
    {
        person->click (menuKey, "Menu");
        ASSERT_TRUE (pumpUntil (yndwindow::isAnyMenuOpen, 3000)) << "the MENU popup did not open";
    }

    void waitForMenusToClose()
    {
        EXPECT_TRUE (pumpUntil ([] { return ! yndwindow::isAnyMenuOpen(); }, 3000)) << "a popup stayed open";
        pump (100);
    }

    void publishManifest (const juce::String& payload)
    {
        halvern::update::test::LoopbackServer::Reply reply;
        reply.body = halvern::update::test::utf8 (halvern::update::test::signedManifest (key, payload));
        server.setReply ("/updates/manifest.json", reply);
    }

    halvern::update::test::LoopbackServer server;
    const halvern::update::test::TestKey key = halvern::update::test::TestKey::make();
    halvern::update::WebPageOpener savedOpener;
    juce::StringArray pagesOpened;

    std::unique_ptr<YNDProcessor> processor;
    std::unique_ptr<Playback> playback;
    std::unique_ptr<TesselEditor> editor;
    std::unique_ptr<yndwindow::DesktopWindow> window;
    std::unique_ptr<yndwindow::Person> person;

    std::vector<TesselEditor::ChooserRequest> requests;
    juce::File fileToPick;
};

TEST_F (WindowWalk, ThroughMenusPresetsAndUpdateCheck)
{
    const auto presetsFolder = ynd::getPresetsFolder();
    ASSERT_TRUE (presetsFolder.isAChildOf (juce::File ("~"))) << "presets would go outside the test's HOME";
    person->photograph ("window");

    // A factory preset from its category's submenu.
    openMenu();
    person->photograph ("menu");
    ASSERT_TRUE (person->openSubmenu ("Vocal", "Back Of The Room"));
    person->photograph ("menu-vocal");
    ASSERT_TRUE (person->pickMenuItem ("Back Of The Room"));
    waitForMenusToClose();
    const int picked = factoryIndex ("Vocal / Back Of The Room");
    ASSERT_GE (picked, 0);
    EXPECT_TRUE (eventually ([&] { return processor->getCurrentProgram() == picked; }));
    EXPECT_TRUE (processor->userPresetName.isEmpty());
    person->photograph ("factory-preset");

    // Next and previous in the display order.
    person->click (nextKey, "Next preset");
    EXPECT_TRUE (eventually ([&] { return processor->getCurrentProgram() == stepFrom (picked, 1); }));
    person->photograph ("next");
    person->click (previousKey, "Previous preset");
    EXPECT_TRUE (eventually ([&] { return processor->getCurrentProgram() == picked; }));
    person->photograph ("previous");

    // A change of place, saved as a preset of the person's own.
    person->click (outdoorsSegment, "Type");
    EXPECT_TRUE (eventually ([&] { return processor->getEngineParameters().type == 2; }));
    fileToPick = presetsFolder.getChildFile ("Far Wall Outdoors.yonderingpreset");
    person->click (saveKey, "Save");
    ASSERT_TRUE (eventually ([&] { return processor->userPresetName.isNotEmpty(); })) << "nothing was saved";
    ASSERT_EQ (requests.size(), 1u);
    EXPECT_EQ (requests[0].title, "Save preset");
    EXPECT_EQ (requests[0].startFile, presetsFolder.getChildFile ("Back Of The Room.yonderingpreset"));
    EXPECT_TRUE (fileToPick.existsAsFile());
    EXPECT_EQ (processor->userPresetName, "Far Wall Outdoors");
    const auto saved = settingsOf (*processor);
    person->photograph ("saved");

    // Away to another preset, then back through the User submenu.
    person->click (nextKey, "Next preset");
    EXPECT_TRUE (eventually ([&] { return settingsOf (*processor) != saved; }));
    openMenu();
    ASSERT_TRUE (person->openSubmenu ("User", "Far Wall Outdoors"));
    person->photograph ("menu-user");
    ASSERT_TRUE (person->pickMenuItem ("Far Wall Outdoors"));
    waitForMenusToClose();
    EXPECT_TRUE (eventually ([&] { return processor->userPresetName == "Far Wall Outdoors"; }));
    EXPECT_EQ (settingsOf (*processor), saved);
    person->photograph ("loaded-from-menu");

    // And once more through the load dialog.
    person->click (nextKey, "Next preset");
    ASSERT_TRUE (eventually ([&] { return processor->userPresetName.isEmpty(); }));
    openMenu();
    ASSERT_TRUE (person->pickMenuItem (juce::String::fromUTF8 ("Load preset\xe2\x80\xa6")));
    ASSERT_TRUE (eventually ([&] { return processor->userPresetName.isNotEmpty(); })) << "nothing was loaded";
    ASSERT_EQ (requests.size(), 2u);
    EXPECT_EQ (requests[1].title, "Load preset");
    EXPECT_EQ (requests[1].startFile, presetsFolder);
    EXPECT_EQ (settingsOf (*processor), saved);
    person->photograph ("loaded-from-file");

    // An update check against the local server, which offers a newer release.
    publishManifest (halvern::update::test::validPayload());
    auto& checker = editor->updateChecker;
    openMenu();
    ASSERT_TRUE (person->pickMenuItem (juce::String::fromUTF8 ("Check for updates\xe2\x80\xa6")));
    ASSERT_TRUE (pumpUntil ([&] { return checker.state == halvern::update::UpdateChecker::updateAvailable; }, 8000))
        << "state " << checker.state << ": " << checker.errorTitle << " " << checker.errorBody;
    EXPECT_TRUE (eventually ([&] { return overlayShows (checker, "Version 1.2.0 is available"); }));
    EXPECT_EQ (server.requestCount(), 1);
    person->photograph ("update-offered");

    // Later closes the overlay; nothing was downloaded and no page opened.
    auto* later = overlayButton (checker, "secondary");
    ASSERT_NE (later, nullptr);
    EXPECT_EQ (dynamic_cast<juce::Button*> (later)->getButtonText(), "Later");
    yndwindow::Pointer().click (*later);
    EXPECT_TRUE (eventually ([&] { return checker.state == halvern::update::UpdateChecker::hidden; }));
    EXPECT_FALSE (checker.getOverlay()->isVisible());
    EXPECT_EQ (server.requestCount(), 1);
    EXPECT_TRUE (pagesOpened.isEmpty());
    person->photograph ("update-later");
}
} // namespace
