// MIDI learn from the window: the right-click popup of each control, arming,
// a complete binding through the audio path, forgetting and clearing.
#include "EditorTestSupport.h"

using namespace editortest;

namespace
{
// Two loops are stepped by hand here. A test sends a controller with play(), calls managerTick()
// to have it acted on, and calls tick() when the drawn controls have to catch up.
struct MidiLearnTest : EditorFixture
{
    // The message sits at sample 0, and play() clears its MIDI after the first block, so it is
    // delivered once however many blocks are played. Channels count from 1.
    juce::MidiBuffer controller (int channel, int cc, int value)
    {
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::controllerEvent (channel, cc, value), 0);
        return midi;
    }

    // The manager's 60 Hz timer, run by hand.
    void managerTick() { processor.midiLearn.timerCallback(); }

    // The editor reads time through its clock hook, which returns nowMs, so the clock has to move
    // before the callback. Needs open() first: editor is null until then.
    void tick()
    {
        nowMs += 33.0;
        editor->timerCallback();
    }
};

TEST_F (MidiLearnTest, ArmDistanceSendCc7AndTheControllerMovesIt)
{
    auto& e = open();
    // 1 is the id of the popup's MIDI Learn item, so this arms the control without a popup being
    // shown.
    e.handleMidiLearnResult (1, "distance");
    EXPECT_EQ (e.learnTarget, "distance");
    // uiMode reads 1 while a control waits for its controller, 3 once one has been assigned and 0
    // when idle.
    EXPECT_EQ (processor.midiLearn.uiMode.load(), 1);
    tick();
    EXPECT_TRUE (e.distanceKnob->learnMarked);

    play (0.1f, 1, controller (1, 7, 100)); // through processBlock, as the host delivers it
    managerTick();                           // learned -> the editor assigns -> assigned
    int cc = 0, channel = 0;
    // Asserted, because cc and channel are filled in by this call and mean nothing if it fails.
    ASSERT_TRUE (processor.midiLearn.findMapping ("distance", cc, channel));
    EXPECT_EQ (cc, 7);
    EXPECT_EQ (channel, 1);
    EXPECT_TRUE (e.learnTarget.isEmpty());
    EXPECT_EQ (processor.midiLearn.uiMode.load(), 3);
    tick();
    EXPECT_FALSE (e.distanceKnob->learnMarked) << "gone on the next tick";

    // Both ends of the controller's range: 127 must give exactly 1.0 and 0 exactly 0.0 of the
    // normalised parameter.
    play (0.1f, 1, controller (1, 7, 127));
    managerTick();
    EXPECT_FLOAT_EQ (param ("distance").getValue(), 1.0f);
    play (0.1f, 1, controller (1, 7, 0));
    managerTick();
    EXPECT_FLOAT_EQ (param ("distance").getValue(), 0.0f);

    // The popup now offers to forget it, by its numbers.
    const auto items = itemsOf (e.buildMidiLearnMenu ("distance"));
    const auto* forget = findItem (items, "Forget CC 7 (channel 1)");
    ASSERT_NE (forget, nullptr);
    EXPECT_EQ (forget->id, 2);
    EXPECT_TRUE (forget->enabled);

    // The last controller left the parameter at 0, so the 127 sent next would show as 1.0 if the
    // mapping were still there.
    e.handleMidiLearnResult (2, "distance");
    EXPECT_FALSE (processor.midiLearn.findMapping ("distance", cc, channel));
    play (0.1f, 1, controller (1, 7, 127));
    managerTick();
    EXPECT_FLOAT_EQ (param ("distance").getValue(), 0.0f) << "forgotten";

    // Learn again, then Clear all (from this popup and from SETTINGS).
    for (const int clearFrom : { 3, -2 })
    {
        // Each round learns afresh, since the mapping is gone after the one before. 3 is the
        // popup's own item id; -2 only selects the SETTINGS route, where the id is 2.
        e.handleMidiLearnResult (1, "distance");
        play (0.1f, 1, controller (1, 7, 64));
        managerTick();
        ASSERT_TRUE (processor.midiLearn.findMapping ("distance", cc, channel));
        if (clearFrom == 3)
            e.handleMidiLearnResult (3, "distance");
        else
            e.handleSettingsMenuResult (2);
        EXPECT_FALSE (processor.midiLearn.findMapping ("distance", cc, channel));
    }
}

TEST_F (MidiLearnTest, PopupItemsForAnArmedAndAnUnarmedControl)
{
    auto& e = open();
    auto items = itemsOf (e.buildMidiLearnMenu ("space"));
    // Headers and separators count as items. The test stops here on a wrong count, before indexing
    // up to 4.
    ASSERT_EQ (items.size(), 5u);
    EXPECT_TRUE (items[0].header);
    EXPECT_EQ (items[0].text, "Space");
    EXPECT_EQ (items[1].text, "MIDI Learn");
    EXPECT_EQ (items[1].id, 1);
    EXPECT_EQ (items[2].text, "No MIDI controller mapped");
    EXPECT_FALSE (items[2].enabled);
    EXPECT_TRUE (items[3].separator);
    EXPECT_EQ (items[4].text, "Clear all MIDI mappings");
    EXPECT_EQ (items[4].id, 3);
    EXPECT_TRUE (items[4].enabled) << "even with nothing mapped";

    // Right-click on SPACE while DISTANCE is armed: learning moves to SPACE.
    e.handleMidiLearnResult (1, "distance");
    // Built again, because a menu's texts reflect the state at the time it was built. Only the
    // armed control's popup offers to cancel.
    items = itemsOf (e.buildMidiLearnMenu ("space"));
    EXPECT_EQ (items[1].text, "MIDI Learn");
    EXPECT_EQ (itemsOf (e.buildMidiLearnMenu ("distance"))[1].text, "Cancel MIDI Learn");
    EXPECT_EQ (itemsOf (e.buildMidiLearnMenu ("distance"))[1].id, 4);
    // Arming a second control needs no cancel first: the target is replaced and the manager stays
    // in mode 1.
    e.handleMidiLearnResult (1, "space");
    EXPECT_EQ (e.learnTarget, "space");
    EXPECT_EQ (processor.midiLearn.uiMode.load(), 1);
}

TEST_F (MidiLearnTest, CancelWhileIdleOnlyClearsTheTarget)
{
    auto& e = open();
    int changes = 0;
    e.handleMidiLearnResult (1, "mix");
    // No tick runs before the next check, so the target has to be cleared within this call.
    processor.midiLearn.cancelLearn(); // the manager went idle on its own: the target followed
    EXPECT_TRUE (e.learnTarget.isEmpty());

    e.learnTarget = "mix"; // armed while the manager is idle
    // The handler installed while the window is open is kept and put back at the end; the counting
    // one refers to a local that is gone when the test returns.
    auto previous = processor.midiLearn.onChange;
    processor.midiLearn.onChange = [&] { ++changes; };
    e.handleMidiLearnResult (4, "mix");
    EXPECT_TRUE (e.learnTarget.isEmpty());
    EXPECT_EQ (changes, 0) << "no cancel sent to an idle manager";
    processor.midiLearn.onChange = previous;
}

TEST_F (MidiLearnTest, AControllerCapturedWithNoTargetIsDiscarded)
{
    open();
    // Started on the manager directly, so learnTarget stays empty and the captured CC 20 has no
    // parameter to go to.
    processor.midiLearn.startLearn(); // learning without a target in this window
    play (0.1f, 1, controller (2, 20, 5));
    managerTick();
    EXPECT_EQ (processor.midiLearn.uiMode.load(), 0);
    EXPECT_TRUE (processor.midiLearn.mappings.empty());
}

TEST_F (MidiLearnTest, EachOfTheSevenControlsOpensItsPopupAtThePointer)
{
    auto& e = open();
    // The text is the expected popup header, which is not always the key's own name: the engage
    // key's popup is headed "Bypass".
    const std::vector<std::pair<juce::Component*, juce::String>> controls = {
        { e.distanceKnob.get(), "Distance" }, { e.spaceKnob.get(), "Space" },
        { e.mixKnob.get(), "Mix" },           { e.typeKeys.get(), "Type" },
        { e.levelLockKey.get(), "Level Lock" }, { e.followKey.get(), "Follow" },
        { &e.engageKey, "Bypass" },
    };
    for (const auto& [control, header] : controls)
    {
        // Emptied each round so that one right click must give exactly one popup. After the loop
        // menus[0] therefore belongs to the last control, the engage key.
        menus.clear();
        rightClick (*control);
        ASSERT_EQ (menus.size(), 1u) << header;
        const auto items = itemsOf (menus[0].menu);
        EXPECT_EQ (items[0].text, header);
        EXPECT_EQ (menus[0].options.getTargetComponent(), &e);
        // A target one pixel wide places the popup at a point instead of along the control's edge.
        EXPECT_EQ (menus[0].options.getTargetScreenArea().getWidth(), 1);
        EXPECT_EQ (menus[0].options.getStandardItemHeight(), 28);
    }

    // Choosing "MIDI Learn" in ENGAGE's popup arms "bypass"; no knob is marked.
    menus[0].callback (1);
    EXPECT_EQ (e.learnTarget, "bypass");
    tick();
    EXPECT_FALSE (e.distanceKnob->learnMarked || e.spaceKnob->learnMarked || e.mixKnob->learnMarked);
}

TEST_F (MidiLearnTest, AnUnknownParameterShowsNoPopup)
{
    auto& e = open();
    EXPECT_EQ (e.buildMidiLearnMenu ("nothing").getNumItems(), 0);
    e.showMidiLearnMenu ("nothing");
    EXPECT_TRUE (menus.empty());
    e.handleMidiLearnResult (1, {});
    EXPECT_TRUE (e.learnTarget.isEmpty());
    EXPECT_EQ (processor.midiLearn.uiMode.load(), 0);
}

TEST_F (MidiLearnTest, HeaderShowsAtMostThirtyTwoCharacters)
{
    auto& e = open();
    for (auto* parameter : processor.getParameters())
    {
        // Goes through the processor's whole parameter list, so a parameter added later is checked
        // too. The cast is needed to reach the id that the menu is built from.
        auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter);
        ASSERT_NE (withId, nullptr);
        const auto header = itemsOf (e.buildMidiLearnMenu (withId->getParameterID()))[0].text;
        EXPECT_EQ (header, parameter->getName (32));
        EXPECT_LE (header.length(), 32);
    }
}

TEST_F (MidiLearnTest, ClosingTheWindowLeavesTheManagerIdleWithoutCallback)
{
    auto& e = open();
    // Shown before the close so that its callback is still held in the fixture's menus when the
    // editor is gone.
    e.showMidiLearnMenu ("distance");
    e.handleMidiLearnResult (1, "distance");
    ASSERT_EQ (processor.midiLearn.uiMode.load(), 1);
    // The processor outlives the window, so closing while armed has to return the manager to idle
    // and empty its callback; otherwise it would keep calling into a destroyed editor.
    editor.reset();
    EXPECT_EQ (processor.midiLearn.uiMode.load(), 0);
    EXPECT_FALSE ((bool) processor.midiLearn.onChange);

    // The popup's answer arriving now does nothing; a controller moved now is not learned.
    menus[0].callback (1);
    EXPECT_EQ (processor.midiLearn.uiMode.load(), 0);
    play (0.1f, 1, controller (1, 7, 100));
    managerTick();
    EXPECT_TRUE (processor.midiLearn.mappings.empty());
}
} // namespace
