/*
 * Drives a processor's undo history with gestures, direct pushes and edited snapshots. A step is a
 * whole state, the parameter values plus a preset identity, captured when a gesture starts or
 * push() is called. Undo and redo walk between such states, and apply() writes one back without
 * recording. Tests read the stacks directly and rely on distance being value 0 of a snapshot.
 */
#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

using yndtest::drag;
using yndtest::param;

namespace
{
struct UndoHistoryTest : ::testing::Test
{
    // Declared first because the references below bind into it while the fixture is built.
    YNDProcessor processor;
    ynd::UndoHistory& history = processor.undoHistory;
    juce::RangedAudioParameter& distance = param (processor, "distance");
    juce::RangedAudioParameter& mix = param (processor, "mix");
};

TEST_F (UndoHistoryTest, OneDragIsOneStepThatUndoAndRedoWalk)
{
    drag (distance, 0.8f);
    ASSERT_EQ (history.undoStack.size(), 1u);

    history.undo();
    // 0.35 is the default, so the step holds the state from before the drag.
    EXPECT_FLOAT_EQ (distance.getValue(), 0.35f);
    history.redo();
    EXPECT_FLOAT_EQ (distance.getValue(), 0.8f);
    EXPECT_TRUE (history.redoStack.empty());
    history.redo();
    EXPECT_FLOAT_EQ (distance.getValue(), 0.8f);
}

TEST_F (UndoHistoryTest, GestureStartsWithoutChangeRecordOneStep)
{
    distance.beginChangeGesture();
    distance.endChangeGesture();
    // This start finds the newest step equal to the present and adds none.
    mix.beginChangeGesture();
    mix.endChangeGesture();
    EXPECT_EQ (history.undoStack.size(), 1u);
}

TEST_F (UndoHistoryTest, RedoIsDroppedOnlyWhenTheStateMovedAway)
{
    struct Case
    {
        const char* name;
        bool moveControl;
        bool redoEnabled;
    };
    for (const auto& c : { Case { "moved", true, false }, Case { "untouched gesture", false, true } })
    {
        YNDProcessor p;
        auto& d = param (p, "distance");
        drag (d, 0.8f);
        p.undoHistory.undo();
        if (c.moveControl)
            drag (d, 0.1f);
        else
        {
            d.beginChangeGesture();
            d.endChangeGesture();
        }
        const auto& h = p.undoHistory;
        // Redo is on offer while its stack has an entry and the present still equals the last
        // recorded state. A drag to 0.1 breaks that, so redo() empties the stack and the control
        // stays put; a gesture without movement keeps it, and redo() returns to 0.8.
        EXPECT_EQ (! h.redoStack.empty() && h.capture() == h.lastRecorded, c.redoEnabled) << c.name;
        p.undoHistory.redo();
        EXPECT_TRUE (h.redoStack.empty()) << c.name;
        EXPECT_FLOAT_EQ (d.getValue(), c.moveControl ? 0.1f : 0.8f) << c.name;
    }
}

TEST_F (UndoHistoryTest, UndoSkipsAndDropsEntriesEqualToThePresent)
{
    history.push(); // X: defaults
    distance.setValueNotifyingHost (0.9f);
    history.push(); // Y
    // Put on the stack directly, since push() leaves out a state equal to the newest step.
    history.undoStack.push_back (history.capture()); // Y again
    ASSERT_EQ (history.undoStack.size(), 3u);

    // Entries 2 and 1 equal the present 0.9, so undo goes to entry 0, the defaults, and all three
    // leave the stack.
    EXPECT_EQ (history.findUndoIndex(), 0);
    history.undo();
    EXPECT_FLOAT_EQ (distance.getValue(), 0.35f);
    EXPECT_TRUE (history.undoStack.empty());
    EXPECT_EQ (history.findUndoIndex(), -1);
}

TEST_F (UndoHistoryTest, DepthKeepsTheNewest128Steps)
{
    for (int i = 0; i < 130; ++i)
    {
        // Each i gives a new value, so no push is left out as a repeat. Of the 130 steps the
        // oldest two, 0/200 and 1/200, are dropped.
        distance.setValueNotifyingHost ((float) i / 200.0f);
        history.push();
    }
    ASSERT_EQ (history.undoStack.size(), 128u);
    EXPECT_FLOAT_EQ (history.undoStack.front().values[0], 2.0f / 200.0f);
    EXPECT_FLOAT_EQ (history.undoStack.back().values[0], 129.0f / 200.0f);
}

TEST_F (UndoHistoryTest, SuppressedApplyingAndOffThreadGesturesRecordNothing)
{
    {
        // The inner scope lifts the suppression before the next drag, which goes unrecorded
        // because of its thread alone.
        ynd::UndoHistory::ScopedSuppress suppress (history);
        drag (distance, 0.7f);
    }
    std::thread ([this] { drag (mix, 0.2f); }).join();
    EXPECT_TRUE (history.undoStack.empty());

    auto target = history.capture();
    target.values[0] = 0.1f;
    history.apply (target);
    EXPECT_TRUE (history.undoStack.empty());
    EXPECT_FLOAT_EQ (distance.getValue(), 0.1f);
}

TEST_F (UndoHistoryTest, SnapshotEquality)
{
    const auto base = history.capture();
    auto other = base;
    EXPECT_TRUE (base == other);
    other.identity = base.identity.toUpperCase();
    EXPECT_TRUE (base != other);
    other = base;
    other.values.pop_back();
    EXPECT_TRUE (base != other);
    other = base;
    // NaN is unequal to itself, so a snapshot holding one does not even equal itself.
    other.values[1] = std::nanf ("");
    EXPECT_FALSE (other == other);
}

TEST_F (UndoHistoryTest, IdentityTextsRestoreProgramAndName)
{
    struct Case
    {
        juce::String identity;
        int program;
        juce::String name;
    };
    // 20 lies outside the 14 programs and, like a missing or negative number, gives program 0;
    // program texts also clear the user name. Only the leading "user:" is cut off, so "Take
    // user:2" stays whole. A text of neither kind leaves the name as it was.
    const Case cases[] = {
        { "program:20", 0, "" },
        { "program:", 0, "" },
        { "program:-1", 0, "" },
        { "user:Take user:2", 0, "Take user:2" },
        { "something else", 0, "Kept" },
    };
    for (const auto& c : cases)
    {
        YNDProcessor p;
        p.userPresetName = "Kept";
        auto snapshot = p.undoHistory.capture();
        EXPECT_EQ (snapshot.identity, "user:Kept");
        snapshot.identity = c.identity;
        p.undoHistory.apply (snapshot);
        EXPECT_EQ (p.currentProgram, c.program) << c.identity;
        EXPECT_EQ (p.userPresetName, c.name) << c.identity;
    }
}

TEST_F (UndoHistoryTest, SwapStacksExchangesWholeHistories)
{
    drag (distance, 0.6f);
    ynd::UndoHistory::Stacks parked;
    parked.redoStack.push_back (history.capture());
    history.swapStacks (parked);
    EXPECT_TRUE (history.undoStack.empty());
    EXPECT_EQ (history.redoStack.size(), 1u);
    EXPECT_EQ (parked.undoStack.size(), 1u);
    // Nine values, one per parameter, show that the last recorded state changes sides along with
    // both stacks.
    EXPECT_EQ (parked.lastRecorded.values.size(), 9u);
}
} // namespace
