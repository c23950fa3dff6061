#include "FuzzSupport.h"

#include "processor/SafeXml.h"

#include <tuple>

// Host state from outside: either the input itself, or the input as the XML
// text inside the framework's binary wrapping. A document that is not this
// plug-in's state must change nothing; anything accepted must leave a sound processor.
namespace
{
juce::MemoryBlock wrapped (const uint8_t* data, size_t size)
{
    juce::MemoryOutputStream out;
    out.writeInt (0x21324356);
    out.writeInt ((int) size + 1);
    out.write (data, size);
    out.writeByte (0);
    return out.getMemoryBlock();
}

bool accepts (const juce::MemoryBlock& block)
{
    const auto xml = ynd::xmlFromBinary (block.getData(), (int) block.getSize());
    return xml != nullptr && xml->getTagName().equalsIgnoreCase ("Yondering");
}

// What a restore brings back: values, program, A/B store and mappings.
std::tuple<std::vector<float>, int, int, ynd::UndoHistory::Snapshot, size_t> settings (YNDProcessor& p)
{
    std::vector<float> values;
    for (auto* param : p.getParameters())
        values.push_back (param->getValue());
    return { values, p.currentProgram, p.compareSlot, p.otherSnapshot, p.midiLearn.mappings.size() };
}

// The input played as MIDI, three bytes an event. A controller message with
// a data byte above 127 is not MIDI and may queue nothing.
void play (YNDProcessor& p, const uint8_t* data, size_t size)
{
    juce::MidiBuffer midi;
    for (size_t i = 0; i + 3 <= size; i += 3)
        midi.addEvent (data + i, 3, (int) i);
    int wellFormed = 0;
    for (const auto event : midi)
        if (event.numBytes >= 3 && (event.data[0] & 0xf0) == 0xb0 && event.data[1] <= 127 && event.data[2] <= 127)
            ++wellFormed;
    p.midiLearn.timerCallback();
    p.midiLearn.processMidi (midi);
    YND_FUZZ_CHECK (p.midiLearn.fifo.getNumReady() <= wellFormed);
    p.midiLearn.timerCallback();
    yndfuzz::checkInvariants (p);
}

// A saved state carries one "MIDI_MAPPINGS" child at most and one "COMPARE", the last.
// Tags are matched exactly, as the reader does: a child whose tag only looks
// like one of them in other letter case is an unknown child that travels along.
void checkSaved (const juce::MemoryBlock& saved)
{
    const auto xml = ynd::xmlFromBinary (saved.getData(), (int) saved.getSize());
    YND_FUZZ_CHECK (xml != nullptr);
    int mappings = 0, compares = 0;
    for (auto* child : xml->getChildIterator())
    {
        mappings += child->getTagName() == "MIDI_MAPPINGS" ? 1 : 0;
        compares += child->getTagName() == "COMPARE" ? 1 : 0;
    }
    YND_FUZZ_CHECK (mappings <= 1 && compares == 1);
    YND_FUZZ_CHECK (xml->getChildElement (xml->getNumChildElements() - 1)->getTagName() == "COMPARE");
}

void feed (YNDProcessor& p, const juce::MemoryBlock& block)
{
    const auto before = yndfuzz::savedState (p);
    const int program = p.currentProgram;
    p.setStateInformation (block.getData(), (int) block.getSize());
    if (! accepts (block))
    {
        YND_FUZZ_CHECK (yndfuzz::savedState (p) == before);
        YND_FUZZ_CHECK (p.currentProgram == program);
    }
    yndfuzz::checkInvariants (p);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    yndfuzz::initialiseJuce();
    yndfuzz::serveMessages();
    static auto* p = new YNDProcessor();
    static auto* again = new YNDProcessor();
    static const auto baseline = [] {
        const juce::String mapped ("<Yondering><MIDI_MAPPINGS><MAP cc=\"7\" ch=\"1\" param=\"mix\"/></MIDI_MAPPINGS></Yondering>");
        const auto state = wrapped (reinterpret_cast<const uint8_t*> (mapped.toRawUTF8()), mapped.getNumBytesAsUTF8());
        p->setStateInformation (state.getData(), (int) state.getSize());
        p->setCurrentProgram (5);
        return yndfuzz::savedState (*p);
    }();
    p->setStateInformation (baseline.getData(), (int) baseline.getSize());

    feed (*p, juce::MemoryBlock (data, size));
    feed (*p, wrapped (data, size));
    play (*p, data, size);

    // Whatever was accepted saves and restores to the same settings.
    const auto saved = yndfuzz::savedState (*p);
    checkSaved (saved);
    again->setStateInformation (saved.getData(), (int) saved.getSize());
    YND_FUZZ_CHECK (settings (*again) == settings (*p));
    return 0;
}
