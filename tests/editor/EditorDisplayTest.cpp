// The window's popups and About box as real windows on an X display: the
// SETTINGS popup opens next to its key and is answered, Return and Escape close
// the About box, and answers arriving after the window closed do nothing.
// Runs on a virtual X server (see CMakeLists.txt); the picture of the real
// popup goes under build/contact-sheets/.
#include "EditorTestSupport.h"

#include <gtest/gtest.h>

using namespace editortest;

namespace
{
juce::JUCEApplicationBase* noApplicationObject() { return nullptr; }

// A picture of a real window for the contact sheets.
void writeSnapshot (juce::Component& window, const juce::String& name)
{
    const juce::File dir { YND_CONTACT_SHEET_DIR };
    dir.createDirectory();
    const auto file = dir.getChildFile (name);
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (window.createComponentSnapshot (window.getLocalBounds()), out);
}

struct DisplayTest : ::testing::Test
{
    DisplayTest()
    {
        processor.prepareToPlay (48000.0, 512);
        halvern::update::openWebPage = [] (const juce::URL&) { return false; };
        editor = std::make_unique<TesselEditor> (processor);
        editor->setTopLeftPosition (100, 100);
        editor->addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
        editor->setVisible (true);
        // With no window manager nothing gets the focus by itself; a popup
        // closes at once when no window of the program has it.
        editor->toFront (true);
        editor->grabKeyboardFocus();
        runMessages (200);
    }
    ~DisplayTest() override { editor.reset(); }

    // Desktop windows other than the editor (popups, alerts).
    std::vector<juce::Component*> otherWindows() const
    {
        std::vector<juce::Component*> result;
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* c = desktop.getComponent (i); c != editor.get() && c->isVisible())
                result.push_back (c);
        return result;
    }

    TemporarySettings settings;
    YNDProcessor processor;
    std::unique_ptr<TesselEditor> editor;
};

TEST_F (DisplayTest, TheWindowIsShownAndItsTimerRuns)
{
    EXPECT_TRUE (editor->isShowing());
    EXPECT_TRUE (editor->isTimerRunning());
    EXPECT_EQ (editor->getTimerInterval(), 33);
    editor->setVisible (false);
    EXPECT_FALSE (editor->isTimerRunning()) << "hidden: no timer";
    editor->setVisible (true);
    EXPECT_TRUE (editor->isTimerRunning());
}

TEST_F (DisplayTest, SettingsPopupOpensNextToItsKeyAndIsAnswered)
{
    editor->showSettingsMenu();
    runMessages (300);
    const auto windows = otherWindows();
    ASSERT_EQ (windows.size(), 1u);
    const auto menuBounds = windows[0]->getScreenBounds();
    const auto key = editor->settingsKey.getScreenBounds();
    EXPECT_TRUE (menuBounds.getY() >= key.getBottom() - 1 || menuBounds.getBottom() <= key.getY() + 1
                 || menuBounds.getX() >= key.getRight() - 1 || menuBounds.getRight() <= key.getX() + 1)
        << "next to the key, not over it";

    writeSnapshot (*windows[0], "editor-settings-popup-window.png");

    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
    runMessages (200);
    EXPECT_TRUE (otherWindows().empty());
    EXPECT_EQ (editor->menusOpen, 0) << "answered (dismissed)";
}

TEST_F (DisplayTest, ReturnAndEscapeBothCloseTheAboutBox)
{
    for (const int key : { juce::KeyPress::returnKey, juce::KeyPress::escapeKey })
    {
        editor->handleSettingsMenuResult (1);
        runMessages (200);
        juce::Component::SafePointer<juce::AlertWindow> box (editor->aboutBox);
        ASSERT_NE (box.getComponent(), nullptr);
        EXPECT_TRUE (box->isCurrentlyModal());
        EXPECT_EQ (box->getName(), "Brenlow Yondering Effect");
        EXPECT_EQ (box->getNumButtons(), 1);
        juce::TextButton* ok = nullptr;
        for (auto* child : box->getChildren())
            if (auto* button = dynamic_cast<juce::TextButton*> (child))
                ok = button;
        ASSERT_NE (ok, nullptr);
        EXPECT_EQ (ok->getButtonText(), "OK");
        EXPECT_EQ (&box->getLookAndFeel(), editor->lookAndFeel.get());
        if (key == juce::KeyPress::returnKey)
            writeSnapshot (*box, "editor-about-box-window.png");

        EXPECT_TRUE (static_cast<juce::Component&> (*box).keyPressed (juce::KeyPress (key)));
        runMessages (300);
        EXPECT_EQ (box.getComponent(), nullptr) << "closed and deleted by key " << key;
    }
}

TEST_F (DisplayTest, ClosingTheWindowWithPopupAndAboutBoxOpen)
{
    editor->showSettingsMenu();
    editor->showMidiLearnMenu ("distance");
    runMessages (200);
    editor->handleSettingsMenuResult (1);
    runMessages (200);
    juce::Component::SafePointer<juce::AlertWindow> box (editor->aboutBox);
    ASSERT_NE (box.getComponent(), nullptr);

    editor.reset();
    runMessages (300);
    EXPECT_EQ (box.getComponent(), nullptr) << "the About box went with its window";
    juce::PopupMenu::dismissAllActiveMenus();
    runMessages (200);
    EXPECT_TRUE (otherWindows().empty());
    EXPECT_EQ (processor.midiLearn.uiMode.load(), 0);
}
} // namespace

int main (int argc, char** argv)
{
    // Set up as a stand-alone program, so JUCE installs its X error handlers.
    juce::JUCEApplicationBase::createInstance = &noApplicationObject;
    juce::ScopedJuceInitialiser_GUI juce;
    ::testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
