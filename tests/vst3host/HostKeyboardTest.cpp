// The keyboard in a host with windows of its own, laid out as Ardour lays them
// out: the built VST3 in vst3host::Host, its view in a plug-in window that is a
// utility window transient for the host's main window, in the same process, on
// a real X display. The pointer moves and clicks through XTEST, keys are typed
// with xdotool; which X window has the keyboard, which keys reached the host's
// own windows and the plug-in's saved state tell what happened.
//
// ctest runs it with no window manager and under openbox, which gives the
// keyboard to the host's main window when a popup that had it closes (it passes
// over utility windows), and which asks the host to focus its plug-in window
// on every click into it.
#include "HostedWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace
{
using namespace vst3host;
using namespace vst3host::menus;

constexpr size_t farShoutRow = 1, percent125Row = 2;

class HostKeyboard : public HostedWindow
{
protected:
    bool keyboardIsInThePlugin() { return x->inputFocus() == host->viewWindow(); }

    std::string keyboardOwner()
    {
        const auto hex = [] (unsigned long id) {
            char text[32];
            std::snprintf (text, sizeof (text), "0x%lx", id);
            return std::string (text);
        };
        return "the X focus is on " + hex (x->inputFocus()) + "; the plug-in's window is "
               + hex (host->viewWindow()) + ", the host's main window " + hex (host->mainWindow())
               + " (its focus window " + hex (host->focusWindowOf (host->mainWindow())) + ")";
    }

    bool hostGot (const std::string& key)
    {
        const auto& keys = host->keys();
        return std::any_of (keys.begin(), keys.end(), [&] (const KeyRecord& k) { return k.key == key; });
    }

    // A spot of the host's main window that the plug-in's window does not cover.
    Point inTheHostsWindow()
    {
        int left = 0, top = 0;
        x->windowOrigin (host->mainWindow(), left, top);
        return { left + HostWindows::mainWidth - 40, top + HostWindows::mainHeight - 40 };
    }

    // The pointer arrives and clicks in the same instant, as a fast hand does.
    void clickOnArrival (Point canvas, int button)
    {
        const auto at = onScreen (canvas);
        x->movePointer (at.x, at.y);
        x->pressButton (button, true);
        x->pressButton (button, false);
    }
};

// A pick in a submenu of the plug-in's popups (MENU > Video > Far Shout,
// SETTINGS > Window size > 125 %) leaves the keyboard in the plug-in's window:
// Ctrl+Z then undoes in the plug-in, and no key reaches the host's windows.
TEST_F (HostKeyboard, AfterASubmenuPickTheKeysGoToThePlugin)
{
    struct Case
    {
        const char* what;
        Point opener;
        const MenuRows& rows;
        size_t row;
        const MenuRows& subRows;
        size_t subRow;
        bool undoable; // a preset is an undo step, a window size is not
    };
    const Case cases[] = {
        { "MENU > Video > Far Shout", menuKey, full, videoRow, video, farShoutRow, true },
        { "SETTINGS > Window size > 125 %", settingsKey, settings, windowSizeRow, windowSizes, percent125Row, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto beforeDrag = host->saveState();
        dragUp (spaceKnob, 80);
        settle();
        const auto beforePick = host->saveState();
        pick (c.opener, c.rows, c.row, c.subRows, c.subRow);
        if (HasFatalFailure())
            return;
        settle();
        EXPECT_TRUE (keyboardIsInThePlugin()) << keyboardOwner();

        host->clearKeys();
        ASSERT_TRUE (typeKeys ("ctrl+z"));
        settle();
        EXPECT_FALSE (hostGot ("z")) << "Ctrl+Z went to the host's window";
        // Ctrl+Z undid the pick, or the drag before a pick that is no undo step.
        const auto expected = c.undoable ? beforePick : beforeDrag;
        EXPECT_TRUE (host->saveState() == expected)
            << "Ctrl+Z left " << describe (host->saveState()) << " instead of " << describe (expected);
    }
}

// A popup dismissed by a click in the host's window leaves the keyboard where
// the user went: the next key reaches the host.
TEST_F (HostKeyboard, APopupDismissedInTheHostLeavesTheKeyboardThere)
{
    if (! underWindowManager())
        GTEST_SKIP() << "with no window manager a click gives the host's window no keyboard";
    const auto before = popupsShowing();
    click (menuKey);
    ASSERT_NE (waitForMenu (before, full).id, 0u) << "the popup did not open";
    clickAt (inTheHostsWindow());
    ASSERT_TRUE (host->pumpUntil ([this] { return ! anyPopupOpen(); }, 3000)) << "the popup stayed open";
    host->pump (300);

    host->clearKeys();
    ASSERT_TRUE (typeKeys ("a"));
    EXPECT_TRUE (host->pumpUntil ([this] { return hostGot ("a"); }, 3000))
        << "the key did not reach the host; " << keyboardOwner();
    EXPECT_FALSE (keyboardIsInThePlugin());
}

// The first click on MENU, or right-click on a knob, opens its popup however
// fast the pointer came from the host's window, also when the host takes the
// click's keyboard for its plug-in window only after the plug-in took it.
TEST_F (HostKeyboard, FirstClicksOpenThePopups)
{
    if (! underWindowManager())
        GTEST_SKIP() << "only a window manager asks the host to focus its window on a click";
    host->answerFocusRequestsLate (true);

    struct Target
    {
        const char* what;
        Point canvas;
        int button;
        const MenuRows& rows;
    };
    const Target targets[] = { { "MENU", menuKey, 1, full }, { "a right-click on DISTANCE", distanceKnob, 3, learn } };
    for (const auto& target : targets)
    {
        int lost = 0;
        const int rounds = 6;
        for (int round = 0; round < rounds; ++round)
        {
            clickAt (inTheHostsWindow());
            host->pump (200);
            const auto before = popupsShowing();
            clickOnArrival (target.canvas, target.button);
            const bool opened = waitForMenu (before, target.rows, 1000).id != 0;
            host->pump (300); // a popup that closes itself does so within this
            if (! opened || ! anyPopupOpen())
                ++lost;
            typeKeys ("Escape");
            host->pumpUntil ([this] { return ! anyPopupOpen(); }, 2000);
        }
        EXPECT_EQ (lost, 0) << lost << " of " << rounds << " first clicks: " << target.what << " opened nothing";
    }
}
} // namespace
