// Presets chosen in the plug-in's window, as a host that shows the program by
// name sees them: the built VST3 in vst3host::Host, which connects, shows and
// answers the plug-in as Ardour 7.3 does, its window clicked with real pointer
// input through XTEST.
//
// Such a host hears of a program the window chose only through
// IUnitHandler::notifyProgramListChange: it then reads the program parameter
// from the controller and loads that program itself, which must change nothing
// in the plug-in. ctest runs this with no window manager and under openbox.
#include "Vst3Host.h"
#include "XDisplay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace
{
struct Point
{
    int x, y;
};

// Canvas positions of the window's keys (it opens at 960 x 600, scale 1).
const Point menuKey { 254, 20 }, presetField { 412, 20 }, previousKey { 538, 20 }, nextKey { 570, 20 },
    aKey { 698, 20 }, bKey { 730, 20 }, undoKey { 818, 20 }, redoKey { 850, 20 }, roomSegment { 380, 490 };

// The factory presets in menu order, which the arrows step through.
const int displayOrder[] = { 0, 1, 5, 6, 2, 9, 3, 4, 10, 11, 12, 7, 8, 13 };

// The rows of one of the plug-in's popup menus at menu scale 1, as its look lays
// them out: items 28 high, separators 9, a border of 6 above and below. The
// height tells the menu's window apart from other windows.
struct MenuRows
{
    std::vector<bool> isItem; // false: a separator

    int height() const
    {
        int h = 12;
        for (const bool item : isItem)
            h += item ? 28 : 9;
        return h;
    }

    int centreOf (size_t row) const
    {
        int y = 6;
        for (size_t i = 0; i < row; ++i)
            y += isItem[i] ? 28 : 9;
        return y + (isItem[row] ? 14 : 4);
    }
};

constexpr bool I = true, S = false;
// MENU: Behind The Lead; the five categories; User; the four file commands; the update check.
const MenuRows fullMenu { { I, S, I, I, I, I, I, S, I, S, I, I, I, I, S, I } };
// The preset field's popup: the same without the commands.
const MenuRows presetMenu { { I, S, I, I, I, I, I, S, I } };
constexpr size_t drumsRow = 3, videoRow = 4, userRow = 8, resetRow = 10;
const MenuRows drumsMenu { { I, I } };            // Stairwell Drums, Far Room Kit
const MenuRows videoMenu { { I, I, I, I, I } };   // ... Courtyard last
const MenuRows oneFileMenu { { I } };

// What a saved state says of the plug-in's settings.
struct Settings
{
    int program = -1;
    std::map<std::string, double> values; // PARAM id to value
};

Settings readSettings (const std::string& state)
{
    Settings s;
    const auto start = state.find ("<Yondering"), end = state.find ("</Yondering>");
    if (start == std::string::npos || end == std::string::npos)
        return s;
    const std::string xml = state.substr (start, end - start);
    std::smatch m;
    if (std::regex_search (xml, m, std::regex ("^<Yondering[^>]* program=\"(-?[0-9]+)\"")))
        s.program = std::stoi (m[1]);
    const std::regex param ("<PARAM id=\"([A-Za-z]+)\" value=\"([^\"]*)\"");
    for (std::sregex_iterator i (xml.begin(), xml.end(), param), e; i != e; ++i)
        s.values[(*i)[1]] = std::atof ((*i)[2].str().c_str());
    return s;
}

std::string describe (const std::string& state)
{
    const auto s = readSettings (state);
    std::string text = "program " + std::to_string (s.program) + ":";
    for (const auto& [id, value] : s.values)
        text += " " + id + " " + std::to_string (value);
    return text;
}

bool underWindowManager() { return std::getenv ("YND_WINDOW_MANAGER") != nullptr; }

class ProgramList : public ::testing::Test
{
protected:
    void SetUp() override
    {
        x = std::make_unique<yndwindow::XDisplay>();
        if (! x->isOpen())
            GTEST_SKIP() << x->error();
        ASSERT_TRUE (x->hasPointerInput()) << "the X server has no XTEST extension";

        host = std::make_unique<vst3host::Host> (YND_BUNDLE_PATH);
        ASSERT_TRUE (host->isLoaded()) << host->error();
        const bool wanted = underWindowManager();
        ASSERT_EQ (host->pumpUntil ([this] { return ! x->windowManagerName().empty(); }, wanted ? 5000 : 0), wanted)
            << "the display's window manager is not the one this run wants";
        ASSERT_TRUE (host->openView()) << "the plug-in's view could not be shown";
        ASSERT_TRUE (host->pumpUntil ([this] { return viewIs (960, 600); }, 5000))
            << "the plug-in's window never showed";
        host->pump (400);
        for (const auto& w : x->topWindows())
            windowsAtOpening.push_back (w.id);
        host->clearCalls();
    }

    void TearDown() override { host.reset(); }

    bool viewIs (int width, int height)
    {
        int w = 0, h = 0;
        const auto id = host->viewWindow();
        return id != 0 && x->windowSize (id, w, h) && w == width && h == height;
    }

    Point onScreen (Point canvas)
    {
        int left = 0, top = 0, w = 0, h = 0;
        x->windowOrigin (host->viewWindow(), left, top);
        x->windowSize (host->viewWindow(), w, h);
        const double scale = w / 960.0;
        return { left + (int) std::lround (canvas.x * scale), top + (int) std::lround (canvas.y * scale) };
    }

    void moveTo (Point screen)
    {
        x->movePointer (screen.x, screen.y);
        host->pump (60);
    }

    void clickAt (Point screen)
    {
        moveTo (screen);
        x->pressButton (1, true);
        host->pump (40);
        x->pressButton (1, false);
        host->pump (150);
    }

    void click (Point canvas) { clickAt (onScreen (canvas)); }

    std::vector<unsigned long> popupsShowing()
    {
        std::vector<unsigned long> ids;
        for (const auto& w : x->topWindows())
            if (w.overrideRedirect)
                ids.push_back (w.id);
        return ids;
    }

    bool anyPopupOpen()
    {
        for (const auto id : popupsShowing())
            if (std::find (windowsAtOpening.begin(), windowsAtOpening.end(), id) == windowsAtOpening.end())
                return true;
        return false;
    }

    // The screen area of a popup that was not showing before and has the rows' height.
    yndwindow::TopWindow waitForMenu (const std::vector<unsigned long>& before, const MenuRows& rows,
                                      int timeoutMs = 3000)
    {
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

    static Point rowOf (const yndwindow::TopWindow& menu, const MenuRows& rows, size_t row)
    {
        return { menu.x + menu.width / 2, menu.y + rows.centreOf (row) };
    }

    // Onto a menu row as a hand gets there, a moment's rest (a menu ignores a
    // release just after it opened), a click; then the popups close.
    void clickMenuRow (Point row)
    {
        moveTo ({ row.x - 6, row.y });
        moveTo (row);
        host->pump (300);
        clickAt (row);
        EXPECT_TRUE (host->pumpUntil ([this] { return ! anyPopupOpen(); }, 3000)) << "a popup stayed open";
        host->pump (200);
    }

    // Opens a popup from a canvas position and picks a row of it.
    void pick (Point opener, const MenuRows& rows, size_t row)
    {
        const auto before = popupsShowing();
        click (opener);
        const auto menu = waitForMenu (before, rows);
        ASSERT_NE (menu.id, 0u) << "the popup did not open";
        clickMenuRow (rowOf (menu, rows, row));
    }

    // The same through a submenu, which opens while the pointer rests on its row.
    void pick (Point opener, const MenuRows& rows, size_t row, const MenuRows& subRows, size_t subRow)
    {
        const auto before = popupsShowing();
        click (opener);
        const auto menu = waitForMenu (before, rows);
        ASSERT_NE (menu.id, 0u) << "the popup did not open";
        const auto parentRow = rowOf (menu, rows, row);
        const auto withMenu = popupsShowing();
        yndwindow::TopWindow sub;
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

    // What a running host does meanwhile: the user-interface loop, and blocks,
    // which carry the parameter changes the host queued.
    void settle()
    {
        host->pump (300);
        host->process (2);
        host->pump (100);
    }

    int programInForce() { return readSettings (host->saveState()).program; }

    std::unique_ptr<yndwindow::XDisplay> x;
    std::unique_ptr<vst3host::Host> host;
    std::vector<unsigned long> windowsAtOpening;
};

// A user preset file in the plug-in's presets folder, with factory program 9's
// settings and number: still a user preset, which no host is told of.
void writeUserPreset (const std::string& name)
{
    std::string folder = std::getenv ("HOME");
    for (const char* part : { "/Documents", "/Halvern", "/Yondering", "/Presets" })
        mkdir ((folder += part).c_str(), 0755);
    std::ofstream (folder + "/" + name + ".yonderingpreset")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<Yondering program=\"9\" product=\"Yondering\" productName=\"Brenlow Yondering Effect\"\n"
           "           presetFormat=\"1\" presetName=\""
        << name
        << "\">\n"
           "  <PARAM id=\"distance\" value=\"0.45\"/>\n"
           "  <PARAM id=\"space\" value=\"0.75\"/>\n"
           "  <PARAM id=\"type\" value=\"0.0\"/>\n"
           "</Yondering>\n";
}
} // namespace

// Every way the window chooses a program, one after the other. Each that lands
// on a new factory program with its own settings makes one call, with the
// program list's ID and the new index, when the controller's program parameter
// already holds it; the host's answer leaves the plug-in's state (parameters,
// program, the other A/B slot) as the window's pick made it, and its selector
// shows the program's name unmodified. The rest make no call.
TEST_F (ProgramList, TheHostHearsOfEveryFactoryProgramTheWindowChooses)
{
    writeUserPreset ("Far Kit");
    const auto listId = host->firstProgramListId();
    ASSERT_NE (listId, Steinberg::Vst::kNoProgramListId);
    EXPECT_EQ (host->rootUnitProgramListId(), listId);
    ASSERT_EQ (host->programCount(), 14);

    struct Step
    {
        const char* what;
        std::function<void()> action;
        std::vector<int> calls; // the programs named, in order
        int program;            // the plug-in's program afterwards
    };
    const std::vector<Step> steps = {
        { "the next arrow", [&] { click (nextKey); }, { displayOrder[1] }, displayOrder[1] },
        { "the next arrow again", [&] { click (nextKey); }, { displayOrder[2] }, displayOrder[2] },
        { "the previous arrow", [&] { click (previousKey); }, { displayOrder[1] }, displayOrder[1] },
        { "MENU, Drums, Far Room Kit", [&] { pick (menuKey, fullMenu, drumsRow, drumsMenu, 1); }, { 9 }, 9 },
        { "the same item again", [&] { pick (menuKey, fullMenu, drumsRow, drumsMenu, 1); }, {}, 9 },
        { "the preset field, Video, Courtyard",
          [&] { pick (presetField, presetMenu, videoRow, videoMenu, 4); },
          { 12 },
          12 },
        { "MENU, Reset to default", [&] { pick (menuKey, fullMenu, resetRow); }, { 0 }, 0 },
        { "undo", [&] { click (undoKey); }, { 12 }, 12 },
        { "redo", [&] { click (redoKey); }, { 0 }, 0 },
        { "B, a copy of A", [&] { click (bKey); }, {}, 0 },
        { "the next arrow on B", [&] { click (nextKey); }, { displayOrder[1] }, displayOrder[1] },
        { "back to A", [&] { click (aKey); }, { 0 }, 0 },
        { "back to B", [&] { click (bKey); }, { displayOrder[1] }, displayOrder[1] },
        { "MENU, User, a preset file on program 9", [&] { pick (menuKey, fullMenu, userRow, oneFileMenu, 0); }, {}, 9 },
        { "the next arrow from a user preset", [&] { click (nextKey); }, { displayOrder[0] }, displayOrder[0] },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        const auto shownBefore = host->selector();
        host->clearCalls();
        step.action();
        settle();

        const auto calls = host->programListChanges();
        std::vector<int> named;
        for (const auto& call : calls)
            named.push_back (call.programIndex);
        EXPECT_EQ (named, step.calls);
        EXPECT_EQ (programInForce(), step.program);
        const auto stateNow = host->saveState();
        for (const auto& call : calls)
        {
            EXPECT_EQ (call.id, (Steinberg::uint32) listId);
            EXPECT_NEAR (call.value, call.programIndex / 13.0, 1e-9) << "the program parameter was not set yet";
            EXPECT_TRUE (call.stateAtCall == stateNow) << "the host's answer changed the plug-in's state from "
                                                      << describe (call.stateAtCall) << " to " << describe (stateNow);
        }
        if (calls.empty())
            EXPECT_EQ (host->selector().name, shownBefore.name);
        else
        {
            EXPECT_EQ (host->selector().name, host->programName (step.program));
            EXPECT_FALSE (host->selector().modified);
        }
    }
}

// The host's answer records no undo step: one undo after it goes back to the
// settings before the pick, one redo forward to the pick's again.
TEST_F (ProgramList, TheAnswerLeavesTheUndoHistoryAsThePickMadeIt)
{
    const auto beforePick = host->saveState();
    pick (menuKey, fullMenu, drumsRow, drumsMenu, 1);
    settle();
    ASSERT_EQ (host->programListChanges().size(), 1u);
    const auto picked = host->programListChanges().front().stateAtCall;
    ASSERT_EQ (readSettings (picked).program, 9);

    click (undoKey);
    settle();
    EXPECT_TRUE (host->saveState() == beforePick) << describe (host->saveState()) << " instead of "
                                                  << describe (beforePick);
    click (redoKey);
    settle();
    EXPECT_TRUE (host->saveState() == picked) << describe (host->saveState()) << " instead of " << describe (picked);
}

// Undo onto a program whose settings were changed after it was chosen: the
// host is not told, so it keeps the last name it showed, marked modified,
// instead of showing a name whose settings are not the ones in force.
TEST_F (ProgramList, UndoOntoAChangedProgramLeavesTheHostsDisplayModified)
{
    pick (presetField, presetMenu, videoRow, videoMenu, 4); // Video / Courtyard, outdoors
    click (roomSegment);                                   // the TYPE changed to ROOM
    click (nextKey);                                       // on to Mix / Middle Row
    settle();
    ASSERT_EQ (programInForce(), displayOrder[11]);
    ASSERT_EQ (host->selector().name, host->programName (displayOrder[11]));

    host->clearCalls();
    click (undoKey);
    settle();
    EXPECT_EQ (programInForce(), 12);
    EXPECT_EQ (readSettings (host->saveState()).values["type"], 0.0) << "the undo did not restore the changed TYPE";
    EXPECT_TRUE (host->programListChanges().empty());
    EXPECT_EQ (host->selector().name, host->programName (displayOrder[11]));
    EXPECT_TRUE (host->selector().modified);
}

// A program the host loads itself, as its selector does (the program parameter
// through setParamNormalized and the next block), is not announced back.
TEST_F (ProgramList, AProgramTheHostSetsIsNotSentBack)
{
    for (const int program : { 4, 13, 0 })
    {
        SCOPED_TRACE (host->programName (program));
        host->clearCalls();
        host->selectProgram (program);
        settle();
        EXPECT_EQ (programInForce(), program);
        EXPECT_TRUE (host->programListChanges().empty());
        EXPECT_EQ (host->selector().name, host->programName (program));
        EXPECT_FALSE (host->selector().modified);
    }

    // And the window steps on from there, telling the host again.
    host->selectProgram (4);
    settle();
    host->clearCalls();
    click (nextKey);
    settle();
    ASSERT_EQ (host->programListChanges().size(), 1u);
    EXPECT_EQ (host->programListChanges().front().programIndex, displayOrder[8]);
}
