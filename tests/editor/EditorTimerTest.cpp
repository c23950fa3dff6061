// The repaint timer with the test's clock: frame steps, meter and motion
// ticks, idle detection, the tick rates, lamps and glow, and the refresh of
// every control from the processor.
#include "EditorTestSupport.h"

using namespace editortest;

namespace
{
// The tests in this fixture never run the message loop, so a started timer does not fire by
// itself. Ticks come from tick() alone, which makes the frame steps exact; the real timer is only
// asked whether it runs and at what interval.
struct TimerTest : EditorFixture
{
    // A window that counts as shown, on a display of the given scale.
    TesselEditor& openShown (double scale = 1.0)
    {
        auto& e = open();
        e.windowShowing = [] { return true; };
        e.displayScale = [scale] { return scale; };
        // open() alone leaves the timer stopped, so the rate has to be worked out again once the
        // two hooks are replaced.
        e.updateTimerRate();
        return e;
    }

    // ms may be zero or negative, to hold the clock still or turn it back.
    void tick (double ms)
    {
        nowMs += ms;
        editor->timerCallback();
    }

    // Written straight into the engine, with no audio played. A meter tick clears the peaks, so
    // they must be set again before each one that should see a signal.
    void setPeaks (float in, float out)
    {
        for (int ch = 0; ch < 2; ++ch)
        {
            processor.engine.inputPeak[ch] = in;
            processor.engine.outputPeak[ch] = out;
        }
    }
};

TEST_F (TimerTest, FrameStepIsAThirtiethFirstAQuarterSecondAfterAStallAndZeroBackwards)
{
    auto& e = open();
    // With silent peaks every frame step is added to quietSeconds, which makes the steps readable
    // as a running sum.
    setPeaks (0.0f, 0.0f);
    // 0 stands for no tick yet. nowMs is 1000 here, so a plain difference would give the capped
    // 0.25 s instead of 1/30.
    e.lastTickMs = 0.0;
    tick (0.0);
    EXPECT_NEAR (e.quietSeconds, 1.0 / 30.0, 1e-9) << "first tick";
    tick (2000.0);
    EXPECT_NEAR (e.quietSeconds, 1.0 / 30.0 + 0.25, 1e-9) << "after a stall";
    tick (-500.0);
    EXPECT_NEAR (e.quietSeconds, 1.0 / 30.0 + 0.25, 1e-9) << "a clock running backwards";
    // The clock went 1000, 3000, 2500 and is now 2600. The step is 0.1 s because the backward tick
    // also moved the last tick time to 2500; measured from 3000 it would be zero again.
    tick (100.0);
    EXPECT_NEAR (e.quietSeconds, 1.0 / 30.0 + 0.35, 1e-9);
}

TEST_F (TimerTest, AtThirtyPerSecondMetersAndMotionAlternate)
{
    auto& e = openShown();
    ASSERT_TRUE (e.isTimerRunning());
    ASSERT_EQ (e.getTimerInterval(), 33);
    // A known count makes the first tick below odd and the second even.
    e.frameCount = 0;
    e.lastTickMs = nowMs;

    setPeaks (0.5f, 0.5f);
    tick (1000.0 / 30.0); // odd: motion only, peaks stay
    EXPECT_NEAR (e.meterElapsed, 1.0 / 30.0, 1e-9);
    EXPECT_EQ (processor.engine.outputPeak[0].load(), 0.5f) << "read, not cleared";
    // The hold follows the peak on a motion tick too, although the peak is left for the meters.
    EXPECT_NEAR (e.outputHold, 0.5f, 1e-6);
    tick (1000.0 / 30.0); // even: the meters get both ticks' time and the peaks
    EXPECT_EQ (e.meterElapsed, 0.0);
    EXPECT_EQ (processor.engine.outputPeak[0].load(), 0.0f);
    EXPECT_EQ (processor.engine.inputPeak[1].load(), 0.0f);
    EXPECT_NEAR (e.outMeter.levels[0], 20.0f * std::log10 (0.5f), 0.01f);

    // A quiet meter tick after two ticks' time: the meter falls 2/30 s worth.
    setPeaks (0.0f, 0.0f);
    const float level = e.outMeter.levels[0];
    tick (1000.0 / 30.0);
    tick (1000.0 / 30.0);
    // The meters run on every second tick, so the fall must cover both ticks' time; using one
    // frame step would make them fall at half speed.
    EXPECT_NEAR (e.outMeter.levels[0], level - tessel::LedMeter::fallDbPerSecond * 2.0f / 30.0f, 0.01f);
}

TEST_F (TimerTest, GoesIdleAfterJustOverASecondOfSilenceAndWakesOnOneLoudBlock)
{
    auto& e = openShown();
    setPeaks (0.0f, 0.0f);
    e.outputHold = 0.0f;
    e.lastTickMs = nowMs;
    int ticks = 0;
    // The limit of 100 ticks ends the loop if the editor never goes idle.
    while (! e.idle && ticks < 100)
    {
        tick (1000.0 / 30.0);
        ++ticks;
    }
    EXPECT_TRUE (e.idle);
    EXPECT_GT (e.quietSeconds, 1.0);
    // Steps of 1/30 s pass one second at about tick 31, a sum of 1.033. One tick later it would be
    // 1.067, above the limit of 1.05.
    EXPECT_LT (e.quietSeconds, 1.0 + 1.5 / 30.0) << "just over a second";
    EXPECT_EQ (e.getTimerInterval(), 250);

    play (0.5f); // one loud block through the processor
    // A single tick at the idle interval has to both leave idle and restore the 33 ms rate.
    tick (250.0);
    EXPECT_FALSE (e.idle);
    EXPECT_EQ (e.getTimerInterval(), 33);
}

TEST_F (TimerTest, TickRateFollowsWindowSizeAndDisplayScale)
{
    auto& e = openShown (1.0);
    // The factor is the window size relative to 960 by 600, times the display scale: 1920 / 960 *
    // 1 = 2.
    e.setSize (1920, 1200);
    EXPECT_EQ (e.getTimerInterval(), 66) << "15 per second at factor 2";
    e.setSize (1440, 900);
    EXPECT_EQ (e.getTimerInterval(), 33) << "factor exactly 1.5 keeps 30";
    e.displayScale = [] { return 1.5; };
    // 1200 / 960 = 1.25, times 1.5 is 1.875, above the limit of 1.5. The resize also makes the
    // editor read the changed display scale.
    e.setSize (1200, 750);
    EXPECT_EQ (e.getTimerInterval(), 66);
    // Idle wins over the factor: 250 ms even at 3.0.
    EXPECT_EQ (TesselEditor::timerIntervalFor (true, 3.0), 250);
    EXPECT_EQ (TesselEditor::timerIntervalFor (false, 1.0), 33);
}

TEST_F (TimerTest, FifteenTicksAtFullSizeAreAllMeterAndMotionTicks)
{
    auto& e = openShown (1.0);
    e.setSize (1920, 1200);
    ASSERT_EQ (e.getTimerInterval(), 66);
    int meterTicks = 0;
    for (int i = 0; i < 15; ++i)
    {
        // Peaks are put back before each tick, so finding 0 afterwards shows that this tick was a
        // meter tick.
        setPeaks (0.25f, 0.25f);
        tick (66.0);
        meterTicks += processor.engine.outputPeak[0].load() == 0.0f ? 1 : 0;
    }
    EXPECT_EQ (meterTicks, 15);
    EXPECT_EQ (e.frameCount, 15);
}

TEST_F (TimerTest, AHiddenWindowHasNoRunningTimerAndShowingRestartsIt)
{
    auto& e = open();
    EXPECT_FALSE (e.isShowing());
    EXPECT_FALSE (e.isTimerRunning());
    e.windowShowing = [] { return true; };
    e.displayScale = [] { return 1.0; };
    // Called by hand, as the editor is never placed on a desktop that would send the notification.
    e.visibilityChanged();
    EXPECT_TRUE (e.isTimerRunning());
    EXPECT_EQ (e.getTimerInterval(), 33);
    e.idle = true;
    e.parentHierarchyChanged();
    EXPECT_EQ (e.getTimerInterval(), 250);
    e.windowShowing = [] { return false; };
    e.visibilityChanged();
    EXPECT_FALSE (e.isTimerRunning());
}

TEST_F (TimerTest, LampPositionAndGlowLevelFromDistanceAndOutput)
{
    // Three straight stretches joined at 4 m and 36 m, then a stop at 9. For example 2.25 m gives
    // (2.25 - 4) / 3.5 = -0.5, 20 m gives (20 - 4) / 4 = 4, and 68 m gives 8 + (68 - 36) / 64 =
    // 8.5.
    for (const auto& [metres, position] : { std::pair { 0.5f, -1.0f }, { 2.25f, -0.5f }, { 4.0f, 0.0f },
                                           { 20.0f, 4.0f }, { 36.0f, 8.0f }, { 68.0f, 8.5f }, { 100.0f, 9.0f },
                                           { 250.0f, 9.0f } })
        EXPECT_FLOAT_EQ (TesselEditor::lampPosition (metres), position) << metres;
    EXPECT_FLOAT_EQ (TesselEditor::glowLevel (0.6f), 1.0f);
    EXPECT_FLOAT_EQ (TesselEditor::glowLevel (0.004f), 0.0f);
    EXPECT_FLOAT_EQ (TesselEditor::glowLevel (0.0f), 0.0f);
    // -24 dB is an amplitude of about 0.063, far below the middle of 0.004 and 0.6, so the glow
    // does not rise linearly with amplitude.
    EXPECT_NEAR (TesselEditor::glowLevel (std::pow (10.0f, -24.0f / 20.0f)), 0.5f, 1e-5);

    auto& e = open();
    processor.engine.distanceMetres = 20.0f;
    e.outputHold = 0.6f;
    setPeaks (0.6f, 0.6f);
    tick (33.0);
    EXPECT_EQ (e.lamps->getPositionStep(), 16) << "lamp 4 in quarters";
    // Full glow, 1.0, is step 8 for the lamps and the logo alike.
    EXPECT_EQ (e.lamps->getLevelStep(), 8);
    EXPECT_EQ (e.logo.getLevelStep(), 8);
    EXPECT_TRUE (e.lamps->isActive());

    e.handleEngageClick();
    tick (33.0);
    EXPECT_FALSE (e.lamps->isActive()) << "bypassed";
}

TEST_F (TimerTest, DistanceNowShowsTheEngineDistanceClamped)
{
    auto& e = open();
    for (const auto& [metres, shown] : { std::pair { 250.0f, 100.0f }, { 0.2f, 0.5f }, { 12.0f, 12.0f } })
    {
        // No block is played in this loop, so the value set here is the one the tick reads.
        processor.engine.distanceMetres = metres;
        tick (33.0);
        EXPECT_FLOAT_EQ (e.distanceStrip.distance, shown) << metres;
    }
}

TEST_F (TimerTest, RefreshShowsCompareSlotUndoRedoPresetAndSwitches)
{
    auto& e = open();
    // Nothing notifies the editor here; the keys are checked after a tick. Slot 0 is A and slot 1
    // is B.
    processor.selectCompareSlot (1);
    tick (33.0);
    EXPECT_FALSE (e.aKey.lit);
    EXPECT_TRUE (e.bKey.lit);
    processor.selectCompareSlot (0);
    tick (33.0);
    EXPECT_TRUE (e.aKey.lit);
    EXPECT_FALSE (e.bKey.lit);

    // After an undo Redo is enabled; any later change disables it.
    auto& distance = param ("distance");
    // The change is wrapped in a gesture, as a drag by hand would be, to give the undo below a
    // step to take back.
    distance.beginChangeGesture();
    distance.setValueNotifyingHost (0.7f);
    distance.endChangeGesture();
    processor.undoHistory.undo();
    tick (33.0);
    EXPECT_TRUE (e.undoKey.isEnabled() == (processor.undoHistory.findUndoIndex() >= 0));
    EXPECT_TRUE (e.redoKey.isEnabled());
    // No gesture this time: even a bare change, as from host automation, must end the chance to
    // redo.
    param ("space").setValueNotifyingHost (0.9f);
    tick (33.0);
    EXPECT_FALSE (e.redoKey.isEnabled());

    // The preset field: the program's name, or a user preset's.
    EXPECT_EQ (e.presetField.tag, "FACTORY");
    EXPECT_EQ (e.presetField.name, processor.getProgramName (processor.getCurrentProgram()));
    processor.userPresetName = "My Far Voice";
    tick (33.0);
    EXPECT_EQ (e.presetField.tag, "USER");
    EXPECT_EQ (e.presetField.name, "My Far Voice");

    // Host automation of the switches and TYPE shows on the next tick.
    param ("follow").setValueNotifyingHost (1.0f);
    param ("levelLock").setValueNotifyingHost (0.0f);
    // Normalised 1.0 is the last choice, index 2.
    param ("type").setValueNotifyingHost (1.0f);
    param ("bypass").setValueNotifyingHost (1.0f);
    tick (33.0);
    EXPECT_TRUE (e.followKey->getToggleState());
    EXPECT_FALSE (e.levelLockKey->getToggleState());
    EXPECT_EQ (e.typeKeys->selected, 2);
    EXPECT_FALSE (e.engageKey.lit);
}

TEST_F (TimerTest, OnlyTheArmedKnobCarriesTheLearnMarker)
{
    auto& e = open();
    // The number is the marked knob's place in the list below. "type" has no knob, so -1 matches
    // none of them.
    for (const auto& [id, marked] : { std::pair { "distance", 0 }, { "space", 1 }, { "mix", 2 }, { "type", -1 } })
    {
        e.handleMidiLearnResult (1, id);
        tick (33.0);
        int i = 0;
        for (auto* knob : { e.distanceKnob.get(), e.spaceKnob.get(), e.mixKnob.get() })
            EXPECT_EQ (knob->learnMarked, i++ == marked) << id;
    }
    e.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    tick (33.0);
    EXPECT_FALSE (e.distanceKnob->learnMarked || e.spaceKnob->learnMarked || e.mixKnob->learnMarked);
}
} // namespace
