// The alerts of failed preset loads and saves, as real modal windows on a
// display of the test's own (XvfbDisplay.cpp).

#include "PresetTestSupport.h"

using namespace presettest;

namespace
{
// Serves messages until the condition holds or a second has passed.
template <typename Condition>
bool serveUntil (Condition done)
{
    // The condition is tested before each round of about 10 ms, so one that already holds costs no
    // wait. 100 rounds make up the second.
    for (int i = 0; i < 100 && ! done(); ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    // Asked once more because the loop can end on its count, right after a last round of messages
    // that may have met the condition.
    return done();
}

// Looks at direct children only and keeps their order, so callers compare the order of the buttons
// as well as their texts.
juce::StringArray buttonTexts (juce::AlertWindow& alert)
{
    juce::StringArray texts;
    for (auto* child : alert.getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child))
            texts.add (button->getButtonText());
    return texts;
}

// What a user sees and keeps: every setting, the preset in force, the undo steps.
struct Settings
{
    // Everything is copied, so the snapshot stays as it was while the processor changes. Within
    // this struct the plain name values means the member, hence the namespace in front of the
    // function.
    explicit Settings (YNDProcessor& p)
        : values (yndtest::values (p)), program (p.getCurrentProgram()), user (p.userPresetName),
          undoSteps (p.undoHistory.undoStack.size())
    {
    }
    // Parameter values are compared exactly, with no tolerance: a failed load must not touch them
    // at all. Of the undo history only the number of steps counts.
    bool operator== (const Settings& o) const
    {
        return values == o.values && program == o.program && user == o.user && undoSteps == o.undoSteps;
    }
    std::vector<float> values;
    int program;
    juce::String user;
    size_t undoSteps;
};

struct PresetAlerts : EditorFixture
{
    // Some tests end with an alert still open. Those are deleted here, ahead of the fixture's own
    // teardown; an alert that has already gone reads as null, and deleting null does nothing.
    void TearDown() override
    {
        for (auto& alert : alerts)
            delete alert.getComponent();
        EditorFixture::TearDown();
    }

    // The one alert shown since the last call, modal, with its title, message and OK button.
    juce::AlertWindow& expectAlert (const juce::String& title, const juce::String& message)
    {
        // Closed alerts keep their entry in the list, so its size counts every alert so far. With
        // one seen earlier, shownAlerts is 1 and the size must now be 2.
        EXPECT_EQ (alerts.size(), shownAlerts + 1);
        shownAlerts = alerts.size();
        auto* alert = alerts.back().getComponent();
        // The function returns a reference, and ASSERT macros only work in functions returning
        // void. The exception ends the test, and GoogleTest reports it as a failure.
        if (alert == nullptr)
            throw std::runtime_error ("no alert");
        EXPECT_EQ (alert->getName(), title);
        // The description joins title and message with a full stop and a space, so this one string
        // covers the whole wording.
        EXPECT_EQ (alert->getDescription(), title + ". " + message);
        EXPECT_EQ (buttonTexts (*alert), juce::StringArray { "OK" });
        EXPECT_TRUE (alert->isCurrentlyModal());
        // Compared by address: the alert must use the editor's own look and feel object, not one
        // that merely looks the same.
        EXPECT_EQ (&alert->getLookAndFeel(), editor->lookAndFeel.get());
        return *alert;
    }

    // A key press as the alert's window receives it, then messages until it has gone.
    static bool closeWithKey (juce::AlertWindow& window, int key)
    {
        // Becomes null when the window is deleted, so the wait below is for deletion and not just
        // for hiding. After a true result the caller's reference must not be used again.
        juce::Component::SafePointer<juce::AlertWindow> alert (&window);
        if (alert->getPeer() == nullptr)
            return false;
        // Sent through the native window's peer, so the key takes the usual route to whatever has
        // the focus instead of calling the alert directly.
        alert->getPeer()->handleKeyPress (juce::KeyPress (key));
        return serveUntil ([&] { return alert == nullptr; });
    }

    // The number of alerts already accounted for. Both expectAlert and the question check of the
    // derived fixture move it forward, so a test can mix them.
    size_t shownAlerts = 0;
};

// The closing tag is left out, yet the distance parameter can be read in full. A loader that
// applied values as it met them would change distance, and the comparison of settings would show
// it.
const juce::String damaged = "<?xml version=\"1.0\"?>\n<Yondering product=\"Yondering\">\n"
                             "  <PARAM id=\"distance\" value=\"0.9\"/>\n";
} // namespace

TEST_F (PresetAlerts, DamagedFileShowsTheLoadAlertAndKeepsEverySetting)
{
    struct Case
    {
        const char* name;
        juce::String text;
        juce::String reason;
    };
    // Three ways to fail: XML that breaks off, text that is no XML, and sound XML for another
    // product. The last message quotes the productName attribute, not the shorter product one.
    const std::vector<Case> cases = {
        { "Cut", damaged, "\"Cut.yonderingpreset\" is damaged or incomplete, so it was not loaded." },
        { "Noise", "not a preset", "\"Noise.yonderingpreset\" is damaged or incomplete, so it was not loaded." },
        { "Other",
          "<Yondering product=\"Whisper\" productName=\"Halvern Whisper\"><PARAM id=\"mix\" value=\"1\"/></Yondering>",
          "\"Other.yonderingpreset\" is a preset for Halvern Whisper, so it was not loaded." },
    };
    processor.setCurrentProgram (11);
    // Gives the failed loads a setting changed by hand to preserve, besides the chosen program.
    drag (*processor.apvts.getParameter ("mix"), 0.5f);
    editor->refreshControls();
    for (const auto& c : cases)
        writePreset (c.name, c.text);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Taken before the menu opens, so the comparison covers opening the menu as well as the
        // failed load.
        const Settings before (processor);
        auto& shown = openMenuFrom (editor->menuKey);
        const auto file = presetsFolder().getChildFile (juce::String (c.name) + ".yonderingpreset");
        // A user item's id is 10000 plus the file's place in this list. The place is looked up
        // because the menu sorts the files; a file not found gives -1, which the next check stops.
        const int index = editor->userPresetFiles.indexOf (file);
        ASSERT_GE (index, 0);
        shown.done (10000 + index);

        auto& alert = expectAlert ("The preset was not loaded", c.reason);
        EXPECT_TRUE (Settings (processor) == before);
        EXPECT_EQ (editor->presetField.name, "Video / Open Field");

        // While the alert is up it blocks the window beneath.
        click (editor->menuKey);
        // Each pass opens one menu, and the pointer difference is the index of the case: in the
        // second pass it is 1, so 2 menus are expected. A click that got through would add
        // another.
        EXPECT_EQ (menus.size(), 1u + (&c - cases.data()));
        EXPECT_TRUE (closeWithKey (alert, juce::KeyPress::returnKey));
    }

    // The same through the load dialog.
    choose (20003);
    dialogs.back().done (presetsFolder().getChildFile ("Cut.yonderingpreset"));
    // Left open on purpose of the flow: no later step needs the window, and TearDown deletes the
    // alert.
    expectAlert ("The preset was not loaded", cases[0].reason);
}

TEST_F (PresetAlerts, FailedSaveShowsTheSaveAlertAndKeepsTheName)
{
    processor.userPresetName = "Mine";
    // The save goes to a path below this plain file. A folder of the same name cannot be made
    // while the file exists, so the save fails whatever the user's rights are.
    auto blocker = ynd::ensurePresetsFolder().getChildFile ("blocker");
    ASSERT_TRUE (blocker.replaceWithText ("a file where a folder should be"));
    click (editor->saveKey);
    dialogs.back().done (blocker.getChildFile ("Mine.yonderingpreset"));

    expectAlert ("The preset was not saved", "The folder " + blocker.getFullPathName() + " could not be created.");
    EXPECT_EQ (processor.userPresetName, "Mine");
    EXPECT_EQ (editor->presetField.name, "Mine");
}

TEST_F (PresetAlerts, ReturnAndEscapeCloseTheAlert)
{
    writePreset ("Cut", damaged);
    for (const int key : { juce::KeyPress::returnKey, juce::KeyPress::escapeKey })
    {
        // Called directly, without menu or dialog, so the return value can be checked too.
        ASSERT_FALSE (editor->loadPreset (presetsFolder().getChildFile ("Cut.yonderingpreset")));
        auto& alert = expectAlert ("The preset was not loaded",
                                   "\"Cut.yonderingpreset\" is damaged or incomplete, so it was not loaded.");
        EXPECT_TRUE (closeWithKey (alert, key)) << key;
        // A modal component left behind would go on blocking the editor window after the alert had
        // vanished.
        EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
    }
}

TEST_F (PresetAlerts, ClosingTheWindowClosesItsAlert)
{
    writePreset ("Cut", damaged);
    editor->loadPreset (presetsFolder().getChildFile ("Cut.yonderingpreset"));
    ASSERT_EQ (alerts.size(), 1u);
    // The test serves no messages between this and the check, so the alert has to be deleted while
    // the editor is destroyed, not some time later.
    editor.reset();
    EXPECT_EQ (alerts[0].getComponent(), nullptr);
}

namespace
{
// A presets folder holding Rooms.yonderingpreset, and files named Rooms and
// Rooms.txt that are not presets. The save dialog has already asked about any
// of them that a user types and that exists; the forced extension then makes
// every one of those names a save to Rooms.yonderingpreset.
struct ReplaceQuestion : PresetAlerts
{
    void SetUp() override
    {
        PresetAlerts::SetUp();
        // Saved before program 9 is chosen below, so a later save has different settings to write
        // and the bytes reveal whether it happened.
        ASSERT_TRUE (ynd::savePresetFile (processor, presetsFolder().getChildFile ("Rooms.yonderingpreset")).ok);
        rooms = presetsFolder().getChildFile ("Rooms.yonderingpreset");
        roomsBytes = bytesOf (rooms);
        presetsFolder().getChildFile ("Rooms").replaceWithText ("notes");
        presetsFolder().getChildFile ("Rooms.txt").replaceWithText ("more notes");
        processor.setCurrentProgram (9);
        processor.userPresetName = "Mine";
        editor->refreshControls();
    }

    // A file that does not exist gives an empty block, which lets a test compare before and after
    // even for a name not yet used.
    static juce::MemoryBlock bytesOf (const juce::File& f)
    {
        juce::MemoryBlock block;
        f.loadFileAsData (block);
        return block;
    }

    // Types a name into the save dialog.
    void saveAs (const juce::String& typed)
    {
        click (editor->saveKey);
        dialogs.back().done (presetsFolder().getChildFile (typed));
    }

    // The question now open, checked for its words, buttons and look.
    juce::AlertWindow* question()
    {
        if (alerts.size() != shownAlerts + 1)
            return nullptr;
        shownAlerts = alerts.size();
        auto* alert = alerts.back().getComponent();
        if (alert == nullptr)
            return nullptr;
        EXPECT_EQ (alert->getName(), "File already exists");
        // The question names the preset file that would be replaced, not the name typed: typing
        // Rooms.txt still asks about Rooms.yonderingpreset.
        EXPECT_EQ (alert->getDescription(), "File already exists. There's already a file called: "
                                                + rooms.getFullPathName()
                                                + "\n\nAre you sure you want to overwrite it?");
        EXPECT_EQ (buttonTexts (*alert), (juce::StringArray { "Overwrite", "Cancel" }));
        EXPECT_TRUE (alert->isCurrentlyModal());
        EXPECT_EQ (&alert->getLookAndFeel(), editor->lookAndFeel.get());
        return alert;
    }

    // A triggered click is delivered as a message, so the alert only reacts while serveUntil runs.
    // If no button has this text nothing is clicked, and the result is false after the wait.
    static bool press (juce::AlertWindow& window, const juce::String& buttonText)
    {
        juce::Component::SafePointer<juce::AlertWindow> alert (&window);
        for (auto* child : window.getChildren())
            if (auto* button = dynamic_cast<juce::TextButton*> (child); button != nullptr
                                                                     && button->getButtonText() == buttonText)
                button->triggerClick();
        return serveUntil ([&] { return alert == nullptr; });
    }

    juce::File rooms;
    juce::MemoryBlock roomsBytes;
};
} // namespace

TEST_F (ReplaceQuestion, ANameThatBecomesAnExistingPresetAsksFirst)
{
    struct Case
    {
        const char* typed;
        const char* answer; // the button pressed, or a key
        // Used only where answer is null.
        int key;
        bool replaced;
    };
    const Case cases[] = {
        { "Rooms", "Cancel", 0, false },        { "Rooms", "Overwrite", 0, true },
        { "Rooms.txt", "Cancel", 0, false },    { "Rooms.txt", "Overwrite", 0, true },
        { "Rooms", nullptr, juce::KeyPress::escapeKey, false },
        { "Rooms", nullptr, juce::KeyPress::returnKey, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.typed) + " " + (c.answer != nullptr ? c.answer : "key"));
        // An earlier pass may have overwritten the file, so every pass starts again from the same
        // bytes.
        ASSERT_TRUE (rooms.replaceWithData (roomsBytes.getData(), roomsBytes.getSize()));
        processor.userPresetName = "Mine";
        // The index of the case goes into the value, 0.3 for the first and 0.8 for the sixth, so
        // each pass has settings of its own to save.
        drag (*processor.apvts.getParameter ("mix"), 0.3f + 0.1f * (float) (&c - cases));

        saveAs (c.typed);
        auto* alert = question();
        ASSERT_NE (alert, nullptr) << "no question";
        EXPECT_EQ (bytesOf (rooms), roomsBytes) << "nothing written before the answer";
        EXPECT_EQ (processor.userPresetName, "Mine");
        ASSERT_TRUE (c.answer != nullptr ? press (*alert, c.answer) : closeWithKey (*alert, c.key));

        EXPECT_EQ (bytesOf (rooms) != roomsBytes, c.replaced);
        EXPECT_EQ (processor.userPresetName, c.replaced ? "Rooms" : "Mine");
        EXPECT_EQ (editor->presetField.name, c.replaced ? "Rooms" : "Mine");
        if (c.replaced)
        {
            // The file now holds these settings, as a save of them under that name writes them.
            const auto expected = presetsFolder().getChildFile ("elsewhere").getChildFile ("Rooms.yonderingpreset");
            // Written straight through the save function into another folder but under the same
            // file name, which gives the exact bytes to expect without raising a question.
            ASSERT_TRUE (ynd::savePresetFile (processor, expected).ok);
            EXPECT_EQ (bytesOf (rooms), bytesOf (expected));
        }
    }
    EXPECT_EQ (presetsFolder().getChildFile ("Rooms").loadFileAsString(), "notes");
    EXPECT_EQ (presetsFolder().getChildFile ("Rooms.txt").loadFileAsString(), "more notes");
}

TEST_F (ReplaceQuestion, TheFullNameOrANewNameIsNotAskedAboutAgain)
{
    // The dialog itself asked about Rooms.yonderingpreset; a new name needs no question.
    for (const juce::String typed : { "Rooms.yonderingpreset", "Far Corner" })
    {
        SCOPED_TRACE (typed);
        // The length only tells the two names apart: 21 characters give 0.2 and the 10 of Far
        // Corner give 0.7, so the second save differs from the first.
        drag (*processor.apvts.getParameter ("mix"), typed.length() > 12 ? 0.2f : 0.7f);
        const auto target = ynd::normalisePresetFile (presetsFolder().getChildFile (typed));
        // Empty for Far Corner, so the later inequality means the file was created; for Rooms it
        // means the file was rewritten.
        const auto before = bytesOf (target);
        saveAs (typed);
        EXPECT_EQ (alerts.size(), shownAlerts) << "no question";
        EXPECT_NE (bytesOf (target), before);
        EXPECT_EQ (processor.userPresetName, target.getFileNameWithoutExtension());
    }
}
