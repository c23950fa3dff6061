/*
 * Runs processMidi under a RealtimeWatch, which counts allocations and locks while it is in scope,
 * and expects both counts to be zero. The first test repeats this for a small table of cases; the
 * second allocates and locks on purpose, so that a zero in the first means something.
 */
#include "ProcessorTestSupport.h"
#include "support/RealtimeHooks.h"

#include <gtest/gtest.h>

using namespace yndtest;

namespace
{
struct Case
{
    const char* name;
    int mode; // 0 routing, 1 learning
    int messages;
};

// The audio side of MIDI learn: captures or routes controller messages with
// no allocation and no lock, whether the queue has room or is full.
TEST (MidiLearnRealtime, ProcessMidiAllocatesNothingAndTakesNoLock)
{
    const Case cases[] = { { "routing", 0, 64 }, { "queue overflowing", 0, 600 }, { "learning", 1, 64 } };
    for (const auto& c : cases)
    {
        YNDProcessor p;
        restore (p, wrapState ("<Yondering><MIDI_MAPPINGS><MAP cc=\"7\" ch=\"1\" param=\"mix\"/></MIDI_MAPPINGS>"
                               "</Yondering>"));
        if (c.mode == 1)
            p.midiLearn.startLearn();
        juce::MidiBuffer midi;
        midi.ensureSize (4096);
        for (int i = 0; i < c.messages; ++i)
        {
            // Channels alternate between 1 and 2 while the restored mapping covers channel 1
            // alone, so mapped and unmapped messages both go through.
            midi.addEvent (juce::MidiMessage::controllerEvent (1 + i % 2, 7, i % 128), i);
            midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), i);
            // Both data bytes lie above 127, the highest value a MIDI data byte may have.
            const juce::uint8 malformed[] = { 0xb0, 135, 200 };
            midi.addEvent (malformed, 3, i);
        }
        RealtimeCounts counts;
        {
            RealtimeWatch watch;
            p.midiLearn.processMidi (midi);
            p.midiLearn.processMidi (midi);
            counts = watch.counts();
        }
        EXPECT_EQ (counts.allocations, 0u) << c.name;
        EXPECT_EQ (counts.locks, 0u) << c.name;
        // Zero counts would also come from doing nothing, so something must have been queued or
        // captured.
        EXPECT_GT (p.midiLearn.fifo.getNumReady() + (p.midiLearn.captured ? 1 : 0), 0) << c.name;
    }
}

TEST (MidiLearnRealtime, TheHooksSeeAllocationsAndLocks)
{
    RealtimeCounts counts;
    {
        RealtimeWatch watch;
        auto* text = new juce::String ("an allocation");
        juce::CriticalSection section;
        {
            const juce::ScopedLock lock (section);
        }
        delete text;
        counts = watch.counts();
    }
    EXPECT_GE (counts.allocations, 1u);
    EXPECT_GE (counts.locks, 1u);
}
} // namespace
