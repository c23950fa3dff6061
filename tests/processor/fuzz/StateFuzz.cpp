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
        p->setCurrentProgram (5);
        return yndfuzz::savedState (*p);
    }();
    p->setStateInformation (baseline.getData(), (int) baseline.getSize());

    feed (*p, juce::MemoryBlock (data, size));
    feed (*p, wrapped (data, size));

    // Whatever was accepted saves and restores to the same settings.
    const auto saved = yndfuzz::savedState (*p);
    again->setStateInformation (saved.getData(), (int) saved.getSize());
    YND_FUZZ_CHECK (settings (*again) == settings (*p));
    return 0;
}
