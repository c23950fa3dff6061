// Keys typed into the plug-in's window as a host shows it, after its popups,
// alerts, file dialog and notices panel: the built VST3 loaded through JUCE's
// VST3 hosting, its window embedded (XEmbed) in a desktop window on a real X
// display, the pointer moved and clicked through XTEST and the keys typed with
// xdotool. What happened is read from outside the plug-in: the parameter values
// in the state the host saves, MIDI through the plug-in's audio path, windows
// and pixels on the screen.
//
// ctest runs it with no window manager and under openbox: which X window has
// the keyboard after a popup closes is settled between the window manager, the
// host and the plug-in. Pictures: <build>/contact-sheets/host-keys-*.png.
#include "Keyboard.h"
#include "PopupMenus.h"
#include "WindowTestSupport.h"

#include "host/PluginHost.h"

#include <juce_gui_extra/juce_gui_extra.h>

#include <gtest/gtest.h>

namespace
{
using yndwindow::MenuRows;
using yndwindow::pump;
using yndwindow::pumpUntil;

// The host's window: a plain desktop window holding the plug-in's editor, and a
// text field of the host's own beside it.
class HostWindow : public juce::Component
{
public:
    explicit HostWindow (juce::AudioProcessorEditor& editorToShow) : editor (editorToShow)
    {
        setOpaque (true);
        setBounds (0, 0, 1300, 820);
        addAndMakeVisible (editor);
        textField.setBounds (1000, 700, 260, 28);
        addAndMakeVisible (textField);
        addToDesktop (0);
        setVisible (true);
    }

    ~HostWindow() override { removeChildComponent (&editor); }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::darkgrey); }

    juce::TextEditor textField;

private:
    juce::AudioProcessorEditor& editor;
};

using R = MenuRows::Row;
// Right-click on a knob with nothing mapped: its name, MIDI Learn, no controller mapped, clear all.
const MenuRows learnMenu { { R::header, R::item, R::item, R::separator, R::item } };
constexpr size_t learnRow = 1;
// SETTINGS: window size; the MIDI section; the notices; about and version.
const MenuRows settingsMenu { { R::item, R::separator, R::header, R::item, R::item, R::separator, R::item,
                                R::separator, R::item, R::item } };
constexpr size_t windowSizeRow = 0, noticesRow = 6;
const MenuRows windowSizeMenu { { R::item, R::item, R::item, R::item, R::item } };
constexpr size_t percent125Row = 2;
// The User submenu with one preset file.
const MenuRows onePresetMenu { { R::item } };

// Canvas positions of what the tests use (the window starts at 960 x 600, scale 1).
const juce::Point<int> distanceKnob { 168, 318 }, spaceKnob { 792, 318 }, saveKey { 286, 20 },
    presetField { 412, 20 }, settingsKey { 890, 20 }, sceneSpot { 480, 420 }, noticesText { 300, 200 },
    besideThePanel { 60, 300 };

// The left edge of the scene, outside the notices panel, which dims it.
const juce::Rectangle<int> sceneEdge { 10, 60, 80, 460 };

double meanBrightness (const juce::Image& image)
{
    double sum = 0.0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            sum += image.getPixelAt (x, y).getPerceivedBrightness();
    return sum / juce::jmax (1, image.getWidth() * image.getHeight());
}

bool underWindowManager()
{
    return juce::SystemStats::getEnvironmentVariable ("YND_WINDOW_MANAGER", {}).isNotEmpty();
}

class HostKeys : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { yndwindow::deleteContactSheets ("host-keys-" + variant() + "-*.png"); }

    void SetUp() override
    {
        if (yndwindow::display() == nullptr)
            GTEST_SKIP() << yndwindow::noDisplayReason();
        ASSERT_TRUE (yndwindow::display()->hasPointerInput()) << "the X server has no XTEST extension";
        auto* x = yndwindow::display();
        const bool wanted = underWindowManager();
        ASSERT_EQ (pumpUntil ([x] { return ! x->windowManagerName().empty(); }, wanted ? 5000 : 0), wanted)
            << "the display's window manager is not the one this run wants";
        yndwindow::resetPrivateHome();

        juce::String error;
        plugin = host.load (juce::File (YND_BUNDLE_PATH), 48000.0, 512, error);
        ASSERT_NE (plugin, nullptr) << error;
        plugin->prepareToPlay (48000.0, 512);
        open();
    }

    void TearDown() override
    {
        close();
        if (plugin != nullptr)
            plugin->releaseResources();
        plugin.reset();
    }

    void open()
    {
        editor.reset (plugin->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        window = std::make_unique<HostWindow> (*editor);
        ASSERT_TRUE (pumpUntil ([this] { return windowIs (960, 600); }, 5000)) << "the plug-in's window never showed";
        pump (400);
        windowsAtOpening.clear();
        for (const auto& w : yndwindow::display()->topWindows())
            windowsAtOpening.push_back (w.id);
    }

    void close()
    {
        window.reset();
        editor.reset();
        pump (100);
    }

    // The plug-in's own native window, inside the host's embedding window.
    unsigned long pluginWindow() const
    {
        if (editor != nullptr)
            for (auto* child : editor->getChildren())
                if (auto* embed = dynamic_cast<juce::XEmbedComponent*> (child))
                {
                    const auto inner = yndwindow::display()->childWindows (embed->getHostWindowID());
                    return inner.size() == 1 ? inner[0] : 0;
                }
        return 0;
    }

    bool windowIs (int width, int height) const
    {
        int w = 0, h = 0;
        const auto id = pluginWindow();
        return id != 0 && yndwindow::display()->windowSize (id, w, h) && w == width && h == height;
    }

    // Screen position of a canvas position at the window's current scale.
    juce::Point<int> onScreen (juce::Point<int> canvas) const
    {
        int x = 0, y = 0, w = 0, h = 0;
        const auto id = pluginWindow();
        yndwindow::display()->windowOrigin (id, x, y);
        yndwindow::display()->windowSize (id, w, h);
        const double scale = w / 960.0;
        return { x + juce::roundToInt (canvas.x * scale), y + juce::roundToInt (canvas.y * scale) };
    }

    void click (juce::Point<int> canvas, int button = 1) { pointer.click (onScreen (canvas), button); }

    void dragUp (juce::Point<int> canvas, int pixels) { pointer.dragUp (onScreen (canvas), pixels); }

    // Moves SPACE with the pointer: the change Ctrl+Z is to undo.
    double dragSpace()
    {
        const double before = parameter ("space");
        dragUp (spaceKnob, 80);
        EXPECT_GT (std::abs (parameter ("space") - before), 0.05) << "the drag did not move SPACE";
        return before;
    }

    // Windows on the screen that are not popups: the host's, alerts and dialogs.
    std::vector<unsigned long> windowsShowing() const
    {
        std::vector<unsigned long> ids;
        for (const auto& w : yndwindow::display()->topWindows())
            if (! w.overrideRedirect)
                ids.push_back (w.id);
        return ids;
    }

    // A popup of the plug-in is open: one that was not there when the window opened.
    bool anyPopupOpen() const { return yndwindow::anyPopupBeyond (windowsAtOpening); }

    // Clicks a menu row as a person does; then waits for the popups to go.
    void clickMenuRow (juce::Point<int> row)
    {
        EXPECT_TRUE (hand.clickRow (row, windowsAtOpening)) << "a popup stayed open";
    }

    // Opens a popup by clicking a canvas position and picks one of its rows.
    void pickFromMenu (juce::Point<int> canvas, int button, const MenuRows& rows, size_t row)
    {
        const auto before = yndwindow::popupsShowing();
        click (canvas, button);
        const auto menu = yndwindow::waitForMenu (before, rows);
        ASSERT_FALSE (menu.isEmpty()) << "the popup did not open";
        clickMenuRow ({ menu.getCentreX(), menu.getY() + rows.centreOf (row) });
    }

    // The same through a submenu: a row of the first menu opens it, a row of it is picked.
    void pickFromSubmenu (juce::Point<int> canvas, const MenuRows& rows, size_t row, const MenuRows& subRows,
                          size_t subRow)
    {
        const auto before = yndwindow::popupsShowing();
        click (canvas);
        const auto menu = yndwindow::waitForMenu (before, rows);
        ASSERT_FALSE (menu.isEmpty()) << "the popup did not open";
        pickInSubmenu ({ menu.getCentreX(), menu.getY() + rows.centreOf (row) }, subRows, subRow);
    }

    void pickInSubmenu (juce::Point<int> row, const MenuRows& subRows, size_t subRow)
    {
        const auto sub = hand.openSubmenu (row, subRows);
        ASSERT_FALSE (sub.isEmpty()) << "the submenu did not open";
        EXPECT_TRUE (hand.clickSubmenuRow (row, sub, subRows, subRow, windowsAtOpening)) << "a popup stayed open";
    }

    // SAVE opens the file dialog (the library's own, on a system without one), and
    // these keys close it.
    void saveThroughTheDialog (const juce::String& keys)
    {
        const auto windows = windowsShowing().size();
        click (saveKey);
        ASSERT_TRUE (pumpUntil ([&] { return windowsShowing().size() == windows + 1; }, 3000))
            << "no file dialog opened";
        pump (300);
        photograph ("save-dialog");
        type (keys);
        ASSERT_TRUE (pumpUntil ([&] { return windowsShowing().size() == windows; }, 3000))
            << keys << " did not close the file dialog";
    }

    void type (const juce::String& keys) { ASSERT_TRUE (yndwindow::typeKeys (keys)) << "xdotool did not type " << keys; }

    // The plug-in's own value of a parameter, as the state the host saves holds it.
    double parameter (const juce::String& id) const
    {
        juce::MemoryBlock saved;
        plugin->getStateInformation (saved);
        const auto document = juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize());
        if (document == nullptr || document->getChildByName ("IComponent") == nullptr)
            return -1.0;
        juce::MemoryBlock component;
        component.fromBase64Encoding (document->getChildByName ("IComponent")->getAllSubText());
        const auto state = juce::AudioProcessor::getXmlFromBinary (component.getData(), (int) component.getSize());
        if (state != nullptr)
            for (auto* p : state->getChildWithTagNameIterator ("PARAM"))
                if (p->getStringAttribute ("id") == id)
                    return p->getDoubleAttribute ("value");
        return -1.0;
    }

    bool parameterIs (const juce::String& id, double value) const { return std::abs (parameter (id) - value) < 1e-6; }

    // A controller moved on the MIDI input: one block through the plug-in's audio path.
    void moveController (int number, int value)
    {
        juce::AudioBuffer<float> audio (2, 512);
        audio.clear();
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::controllerEvent (1, number, value), 0);
        plugin->processBlock (audio, midi);
    }

    // The plug-in's window and the windows it opened, as host-keys-<variant>-<name>.png.
    void photograph (const juce::String& name)
    {
        pump (250);
        auto area = juce::Rectangle<int>::leftTopRightBottom (onScreen ({ 0, 0 }).x, onScreen ({ 0, 0 }).y,
                                                              onScreen ({ 960, 600 }).x, onScreen ({ 960, 600 }).y);
        for (const auto& w : yndwindow::display()->topWindows())
            if (std::find (windowsAtOpening.begin(), windowsAtOpening.end(), w.id) == windowsAtOpening.end())
                area = area.getUnion ({ w.x, w.y, w.width, w.height });
        yndwindow::saveContactSheet (yndwindow::screenshot (area.expanded (8)), "host-keys-" + variant() + "-" + name);
    }

    static juce::String variant() { return underWindowManager() ? "openbox" : "plain"; }

    double sceneEdgeBrightness() const
    {
        const auto a = onScreen (sceneEdge.getTopLeft()), b = onScreen (sceneEdge.getBottomRight());
        return meanBrightness (yndwindow::screenshot ({ a, b }));
    }

    // Which X window has the keyboard, for failure messages.
    juce::String keyboardOwner() const
    {
        return "the X focus is on window 0x" + juce::String::toHexString ((juce::int64) yndwindow::display()->inputFocus())
               + ", the plug-in's window is 0x" + juce::String::toHexString ((juce::int64) pluginWindow());
    }

    yndhost::PluginHost host;
    std::unique_ptr<juce::AudioPluginInstance> plugin;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    std::unique_ptr<HostWindow> window;
    yndwindow::Pointer pointer;
    yndwindow::MenuHand hand { pointer };
    // What was on the screen when the window opened (a window manager keeps windows of its own).
    std::vector<unsigned long> windowsAtOpening;
};

// Right-click DISTANCE, MIDI Learn, Escape: a controller moved afterwards is not
// learned. Once with Escape straight after the popup, once after a click on the
// scene; then, armed and not disarmed, the same controller is learned.
TEST_F (HostKeys, EscapeDisarmsMidiLearnAfterThePopup)
{
    const int controller = 21;
    for (const bool clickFirst : { false, true })
    {
        SCOPED_TRACE (clickFirst ? "Escape after a click on the scene" : "Escape straight after the popup");
        pickFromMenu (distanceKnob, 3, learnMenu, learnRow);
        if (clickFirst)
            click (sceneSpot);
        type ("Escape");
        pump (200);

        const double before = parameter ("distance");
        for (const int value : { 0, 127 })
        {
            moveController (controller, value);
            pump (300); // several ticks of the manager's 60 Hz timer, which would assign it
        }
        EXPECT_TRUE (parameterIs ("distance", before)) << "the controller was learned; " << keyboardOwner();
    }

    pickFromMenu (distanceKnob, 3, learnMenu, learnRow);
    EXPECT_TRUE (pumpUntil (
        [&] {
            moveController (controller, 127);
            return parameterIs ("distance", 1.0);
        },
        3000))
        << "an armed DISTANCE did not learn the controller";
}

// SETTINGS > notices: Ctrl+Z still reaches the window while the panel is open,
// and Escape closes it. Once straight away, once after a click in the panel's text.
TEST_F (HostKeys, NoticesPanelTakesEscapeAndPassesOtherKeys)
{
    pump (250);
    const auto plain = sceneEdgeBrightness();
    for (const bool clickText : { false, true })
    {
        SCOPED_TRACE (clickText ? "after a click in the panel's text" : "straight after the popup");
        const auto name = juce::String (clickText ? "notices-after-click" : "notices");
        const double space = dragSpace();

        pickFromMenu (settingsKey, 1, settingsMenu, noticesRow);
        ASSERT_TRUE (pumpUntil ([&] { return sceneEdgeBrightness() < 0.7 * plain; }, 3000))
            << "the notices panel did not open";
        if (clickText)
            click (noticesText);
        photograph (name + "-open");

        type ("ctrl+z");
        EXPECT_TRUE (pumpUntil ([&] { return parameterIs ("space", space); }, 3000))
            << "Ctrl+Z did not undo the drag while the panel was open; " << keyboardOwner();

        type ("Escape");
        EXPECT_TRUE (pumpUntil ([&] { return sceneEdgeBrightness() > 0.9 * plain; }, 3000))
            << "Escape did not close the panel; " << keyboardOwner();
        photograph (name + "-after-escape");
        if (sceneEdgeBrightness() < 0.9 * plain)
            click (besideThePanel); // closes it for the next round
    }
}

// With a popup of the plug-in open, the user goes to the host's text field: the
// keys typed next land there, not in the plug-in's window. With no window
// manager the popup closes as the keyboard leaves (under openbox the library
// keeps it open), and the window does not take the keyboard back.
TEST_F (HostKeys, LeavesTheKeyboardWithTheHostsTextField)
{
    const auto before = yndwindow::popupsShowing();
    click (settingsKey);
    ASSERT_FALSE (yndwindow::waitForMenu (before, settingsMenu).isEmpty()) << "the popup did not open";
    pointer.click (window->textField.getScreenBounds().getCentre());
    if (! underWindowManager())
        ASSERT_TRUE (pumpUntil ([this] { return ! anyPopupOpen(); }, 3000)) << "the popup stayed open";
    pump (300);

    type ("a b c");
    EXPECT_TRUE (pumpUntil ([this] { return window->textField.getText() == "abc"; }, 3000))
        << "the host's field holds \"" << window->textField.getText() << "\"; " << keyboardOwner();
}

// After a popup, an alert or a file dialog closes, Ctrl+Z undoes the last drag
// without a click into the window first.
TEST_F (HostKeys, ShortcutsActAfterPopupsAlertsAndDialogs)
{
    const auto presets = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
                             .getChildFile ("Halvern/Yondering/Presets");
    struct Case
    {
        const char* what;
        std::function<void()> closeSomething;
    };
    const Case cases[] = {
        { "SETTINGS > Window size > 125 %",
          [this] {
              pickFromSubmenu (settingsKey, settingsMenu, windowSizeRow, windowSizeMenu, percent125Row);
              ASSERT_TRUE (pumpUntil ([this] { return windowIs (1200, 750); }, 3000)) << "the window did not grow";
          } },
        { "the alert of a damaged preset from the User submenu, closed with Return",
          [&, this] {
              ASSERT_TRUE (presets.createDirectory());
              ASSERT_TRUE (presets.getChildFile ("Damaged.yonderingpreset").replaceWithText ("not a preset"));
              // The preset field's popup ends with the User submenu.
              const auto before = yndwindow::popupsShowing();
              click (presetField);
              const auto menu = yndwindow::waitForPopup (before, [] (const yndwindow::TopWindow& w) { return w.height > 100; });
              ASSERT_FALSE (menu.isEmpty()) << "the preset popup did not open";
              const auto windows = windowsShowing().size();
              pickInSubmenu ({ menu.getCentreX(), menu.getBottom() - MenuRows::border - 14 }, onePresetMenu, 0);
              ASSERT_TRUE (pumpUntil ([&] { return windowsShowing().size() == windows + 1; }, 3000))
                  << "no alert opened";
              photograph ("alert");
              type ("Return");
              ASSERT_TRUE (pumpUntil ([&] { return windowsShowing().size() == windows; }, 3000))
                  << "Return did not close the alert";
          } },
        { "the save dialog, cancelled with Escape", [this] { saveThroughTheDialog ("Escape"); } },
        { "the save dialog, confirmed with Return",
          [&, this] {
              saveThroughTheDialog ("Return");
              EXPECT_TRUE (presets.getChildFile ("Behind The Lead.yonderingpreset").existsAsFile()) << "nothing saved";
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const double space = dragSpace();
        c.closeSomething();
        if (HasFatalFailure())
            return;
        pump (200);
        type ("ctrl+z");
        EXPECT_TRUE (pumpUntil ([&] { return parameterIs ("space", space); }, 3000))
            << "Ctrl+Z did not undo the drag; " << keyboardOwner();
        // A fresh window for the next case, at the first size.
        close();
        yndwindow::resetPrivateHome();
        open();
    }
}
} // namespace
