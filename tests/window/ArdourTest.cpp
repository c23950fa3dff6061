// The plug-in in Ardour 7, a host unlike JUCE's own, as a user meets it: a
// session with the plug-in on a track, Ardour's window and the plug-in's on a
// real X display under openbox, the pointer moved and clicked through XTEST and
// keys typed with xdotool. What happened is read from the session Ardour saves
// (the plug-in's state, Ardour's preset display, Ardour's own markers) and from
// which X window has the keyboard. Pictures: <build>/contact-sheets/ardour-*.png.
#include "ArdourSession.h"
#include "Keyboard.h"
#include "PopupMenus.h"
#include "WindowTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using yndwindow::MenuRows;
using yndwindow::pump;
using yndwindow::pumpUntil;

using R = MenuRows::Row;
// MENU: the uncategorised preset; the five categories; User; the commands.
const MenuRows presetMenu { { R::item, R::separator, R::item, R::item, R::item, R::item, R::item, R::separator,
                              R::item, R::separator, R::item, R::item, R::item, R::item, R::separator, R::item } };
constexpr size_t videoRow = 4;
const MenuRows videoMenu { { R::item, R::item, R::item, R::item, R::item } };
constexpr size_t farShoutRow = 1;
constexpr int farShout = 4;
// SETTINGS and its window sizes.
const MenuRows settingsMenu { { R::item, R::separator, R::header, R::item, R::item, R::separator, R::item,
                                R::separator, R::item, R::item } };
constexpr size_t windowSizeRow = 0;
const MenuRows windowSizeMenu { { R::item, R::item, R::item, R::item, R::item } };
constexpr size_t percent125Row = 2;
// A knob's right-click menu with nothing mapped.
const MenuRows learnMenu { { R::header, R::item, R::item, R::separator, R::item } };

// The longest wait for what a user sees happen: Ardour and the plug-in on a busy
// machine may take that long. A bound, not a pause: each wait ends as soon as
// it happened.
constexpr int slowest = 20000;

// Canvas positions (the window opens at 960 x 600, scale 1).
const juce::Point<int> menuKey { 254, 20 }, nextKey { 570, 20 }, settingsKey { 890, 20 }, distanceKnob { 168, 318 },
    spaceKnob { 792, 318 };

class InArdour : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { yndwindow::deleteContactSheets ("ardour-*.png"); }

    void SetUp() override
    {
        if (yndwindow::display() == nullptr)
            GTEST_SKIP() << yndwindow::noDisplayReason();
        ASSERT_TRUE (yndwindow::display()->hasPointerInput()) << "the X server has no XTEST extension";
        ASSERT_TRUE (pumpUntil ([] { return ! yndwindow::display()->windowManagerName().empty(); }, 5000))
            << "Ardour is checked under a window manager, as its users run it";
        yndwindow::resetPrivateHome();
        const auto made = ardour.make (juce::File (YND_BUNDLE_PATH));
        ASSERT_TRUE (made.isEmpty()) << made;
        const auto started = ardour.start();
        ASSERT_TRUE (started.isEmpty()) << started;
    }

    void TearDown() override { ardour.stop(); }

    juce::Rectangle<int> viewArea() const
    {
        int x = 0, y = 0, w = 0, h = 0;
        yndwindow::display()->windowOrigin (ardour.view(), x, y);
        yndwindow::display()->windowSize (ardour.view(), w, h);
        return { x, y, w, h };
    }

    // Screen position of a canvas position at the window's current scale.
    juce::Point<int> onScreen (juce::Point<int> canvas) const
    {
        const auto area = viewArea();
        const double scale = area.getWidth() / 960.0;
        return area.getPosition() + juce::Point<int> (juce::roundToInt (canvas.x * scale),
                                                      juce::roundToInt (canvas.y * scale));
    }

    // A spot of Ardour's main window that the plug-in's window does not cover.
    juce::Point<int> inArdoursWindow() const
    {
        int x = 0, y = 0, w = 0, h = 0;
        yndwindow::display()->windowOrigin (ardour.mainWindow(), x, y);
        yndwindow::display()->windowSize (ardour.mainWindow(), w, h);
        return { x + w - 150, y + h / 2 };
    }

    void click (juce::Point<int> canvas, int button = 1) { pointer.click (onScreen (canvas), button); }

    // The pointer arrives and clicks at once, as a fast hand does.
    static void clickOnArrival (juce::Point<int> at, int button = 1)
    {
        auto* x = yndwindow::display();
        x->movePointer (at.x, at.y);
        x->pressButton (button, true);
        x->pressButton (button, false);
    }

    void dragUp (juce::Point<int> canvas, int pixels)
    {
        pointer.dragUp (onScreen (canvas), pixels);
        pump (80); // another process's window: let it take the release in
    }

    // Opens a popup from a canvas position and picks a row of its submenu.
    bool pickFromSubmenu (juce::Point<int> canvas, const MenuRows& rows, size_t row, const MenuRows& subRows,
                          size_t subRow)
    {
        const auto before = yndwindow::popupsShowing();
        click (canvas);
        const auto menu = yndwindow::waitForMenu (before, rows, slowest);
        if (menu.isEmpty())
            return false;
        const juce::Point<int> rowCentre (menu.getCentreX(), menu.getY() + rows.centreOf (row));
        const auto sub = hand.openSubmenu (rowCentre, subRows);
        return ! sub.isEmpty() && hand.clickSubmenuRow (rowCentre, sub, subRows, subRow, before);
    }

    bool keyboardIsInThePlugin() const { return yndwindow::display()->inputFocus() == ardour.view(); }

    juce::String keyboardOwner() const
    {
        return "the X focus is on window 0x" + juce::String::toHexString ((juce::int64) yndwindow::display()->inputFocus())
               + "; the plug-in's window is 0x" + juce::String::toHexString ((juce::int64) ardour.view())
               + ", Ardour's main window 0x" + juce::String::toHexString ((juce::int64) ardour.mainWindow());
    }

    // A marker on Ardour's timeline (Tab in its main window): Ardour's own undo would take it away.
    void addMarkerInArdour()
    {
        ASSERT_TRUE (ardour.activate (ardour.mainWindow()));
        ASSERT_TRUE (yndwindow::typeKeys ("Tab"));
        pump (300);
    }

    void photograph (const juce::String& name)
    {
        pump (300);
        int w = 0, h = 0;
        yndwindow::display()->screenSize (w, h);
        yndwindow::saveContactSheet (yndwindow::screenshot ({ 0, 0, juce::jmin (w, 1700), juce::jmin (h, 1000) }),
                                     "ardour-" + name);
    }

    yndwindow::ArdourSession ardour;
    yndwindow::Pointer pointer;
    yndwindow::MenuHand hand { pointer };
};

// A pick in a submenu of the plug-in's popups leaves the keyboard in the
// plug-in's window: Ctrl+Z then undoes in the plug-in, and Ardour's own undo
// does not run (its marker stays).
TEST_F (InArdour, AfterASubmenuPickTheKeysGoToThePlugin)
{
    addMarkerInArdour();
    if (HasFatalFailure())
        return;

    // MENU > Video > Far Shout, then Ctrl+Z: back to the first preset.
    ASSERT_TRUE (pickFromSubmenu (menuKey, presetMenu, videoRow, videoMenu, farShoutRow))
        << "MENU > Video > Far Shout could not be picked";
    photograph ("after-submenu-pick");
    EXPECT_TRUE (keyboardIsInThePlugin()) << "after MENU > Video > Far Shout " << keyboardOwner();
    yndwindow::typeKeys ("ctrl+z");
    auto saved = ardour.save();
    ASSERT_TRUE (saved.found) << saved.problem << " (" << ardour.sessionFile().getFullPathName() << ")";
    EXPECT_EQ (saved.program, 0) << "Ctrl+Z did not undo the pick in the plug-in";
    EXPECT_EQ (saved.markers, 1) << "Ctrl+Z ran Ardour's own undo";

    // A SPACE drag, SETTINGS > Window size > 125 %, then Ctrl+Z: SPACE goes back.
    const double space = saved.parameters["space"];
    dragUp (spaceKnob, 80);
    ASSERT_TRUE (pickFromSubmenu (settingsKey, settingsMenu, windowSizeRow, windowSizeMenu, percent125Row))
        << "SETTINGS > Window size > 125 % could not be picked";
    EXPECT_TRUE (pumpUntil ([this] { return viewArea().getWidth() == 1200; }, slowest)) << "the window did not grow";
    EXPECT_TRUE (keyboardIsInThePlugin()) << "after SETTINGS > Window size > 125 % " << keyboardOwner();
    photograph ("after-window-size");
    yndwindow::typeKeys ("ctrl+z");
    saved = ardour.save();
    EXPECT_NEAR (saved.parameters["space"], space, 1e-6) << "Ctrl+Z did not undo the SPACE drag";
    EXPECT_EQ (saved.markers, 1) << "Ctrl+Z ran Ardour's own undo";
}

// The first click on MENU (or right-click on a knob) opens its popup, however fast
// the pointer came from Ardour's own window: each round clicks Ardour's main
// window, then arrives on the plug-in and clicks in the same instant.
TEST_F (InArdour, FirstClicksOpenThePopups)
{
    struct Target
    {
        const char* what;
        juce::Point<int> canvas;
        int button;
        const MenuRows& rows;
        int rounds;
    };
    const Target targets[] = { { "MENU", menuKey, 1, presetMenu, 24 },
                               { "a right-click on DISTANCE", distanceKnob, 3, learnMenu, 8 } };
    for (const auto& target : targets)
    {
        int lost = 0;
        for (int round = 0; round < target.rounds; ++round)
        {
            pointer.click (inArdoursWindow());
            pump (300);
            const auto before = yndwindow::popupsShowing();
            clickOnArrival (onScreen (target.canvas), target.button);
            const bool opened = ! yndwindow::waitForMenu (before, target.rows, 3000).isEmpty();
            pump (300); // a popup that closes itself does so within this
            if (! opened || ! yndwindow::anyPopupBeyond (before))
                ++lost;
            yndwindow::typeKeys ("Escape");
            pumpUntil ([&] { return ! yndwindow::anyPopupBeyond (before); }, 2000);
        }
        EXPECT_EQ (lost, 0) << lost << " of " << target.rounds << " first clicks: " << target.what << " opened nothing";
    }
}

// Ardour's preset selector follows the presets chosen in the window, without
// its mark of modified settings; a preset chosen in the selector loads in the
// plug-in as before.
TEST_F (InArdour, ThePresetSelectorFollowsTheWindow)
{
    struct Step
    {
        const char* what;
        std::function<bool()> choose;
        int program;
        const char* name;
    };
    const Step steps[] = {
        { "the next arrow", [this] { click (nextKey); return true; }, 1, "Vocal / Louder Is Farther" },
        { "MENU > Video > Far Shout",
          [this] { return pickFromSubmenu (menuKey, presetMenu, videoRow, videoMenu, farShoutRow); }, farShout,
          "Video / Far Shout" },
        // Ardour's list opens on the current preset and holds the presets by
        // name: the third is Drums / Stairwell Drums.
        { "Ardour's selector > Drums / Stairwell Drums",
          [this] {
              int x = 0, y = 0;
              yndwindow::display()->windowOrigin (ardour.pluginWindow(), x, y);
              pointer.click ({ x + 709, y + 16 });
              pump (500);
              return yndwindow::typeKeys ("Home Down Down Return");
          },
          2, "Drums / Stairwell Drums" },
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        ASSERT_TRUE (step.choose());
        pump (500);
        photograph ("selector-" + juce::String (step.program));
        const auto saved = ardour.save();
        ASSERT_TRUE (saved.found) << saved.problem;
        EXPECT_EQ (saved.program, step.program);
        EXPECT_EQ (saved.presetLabel, step.name);
        EXPECT_FALSE (saved.presetModified) << "Ardour marks the preset modified";
    }
}

// Closing the plug-in's window with the keyboard in it never ends Ardour: right
// after a click into it, right after a pick in a submenu and with a popup open,
// the window closes through the window manager, as by its close button, and
// opens again from the mixer. Afterwards the session still saves. First, a
// request of the plug-in's that fails for certain, as Ardour's X error handler
// would end Ardour over it: a drag from a window that closed meanwhile.
TEST_F (InArdour, ClosingThePluginsWindowNeverEndsArdour)
{
    for (int drag = 0; drag < 3; ++drag)
    {
        yndwindow::display()->dragFromClosedWindow (ardour.view());
        pump (300);
    }
    ASSERT_TRUE (ardour.isRunning()) << "Ardour ended on a drag from a window that had closed";

    struct Case
    {
        const char* what;
        std::function<bool()> before;
        int closes;
    };
    const Case cases[] = {
        { "right after a click into it", [this] { click ({ 480, 420 }); return true; }, 12 },
        { "right after a submenu pick",
          [this] { return pickFromSubmenu (menuKey, presetMenu, videoRow, videoMenu, farShoutRow); }, 8 },
        { "with a popup open",
          [this] {
              const auto before = yndwindow::popupsShowing();
              click (menuKey);
              return ! yndwindow::waitForMenu (before, presetMenu, slowest).isEmpty();
          },
          12 },
    };
    ardour.showMixer();
    int closes = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        for (int round = 0; round < c.closes; ++round)
        {
            ASSERT_TRUE (c.before()) << "the plug-in's window did not answer before close " << closes + 1;
            EXPECT_TRUE (keyboardIsInThePlugin()) << "before close " << closes + 1 << " " << keyboardOwner();
            ASSERT_TRUE (ardour.closePluginWindow()) << "the plug-in's window did not close";
            ++closes;
            pump (150);
            ASSERT_TRUE (ardour.isRunning()) << "Ardour ended at close " << closes;
            ASSERT_TRUE (ardour.reopenPluginWindow()) << "the plug-in's window did not open again";
            pump (150);
        }
    }
    photograph ("after-closes");
    const auto saved = ardour.save();
    EXPECT_TRUE (saved.found) << saved.problem;
    EXPECT_TRUE (ardour.isRunning());
}

// A preset and the window size chosen in the window come back after save, quit and reopen.
TEST_F (InArdour, SaveQuitAndReopenKeepThePresetAndTheWindowSize)
{
    click (nextKey);
    ASSERT_TRUE (pickFromSubmenu (settingsKey, settingsMenu, windowSizeRow, windowSizeMenu, percent125Row));
    ASSERT_TRUE (pumpUntil ([this] { return viewArea().getWidth() == 1200; }, slowest)) << "the window did not grow";
    pump (700); // the window scale is stored half a second after the last resize
    const auto saved = ardour.save();
    ASSERT_TRUE (saved.found) << saved.problem;
    ardour.stop();
    const auto started = ardour.start();
    ASSERT_TRUE (started.isEmpty()) << started;
    EXPECT_TRUE (pumpUntil ([this] { return viewArea().getWidth() == 1200 && viewArea().getHeight() == 750; }, slowest))
        << "the window reopened at " << viewArea().getWidth() << " x " << viewArea().getHeight();
    photograph ("reopened");
    EXPECT_NE (saved.program, 0) << "the next key did not change the preset";
    EXPECT_EQ (ardour.save().program, saved.program) << "the preset did not come back";
}
} // namespace
