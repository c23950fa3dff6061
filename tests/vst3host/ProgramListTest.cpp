// Presets chosen in the plug-in's window, as a host that shows the program by
// name sees them: the built VST3 in vst3host::Host, which connects, shows and
// answers the plug-in as Ardour 7.3 does, its window clicked with real pointer
// input through XTEST.
//
// Such a host hears of a program the window chose only through
// IUnitHandler::notifyProgramListChange: it then reads the program parameter
// from the controller and loads that program itself, which must change nothing
// in the plug-in. ctest runs this with no window manager and under openbox.
#include "HostedWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace
{
using namespace vst3host;
using namespace vst3host::menus;

// The factory presets in menu order, which the arrows step through.
const int displayOrder[] = { 0, 1, 5, 6, 2, 9, 3, 4, 10, 11, 12, 7, 8, 13 };

using ProgramList = HostedWindow;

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
        { "MENU, Drums, Far Room Kit", [&] { pick (menuKey, full, drumsRow, drums, 1); }, { 9 }, 9 },
        { "the same item again", [&] { pick (menuKey, full, drumsRow, drums, 1); }, {}, 9 },
        { "the preset field, Video, Courtyard",
          [&] { pick (presetField, presets, videoRow, video, 4); },
          { 12 },
          12 },
        { "MENU, Reset to default", [&] { pick (menuKey, full, resetRow); }, { 0 }, 0 },
        { "undo", [&] { click (undoKey); }, { 12 }, 12 },
        { "redo", [&] { click (redoKey); }, { 0 }, 0 },
        { "B, a copy of A", [&] { click (bKey); }, {}, 0 },
        { "the next arrow on B", [&] { click (nextKey); }, { displayOrder[1] }, displayOrder[1] },
        { "back to A", [&] { click (aKey); }, { 0 }, 0 },
        { "back to B", [&] { click (bKey); }, { displayOrder[1] }, displayOrder[1] },
        { "MENU, User, a preset file on program 9", [&] { pick (menuKey, full, userRow, oneFile, 0); }, {}, 9 },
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
    pick (menuKey, full, drumsRow, drums, 1);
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
    pick (presetField, presets, videoRow, video, 4); // Video / Courtyard, outdoors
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
