/*
 * Checks how MIDI controllers are learned, mapped to parameters and saved. processMidi, the audio
 * side, looks up or captures controller messages and queues mapped values in a fifo; timerCallback
 * then finishes a capture or applies the queue to the parameters. Most tests call both by hand, in
 * that order, so that each step can be checked without a running message loop. uiMode goes from 0
 * (idle) to 1 (waiting), 2 (captured) and 3 (assigned), and the mappings are mirrored in the
 * MIDI_MAPPINGS child of the parameter state.
 */
#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

using namespace yndtest;

namespace
{
// Each message gets the next sample position, so they are handled in the order listed.
juce::MidiBuffer controllers (std::initializer_list<std::array<int, 3>> messages) // channel, cc, value
{
    juce::MidiBuffer midi;
    int position = 0;
    for (const auto& m : messages)
        midi.addEvent (juce::MidiMessage::controllerEvent (m[0], m[1], m[2]), position++);
    return midi;
}

struct MidiLearnTest : ::testing::Test
{
    YNDProcessor p;
    MidiLearnManager& learn = p.midiLearn;
    // Counts the onChange calls; tests set it back to 0 after their setup, because learning a
    // controller notifies too.
    int changes = 0;

    void SetUp() override { learn.onChange = [this] { ++changes; }; }

    // Learning through the audio path, as the editor drives it.
    void learnController (int channel, int cc, const juce::String& parameterId)
    {
        // The order matters: the message is captured only while learning is armed, the capture
        // completes in the timer callback, and an assignment before that is ignored. The message's
        // value 0 is consumed by the capture and not applied.
        learn.startLearn();
        learn.processMidi (controllers ({ { channel, cc, 0 } }));
        learn.timerCallback();
        learn.assignLearned (parameterId);
    }

    // Gives an invalid tree as long as no mapping has been changed or restored.
    juce::ValueTree savedMappings() const { return p.apvts.state.getChildWithName ("MIDI_MAPPINGS"); }
};

TEST_F (MidiLearnTest, ControllerValuesBecomeNormalisedValues)
{
    learnController (1, 7, "mix");
    // The controller value is divided by 127, so 64 gives 64 / 127 = 0.50394 and 127 gives exactly
    // 1.
    for (const auto& [value, expected] : { std::pair { 127, 1.0f }, { 0, 0.0f }, { 64, 0.50394f } })
    {
        learn.processMidi (controllers ({ { 1, 7, value } }));
        learn.timerCallback();
        EXPECT_NEAR (param (p, "mix").getValue(), expected, 1e-5) << value;
    }
}

TEST_F (MidiLearnTest, LearningCapturesOnlyTheFirstControllerAndAppliesNone)
{
    learnController (1, 7, "mix");
    // A value the second message below would visibly change: controller 7 is already mapped to
    // mix, and its 127 would set 1.0.
    param (p, "mix").setValueNotifyingHost (0.5f);
    changes = 0;
    learn.startLearn();
    EXPECT_EQ (learn.uiMode.load(), 1);
    learn.processMidi (controllers ({ { 3, 20, 90 }, { 1, 7, 127 } }));
    EXPECT_EQ (learn.uiMode.load(), 1) << "the capture completes on the timer";
    learn.timerCallback();
    EXPECT_EQ (learn.uiMode.load(), 2);
    EXPECT_EQ (learn.learnedCc, 20);
    EXPECT_EQ (learn.learnedChannel, 3);
    EXPECT_FLOAT_EQ (param (p, "mix").getValue(), 0.5f);
    // One notification came from startLearn and one from the completed capture.
    EXPECT_EQ (changes, 2);
}

TEST_F (MidiLearnTest, ReassignmentLeavesOneMappingEachWay)
{
    learnController (1, 7, "space");
    learnController (1, 1, "mix");
    // Collides with both earlier mappings: controller 7 leaves space, and mix loses controller 1.
    // One mapping is left of the two.
    learnController (1, 7, "mix");
    ASSERT_EQ (learn.mappings.size(), 1u);
    EXPECT_EQ (learn.mappings[0].cc, 7);
    EXPECT_EQ (learn.mappings[0].channel, 1);
    EXPECT_EQ (learn.mappings[0].parameterId, "mix");
    // The table is indexed by channel - 1 and then controller, so this is channel 1, controller 1,
    // which must be free again.
    EXPECT_EQ (learn.table[0][1].load(), nullptr);
    EXPECT_EQ (learn.uiMode.load(), 3);
    const auto saved = savedMappings();
    ASSERT_EQ (saved.getNumChildren(), 1);
    EXPECT_EQ ((int) saved.getChild (0)["cc"], 7);
    EXPECT_EQ (saved.getChild (0)["param"].toString(), "mix");
    // ValueTree equality means the same underlying node, so this checks that the mappings are the
    // last child of the state.
    EXPECT_EQ (p.apvts.state.getChild (p.apvts.state.getNumChildren() - 1), saved);
}

TEST_F (MidiLearnTest, AssignmentNeedsALearnedControllerAndAnId)
{
    // Three assignments that must be ignored: while idle, while waiting without a capture, and,
    // after a capture, with an empty id. The last one leaves the mode at 2, so the captured
    // controller can still be assigned.
    learn.assignLearned ("mix");
    learn.startLearn();
    learn.assignLearned ("mix");
    learn.processMidi (controllers ({ { 1, 7, 0 } }));
    learn.timerCallback();
    learn.assignLearned ("");
    EXPECT_TRUE (learn.mappings.empty());
    EXPECT_EQ (learn.uiMode.load(), 2);
    learn.cancelLearn();
    EXPECT_EQ (learn.uiMode.load(), 0);
    // Cancelling also discards the captured controller, so there is nothing left to assign.
    learn.assignLearned ("mix");
    EXPECT_TRUE (learn.mappings.empty());
    EXPECT_FALSE (savedMappings().isValid()) << "no mapping change, no child";
}

TEST_F (MidiLearnTest, RemoveFindAndClear)
{
    learnController (2, 10, "space");
    learnController (2, 11, "mix");
    // Values no mapping here has, to show that a failed search leaves both outputs untouched.
    int cc = -5, channel = -5;
    EXPECT_FALSE (learn.findMapping ("distance", cc, channel));
    EXPECT_EQ (cc, -5);
    EXPECT_TRUE (learn.findMapping ("mix", cc, channel));
    EXPECT_EQ (cc, 11);
    EXPECT_EQ (channel, 2);

    changes = 0;
    learn.removeMapping ("space");
    EXPECT_EQ (learn.mappings.size(), 1u);
    EXPECT_EQ (learn.table[1][10].load(), nullptr);
    learn.clearAll();
    EXPECT_TRUE (learn.mappings.empty());
    // Neither removeMapping nor clearAll calls onChange.
    EXPECT_EQ (changes, 0);
    // Once mappings have been saved, clearing them leaves an empty child rather than removing it.
    ASSERT_TRUE (savedMappings().isValid());
    EXPECT_EQ (savedMappings().getNumChildren(), 0);
}

TEST_F (MidiLearnTest, RestoredMappingsAreNotValidated)
{
    // All five entries are kept, whatever their tag, though only the last can work. The others
    // have no channel (read as -1), channel 0, an unknown parameter and a controller number above
    // 127.
    restore (p, wrapState ("<Yondering><MIDI_MAPPINGS><MAP cc=\"7\" param=\"mix\"/><MAP cc=\"8\" ch=\"0\" param=\"mix\"/>"
                           "<OTHER cc=\"9\" ch=\"1\" param=\"nothing\"/><MAP cc=\"200\" ch=\"1\" param=\"space\"/>"
                           "<MAP cc=\"5\" ch=\"16\" param=\"space\"/></MIDI_MAPPINGS></Yondering>"));
    ASSERT_EQ (learn.mappings.size(), 5u);
    EXPECT_EQ (learn.mappings[0].channel, -1);
    EXPECT_EQ (learn.mappings[1].channel, 0);
    EXPECT_EQ (learn.table[15][5].load(), p.apvts.getParameter ("space"));

    juce::MidiBuffer all;
    // Sends controllers 7, 8 and 9 on all 16 channels, so a mapping with a bad channel or
    // parameter that matched anywhere would leave something in the fifo.
    for (int channel = 1; channel <= 16; ++channel)
        for (int cc : { 7, 8, 9 })
            all.addEvent (juce::MidiMessage::controllerEvent (channel, cc, 0), 0);
    learn.processMidi (all);
    EXPECT_EQ (learn.fifo.getNumReady(), 0);

    learn.clearAll();
    restore (p, wrapState ("<Yondering><MIDI_MAPPINGS><MAP cc=\"7\" param=\"mix\"/></MIDI_MAPPINGS></Yondering>"));
    learnController (1, 1, "space"); // rewrites the child, the unusable mapping included
    const auto saved = savedMappings();
    ASSERT_EQ (saved.getNumChildren(), 2);
    // The XML had no ch attribute; the rewrite stores the -1 that was read in its place.
    EXPECT_EQ ((int) saved.getChild (0)["ch"], -1);
}

// Controller messages as a broken driver sends them: status byte, then data
// bytes of which one is above 127, built byte by byte.
juce::MidiBuffer rawMessages (std::initializer_list<std::array<juce::uint8, 3>> messages)
{
    // The bytes go in raw because MidiMessage::controllerEvent would mask the data bytes to seven
    // bits.
    juce::MidiBuffer midi;
    int position = 0;
    for (const auto& m : messages)
        midi.addEvent (m.data(), 3, position++);
    return midi;
}

TEST_F (MidiLearnTest, DataBytesAbove127AreNotMidiAndChangeNothing)
{
    learnController (1, 7, "mix");
    param (p, "mix").setValueNotifyingHost (0.5f);
    // Masked to seven bits, 135 would become 7, 128 would become 0 and 255 would become 127, so
    // the first three messages would drive mix away from 0.5.
    const auto malformed = rawMessages ({ { 0xb0, 135, 100 }, // controller 135 is not controller 7
                                          { 0xb0, 7, 128 },   // value 128 is not value 0
                                          { 0xb0, 7, 255 },
                                          { 0xb0, 255, 255 } });
    learn.processMidi (malformed);
    EXPECT_EQ (learn.fifo.getNumReady(), 0);
    learn.timerCallback();
    EXPECT_FLOAT_EQ (param (p, "mix").getValue(), 0.5f);

    // Learning takes no capture from them either; the next valid message is the one learned.
    changes = 0;
    learn.startLearn();
    learn.processMidi (rawMessages ({ { 0xb0, 135, 10 }, { 0xb2, 3, 200 } }));
    learn.timerCallback();
    EXPECT_EQ (learn.uiMode.load(), 1);
    // Only startLearn has notified so far; the malformed messages completed no capture.
    EXPECT_EQ (changes, 1);
    // The valid message follows a malformed one in the same buffer. The low half of the status
    // byte is the channel minus one, so 0xb1 is channel 2.
    learn.processMidi (rawMessages ({ { 0xb0, 135, 10 }, { 0xb1, 20, 5 } }));
    learn.timerCallback();
    EXPECT_EQ (learn.uiMode.load(), 2);
    EXPECT_EQ (learn.learnedCc, 20);
    EXPECT_EQ (learn.learnedChannel, 2);

    // The same bytes within range still drive the mapping.
    learn.cancelLearn();
    learn.processMidi (rawMessages ({ { 0xb0, 7, 127 } }));
    learn.timerCallback();
    EXPECT_FLOAT_EQ (param (p, "mix").getValue(), 1.0f);
}

TEST_F (MidiLearnTest, AFullQueueDropsTheRest)
{
    learnController (1, 7, "mix");
    struct Counter : juce::AudioProcessorParameter::Listener
    {
        void parameterValueChanged (int, float) override { ++count; }
        void parameterGestureChanged (int, bool) override { ++gestures; }
        int count = 0, gestures = 0;
    } counter;
    param (p, "mix").addListener (&counter);

    juce::MidiBuffer burst;
    // 600 messages are more than the queue holds: 511 fit and 89 are dropped. With i % 128 each
    // value differs from the one before, so every queued message is a real change for the listener
    // to count.
    for (int i = 0; i < 600; ++i)
        burst.addEvent (juce::MidiMessage::controllerEvent (1, 7, i % 128), i);
    learn.processMidi (burst);
    EXPECT_EQ (learn.fifo.getNumReady(), 511);
    learn.timerCallback();
    EXPECT_EQ (counter.count, 511);
    // Controller moves reach the parameter without begin or end gestures.
    EXPECT_EQ (counter.gestures, 0);
    EXPECT_EQ (learn.fifo.getNumReady(), 0);
    // The parameter keeps a plain pointer to the counter, which ends with this test body while p
    // lives on in the fixture.
    param (p, "mix").removeListener (&counter);
}

TEST_F (MidiLearnTest, TheTimerRunsOnTheMessageLoop)
{
    learnController (1, 7, "mix");
    // Value 0 differs from the default of mix, 1.0, so the final check can only pass if the
    // message was applied.
    juce::MidiBuffer midi = controllers ({ { 1, 7, 0 } });
    juce::AudioBuffer<float> audio (2, 64);
    audio.clear();
    p.prepareToPlay (48000.0, 64);
    p.processBlock (audio, midi);
    // Nothing calls timerCallback here; running the loop for 100 ms lets the manager's own timer
    // fire and empty the queue.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
    EXPECT_FLOAT_EQ (param (p, "mix").getValue(), 0.0f);
}
} // namespace
