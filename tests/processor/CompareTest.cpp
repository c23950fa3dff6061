/*
 * Checks the A/B comparison of a YNDProcessor: two slots, 0 for A and 1 for B, each with its own
 * parameter values, preset and undo history. The fixture tests edit through drag, switch or copy
 * slots, and compare the whole value vector with copies taken earlier. undoHistory is that of the
 * active slot, so a step count only means something while the same slot is selected. The last test
 * skips the fixture and hands COMPARE trees straight to readCompareState.
 */
#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

using namespace yndtest;

namespace
{
struct CompareTest : ::testing::Test
{
    YNDProcessor p;
    // These references are bound from p, so p must stay declared above them.
    juce::RangedAudioParameter& distance = param (p, "distance");
    juce::RangedAudioParameter& mix = param (p, "mix");
};

TEST_F (CompareTest, FirstSwitchChangesNothingAndRecordsNothing)
{
    // Gives A a history that is not empty, so that B's empty one and the later return of A's step
    // count both prove something.
    drag (distance, 0.6f);
    const auto a = values (p);
    const auto steps = p.undoHistory.undoStack.size();
    // Created after the drag, whose own gesture would otherwise be counted.
    GestureCounter gestures (p);
    p.selectCompareSlot (1);
    EXPECT_EQ (p.compareSlot, 1);
    EXPECT_EQ (values (p), a);
    EXPECT_TRUE (p.undoHistory.undoStack.empty()) << "B starts with its own, empty history";
    p.selectCompareSlot (0);
    EXPECT_EQ (values (p), a);
    EXPECT_TRUE (gestures.started.empty());
    EXPECT_EQ (p.undoHistory.undoStack.size(), steps);
}

TEST_F (CompareTest, EachSlotKeepsItsOwnSettingsAndUndo)
{
    drag (distance, 0.6f); // an A edit
    p.selectCompareSlot (1);
    drag (mix, 0.2f); // a B edit
    p.selectCompareSlot (0);
    EXPECT_FLOAT_EQ (distance.getValue(), 0.6f);
    EXPECT_FLOAT_EQ (mix.getValue(), 1.0f);
    // Takes back only A's drag, from 0.6 to the default 0.35; the later drag of mix sits in B's
    // history.
    p.undoHistory.undo();
    EXPECT_FLOAT_EQ (distance.getValue(), 0.35f);
    EXPECT_FLOAT_EQ (mix.getValue(), 1.0f);

    p.selectCompareSlot (1);
    EXPECT_FLOAT_EQ (mix.getValue(), 0.2f);
    // B took over 0.6 at the first switch, and undoing the drag in A does not reach back into it.
    EXPECT_FLOAT_EQ (distance.getValue(), 0.6f);
    p.undoHistory.undo();
    EXPECT_FLOAT_EQ (mix.getValue(), 1.0f);
}

TEST_F (CompareTest, CopyAToBWithAActive)
{
    // Makes B differ from A in mix, so that the copy has something to overwrite and undo has
    // something to bring back.
    p.selectCompareSlot (1);
    drag (mix, 0.2f);
    const auto bBefore = values (p);
    p.selectCompareSlot (0);
    drag (distance, 0.9f);
    const auto a = values (p);

    GestureCounter gestures (p);
    // The target is the inactive slot, so the live parameters must neither move nor send gestures.
    p.copyAToB();
    EXPECT_EQ (values (p), a);
    EXPECT_TRUE (gestures.started.empty());
    p.selectCompareSlot (1);
    EXPECT_EQ (values (p), a);
    // The copy was recorded in B's history although A was active, so one undo brings back mix at
    // 0.2.
    p.undoHistory.undo();
    EXPECT_EQ (values (p), bBefore);
}

TEST_F (CompareTest, CopyAToBWithBActive)
{
    p.selectCompareSlot (1);
    const auto steps = p.undoHistory.undoStack.size();
    p.copyAToB();
    EXPECT_EQ (p.undoHistory.undoStack.size(), steps) << "B already equals A";

    drag (mix, 0.2f);
    const auto edited = values (p);
    // A is selected only to read its values; the step count is taken after returning to B.
    p.selectCompareSlot (0);
    const auto a = values (p);
    p.selectCompareSlot (1);
    const auto before = p.undoHistory.undoStack.size();
    p.copyAToB();
    EXPECT_EQ (values (p), a);
    EXPECT_EQ (p.undoHistory.undoStack.size(), before + 1);
    p.undoHistory.undo();
    EXPECT_EQ (values (p), edited);
}

TEST_F (CompareTest, SavedStoreBringsBackTheOtherSlotsUserPreset)
{
    p.userPresetName = "Hall Take";
    p.selectCompareSlot (1);
    // Changes B alone, so A keeps its preset name and its default distance of 0.35 for the checks
    // after the restore.
    p.setCurrentProgram (4);
    const auto xml = stateXml (p);
    const auto* compare = xml->getChildByName ("COMPARE");
    ASSERT_NE (compare, nullptr);
    EXPECT_EQ (compare->getStringAttribute ("active"), "B");
    ASSERT_NE (compare->getChildByName ("OTHER"), nullptr);
    EXPECT_EQ (compare->getChildByName ("OTHER")->getStringAttribute ("preset"), "user:Hall Take");
    EXPECT_EQ (compare->getChildByName ("OTHER")->getNumChildElements(), 9);

    YNDProcessor restored;
    restore (restored, saveState (p));
    EXPECT_EQ (restored.compareSlot, 1);
    EXPECT_EQ (restored.getCurrentProgram(), 4);
    restored.selectCompareSlot (0);
    EXPECT_EQ (restored.userPresetName, "Hall Take");
    EXPECT_FLOAT_EQ (plain (restored, "distance"), 0.35f);
}

TEST (CompareStore, ReadingClampsAndDefaults)
{
    struct Case
    {
        const char* name;
        const char* xml;
        int slot;
        std::vector<float> firstValues; // distance, space
        bool empty;
    };
    // Finite values outside 0 to 1 are clamped: 1.7 gives 1 and -0.2 gives 0. A NaN falls back to
    // the parameter's default, while -inf is clamped to 0 like any value that is too low.
    const Case cases[] = {
        { "clamped", "<COMPARE active=\"B\"><OTHER preset=\"program:2\"><P id=\"distance\" v=\"1.7\"/>"
                     "<P id=\"space\" v=\"-0.2\"/></OTHER></COMPARE>",
          1, { 1.0f, 0.0f }, false },
        { "no P children gives defaults", "<COMPARE active=\"B\"><OTHER/></COMPARE>", 1, { 0.35f, 0.4f }, false },
        { "missing v gives the default", "<COMPARE><OTHER><P id=\"distance\"/></OTHER></COMPARE>", 0, { 0.35f, 0.4f },
          false },
        { "not a number gives the default", "<COMPARE><OTHER><P id=\"distance\" v=\"nan\"/><P id=\"space\" v=\"-inf\"/>"
                                              "<P id=\"mix\" v=\"NaN\"/></OTHER></COMPARE>",
          0, { 0.35f, 0.0f }, false },
        { "lower-case b gives A", "<COMPARE active=\"b\"/>", 0, {}, true },
        { "no OTHER leaves the slot empty", "<COMPARE active=\"B\"/>", 1, {}, true },
    };
    for (const auto& c : cases)
    {
        YNDProcessor p;
        p.readCompareState (juce::ValueTree::fromXml (c.xml));
        EXPECT_EQ (p.compareSlot, c.slot) << c.name;
        EXPECT_EQ (p.otherSnapshot.values.empty(), c.empty) << c.name;
        if (! c.empty)
        {
            // The XML names at most three parameters, yet the snapshot holds nine values. The
            // assertion also stops the test before the indexing below could run past the end.
            ASSERT_EQ (p.otherSnapshot.values.size(), 9u) << c.name;
            EXPECT_FLOAT_EQ (p.otherSnapshot.values[0], c.firstValues[0]) << c.name;
            EXPECT_FLOAT_EQ (p.otherSnapshot.values[1], c.firstValues[1]) << c.name;
            EXPECT_FLOAT_EQ (p.otherSnapshot.values[5], 1.0f) << c.name;
        }
    }
    YNDProcessor p;
    // An invalid tree, as from a state without a COMPARE child, selects A and leaves the other
    // slot empty.
    p.readCompareState ({});
    EXPECT_EQ (p.compareSlot, 0);
    EXPECT_TRUE (p.otherSnapshot.values.empty());
}
} // namespace
