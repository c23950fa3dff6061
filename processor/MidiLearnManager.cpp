/*
 * Turns controller messages into parameter changes through a table, a queue and a timer.
 * processMidi looks up the cell for channel and controller and queues the parameter with its
 * value; timerCallback drains the queue and sets the parameters. Learning takes the same route:
 * processMidi captures one controller, timerCallback moves it to the learned fields, and
 * assignLearned makes it a mapping. The mappings list is the master copy, from which rebuildTable
 * derives the lookup table and saveToState the saved child tree.
 */
#include "processor/MidiLearnManager.h"

namespace
{
const juce::Identifier mappingsType ("MIDI_MAPPINGS");
const juce::Identifier mapType ("MAP");
const juce::Identifier ccId ("cc");
const juce::Identifier channelId ("ch");
const juce::Identifier paramId ("param");

// startLearn enters learning, a capture leads to learned, assignLearned to assigned, and
// cancelLearn back to idle. Only learning changes what processMidi does; in the other three it
// routes controllers as usual.
constexpr int modeIdle = 0;
constexpr int modeLearning = 1;
constexpr int modeLearned = 2;
constexpr int modeAssigned = 3;

bool isValidCell (int channel, int cc)
{
    return channel >= 1 && channel <= MidiLearnManager::numChannels && cc >= 0 && cc < MidiLearnManager::numControllers;
}
} // namespace

MidiLearnManager::MidiLearnManager (juce::AudioProcessorValueTreeState& state) : apvts (state)
{
    for (auto& row : table)
        for (auto& entry : row)
            entry.store (nullptr);
    startTimerHz (60);
}

MidiLearnManager::~MidiLearnManager() { stopTimer(); }

void MidiLearnManager::processMidi (const juce::MidiBuffer& midi)
{
    // Read once, so that a whole buffer is handled in one mode.
    const int mode = audioMode.load (std::memory_order_acquire);
    for (const auto event : midi)
    {
        // Controller messages only, read from the raw bytes: nothing is copied.
        if (event.numBytes < 3 || (event.data[0] & 0xf0) != 0xb0)
            continue;
        // The low four bits hold channel 0 to 15, shifted here to 1 to 16: status 0xb2 is channel
        // 3.
        const int channel = (event.data[0] & 0x0f) + 1;
        const int cc = event.data[1];
        const int value = event.data[2];
        // A data byte above 127 is not MIDI: masking it would turn controller
        // 135 into 7 and value 128 into 0. Such a message changes nothing.
        if (cc > 127 || value > 127)
            continue;

        if (mode == modeLearning)
        {
            // The first controller wins: until the timer clears the flag, later messages leave the
            // two captured fields alone, so the timer can read these plain ints. The flag is
            // stored last, with release order, to publish both.
            if (! captured.load (std::memory_order_acquire))
            {
                capturedCc = cc;
                capturedChannel = channel;
                captured.store (true, std::memory_order_release);
            }
            continue;
        }
        if (! isValidCell (channel, cc))
            continue;
        auto* parameter = table[(size_t) channel - 1][(size_t) cc].load (std::memory_order_acquire);
        if (parameter == nullptr)
            continue;
        // With the queue full both block sizes are 0 and the value is dropped, so the audio thread
        // never waits. Values are scaled to 0..1: controller value 64 becomes about 0.504.
        const auto scope = fifo.write (1);
        if (scope.blockSize1 > 0)
            fifoItems[(size_t) scope.startIndex1] = { parameter, (float) value / 127.0f };
        else if (scope.blockSize2 > 0)
            fifoItems[(size_t) scope.startIndex2] = { parameter, (float) value / 127.0f };
    }
}

void MidiLearnManager::timerCallback()
{
    {
        const auto scope = fifo.read (fifo.getNumReady());
        scope.forEach ([this] (int index) {
            const auto& item = fifoItems[(size_t) index];
            if (item.parameter != nullptr)
                item.parameter->setValueNotifyingHost (item.value);
        });
    }
    if (uiMode.load() == modeLearning && captured.load (std::memory_order_acquire))
    {
        // Copied before the flag is cleared, because clearing it lets the audio thread write the
        // captured fields again.
        learnedCc = capturedCc;
        learnedChannel = capturedChannel;
        captured.store (false, std::memory_order_release);
        setMode (modeLearned);
        notifyChange();
    }
}

void MidiLearnManager::setMode (int mode)
{
    uiMode.store (mode);
    audioMode.store (mode, std::memory_order_release);
}

void MidiLearnManager::notifyChange()
{
    if (onChange)
        onChange();
}

void MidiLearnManager::startLearn()
{
    captured.store (false, std::memory_order_release);
    learnedCc = learnedChannel = -1;
    setMode (modeLearning);
    notifyChange();
}

void MidiLearnManager::cancelLearn()
{
    captured.store (false, std::memory_order_release);
    setMode (modeIdle);
    notifyChange();
}

void MidiLearnManager::assignLearned (const juce::String& parameterId)
{
    if (uiMode.load() != modeLearned || learnedCc < 0 || parameterId.isEmpty())
        return;
    const int cc = learnedCc;
    const int channel = learnedChannel;
    {
        // The lock is re-entrant, so rebuildTable and saveToState can take it again; it is
        // released before onChange runs.
        const juce::ScopedLock lock (mappingsLock);
        // Drops the mapping of this controller and that of this parameter, so neither is bound
        // twice. With CC 7 on mix and CC 10 on space, both on channel 1, assigning CC 7 to space
        // leaves only that one.
        mappings.erase (std::remove_if (mappings.begin(), mappings.end(),
                                        [&] (const Mapping& m) {
                                            return (m.cc == cc && m.channel == channel) || m.parameterId == parameterId;
                                        }),
                        mappings.end());
        mappings.push_back ({ cc, channel, parameterId });
        rebuildTable();
        saveToState();
    }
    setMode (modeAssigned);
    notifyChange();
}

void MidiLearnManager::removeMapping (const juce::String& parameterId)
{
    const juce::ScopedLock lock (mappingsLock);
    const auto before = mappings.size();
    mappings.erase (std::remove_if (mappings.begin(), mappings.end(),
                                    [&] (const Mapping& m) { return m.parameterId == parameterId; }),
                    mappings.end());
    if (mappings.size() != before)
    {
        rebuildTable();
        saveToState();
    }
}

void MidiLearnManager::clearAll()
{
    const juce::ScopedLock lock (mappingsLock);
    mappings.clear();
    rebuildTable();
    saveToState();
}

bool MidiLearnManager::findMapping (const juce::String& parameterId, int& cc, int& channel) const
{
    const juce::ScopedLock lock (mappingsLock);
    for (const auto& m : mappings)
    {
        if (m.parameterId == parameterId)
        {
            cc = m.cc;
            channel = m.channel;
            return true;
        }
    }
    return false;
}

void MidiLearnManager::loadFromState()
{
    const juce::ScopedLock lock (mappingsLock);
    mappings.clear();
    const auto saved = apvts.state.getChildWithName (mappingsType);
    for (const auto& child : saved)
    {
        // A missing number becomes -1, which stays in the list but fails isValidCell and so never
        // reaches the table.
        mappings.push_back ({ child.hasProperty (ccId) ? (int) child[ccId] : -1,
                              child.hasProperty (channelId) ? (int) child[channelId] : -1,
                              child[paramId].toString() });
    }
    rebuildTable();
}

void MidiLearnManager::rebuildTable()
{
    const juce::ScopedLock lock (mappingsLock);
    for (auto& row : table)
        for (auto& entry : row)
            entry.store (nullptr, std::memory_order_release);
    for (const auto& m : mappings)
    {
        if (! isValidCell (m.channel, m.cc))
            continue;
        // An unknown ID gives nullptr and leaves the cell as it is. If two mappings share a cell,
        // the later one wins.
        if (auto* parameter = apvts.getParameter (m.parameterId))
            table[(size_t) m.channel - 1][(size_t) m.cc].store (parameter, std::memory_order_release);
    }
}

void MidiLearnManager::saveToState()
{
    const juce::ScopedLock lock (mappingsLock);
    auto& state = apvts.state;
    const auto old = state.getChildWithName (mappingsType);
    // The old child goes first, so that sets do not pile up; nullptr keeps these edits out of the
    // undo history.
    if (old.isValid())
        state.removeChild (old, nullptr);
    juce::ValueTree saved (mappingsType);
    for (const auto& m : mappings)
    {
        juce::ValueTree map (mapType);
        map.setProperty (ccId, m.cc, nullptr);
        map.setProperty (channelId, m.channel, nullptr);
        map.setProperty (paramId, m.parameterId, nullptr);
        saved.appendChild (map, nullptr);
    }
    state.appendChild (saved, nullptr);
}
