/*
 * Checks how a processor takes on its factory programs: the parameter values they set, the program
 * number and preset name that go with them, and the undo steps that result. The FactoryPresets
 * tests hold the preset data against a table written out here, while the Programs tests take a
 * processor through selection, undo, redo and reset. Processors are built inside the tests, so no
 * state passes from one test to another.
 */
#include "ProcessorTestSupport.h"

#include "processor/FactoryPresets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

using namespace yndtest;

namespace
{
// The values are plain ones, as plain() returns them, not the normalised 0 to 1 values that
// setValueNotifyingHost takes.
struct ProgramRow
{
    const char* name;
    float type, distance, space, levelLock, follow;
};

// The factory table in program order, every sound parameter spelled out.
const ProgramRow programTable[] = {
    { "Behind The Lead", 0, 0.35f, 0.4f, 1, 0 },
    { "Vocal / Louder Is Farther", 1, 0.25f, 0.4f, 1, 1 },
    { "Drums / Stairwell Drums", 1, 0.6f, 0.7f, 1, 0 },
    { "Video / Across The Street", 2, 0.8f, 0.4f, 0, 0 },
    { "Video / Far Shout", 2, 0.8f, 0.4f, 1, 0 },
    { "Vocal / Back Of The Room", 0, 0.55f, 0.5f, 1, 0 },
    { "Vocal / Off-Mic Ad Lib", 0, 0.22f, 0.3f, 1, 0 },
    { "Mix / Middle Row", 0, 0.3f, 0.35f, 1, 0 },
    { "Mix / Back Row", 0, 0.6f, 0.45f, 1, 0 },
    { "Drums / Far Room Kit", 0, 0.45f, 0.75f, 1, 0 },
    { "Video / Down The Hall", 1, 0.5f, 0.6f, 1, 0 },
    { "Video / Open Field", 2, 0.5f, 0.15f, 1, 0 },
    { "Video / Courtyard", 2, 0.45f, 0.8f, 1, 0 },
    { "Live / Back Of The Stage", 1, 0.4f, 0.45f, 1, 0 },
};

// Puts eight parameters at 0.9 of their range before a program is chosen. Without this a program
// that failed to set mix, input or output would still pass, because a fresh processor holds their
// defaults.
void scramble (YNDProcessor& p)
{
    for (const auto* id : { "distance", "space", "type", "levelLock", "follow", "mix", "input", "output" })
        param (p, id).setValueNotifyingHost (0.9f);
}

TEST (FactoryPresets, EveryProgramSetsItsRowAndTheDefaults)
{
    YNDProcessor p;
    ASSERT_EQ (p.getNumPrograms(), 14);
    for (int i = 0; i < 14; ++i)
    {
        const auto& row = programTable[i];
        SCOPED_TRACE (row.name);
        EXPECT_EQ (p.getProgramName (i), row.name);
        scramble (p);
        p.setCurrentProgram (i);
        EXPECT_EQ (p.getCurrentProgram(), i);
        EXPECT_FLOAT_EQ (plain (p, "type"), row.type);
        EXPECT_FLOAT_EQ (plain (p, "distance"), row.distance);
        EXPECT_FLOAT_EQ (plain (p, "space"), row.space);
        EXPECT_FLOAT_EQ (plain (p, "levelLock"), row.levelLock);
        EXPECT_FLOAT_EQ (plain (p, "follow"), row.follow);
        EXPECT_FLOAT_EQ (plain (p, "mix"), 1.0f);
        EXPECT_FLOAT_EQ (plain (p, "input"), 0.0f);
        EXPECT_FLOAT_EQ (plain (p, "output"), 0.0f);
    }
}

TEST (FactoryPresets, CategoriesAndDisplayOrder)
{
    const auto& presets = ynd::getFactoryPresets();
    // The category is the text before the first separator, which includes its spaces: "Mix / A /
    // B" gives "Mix", while "Mix/Plain" gives none.
    EXPECT_EQ (ynd::presetCategory (presets[0]), "");
    EXPECT_EQ (ynd::presetCategory (presets[6]), "Vocal");
    EXPECT_EQ (ynd::presetCategory ({ "Mix / A / B", {}, {} }), "Mix");
    EXPECT_EQ (ynd::presetCategory ({ "Mix/Plain", {}, {} }), "");
    // Categories come in the order they first appear in the table, and programs keep their table
    // order inside them: 0 has none, then Vocal 1, 5, 6, Drums 2, 9, Video 3, 4, 10, 11, 12, Mix
    // 7, 8 and Live 13.
    const std::vector<int> expected { 0, 1, 5, 6, 2, 9, 3, 4, 10, 11, 12, 7, 8, 13 };
    EXPECT_EQ (ynd::buildFactoryPresetOrder(), expected);
    EXPECT_EQ (ynd::getFactoryPresetOrder(), expected);
}

TEST (FactoryPresets, ApplyingUsesTheLastDuplicateAndSkipsTinyDifferences)
{
    YNDProcessor p;
    GestureCounter gestures (p);
    ynd::applyFactoryPreset ({ "Test", { { "distance", 0.1f }, { "distance", 0.7f }, { "space", 0.40000001f } }, {} },
                             p.apvts);
    EXPECT_FLOAT_EQ (plain (p, "distance"), 0.7f);
    EXPECT_FLOAT_EQ (plain (p, "space"), 0.4f);
    // Only one gesture starts, on parameter 0: the two distance entries count as a single change
    // to 0.7, and space, already at 0.4 in a fresh processor, starts none.
    EXPECT_EQ (gestures.started, std::vector<int> { 0 });
}

// Whether the settings in force are the current program's own, which decides
// whether a host that shows programs by name is told of the program.
TEST (Programs, TheFactoryProgramIsInForceOnlyWithItsOwnSettings)
{
    struct Case
    {
        const char* what;
        std::function<void (YNDProcessor&)> change;
        bool inForce;
    };
    // Program 9 has space at 0.75. The nextafter step is about 6e-8 and is tolerated, while
    // 0.749999 is about 1e-6 away and is not, so the comparison's tolerance has to lie between the
    // two.
    const std::vector<Case> cases = {
        { "as selected", [] (YNDProcessor&) {}, true },
        { "bypassed", [] (YNDProcessor& p) { param (p, "bypass").setValueNotifyingHost (1.0f); }, true },
        { "SPACE one float step off",
          [] (YNDProcessor& p) { param (p, "space").setValueNotifyingHost (std::nextafter (0.75f, 0.0f)); },
          true },
        { "SPACE off by 1e-6", [] (YNDProcessor& p) { param (p, "space").setValueNotifyingHost (0.749999f); }, false },
        { "MIX, which the preset leaves at its default",
          [] (YNDProcessor& p) { param (p, "mix").setValueNotifyingHost (0.5f); },
          false },
        { "a user preset with the same settings", [] (YNDProcessor& p) { p.userPresetName = "Far Kit"; }, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        YNDProcessor p;
        p.setCurrentProgram (9);
        c.change (p);
        EXPECT_EQ (p.isFactoryProgramInForce(), c.inForce);
    }
}

TEST (Programs, OutOfRangeIndicesChangeNothing)
{
    // 14 is the first index past the end. Starting from program 3 and not 0 makes a fallback to
    // program 0 visible.
    for (int index : { 14, -1 })
    {
        YNDProcessor p;
        p.setCurrentProgram (3);
        const auto before = values (p);
        const auto steps = p.undoHistory.undoStack.size();
        EXPECT_EQ (p.getProgramName (index), "");
        p.setCurrentProgram (index);
        EXPECT_EQ (p.getCurrentProgram(), 3);
        EXPECT_EQ (values (p), before);
        EXPECT_EQ (p.undoHistory.undoStack.size(), steps);
    }
}

TEST (Programs, FarShoutAfterAcrossTheStreetChangesOnlyLevelLockInOneStep)
{
    YNDProcessor p;
    p.setCurrentProgram (3);
    const auto steps = p.undoHistory.undoStack.size();
    // Counting starts after the first selection, so only the move from row 3 to row 4 is seen.
    // Those rows differ in levelLock alone, 0 against 1.
    GestureCounter gestures (p);
    p.setCurrentProgram (4);
    EXPECT_EQ (gestures.started, std::vector<int> { 3 });
    EXPECT_FLOAT_EQ (plain (p, "levelLock"), 1.0f);
    EXPECT_EQ (p.undoHistory.undoStack.size(), steps + 1);
}

TEST (Programs, NeverChangeBypass)
{
    YNDProcessor p;
    param (p, "bypass").setValueNotifyingHost (1.0f);
    for (int i = 0; i < 14; ++i)
    {
        p.setCurrentProgram (i);
        EXPECT_FLOAT_EQ (plain (p, "bypass"), 1.0f) << i;
    }
    p.resetToDefault();
    EXPECT_FLOAT_EQ (plain (p, "bypass"), 1.0f);
}

TEST (Programs, SelectingTheCurrentProgramAgainRecordsAndChangesNothing)
{
    YNDProcessor p;
    p.setCurrentProgram (5);
    p.setCurrentProgram (5); // the newest step now equals the present state
    const auto steps = p.undoHistory.undoStack.size();
    // The first call records the state of program 0 and the second that of program 5, which gives
    // two steps. The third finds that same state on top of the stack and adds nothing.
    EXPECT_EQ (steps, 2u);
    GestureCounter gestures (p);
    p.setCurrentProgram (5);
    EXPECT_TRUE (gestures.started.empty());
    EXPECT_EQ (p.undoHistory.undoStack.size(), steps);
}

TEST (Programs, UndoOfAProgramBringsBackValuesAndIdentity)
{
    YNDProcessor p;
    p.setCurrentProgram (2);
    // Program 5 puts mix back to 1, so undo has to restore this 0.3 as well as the program number.
    param (p, "mix").setValueNotifyingHost (0.3f);
    const auto before = values (p);
    p.setCurrentProgram (5);
    p.undoHistory.undo();
    EXPECT_EQ (values (p), before);
    EXPECT_EQ (p.currentProgram, 2);
    p.undoHistory.redo();
    EXPECT_EQ (p.currentProgram, 5);

    p.userPresetName = "My Take";
    p.setCurrentProgram (6);
    EXPECT_EQ (p.userPresetName, "");
    p.undoHistory.undo();
    EXPECT_EQ (p.userPresetName, "My Take");
}

TEST (Programs, OffTheMessageThreadNoStepIsRecorded)
{
    YNDProcessor p;
    runOnHostThread ([&] { p.setCurrentProgram (9); });
    EXPECT_EQ (p.getCurrentProgram(), 9);
    EXPECT_FLOAT_EQ (plain (p, "space"), 0.75f);
    EXPECT_TRUE (p.undoHistory.undoStack.empty());
}

TEST (Programs, ResetToDefaultFromAUserPreset)
{
    YNDProcessor p;
    p.setCurrentProgram (12);
    p.userPresetName = "Street";
    param (p, "bypass").setValueNotifyingHost (1.0f);
    p.resetToDefault();
    EXPECT_EQ (p.getCurrentProgram(), 0);
    EXPECT_EQ (p.userPresetName, "");
    EXPECT_EQ (p.getProgramName (p.getCurrentProgram()), "Behind The Lead");
    // Inside this loop param is the pointer and hides the helper function of the same name. Bypass
    // is skipped because it was set to 1 above and a reset keeps it.
    for (auto* param : p.getParameters())
    {
        if (dynamic_cast<juce::RangedAudioParameter*> (param)->getParameterID() != "bypass")
            EXPECT_FLOAT_EQ (param->getValue(), param->getDefaultValue()) << param->getName (32);
    }
    p.undoHistory.undo();
    EXPECT_EQ (p.userPresetName, "Street");
}

TEST (Programs, IdentityOfAProgramNumberRestoresIt)
{
    YNDProcessor p;
    auto s = p.undoHistory.capture();
    EXPECT_EQ (s.identity, "program:0");
    s.identity = "program:7";
    p.undoHistory.apply (s);
    EXPECT_EQ (p.currentProgram, 7);

    // A number outside the programs, however it is written, gives program 0.
    for (const char* identity : { "program:4294967301", "program:-4294967291", "program:99999999999999999999" })
    {
        // Starting at 7 shows that 0 is written and not left over. The first two numbers are 2^32
        // + 5 and -2^32 + 5, which would pass as program 5 if cut to 32 bits; the third does not
        // fit 64 bits.
        p.currentProgram = 7;
        s.identity = identity;
        p.undoHistory.apply (s);
        EXPECT_EQ (p.currentProgram, 0) << identity;
    }
}
} // namespace
