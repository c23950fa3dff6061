/*
 * Drives the built plug-in through the host interface and checks its programs, its saved state and
 * its MIDI mappings. To look inside, the tests take the state the host saves and unwrap it down to
 * the plug-in's own XML document. To plant data they go the other way: they edit that document,
 * wrap it into a host state again and restore it. The expected program names and values are two
 * tables that share the program number as their index.
 */
#include "HostFixture.h"

#include <map>

namespace
{
// The position is the program number the host uses, so a new or moved entry needs the same change
// in programValues. Index 10, for example, is "Video / Down The Hall" with the row { 1, 0.5, 0.6,
// 1, 0 }.
const char* const programNames[] = {
    "Behind The Lead",          "Vocal / Louder Is Farther", "Drums / Stairwell Drums", "Video / Across The Street",
    "Video / Far Shout",        "Vocal / Back Of The Room",  "Vocal / Off-Mic Ad Lib",  "Mix / Middle Row",
    "Mix / Back Row",           "Drums / Far Room Kit",      "Video / Down The Hall",   "Video / Open Field",
    "Video / Courtyard",        "Live / Back Of The Stage",
};

// Plain values each program sets: type, distance, space, levelLock, follow.
const float programValues[][5] = {
    { 0, 0.35f, 0.4f, 1, 0 }, { 1, 0.25f, 0.4f, 1, 1 }, { 1, 0.6f, 0.7f, 1, 0 },  { 2, 0.8f, 0.4f, 0, 0 },
    { 2, 0.8f, 0.4f, 1, 0 },  { 0, 0.55f, 0.5f, 1, 0 }, { 0, 0.22f, 0.3f, 1, 0 }, { 0, 0.3f, 0.35f, 1, 0 },
    { 0, 0.6f, 0.45f, 1, 0 }, { 0, 0.45f, 0.75f, 1, 0 }, { 1, 0.5f, 0.6f, 1, 0 }, { 2, 0.5f, 0.15f, 1, 0 },
    { 2, 0.45f, 0.8f, 1, 0 }, { 1, 0.4f, 0.45f, 1, 0 },
};

// The host wraps the component state as base64 in a "VST3PluginState" document.
std::unique_ptr<juce::XmlElement> hostDocument (const juce::MemoryBlock& hostState)
{
    // Gives null when the bytes are not XML in the binary form JUCE writes.
    return juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
}

// The plug-in's own state document inside what the host saved.
std::unique_ptr<juce::XmlElement> pluginDocument (juce::AudioPluginInstance& plugin)
{
    // Two layers come off here: first the host's document, then the base64 text in its IComponent
    // element, which decodes to a second binary XML block. Null means that one of the layers was
    // absent or unreadable, so callers check it before use.
    juce::MemoryBlock hostState;
    plugin.getStateInformation (hostState);
    const auto doc = hostDocument (hostState);
    if (doc == nullptr || doc->getChildByName ("IComponent") == nullptr)
        return nullptr;
    juce::MemoryBlock component;
    component.fromBase64Encoding (doc->getChildByName ("IComponent")->getAllSubText());
    return juce::AudioProcessor::getXmlFromBinary (component.getData(), (int) component.getSize());
}

// A host state whose component part is this plug-in document.
juce::MemoryBlock withPluginDocument (juce::AudioPluginInstance& plugin, const juce::XmlElement& pluginXml)
{
    // The current host state serves as the template, so everything outside IComponent stays just
    // as the host wrote it.
    juce::MemoryBlock hostState;
    plugin.getStateInformation (hostState);
    auto doc = hostDocument (hostState);
    juce::MemoryBlock component;
    juce::AudioProcessor::copyXmlToBinary (pluginXml, component);
    auto* part = doc->getChildByName ("IComponent");
    // The old base64 text is itself a child element. Left in place, it would be read together with
    // the new text as one string.
    part->deleteAllChildElements();
    part->addTextElement (component.toBase64Encoding());
    juce::MemoryBlock result;
    juce::AudioProcessor::copyXmlToBinary (*doc, result);
    return result;
}

// Callers look values up with operator[], which yields 0 for an id the document does not have.
std::map<juce::String, double> parameterValues (const juce::XmlElement& pluginXml)
{
    std::map<juce::String, double> values;
    for (auto* child : pluginXml.getChildWithTagNameIterator ("PARAM"))
        values[child->getStringAttribute ("id")] = child->getDoubleAttribute ("value");
    return values;
}

void removeChildren (juce::XmlElement& xml, const juce::String& tag)
{
    // The search starts afresh after each removal, because removeChildElement deletes the child
    // and an iterator standing on it would dangle.
    while (auto* child = xml.getChildByName (tag))
        xml.removeChildElement (child, true);
}
} // namespace

using HostFeatures = HostFixture;

TEST_F (HostFeatures, TheHostSeesTheFourteenProgramsInOrder)
{
    ASSERT_EQ (plugin->getNumPrograms(), 14);
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ (plugin->getProgramName (i), programNames[i]) << i;
}

TEST_F (HostFeatures, SelectingAProgramThroughTheHostSetsItsValues)
{
    // Same order as the columns of programValues, since k indexes both.
    const char* ids[] = { "type", "distance", "space", "levelLock", "follow" };
    yndhost::setParameter (*plugin, "Bypass", "1");
    // Programs 3 and 4 differ only in Level Lock, so that step shows the switch being written.
    // Program 1 turns Follow on and 13 has to turn it off again.
    for (int i : { 3, 4, 9, 1, 13, 0 })
    {
        SCOPED_TRACE (programNames[i]);
        // Moves Mix away from 1.0 before each selection, so the check below proves that the
        // program wrote it.
        yndhost::setParameter (*plugin, "Mix", "0.3");
        plugin->setCurrentProgram (i);
        const auto xml = pluginDocument (*plugin);
        ASSERT_NE (xml, nullptr);
        EXPECT_EQ (xml->getIntAttribute ("program"), i);
        auto values = parameterValues (*xml);
        for (int k = 0; k < 5; ++k)
            EXPECT_NEAR (values[ids[k]], programValues[i][k], 1e-6) << ids[k];
        EXPECT_NEAR (values["mix"], 1.0, 1e-6);
        EXPECT_NEAR (values["bypass"], 1.0, 1e-6) << "programs never change bypass";
    }
}

TEST_F (HostFeatures, AStateRestoredIntoAFreshInstanceBringsEverythingBack)
{
    // The program comes first because selecting one writes parameter values. The two edits after
    // it must survive without the program number changing from 10.
    plugin->setCurrentProgram (10);
    yndhost::setParameter (*plugin, "Output", "-6");
    yndhost::setParameter (*plugin, "Input", "3");

    // A/B store and MIDI mappings come from the editor; here they are written
    // into the plug-in's document, as a saved project would hold them.
    auto xml = pluginDocument (*plugin);
    ASSERT_NE (xml, nullptr);
    // Any COMPARE the plug-in wrote goes first, so the document holds just the one built below.
    removeChildren (*xml, "COMPARE");
    auto* mappings = xml->createNewChildElement ("MIDI_MAPPINGS");
    auto* map = mappings->createNewChildElement ("MAP");
    map->setAttribute ("cc", 7);
    map->setAttribute ("ch", 1);
    map->setAttribute ("param", "mix");
    auto* compare = xml->createNewChildElement ("COMPARE");
    compare->setAttribute ("active", "B");
    auto* other = compare->createNewChildElement ("OTHER");
    other->setAttribute ("preset", "program:5");
    // Only one value is written for the other side. The restored OTHER is expected to hold nine
    // entries, so the plug-in has to fill in the rest.
    auto* p = other->createNewChildElement ("P");
    p->setAttribute ("id", "distance");
    p->setAttribute ("v", 0.55);
    const auto edited = withPluginDocument (*plugin, *xml);
    // The edited document passes through the first instance, so the state given to the fresh one
    // is written by the plug-in and not by hand.
    plugin->setStateInformation (edited.getData(), (int) edited.getSize());

    juce::MemoryBlock saved;
    plugin->getStateInformation (saved);
    const auto first = pluginDocument (*plugin);

    juce::String error;
    auto fresh = host.load (juce::File (YND_BUNDLE_PATH), sampleRate, blockSize, error);
    ASSERT_NE (fresh, nullptr) << error;
    fresh->setStateInformation (saved.getData(), (int) saved.getSize());
    const auto second = pluginDocument (*fresh);
    ASSERT_NE (second, nullptr);
    // False makes the order of attributes count as well, so the two documents must match in
    // content and in order.
    EXPECT_TRUE (second->isEquivalentTo (first.get(), false)) << second->toString();

    EXPECT_EQ (second->getIntAttribute ("program"), 10);
    auto values = parameterValues (*second);
    EXPECT_NEAR (values["output"], -6.0, 1e-4);
    EXPECT_NEAR (values["input"], 3.0, 1e-4);
    // Space was never touched after the selection, so 0.6 comes from row 10 of programValues.
    EXPECT_NEAR (values["space"], 0.6, 1e-6);
    ASSERT_NE (second->getChildByName ("MIDI_MAPPINGS"), nullptr);
    EXPECT_EQ (second->getChildByName ("MIDI_MAPPINGS")->getNumChildElements(), 1);
    // COMPARE is expected as the last child, so this also pins down where the plug-in writes it.
    const auto* restoredCompare = second->getChildElement (second->getNumChildElements() - 1);
    EXPECT_EQ (restoredCompare->getTagName(), "COMPARE");
    EXPECT_EQ (restoredCompare->getStringAttribute ("active"), "B");
    ASSERT_NE (restoredCompare->getChildByName ("OTHER"), nullptr);
    EXPECT_EQ (restoredCompare->getChildByName ("OTHER")->getStringAttribute ("preset"), "program:5");
    EXPECT_EQ (restoredCompare->getChildByName ("OTHER")->getNumChildElements(), 9);
}

TEST_F (HostFeatures, ARestoredMappingMovesItsParameterFromHostMidi)
{
    auto xml = pluginDocument (*plugin);
    ASSERT_NE (xml, nullptr);
    auto* map = xml->createNewChildElement ("MIDI_MAPPINGS")->createNewChildElement ("MAP");
    map->setAttribute ("cc", 7);
    map->setAttribute ("ch", 1);
    map->setAttribute ("param", "mix");
    const auto state = withPluginDocument (*plugin, *xml);
    plugin->setStateInformation (state.getData(), (int) state.getSize());

    plugin->prepareToPlay (sampleRate, blockSize);
    juce::AudioBuffer<float> audio (2, blockSize);
    audio.clear();
    // Controller values map to value / 127, so 64 gives about 0.504. Zero comes first because Mix
    // starts at 100 %, and a first value of 127 would show no movement.
    for (const auto& [value, expected] : { std::pair { 0, 0.0 }, { 127, 1.0 }, { 64, 64.0 / 127.0 } })
    {
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 7, value), 0);
        plugin->processBlock (audio, midi);
        // Messages posted during the block get 200 ms to be delivered before the state is read.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (200);
        EXPECT_NEAR (parameterValues (*pluginDocument (*plugin))["mix"], expected, 1e-5) << value;
    }

    // A controller nobody mapped moves nothing.
    juce::MidiBuffer unmapped;
    // Same controller number and a value of 0, but on channel 2. If the mapping ignored the
    // channel, Mix would fall from 64 / 127 to 0.
    unmapped.addEvent (juce::MidiMessage::controllerEvent (2, 7, 0), 0);
    plugin->processBlock (audio, unmapped);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (200);
    EXPECT_NEAR (parameterValues (*pluginDocument (*plugin))["mix"], 64.0 / 127.0, 1e-5);
    plugin->releaseResources();
}

TEST_F (HostFeatures, DamagedStatesLeaveTheInstanceAsItWas)
{
    plugin->setCurrentProgram (6);
    const auto before = pluginDocument (*plugin);
    ASSERT_NE (before, nullptr);

    // Well-formed XML with a foreign root tag. It carries program 3 while the instance is on 6, so
    // a plug-in that took the attribute without checking the tag would show up in the comparison.
    auto other = juce::XmlElement ("Other");
    other.setAttribute ("program", 3);
    const auto foreign = withPluginDocument (*plugin, other);
    plugin->setStateInformation (foreign.getData(), (int) foreign.getSize());
    EXPECT_TRUE (pluginDocument (*plugin)->isEquivalentTo (before.get(), false));
}
