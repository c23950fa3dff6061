#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

using namespace yndtest;

namespace
{
// The host restores states, selects programs and saves from a thread of its
// own while the message thread does what the editor does and the audio thread
// routes MIDI controllers. Run under ThreadSanitizer this shows the sharing is sound.
TEST (HostThread, StateAndProgramsAgainstTheMessageAndAudioThreads)
{
    YNDProcessor p;
    std::vector<juce::MemoryBlock> states;
    {
        YNDProcessor source;
        for (int i : { 2, 8, 12 })
        {
            source.setCurrentProgram (i);
            source.selectCompareSlot (i % 2);
            states.push_back (saveState (source));
        }
        states.push_back (wrapState ("<Yondering program=\"3\"><MIDI_MAPPINGS><MAP cc=\"7\" ch=\"1\" param=\"mix\"/>"
                                     "</MIDI_MAPPINGS><COMPARE active=\"B\"><OTHER preset=\"user:x\"/></COMPARE></Yondering>"));
    }
    p.prepareToPlay (48000.0, 256);

    std::atomic<bool> done { false };
    std::thread hostThread ([&] {
        juce::MemoryBlock saved;
        for (int i = 0; i < 60; ++i)
        {
            restore (p, states[(size_t) i % states.size()]);
            p.setCurrentProgram (i % 14);
            p.getStateInformation (saved);
        }
        done = true;
    });
    std::thread audioThread ([&] {
        juce::AudioBuffer<float> audio (2, 256);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 7, 40), 0);
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, 90), 1);
        while (! done)
        {
            audio.clear();
            p.processBlock (audio, midi);
            std::this_thread::yield();
        }
    });

    auto& mix = param (p, "mix");
    int round = 0;
    while (! done)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        drag (mix, (float) (round % 10) / 10.0f);
        p.undoHistory.undo();
        p.undoHistory.redo();
        p.selectCompareSlot (round % 2);
        p.copyAToB();
        p.midiLearn.startLearn();
        p.midiLearn.timerCallback();
        p.midiLearn.assignLearned ("space");
        int cc = 0, channel = 0;
        p.midiLearn.findMapping ("mix", cc, channel);
        if (round % 7 == 0)
            p.resetToDefault();
        if (round % 5 == 0)
            p.midiLearn.removeMapping ("space");
        if (auto preset = p.getPresetState())
            p.loadPresetXml (*preset, "Take");
        ++round;
    }
    hostThread.join();
    audioThread.join();
    p.releaseResources();

    EXPECT_GT (round, 0);
    EXPECT_GE (p.currentProgram, 0);
    EXPECT_LT (p.currentProgram, 14);
}

// A host whose UI thread waits for its worker (a project save joining the
// thread that writes it) must not hang: the state calls never wait for the
// message thread. Here the test's own thread is the message thread and sits
// blocked until the worker is done or 10 s have passed; after a timeout it
// serves messages again, so a regression fails instead of hanging.
TEST (HostThread, StateCallsNeverWaitForABlockedMessageThread)
{
    YNDProcessor source;
    source.setCurrentProgram (9);
    drag (param (source, "distance"), 0.6f);
    const auto other = saveState (source);

    YNDProcessor p;
    p.setCurrentProgram (7);
    drag (param (p, "mix"), 0.25f);
    learnMapping (p, 1, 7, "space");
    p.selectCompareSlot (1);
    drag (param (p, "input"), 0.75f);
    ASSERT_FALSE (p.undoHistory.undoStack.empty());
    ASSERT_FALSE (p.otherStacks.undoStack.empty());

    juce::MemoryBlock savedByHost, savedAfterRestore;
    juce::WaitableEvent finished;
    std::atomic<bool> done { false };
    std::thread worker ([&] {
        p.getStateInformation (savedByHost);
        restore (p, other);
        p.getStateInformation (savedAfterRestore);
        done = true;
        finished.signal();
    });
    const bool inTime = finished.wait (10000);
    while (! done)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    worker.join();
    ASSERT_TRUE (inTime) << "a state call waited for the message thread";

    // What the host saved holds what the message thread had set.
    const auto xml = juce::AudioProcessor::getXmlFromBinary (savedByHost.getData(), (int) savedByHost.getSize());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getIntAttribute ("program"), 7);
    EXPECT_FLOAT_EQ ((float) xml->getChildByAttribute ("id", "mix")->getDoubleAttribute ("value"), 0.25f);
    EXPECT_FLOAT_EQ ((float) xml->getChildByAttribute ("id", "input")->getDoubleAttribute ("value"), 12.0f);
    const auto* mappings = xml->getChildByName ("MIDI_MAPPINGS");
    ASSERT_NE (mappings, nullptr);
    EXPECT_EQ (mappings->getChildElement (0)->getStringAttribute ("param"), "space");
    EXPECT_EQ (xml->getChildByName ("COMPARE")->getStringAttribute ("active"), "B");

    // The restore took effect at once; the histories are emptied on the message thread.
    EXPECT_EQ (savedAfterRestore, other);
    EXPECT_EQ (p.currentProgram, 9);
    EXPECT_EQ (p.compareSlot, 0);
    EXPECT_TRUE (p.midiLearn.mappings.empty());
    serveWaitingMessages();
    EXPECT_TRUE (p.undoHistory.undoStack.empty());
    EXPECT_TRUE (p.undoHistory.redoStack.empty());
    EXPECT_TRUE (p.undoHistory.lastRecorded.values.empty());
    EXPECT_TRUE (p.otherStacks.undoStack.empty());
    EXPECT_TRUE (p.otherStacks.lastRecorded.values.empty());
}

// The clearing left for the message thread does nothing once the processor has gone.
TEST (HostThread, ClearingLeftForTheMessageThreadOutlivesNoProcessor)
{
    auto p = std::make_unique<YNDProcessor>();
    const auto state = saveState (*p);
    std::thread worker ([&] { restore (*p, state); });
    worker.join();
    p.reset();
    serveWaitingMessages();
    SUCCEED();
}
} // namespace
