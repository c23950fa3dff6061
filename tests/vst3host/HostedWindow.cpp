/*
 * Drives a plug-in's window on an X display with pointer and key input, and reads its settings
 * back out of the saved state. SetUp connects to the display, then makes the host and waits for
 * the view at 960 x 600; tests act through click, dragUp, pick and typeKeys. Canvas points pass
 * through onScreen before the pointer moves. A popup is told apart by comparing window ids, so the
 * list of those showing has to be taken before the click that opens it. Waits pump the host's loop
 * instead of sleeping, so the plug-in can go on handling events.
 */
#include "HostedWindow.h"

#include "HostErrorHandler.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <regex>
#include <sstream>

#include <dirent.h>
#include <ftw.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace vst3host
{
int MenuRows::height() const
{
    // Starts from both borders, 6 each: two items give 12 + 28 + 28 = 68.
    int h = 12;
    for (const auto row : rows)
        h += row == item ? 28 : row == header ? 24 : 9;
    return h;
}

int MenuRows::centreOf (size_t index) const
{
    // Top border, the full rows above, then half the row itself. For header, item, item, row 2 is
    // centred at 6 + 24 + 28 + 14 = 72. The index must be below rows.size().
    int y = 6;
    for (size_t i = 0; i < index; ++i)
        y += rows[i] == item ? 28 : rows[i] == header ? 24 : 9;
    return y + (rows[index] == item ? 14 : rows[index] == header ? 12 : 4);
}

Settings readSettings (const std::string& state)
{
    Settings s;
    const auto start = state.find ("<Yondering"), end = state.find ("</Yondering>");
    // Without both tags the defaults come back: program -1 and no values.
    if (start == std::string::npos || end == std::string::npos)
        return s;
    // The cut begins at the opening tag, which the ^ in the program pattern relies on; [^>]* then
    // keeps that match inside the tag.
    const std::string xml = state.substr (start, end - start);
    std::smatch m;
    if (std::regex_search (xml, m, std::regex ("^<Yondering[^>]* program=\"(-?[0-9]+)\"")))
        s.program = std::stoi (m[1]);
    const std::regex param ("<PARAM id=\"([A-Za-z]+)\" value=\"([^\"]*)\"");
    // A repeated id keeps its last value, and text that is no number becomes 0.
    for (std::sregex_iterator i (xml.begin(), xml.end(), param), e; i != e; ++i)
        s.values[(*i)[1]] = std::atof ((*i)[2].str().c_str());
    return s;
}

std::string describe (const std::string& state)
{
    const auto s = readSettings (state);
    std::string text = "program " + std::to_string (s.program) + ":";
    // The map is sorted by id, so two descriptions list their values in the same order.
    for (const auto& [id, value] : s.values)
        text += " " + id + " " + std::to_string (value);
    return text;
}

bool underWindowManager() { return std::getenv ("YND_WINDOW_MANAGER") != nullptr; }

namespace
{
// A failed remove returns non-zero, which makes nftw stop its walk.
int removeEntry (const char* path, const struct stat*, int, struct FTW*) { return remove (path); }

// Empties the private HOME the test program runs with, so each test starts
// without a stored window size or preset files. Only ever that folder.
void resetPrivateHome()
{
    const std::string home = std::getenv ("HOME") != nullptr ? std::getenv ("HOME") : "";
    // An unset HOME has become an empty string by now and fails this test too, so nothing is
    // deleted.
    if (home.find ("/yondering-vst3host-home-") == std::string::npos)
        return;
    if (auto* folder = opendir (home.c_str()))
    {
        // FTW_DEPTH visits contents before their folder, since remove fails on a folder that is
        // not empty. FTW_PHYS removes a symbolic link itself instead of following it.
        while (auto* entry = readdir (folder))
            if (std::string (entry->d_name) != "." && std::string (entry->d_name) != "..")
                nftw ((home + "/" + entry->d_name).c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
        closedir (folder);
    }
}
} // namespace

void HostedWindow::SetUp()
{
    x = std::make_unique<yndwindow::XDisplay>();
    if (! x->isOpen())
        GTEST_SKIP() << x->error();
    ASSERT_TRUE (x->hasPointerInput()) << "the X server has no XTEST extension";
    hosterrors::ignoreConnection (x->connection()); // a person's eyes and hands, no part of the host
    // Comes before the host is made, so the plug-in cannot load with files an earlier test stored.
    resetPrivateHome();

    host = std::make_unique<Host> (YND_BUNDLE_PATH);
    ASSERT_TRUE (host->isLoaded()) << host->error();
    const bool wanted = underWindowManager();
    // With a manager wanted, its name has 5 seconds to appear; with none wanted, finding a name
    // makes the two sides differ and fails the test.
    ASSERT_EQ (host->pumpUntil ([this] { return ! x->windowManagerName().empty(); }, wanted ? 5000 : 0), wanted)
        << "the display's window manager is not the one this run wants";
    ASSERT_TRUE (host->openView()) << "the plug-in's view could not be shown";
    ASSERT_TRUE (host->pumpUntil ([this] { return viewIs (960, 600); }, 5000)) << "the plug-in's window never showed";
    host->pump (400);
    // The baseline for anyPopupOpen, taken after the pump so that windows arriving a little late
    // are in it.
    for (const auto& w : x->topWindows())
        windowsAtOpening.push_back (w.id);
    host->clearCalls();
}

void HostedWindow::TearDown()
{
    // GoogleTest runs TearDown even when SetUp skipped or failed, so host may still be null here.
    // It goes first, while the test's own connection is still registered with the error handler.
    host.reset();
    if (x != nullptr)
        hosterrors::forget (x->connection());
}

bool HostedWindow::viewIs (int width, int height)
{
    int w = 0, h = 0;
    // An id of 0 counts as not shown, which lets SetUp poll this before the window exists.
    const auto id = host->viewWindow();
    return id != 0 && x->windowSize (id, w, h) && w == width && h == height;
}

Point HostedWindow::onScreen (Point canvas)
{
    int left = 0, top = 0, w = 0, h = 0;
    x->windowOrigin (host->viewWindow(), left, top);
    x->windowSize (host->viewWindow(), w, h);
    // The scale comes from the width alone: at 1440 wide it is 1.5, so canvas (254, 20) lands 381
    // right of and 30 below the window's origin.
    const double scale = w / 960.0;
    return { left + (int) std::lround (canvas.x * scale), top + (int) std::lround (canvas.y * scale) };
}

void HostedWindow::moveTo (Point screen)
{
    x->movePointer (screen.x, screen.y);
    host->pump (60);
}

void HostedWindow::clickAt (Point screen, int button)
{
    moveTo (screen);
    x->pressButton (button, true);
    host->pump (40);
    x->pressButton (button, false);
    host->pump (150);
}

void HostedWindow::dragUp (Point canvas, int pixels)
{
    const auto at = onScreen (canvas);
    moveTo (at);
    x->pressButton (1, true);
    host->pump (40);
    // Screen y grows downwards, so up is minus. The distance is in screen pixels, in whole steps
    // of 10: 35 moves by 30, and less than 10 is just a click.
    for (int moved = 10; moved <= pixels; moved += 10)
        moveTo ({ at.x, at.y - moved });
    x->pressButton (1, false);
    host->pump (150);
}

bool HostedWindow::typeKeys (const std::string& keys)
{
    std::vector<std::string> words { "xdotool", "key", "--delay", "40" };
    std::istringstream split (keys);
    for (std::string key; split >> key;)
        words.push_back (key);
    // Filled only once words is complete, because the pointers lead into its strings and a growing
    // vector could move them.
    std::vector<char*> argv;
    for (auto& w : words)
        argv.push_back (w.data());
    argv.push_back (nullptr);

    pid_t pid = 0;
    if (posix_spawnp (&pid, "xdotool", nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    // The host's loop goes on meanwhile, as it does while a person types.
    int status = 0;
    // WNOHANG makes waitpid return 0 while xdotool still runs.
    while (waitpid (pid, &status, WNOHANG) == 0)
        host->pump (10);
    host->pump (100);
    return WIFEXITED (status) && WEXITSTATUS (status) == 0;
}

std::vector<unsigned long> HostedWindow::popupsShowing()
{
    std::vector<unsigned long> ids;
    // Override-redirect windows are the ones a window manager leaves alone, as is usual for menus.
    for (const auto& w : x->topWindows())
        if (w.overrideRedirect)
            ids.push_back (w.id);
    return ids;
}

bool HostedWindow::anyPopupOpen()
{
    for (const auto id : popupsShowing())
        if (std::find (windowsAtOpening.begin(), windowsAtOpening.end(), id) == windowsAtOpening.end())
            return true;
    return false;
}

yndwindow::TopWindow HostedWindow::waitForMenu (const std::vector<unsigned long>& before, const MenuRows& rows,
                                                int timeoutMs)
{
    // The id stays 0 until a match, which is how callers see a timeout.
    yndwindow::TopWindow found;
    host->pumpUntil (
        [&] {
            for (const auto& w : x->topWindows())
                if (w.overrideRedirect && w.height == rows.height()
                    && std::find (before.begin(), before.end(), w.id) == before.end())
                    found = w;
            return found.id != 0;
        },
        timeoutMs);
    return found;
}

Point HostedWindow::rowOf (const yndwindow::TopWindow& menu, const MenuRows& rows, size_t row)
{
    return { menu.x + menu.width / 2, menu.y + rows.centreOf (row) };
}

void HostedWindow::clickMenuRow (Point row)
{
    // Two moves, so that the menu sees motion even if the pointer already rests on the row.
    moveTo ({ row.x - 6, row.y });
    moveTo (row);
    host->pump (300);
    clickAt (row);
    EXPECT_TRUE (host->pumpUntil ([this] { return ! anyPopupOpen(); }, 3000)) << "a popup stayed open";
    host->pump (200);
}

void HostedWindow::pick (Point opener, const MenuRows& rows, size_t row)
{
    // Has to precede the click, or the new popup would count as an old one and never be found.
    const auto before = popupsShowing();
    click (opener);
    const auto menu = waitForMenu (before, rows);
    // A failed ASSERT returns from pick only; the calling test goes on.
    ASSERT_NE (menu.id, 0u) << "the popup did not open";
    clickMenuRow (rowOf (menu, rows, row));
}

void HostedWindow::pick (Point opener, const MenuRows& rows, size_t row, const MenuRows& subRows, size_t subRow)
{
    const auto before = popupsShowing();
    click (opener);
    const auto menu = waitForMenu (before, rows);
    ASSERT_NE (menu.id, 0u) << "the popup did not open";
    const auto parentRow = rowOf (menu, rows, row);
    // Taken with the parent menu open, so the parent cannot pass for the submenu even at equal
    // height.
    const auto withMenu = popupsShowing();
    yndwindow::TopWindow sub;
    // Up to three tries of 1.5 seconds, each moving onto the parent row afresh.
    for (int attempt = 0; attempt < 3 && sub.id == 0; ++attempt)
    {
        moveTo ({ parentRow.x - 6, parentRow.y });
        moveTo (parentRow);
        sub = waitForMenu (withMenu, subRows, 1500);
    }
    ASSERT_NE (sub.id, 0u) << "the submenu did not open";
    const auto item = rowOf (sub, subRows, subRow);
    moveTo ({ item.x, parentRow.y }); // sideways along the row into the submenu
    clickMenuRow (item);
}

void HostedWindow::settle()
{
    host->pump (300);
    host->process (2);
    host->pump (100);
}
} // namespace vst3host
