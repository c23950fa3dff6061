// Which keys the plug-in's window keeps and which it leaves to the host: the
// editor of the plug-in's shared code in a desktop window on a real X display,
// set up with the real pointer (XTEST) and its popups, the keys typed with
// xdotool. A key the window does not handle goes on to the component holding
// the window, as it goes on to a host.
//
// Run with no window manager and under openbox (ctest's second entry).
#include "Keyboard.h"
#include "WalkTestSupport.h"

#include "editor/TesselEditor.h"
#include "processor/YNDProcessor.h"

#include <gtest/gtest.h>

namespace
{
using yndwindow::pump;
using yndwindow::pumpUntil;

const juce::Point<float> distanceKnob { 168, 318 }, settingsKey { 890, 20 }, sceneSpot { 480, 420 };

// Keys that reach the window's holder, that is, the window left unhandled.
struct PassedOn : juce::KeyListener
{
    bool keyPressed (const juce::KeyPress& key, juce::Component*) override
    {
        keys.add (key);
        return false;
    }
    juce::Array<juce::KeyPress> keys;
};

std::vector<float> settingsOf (YNDProcessor& processor)
{
    std::vector<float> values;
    for (auto* p : processor.getParameters())
        values.push_back (p->getValue());
    return values;
}

class EditorKeys : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (yndwindow::display() == nullptr)
            GTEST_SKIP() << yndwindow::noDisplayReason();
        ASSERT_TRUE (yndwindow::display()->hasPointerInput()) << "the X server has no XTEST extension";
        const bool wanted = juce::SystemStats::getEnvironmentVariable ("YND_WINDOW_MANAGER", {}).isNotEmpty();
        auto* x = yndwindow::display();
        ASSERT_EQ (pumpUntil ([x] { return ! x->windowManagerName().empty(); }, wanted ? 5000 : 0), wanted)
            << "the display's window manager is not the one this run wants";
        yndwindow::resetPrivateHome();
        processor.prepareToPlay (48000.0, 512);
    }

    void open()
    {
        editor.reset (dynamic_cast<TesselEditor*> (processor.createEditor()));
        ASSERT_NE (editor, nullptr);
        window = std::make_unique<yndwindow::DesktopWindow> (*editor);
        window->addKeyListener (&passedOn);
        person = std::make_unique<yndwindow::Person> (*editor);
        ASSERT_TRUE (pumpUntil ([this] { return editor->isShowing(); }, 3000));
        pump (400);
    }

    void close()
    {
        person.reset();
        if (window != nullptr)
            window->removeKeyListener (&passedOn);
        window.reset();
        editor.reset();
        pump (100);
    }

    void TearDown() override { close(); }

    YNDProcessor processor;
    std::unique_ptr<TesselEditor> editor;
    std::unique_ptr<yndwindow::DesktopWindow> window;
    std::unique_ptr<yndwindow::Person> person;
    PassedOn passedOn;
};

TEST_F (EditorKeys, KeepsWhatItHandlesAndPassesTheRestOn)
{
    const auto armDistance = [this] {
        yndwindow::Pointer().click (person->onScreen (distanceKnob), 3);
        ASSERT_TRUE (person->pickMenuItem ("MIDI Learn"));
        ASSERT_TRUE (pumpUntil ([this] { return editor->learnTarget == "distance"; }, 3000));
    };
    const auto openNotices = [this] {
        person->click (settingsKey, "Settings");
        ASSERT_TRUE (person->pickMenuItem (juce::String::fromUTF8 ("Third-party notices\xe2\x80\xa6")));
        ASSERT_TRUE (pumpUntil ([this] { return editor->notices.isShowing(); }, 3000));
    };

    struct Case
    {
        const char* what;
        std::function<void()> before;
        const char* keys;
        bool passedOn;
        std::function<bool()> after;
    };
    const Case cases[] = {
        { "Escape with nothing armed goes on to the host", [this] { person->click (sceneSpot, ""); }, "Escape",
          true, [] { return true; } },
        { "Escape after MIDI Learn from the popup only disarms", armDistance, "Escape", false,
          [this] { return editor->learnTarget.isEmpty() && processor.midiLearn.uiMode.load() == 0; } },
        { "Escape closes the notices panel", openNotices, "Escape", false,
          [this] { return ! editor->notices.isVisible(); } },
        { "A plain letter goes through the open panel and the window to the host", openNotices, "x", true,
          [this] { return editor->notices.isVisible(); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        open();
        c.before();
        if (HasFatalFailure())
            return;
        const auto settings = settingsOf (processor);
        passedOn.keys.clear();

        ASSERT_TRUE (yndwindow::typeKeys (c.keys));
        EXPECT_TRUE (pumpUntil (c.after, 3000));
        if (c.passedOn)
            EXPECT_TRUE (pumpUntil ([this] { return ! passedOn.keys.isEmpty(); }, 3000)) << "the key was swallowed";
        else
        {
            pump (200);
            EXPECT_TRUE (passedOn.keys.isEmpty()) << "the window let the key go: "
                                                  << passedOn.keys.getFirst().getTextDescription();
        }
        EXPECT_EQ (settingsOf (processor), settings) << "a key changed a parameter";
        close();
    }
}

// The host's own second window, with a text field the keyboard can rest in.
class HostWindow : public juce::Component
{
public:
    HostWindow()
    {
        setBounds (1100, 80, 320, 120);
        field.setBounds (20, 40, 280, 28);
        addAndMakeVisible (field);
        addToDesktop (0);
        setVisible (true);
    }
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::darkgrey); }

    juce::TextEditor field;
};

// Another program that takes the keyboard and keeps it until it is ended.
struct AnotherProgram
{
    AnotherProgram()
    {
        started = process.start (juce::StringArray { YND_KEYBOARD_TAKER });
        // It prints "ready" once its window has the keyboard.
        char line[6] = {};
        ready = started && process.readProcessOutput (line, (int) sizeof (line)) == (int) sizeof (line);
    }
    ~AnotherProgram() { process.kill(); }

    juce::ChildProcess process;
    bool started = false, ready = false;
};

// After a choice in one of its popups (or a button of an alert) the window takes
// the keyboard back from the host's own windows, here this program's; after a
// popup that was dismissed it leaves it there, and it never takes it from
// another program. Called directly: no user can time another program's grab.
TEST_F (EditorKeys, AChoiceTakesTheKeyboardFromTheHostNeverFromAnotherProgram)
{
    open();
    auto* x = yndwindow::display();
    const auto editorWindow = (unsigned long) (juce::pointer_sized_uint) editor->getPeer()->getNativeHandle();
    HostWindow host;
    pump (300);

    for (const bool chosen : { false, true })
    {
        SCOPED_TRACE (chosen ? "closed with a choice" : "dismissed");
        yndwindow::Pointer().click (host.field);
        ASSERT_TRUE (pumpUntil ([&] { return host.field.hasKeyboardFocus (false); }, 3000))
            << "the host's field did not get the keyboard";
        editor->takeKeyboardBack (nullptr, chosen);
        pump (300);
        EXPECT_EQ (editor->hasKeyboardFocus (true), chosen);
        EXPECT_EQ (x->inputFocus() == editorWindow, chosen);
        EXPECT_EQ (host.field.hasKeyboardFocus (false), ! chosen);
    }

    AnotherProgram other;
    ASSERT_TRUE (other.ready) << "cannot start " << YND_KEYBOARD_TAKER;
    const bool left = pumpUntil ([&] { return ! editor->hasKeyboardFocus (true) && x->inputFocus() != editorWindow
                                               && x->inputFocus() != 0; },
                                 3000);
    ASSERT_TRUE (left) << "the other program did not get the keyboard";
    const auto others = x->inputFocus();
    editor->takeKeyboardBack (nullptr, true);
    pump (300);
    EXPECT_EQ (x->inputFocus(), others) << "the window took the keyboard from another program";
    EXPECT_FALSE (editor->hasKeyboardFocus (true));
}
} // namespace
