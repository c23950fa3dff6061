/*
 * Drives the room bank with sub-blocks of noise and checks which reverb slots are active, draining
 * or idle after changes of space, type and silence. Slots come in pairs, 2 * type for the dry
 * variant and 2 * type + 1 for the live one. A test prepares the bank, runs it until fades have
 * progressed, changes one condition and runs again, since slot states are updated by processing.
 * Fade and crossfade counters are read straight from the bank.
 */
#include "EngineTestSupport.h"

#include "engine/RoomBank.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
constexpr int block = 32;

class RoomBankTest : public ::testing::Test
{
protected:
    // A fatal failure in SetUp keeps the test body from running, so without the real effect no
    // test goes on to judge the rooms.
    void SetUp() override { ASSERT_TRUE (enginetest::effectAvailable ("ClearCoat")); }

    void prepare (int type, float space) { bank.prepare (48000.0, type, space); }

    // Runs sub-blocks of noise (or silence) through the bank.
    void run (int subBlocks, float amplitude = 0.2f)
    {
        for (int k = 0; k < subBlocks; ++k)
        {
            for (int i = 0; i < block; ++i)
            {
                seed = seed * 1664525u + 1013904223u;
                // The top 24 bits give -1 up to just below 1. From seed 1 the first state is
                // 1015568748, shifted to 3967065, which scales to -0.527 and at amplitude 0.2 to
                // -0.105.
                feedL[i] = amplitude * ((float) (seed >> 8) / 8388608.0f - 1.0f);
                feedR[i] = -feedL[i];
            }
            bank.process (feedL, feedR, outL, outR, block);
        }
    }

    // Slots are listed in ascending order, so results can be compared directly with literal lists.
    std::vector<int> slotsIn (int state) const
    {
        std::vector<int> found;
        for (int s = 0; s < ynd::RoomBank::numSlots; ++s)
            if (bank.slots[s].state == state)
                found.push_back (s);
        return found;
    }

    ynd::RoomBank bank;
    float feedL[block]{}, feedR[block]{}, outL[block]{}, outR[block]{};
    uint32_t seed = 1;
};

struct SpaceCase
{
    int type;
    float space;
    std::vector<int> running;
};

class RoomBankSpaceTest : public RoomBankTest, public ::testing::WithParamInterface<SpaceCase>
{
};

TEST_P (RoomBankSpaceTest, OnlyTheWeightedVariantsOfTheCurrentTypeRun)
{
    prepare (GetParam().type, GetParam().space);
    run (20);
    EXPECT_EQ (slotsIn (ynd::RoomSlot::active), GetParam().running);
    EXPECT_TRUE (slotsIn (ynd::RoomSlot::draining).empty());
    EXPECT_GT (juce::FloatVectorOperations::findMaximum (outL, block), 0.0f);
}

INSTANTIATE_TEST_SUITE_P (Spaces, RoomBankSpaceTest,
                          ::testing::Values (SpaceCase{ 0, 0.0f, { 0 } }, SpaceCase{ 0, 0.5f, { 0, 1 } },
                                             SpaceCase{ 0, 1.0f, { 1 } }, SpaceCase{ 1, 0.5f, { 2, 3 } },
                                             SpaceCase{ 2, 0.0f, { 4 } }, SpaceCase{ 2, 1.0f, { 5 } }));

struct LevelCase
{
    int type;
    float space; // 0 runs the dry variant alone at weight 1, 1 the live one
    int slot;
    double levelDb;
};

class RoomBankLevelTest : public RoomBankTest, public ::testing::WithParamInterface<LevelCase>
{
};

// Each room's output is its reverb's output taken down by the program's level.
TEST_P (RoomBankLevelTest, EachRoomComesOutItsProgramsLevelBelowItsReverb)
{
    prepare (GetParam().type, GetParam().space);
    // 60 sub-blocks are 1920 samples, twice the 960-sample fade-in, so the last block shows the
    // program's level without any fade.
    run (60);
    const auto& slot = bank.slots[GetParam().slot];
    ASSERT_EQ (slotsIn (ynd::RoomSlot::active), std::vector<int>{ GetParam().slot });

    // With one active slot a constant gain scales both sums alike, so their ratio is that gain:
    // 7.85 dB down means a ratio of 0.405.
    double out = 0.0, reverb = 0.0;
    for (int i = 0; i < block; ++i)
    {
        out += std::abs (outL[i]) + std::abs (outR[i]);
        reverb += std::abs (slot.bufferL[i]) + std::abs (slot.bufferR[i]);
    }
    ASSERT_GT (reverb, 0.0);
    EXPECT_NEAR (-20.0 * std::log10 (out / reverb), GetParam().levelDb, 3.0e-6);
}

INSTANTIATE_TEST_SUITE_P (Programs, RoomBankLevelTest,
                          ::testing::Values (LevelCase{ 0, 0.0f, 0, 7.85 }, LevelCase{ 0, 1.0f, 1, 7.81 },
                                             LevelCase{ 1, 0.0f, 2, 7.95 }, LevelCase{ 1, 1.0f, 3, 8.03 },
                                             LevelCase{ 2, 0.0f, 4, 7.85 }, LevelCase{ 2, 1.0f, 5, 7.23 }));

TEST_F (RoomBankTest, TypeChangeFeedsBothTypesForFiftyMillisecondsThenDrainsTheOldOnes)
{
    prepare (0, 0.5f);
    run (20);
    bank.changeType (1);

    // 2400 samples are 50 ms at 48 kHz, or 75 sub-blocks. Both types must stay active through the
    // last of them, and the old pair starts draining one sub-block later.
    for (int k = 0; k < 2400 / block; ++k)
    {
        run (1);
        ASSERT_EQ (slotsIn (ynd::RoomSlot::active), (std::vector<int>{ 0, 1, 2, 3 })) << "sub-block " << k;
        if (k == 0)
            EXPECT_EQ (bank.slots[2].fadeIn, block) << "the new rooms fade in from 0";
    }
    // The fade-in count stops at 960 samples, 20 ms, which it reached after 30 of the 75
    // sub-blocks.
    EXPECT_EQ (bank.slots[2].fadeIn, 960);
    EXPECT_EQ (bank.crossfadeRamp[block - 1], 1.0f);

    run (1);
    EXPECT_EQ (slotsIn (ynd::RoomSlot::draining), (std::vector<int>{ 0, 1 }));
    EXPECT_EQ (slotsIn (ynd::RoomSlot::active), (std::vector<int>{ 2, 3 }));

    int k = 0;
    // The limit of 30000 sub-blocks, 20 s, keeps a tail that does not die away from hanging the
    // test. Noise goes on feeding the new rooms meanwhile.
    for (; k < 48000 * 20 / block && ! slotsIn (ynd::RoomSlot::draining).empty(); ++k)
        run (1);
    EXPECT_EQ (slotsIn (ynd::RoomSlot::idle), (std::vector<int>{ 0, 1, 4, 5 })) << "still draining after 20 s";
    EXPECT_GE (bank.slots[0].silentSamples, bank.drainSamples);
}

TEST_F (RoomBankTest, SecondChangeWithinFiftyMillisecondsRestartsTheCrossfade)
{
    prepare (0, 0.5f);
    run (20);
    bank.changeType (1);
    run (10);
    bank.changeType (2);
    run (1);
    // Ten sub-blocks are 320 of the 2400 crossfade samples. A linear ramp that simply carried on
    // would stand near 0.13 here, so a value below 0.02 shows the restart.
    EXPECT_LT (bank.crossfadeRamp[0], 0.02f);
    EXPECT_EQ (slotsIn (ynd::RoomSlot::draining), (std::vector<int>{ 0, 1 }));
    EXPECT_EQ (slotsIn (ynd::RoomSlot::active), (std::vector<int>{ 2, 3, 4, 5 }));
}

TEST_F (RoomBankTest, SilentRoomDrainsAndFadesInAgainWhenFed)
{
    prepare (0, 0.0f);
    // 1280 samples complete the 960-sample fade-in, so the value checked at the end can tell a
    // continued fade from a restarted one, which would read 32.
    run (40);
    bank.roomSilent = true;
    run (1);
    EXPECT_EQ (slotsIn (ynd::RoomSlot::draining), (std::vector<int>{ 0 }));
    bank.roomSilent = false;
    run (1);
    EXPECT_EQ (bank.slots[0].state, ynd::RoomSlot::active);
    EXPECT_EQ (bank.slots[0].fadeIn, 960) << "a draining room continues its fade where it stood";
}

TEST_F (RoomBankTest, AfterResetTheFirstFedSubBlockFadesInFromZero)
{
    prepare (0, 0.5f);
    run (50);
    bank.reset (0, 0.5f);
    // Reset idles the slots at once, with no draining, which is why the next sub-block counts its
    // fade from 0 to 32.
    EXPECT_EQ (slotsIn (ynd::RoomSlot::idle).size(), 6u);
    run (1);
    EXPECT_EQ (bank.slots[0].fadeIn, block);
    EXPECT_EQ (bank.slots[1].fadeIn, block);
}
} // namespace
