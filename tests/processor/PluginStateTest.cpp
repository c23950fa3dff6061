/*
 * Pins down the processor's saved state: the XML it writes, how a restore treats complete, sparse,
 * odd and damaged documents, and what a restore resets besides the parameter values. Tests
 * typically build bytes by saving a configured processor or wrapping XML by hand, restore them
 * into a processor that was first moved off the expected result, and compare fields or a newly
 * saved state. Two outcomes are kept apart: a readable document with bad or missing pieces is
 * accepted with substitute values, while an unreadable one must leave the processor as it was.
 * Histories, compare slots and MIDI mappings are checked together with the values because a
 * restore replaces them too.
 */
#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace yndtest;

namespace
{
// Takes the attribute as raw text, not a number, so that a case can leave it out or write it
// malformed. The distance of 0.7 differs from the default 0.35 and so shows that the rest of the
// document was taken even where the program falls back to 0.
juce::String stateWithProgram (const juce::String& programAttribute)
{
    return "<Yondering " + programAttribute + "><PARAM id=\"distance\" value=\"0.7\"/></Yondering>";
}

TEST (PluginState, NewInstanceWritesTheWorkedExample)
{
    YNDProcessor p;
    const auto xml = stateXml (p);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "Yondering");
    EXPECT_EQ (xml->getStringAttribute ("program"), "0");
    const std::pair<const char*, double> defaults[] = { { "distance", 0.35 }, { "space", 0.4 }, { "type", 0 },
                                                        { "levelLock", 1 },   { "follow", 0 },  { "mix", 1 },
                                                        { "input", 0 },       { "output", 0 },  { "bypass", 0 } };
    // Nine PARAM children plus one COMPARE make ten, so a MIDI_MAPPINGS child written without any
    // mapping would fail here.
    ASSERT_EQ (xml->getNumChildElements(), 10);
    for (const auto& [id, value] : defaults)
    {
        const auto* child = xml->getChildByAttribute ("id", id);
        ASSERT_NE (child, nullptr) << id;
        EXPECT_EQ (child->getTagName(), "PARAM");
        // The tolerance is needed because the parameters hold floats: 0.35 stored as a float and
        // read back as a double is not exactly 0.35.
        EXPECT_NEAR (child->getDoubleAttribute ("value"), value, 1e-6) << id;
    }
    const auto* compare = xml->getChildElement (9);
    EXPECT_EQ (compare->getTagName(), "COMPARE");
    EXPECT_EQ (compare->getStringAttribute ("active"), "A");
    EXPECT_EQ (compare->getNumChildElements(), 0);
}

TEST (PluginState, RoundTripBringsBackEverythingAndEmptiesBothHistories)
{
    YNDProcessor source;
    source.setCurrentProgram (7);
    drag (param (source, "mix"), 0.25f);
    source.selectCompareSlot (1);
    // drag takes the normalised position, not the plain value: 0.75 on input is saved as 12.0.
    drag (param (source, "input"), 0.75f);
    source.selectCompareSlot (0);
    source.selectCompareSlot (1); // B active, A parked with its own history
    const auto saved = saveState (source);

    YNDProcessor restored;
    // Both slots are given an edit of their own before the restore; otherwise the checks for empty
    // stacks below would pass on a processor that had no history to lose.
    drag (param (restored, "space"), 0.9f);
    restored.selectCompareSlot (1);
    drag (param (restored, "space"), 0.1f);
    restored.selectCompareSlot (0);
    restore (restored, saved);

    EXPECT_EQ (values (restored), values (source));
    EXPECT_EQ (restored.currentProgram, 7);
    EXPECT_EQ (restored.compareSlot, 1);
    EXPECT_EQ (restored.otherSnapshot, source.otherSnapshot);
    EXPECT_TRUE (restored.undoHistory.undoStack.empty());
    EXPECT_TRUE (restored.undoHistory.redoStack.empty());
    EXPECT_TRUE (restored.undoHistory.lastRecorded.values.empty());
    EXPECT_TRUE (restored.undoHistory.lastRecorded.identity.isEmpty());
    EXPECT_TRUE (restored.otherStacks.undoStack.empty());
    EXPECT_TRUE (restored.otherStacks.redoStack.empty());
    EXPECT_TRUE (restored.otherStacks.lastRecorded.values.empty());
    // Equal bytes also cover whatever the field checks above leave out, such as the order of
    // children and the way numbers are written.
    EXPECT_EQ (saveState (restored), saved);
}

TEST (PluginState, ProgramAttributeFallsBackToZero)
{
    struct Case
    {
        const char* attribute;
        int program;
    };
    // Valid programs are 0 to 13, so 14 is the first one past the end. Leading blanks and zeros
    // are skipped and reading stops at the first character that is no digit, so "3 beats" gives 3.
    // The long numbers would wrap to a valid program if cut to fewer bits: 4294967301 is 2^32 + 5,
    // -4294967291 is -2^32 + 5 and 18446744073709551621 is 2^64 + 5, each leaving 5 instead of the
    // expected 0.
    for (const auto& c : { Case { "program=\"9\"", 9 }, Case { "program=\"14\"", 0 }, Case { "program=\"-1\"", 0 },
                           Case { "program=\"abc\"", 0 }, Case { "", 0 }, Case { "program=\" 007\"", 7 },
                           Case { "program=\"3 beats\"", 3 }, Case { "program=\"-0\"", 0 },
                           Case { "program=\"4294967301\"", 0 }, Case { "program=\"-4294967291\"", 0 },
                           Case { "program=\"18446744073709551621\"", 0 }, Case { "program=\"99999999999999999999\"", 0 } })
    {
        YNDProcessor p;
        // Starting from 5 separates a real fall back to 0 from a program that was simply left
        // alone.
        p.currentProgram = 5;
        restore (p, wrapState (stateWithProgram (c.attribute)));
        EXPECT_EQ (p.currentProgram, c.program) << c.attribute;
        EXPECT_FLOAT_EQ (plain (p, "distance"), 0.7f) << c.attribute;
    }
}

TEST (PluginState, ASavedStateAlwaysHoldsEveryValueInForce)
{
    YNDProcessor p;
    // Moves distance off its default, so that its return to 0.35 further down must come from the
    // restore, whose document does not name it.
    param (p, "distance").setValueNotifyingHost (0.7f);
    restore (p, wrapState ("<Yondering><PARAM id=\"mix\" value=\"1e999\"/><PARAM id=\"space\" value=\"abc\"/>"
                           "</Yondering>"));
    const auto xml = stateXml (p);
    int params = 0;
    for (auto* child : xml->getChildWithTagNameIterator ("PARAM"))
    {
        ++params;
        EXPECT_TRUE (child->hasAttribute ("value")) << child->getStringAttribute ("id");
    }
    // The document named two parameters, yet the saved state must list all nine, since one left
    // out would come back as its default and not as the value in force.
    EXPECT_EQ (params, 9);
    // 1e999 is too large for a double, becomes infinity and is limited to the top of the range,
    // 1.0.
    EXPECT_EQ (xml->getChildByAttribute ("id", "mix")->getDoubleAttribute ("value"), 1.0);
    // Text without a number reads as 0, which is a valid value for space, so the default of 0.4 is
    // not used.
    EXPECT_EQ (xml->getChildByAttribute ("id", "space")->getDoubleAttribute ("value"), 0.0);

    YNDProcessor fresh;
    restore (fresh, saveState (p));
    EXPECT_EQ (values (fresh), values (p));
    EXPECT_FLOAT_EQ (plain (fresh, "distance"), 0.35f) << "missing from the document: back to the default";

    // An attribute written twice: the first is read, and the saved state says so.
    restore (p, wrapState ("<Yondering><PARAM id=\"distance\" value=\"0.8\" value=\"0.1\"/></Yondering>"));
    EXPECT_FLOAT_EQ (plain (p, "distance"), 0.8f);
    restore (fresh, saveState (p));
    EXPECT_FLOAT_EQ (plain (fresh, "distance"), 0.8f);
}

TEST (PluginState, AValueThatIsNotANumberTakesTheDefault)
{
    struct Case
    {
        const char* text;
        float mix, output; // plain values restored
    };
    // Not-a-number takes the default, while infinities are limited to the nearer end of the range.
    // The default of mix is also its maximum, 1, so mix alone could not tell the two rules apart;
    // output can, with its default of 0 between -24 and 24. 1e39 is finite as a double but beyond
    // the largest float, about 3.4e38, and so behaves like infinity.
    const Case cases[] = { { "nan", 1.0f, 0.0f }, { "NaN", 1.0f, 0.0f }, { "-nan", 1.0f, 0.0f },
                           { "inf", 1.0f, 24.0f }, { "-inf", 0.0f, -24.0f }, { "1e39", 1.0f, 24.0f } };
    for (const auto& c : cases)
    {
        YNDProcessor p;
        // Neither parameter may start at its default, or a value that was ignored would look like
        // one that was replaced.
        drag (param (p, "mix"), 0.3f);
        drag (param (p, "output"), 0.3f);
        const juce::String v (c.text);
        // The same text goes into the active slot's PARAM values and into the parked slot's P
        // value, because both have to follow the same rule.
        restore (p, wrapState ("<Yondering><PARAM id=\"mix\" value=\"" + v + "\"/><PARAM id=\"output\" value=\"" + v
                               + "\"/><COMPARE active=\"B\"><OTHER preset=\"program:1\"><P id=\"mix\" v=\"" + v
                               + "\"/></OTHER></COMPARE></Yondering>"));
        EXPECT_FLOAT_EQ (plain (p, "mix"), c.mix) << c.text;
        EXPECT_FLOAT_EQ (plain (p, "output"), c.output) << c.text;
        for (auto* parameter : p.getParameters())
        {
            EXPECT_TRUE (std::isfinite (parameter->getValue())) << c.text;
            EXPECT_FALSE (parameter->getCurrentValueAsText().containsIgnoreCase ("nan")) << c.text;
        }
        const auto engine = p.getEngineParameters();
        EXPECT_TRUE (std::isfinite (engine.mix) && std::isfinite (engine.outputDb)) << c.text;
        // OTHER names just mix, but the snapshot must still hold a value for each of the nine
        // parameters; mix is at index 5.
        ASSERT_EQ (p.otherSnapshot.values.size(), 9u);
        EXPECT_FLOAT_EQ (p.otherSnapshot.values[5], c.mix) << c.text << ": the inactive slot alike";

        // The next state writes numbers, and reads back to the same settings.
        const auto saved = saveState (p);
        // Skips the 8-byte header, a marker and a length of four bytes each, and leaves out the
        // terminating zero: 8 + 1 = 9 bytes less than the block.
        const auto text = juce::String::fromUTF8 (static_cast<const char*> (saved.getData()) + 8,
                                                  (int) saved.getSize() - 9);
        EXPECT_FALSE (text.containsIgnoreCase ("nan")) << c.text;
        EXPECT_FALSE (text.containsIgnoreCase ("inf")) << c.text;
        YNDProcessor again;
        restore (again, saved);
        EXPECT_EQ (values (again), values (p)) << c.text;
    }
}

// Every cut of a real state, as a host that lost the end of it would hand it
// back, is refused whole; only the uncut document is taken.
TEST (PluginState, AStateCutShortIsRefusedWhole)
{
    // The source gets mappings, a program, a parked slot and an edit, so that the cuts fall inside
    // many kinds of element.
    YNDProcessor source;
    restore (source, wrapState ("<Yondering><MIDI_MAPPINGS><MAP cc=\"7\" ch=\"1\" param=\"mix\"/>"
                                "</MIDI_MAPPINGS></Yondering>"));
    source.setCurrentProgram (3);
    source.selectCompareSlot (1);
    drag (param (source, "space"), 0.8f);
    const auto saved = saveState (source);

    YNDProcessor p;
    // This processor differs from the source in program, values and mappings, so a cut that was
    // taken even in part shows up in the fingerprint.
    p.setCurrentProgram (5);
    drag (param (p, "mix"), 0.3f);
    learnMapping (p, 2, 9, "distance");
    p.selectCompareSlot (1);
    const Fingerprint before (p);
    int accepted = 0;
    // For a state of 500 bytes the cuts run from 0 to 498; 499 bytes, the whole text without its
    // zero, is the accepted case after the loop.
    for (size_t cut = 0; cut < saved.getSize() - 1; ++cut) // the last byte is the text's terminating zero
    {
        restore (p, juce::MemoryBlock (saved.getData(), cut));
        if (! (Fingerprint (p) == before))
        {
            ++accepted;
            ADD_FAILURE() << "accepted when cut to " << cut << " of " << saved.getSize() << " bytes";
            // Puts the starting state back, so that the next cut is judged by itself and the count
            // stays correct.
            restore (p, before.state);
        }
    }
    EXPECT_EQ (accepted, 0);

    restore (p, juce::MemoryBlock (saved.getData(), saved.getSize() - 1));
    EXPECT_EQ (saveState (p), saved) << "the whole text without its terminating zero is the whole document";
}

TEST (PluginState, OnlyTheFirstMidiMappingsChildIsRead)
{
    YNDProcessor p;
    restore (p, wrapState ("<Yondering><MIDI_MAPPINGS><MAP cc=\"7\" ch=\"1\" param=\"mix\"/></MIDI_MAPPINGS>"
                           "<MIDI_MAPPINGS><MAP cc=\"1\" ch=\"1\" param=\"space\"/></MIDI_MAPPINGS></Yondering>"));
    ASSERT_EQ (p.midiLearn.mappings.size(), 1u);
    EXPECT_EQ (p.midiLearn.mappings[0].parameterId, "mix");
    // The table is indexed by channel minus one and then controller, so this is controller 1 on
    // channel 1, which the second, ignored child asked for.
    EXPECT_EQ (p.midiLearn.table[0][1].load(), nullptr);

    // A new mapping rewrites the one child; the state then holds only it, and a restore brings it back.
    learnMapping (p, 1, 20, "distance");
    const auto xml = stateXml (p);
    int children = 0;
    for (auto* child : xml->getChildWithTagNameIterator ("MIDI_MAPPINGS"))
    {
        ++children;
        // The two entries are mix, which was restored, and distance, which was just learned.
        EXPECT_EQ (child->getNumChildElements(), 2);
    }
    EXPECT_EQ (children, 1);
    YNDProcessor again;
    restore (again, saveState (p));
    int cc = -1, channel = -1;
    ASSERT_TRUE (again.midiLearn.findMapping ("distance", cc, channel));
    EXPECT_EQ (cc, 20);
    EXPECT_TRUE (again.midiLearn.findMapping ("mix", cc, channel));
    EXPECT_FALSE (again.midiLearn.findMapping ("space", cc, channel));
}

TEST (PluginState, RootTagInOtherLetterCaseIsAccepted)
{
    YNDProcessor p;
    restore (p, wrapState ("<yondering program=\"2\"><PARAM id=\"mix\" value=\"0.5\"/></yondering>"));
    EXPECT_FLOAT_EQ (plain (p, "mix"), 0.5f);
    EXPECT_EQ (p.currentProgram, 2);
    EXPECT_EQ (stateXml (p)->getTagName(), "Yondering");
}

TEST (PluginState, NextSavedStateHasOneCompareLastAndOneProgram)
{
    YNDProcessor p;
    restore (p, wrapState ("<Yondering program=\"4\"><COMPARE active=\"B\"/><PARAM id=\"mix\" value=\"0.5\"/>"
                           "<COMPARE active=\"A\"/></Yondering>"));
    EXPECT_EQ (p.compareSlot, 1);
    // The program is kept outside the parameter tree; a copy left in the tree could go stale and
    // compete with currentProgram at the next save.
    EXPECT_FALSE (p.apvts.state.hasProperty ("program"));
    const auto xml = stateXml (p);
    int compares = 0;
    for (auto* child : xml->getChildIterator())
        compares += child->hasTagName ("COMPARE") ? 1 : 0;
    EXPECT_EQ (compares, 1) << "a second stored COMPARE is not carried along";
    // The first COMPARE decides, so the saved one says B although the document's last one said A.
    EXPECT_EQ (xml->getChildElement (xml->getNumChildElements() - 1)->getStringAttribute ("active"), "B");
    EXPECT_EQ (xml->getNumAttributes(), 1);
    EXPECT_EQ (xml->getStringAttribute ("program"), "4");

    restore (p, wrapState ("<Yondering program=\"4\"><COMPARE active=\"B\"/></Yondering>"));
    const auto again = stateXml (p);
    // A document without any PARAM still saves as nine parameters and one COMPARE, which has moved
    // from first place to last.
    EXPECT_EQ (again->getNumChildElements(), 10);
    int comparesAgain = 0;
    for (auto* child : again->getChildIterator())
        comparesAgain += child->hasTagName ("COMPARE") ? 1 : 0;
    EXPECT_EQ (comparesAgain, 1);
    EXPECT_EQ (again->getChildElement (9)->getTagName(), "COMPARE");
}

TEST (PluginState, RestoreKeepsTheUserPresetNameAndRecordsNoStep)
{
    YNDProcessor p;
    p.userPresetName = "Street Take";
    restore (p, wrapState (stateWithProgram ("program=\"3\"")));
    // The name is not part of the document, so a restore has nothing to replace it with and must
    // leave it alone.
    EXPECT_EQ (p.userPresetName, "Street Take");
    EXPECT_TRUE (p.undoHistory.undoStack.empty());
}

TEST (PluginState, MissingPiecesTakeTheirDefaults)
{
    YNDProcessor p;
    p.selectCompareSlot (1);
    drag (param (p, "follow"), 1.0f);
    restore (p, wrapState ("<Yondering/>"));
    EXPECT_EQ (p.compareSlot, 0);
    // An empty snapshot means that no settings are parked in the other slot.
    EXPECT_TRUE (p.otherSnapshot.values.empty());
    EXPECT_EQ (p.currentProgram, 0);
    EXPECT_TRUE (p.midiLearn.mappings.empty());
}

TEST (PluginState, MidiMappingsComeBackWithTheState)
{
    YNDProcessor p;
    restore (p, wrapState ("<Yondering><MIDI_MAPPINGS><MAP cc=\"7\" ch=\"1\" param=\"mix\"/></MIDI_MAPPINGS></Yondering>"));
    int cc = -1, channel = -1;
    ASSERT_TRUE (p.midiLearn.findMapping ("mix", cc, channel));
    EXPECT_EQ (cc, 7);
    EXPECT_EQ (channel, 1);
    EXPECT_EQ (p.midiLearn.table[0][7].load(), p.apvts.getParameter ("mix"));

    restore (p, wrapState ("<Yondering/>"));
    EXPECT_TRUE (p.midiLearn.mappings.empty());
    // The table has to be cleared along with the list, or controller 7 would still point at mix
    // after its mapping had gone.
    EXPECT_EQ (p.midiLearn.table[0][7].load(), nullptr);
}

TEST (PluginState, BadInputChangesNothing)
{
    YNDProcessor source;
    source.setCurrentProgram (2);
    const auto valid = saveState (source);

    // The fixed seed gives the same noise on each run, so a failure can be repeated.
    juce::Random random (1234);
    std::vector<std::pair<std::string, juce::MemoryBlock>> inputs;
    for (int n : { 1, 8, 100, 5000 })
    {
        juce::MemoryBlock noise ((size_t) n);
        random.fillBitsRandomly (noise.getData(), noise.getSize());
        inputs.push_back ({ "random " + std::to_string (n), noise });
    }
    // The cuts fall inside the header, one byte into the text, in the middle and near the end.
    for (size_t cut : { (size_t) 4, (size_t) 9, valid.getSize() / 2, valid.getSize() - 12 })
        inputs.push_back ({ "truncated to " + std::to_string (cut), juce::MemoryBlock (valid.getData(), cut) });
    auto oversized = valid;
    // The second 32-bit word is the length field; it now claims the largest positive int while
    // just half of the data is handed over.
    reinterpret_cast<juce::uint32*> (oversized.getData())[1] = 0x7fffffff;
    inputs.push_back ({ "length field larger than the data", juce::MemoryBlock (oversized.getData(), valid.getSize() / 2) });
    juce::MemoryBlock huge (valid);
    // Growing the block keeps the valid header, whose length still describes the short original
    // text, and the noise starts right behind it.
    huge.setSize (8 * 1024 * 1024, true);
    random.fillBitsRandomly (static_cast<char*> (huge.getData()) + 8, huge.getSize() - 8);
    inputs.push_back ({ "8 MiB of noise behind a valid header", huge });
    inputs.push_back ({ "other root", wrapState ("<Other program=\"3\"><PARAM id=\"mix\" value=\"0\"/></Other>") });
    // The same text is accepted when wrapped, so it is the lack of the header that must get it
    // refused.
    inputs.push_back ({ "plain XML text", juce::MemoryBlock ("<Yondering/>", 12) });
    // Text that is not UTF-8 made the framework's XML reader run past its end;
    // an overlong form in a tag lost a byte, and the state saved from it did not read back.
    for (const auto& [name, tag] : { std::pair { "invalid UTF-8", "PA\xff\xff\xff\xffM" },
                                     std::pair { "overlong UTF-8", "PAR\xc0\xb2" } })
    {
        // The byte 0xff does not occur in UTF-8, and 0xc0 0xb2 spells the character 2 in two bytes
        // where one is required.
        const auto bad = std::string ("<Yondering program=\"2\"><") + tag + " id=\"distance\" value=\"0.6\"/></Yondering>";
        juce::MemoryOutputStream out;
        // Written low byte first, this gives the characters VC2!, and the length after it counts
        // the terminating zero.
        out.writeInt (0x21324356);
        out.writeInt ((int) bad.size() + 1);
        out.write (bad.c_str(), bad.size() + 1);
        inputs.push_back ({ name, out.getMemoryBlock() });
    }
    // The framework's XML reader never returned from this one.
    inputs.push_back ({ "instruction inside the root",
                        juce::MemoryBlock ("VC2!\x21\0\0\0<Yondering><?x?>text</Yondering>\0", 41) });
    inputs.push_back ({ "nothing", {} });

    // Program, value, preset name and slot are all moved off their defaults, so a refusal that
    // resets the processor is caught as well as a wrong acceptance.
    YNDProcessor p;
    p.setCurrentProgram (5);
    drag (param (p, "mix"), 0.3f);
    p.userPresetName = "Kept";
    p.selectCompareSlot (1);
    const Fingerprint before (p);
    for (const auto& [name, data] : inputs)
    {
        // One processor takes the inputs in turn without being reset, so after a failure the later
        // names may fail too and the first one reported is the one to look at.
        p.setStateInformation (data.getData(), (int) data.getSize());
        EXPECT_TRUE (Fingerprint (p) == before) << name;
    }
}

TEST (PluginState, RestoreFromAHostThread)
{
    YNDProcessor source;
    source.setCurrentProgram (11);
    source.selectCompareSlot (1);
    const auto saved = saveState (source);

    YNDProcessor p;
    drag (param (p, "mix"), 0.2f);
    juce::MemoryBlock again;
    runOnHostThread ([&] {
        restore (p, saved);
        // Saving on the same thread straight after the restore must already give the restored
        // state, without waiting for work left to the message thread.
        p.getStateInformation (again);
    });
    EXPECT_EQ (p.currentProgram, 11);
    EXPECT_EQ (p.compareSlot, 1);
    // The histories are emptied on the message thread, so for this to hold that work must be done
    // by the time runOnHostThread has returned.
    EXPECT_TRUE (p.undoHistory.undoStack.empty());
    EXPECT_EQ (again, saved);
}
} // namespace
