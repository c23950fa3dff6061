#pragma once

#include "Vst3Host.h"
#include "XDisplay.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

// The plug-in's window shown by vst3host::Host on a real X display, and a
// person's hand on it: the pointer moved and clicked through XTEST, keys typed
// with xdotool, the window's popup menus found on the screen by their height.
namespace vst3host
{
struct Point
{
    int x, y;
};

// Canvas positions of the window's controls (it opens at 960 x 600, scale 1).
constexpr Point menuKey { 254, 20 }, presetField { 412, 20 }, previousKey { 538, 20 }, nextKey { 570, 20 },
    aKey { 698, 20 }, bKey { 730, 20 }, undoKey { 818, 20 }, redoKey { 850, 20 }, settingsKey { 890, 20 },
    roomSegment { 380, 490 }, distanceKnob { 168, 318 }, spaceKnob { 792, 318 };

// The rows of one of the plug-in's popup menus at menu scale 1, as its look lays
// them out: items 28 high, separators 9, section headers 24, a border of 6
// above and below. The height tells the menu's window apart from other windows.
struct MenuRows
{
    enum Row
    {
        item,
        separator,
        header
    };
    std::vector<Row> rows;

    int height() const;
    int centreOf (size_t row) const;
};

namespace menus
{
using R = MenuRows::Row;
// MENU: Behind The Lead; the five categories; User; the four file commands; the update check.
const MenuRows full { { R::item, R::separator, R::item, R::item, R::item, R::item, R::item, R::separator,
                        R::item, R::separator, R::item, R::item, R::item, R::item, R::separator, R::item } };
// The preset field's popup: the same without the commands.
const MenuRows presets { { R::item, R::separator, R::item, R::item, R::item, R::item, R::item, R::separator,
                           R::item } };
constexpr size_t drumsRow = 3, videoRow = 4, userRow = 8, resetRow = 10;
const MenuRows drums { { R::item, R::item } };                                 // Stairwell Drums, Far Room Kit
const MenuRows video { { R::item, R::item, R::item, R::item, R::item } };     // ... Far Shout second
const MenuRows oneFile { { R::item } };
// SETTINGS: window size; the MIDI section; the notices; about and version.
const MenuRows settings { { R::item, R::separator, R::header, R::item, R::item, R::separator, R::item,
                            R::separator, R::item, R::item } };
constexpr size_t windowSizeRow = 0;
const MenuRows windowSizes { { R::item, R::item, R::item, R::item, R::item } }; // 75 ... 200 %
// A knob's right-click popup with nothing mapped: its name, MIDI Learn, no controller, clear all.
const MenuRows learn { { R::header, R::item, R::item, R::separator, R::item } };
} // namespace menus

// What a saved state says of the plug-in's settings.
struct Settings
{
    int program = -1;
    std::map<std::string, double> values; // PARAM id to value
};
Settings readSettings (const std::string& state);
std::string describe (const std::string& state);

bool underWindowManager();

// The fixture: the built bundle loaded in the host, its view open at 960 x 600.
class HostedWindow : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    bool viewIs (int width, int height);
    Point onScreen (Point canvas);
    void moveTo (Point screen);
    void clickAt (Point screen, int button = 1);
    void click (Point canvas, int button = 1) { clickAt (onScreen (canvas), button); }
    // A drag up (on a knob) as a hand makes it.
    void dragUp (Point canvas, int pixels);
    // Keys typed through the X server (xdotool), to whichever window has the keyboard.
    bool typeKeys (const std::string& keys);

    std::vector<unsigned long> popupsShowing();
    bool anyPopupOpen();
    // A popup that was not showing before and has the rows' height; id 0 when none came.
    yndwindow::TopWindow waitForMenu (const std::vector<unsigned long>& before, const MenuRows& rows,
                                      int timeoutMs = 3000);
    static Point rowOf (const yndwindow::TopWindow& menu, const MenuRows& rows, size_t row);
    // Onto a menu row as a hand gets there, a moment's rest (a menu ignores a
    // release just after it opened), a click; then the popups close.
    void clickMenuRow (Point row);
    // Opens a popup from a canvas position and picks a row of it, or of its
    // submenu, which opens while the pointer rests on its row.
    void pick (Point opener, const MenuRows& rows, size_t row);
    void pick (Point opener, const MenuRows& rows, size_t row, const MenuRows& subRows, size_t subRow);

    // What a running host does meanwhile: the user-interface loop, and blocks,
    // which carry the parameter changes the host queued.
    void settle();
    int programInForce() { return readSettings (host->saveState()).program; }

    std::unique_ptr<yndwindow::XDisplay> x;
    std::unique_ptr<Host> host;
    std::vector<unsigned long> windowsAtOpening;
};
} // namespace vst3host
