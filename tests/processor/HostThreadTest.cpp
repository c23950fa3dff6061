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
        ++round;
    }
    hostThread.join();
    audioThread.join();
    p.releaseResources();

    EXPECT_GT (round, 0);
    EXPECT_GE (p.currentProgram, 0);
    EXPECT_LT (p.currentProgram, 14);
}
} // namespace
