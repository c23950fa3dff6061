#pragma once

#include "processor/YNDProcessor.h"

#include <memory>

namespace yndtest
{
// The processor's parameter with this ID.
inline juce::RangedAudioParameter& param (YNDProcessor& p, const char* id) { return *p.apvts.getParameter (id); }

// A user's move of a control: gesture start, new normalised value, gesture end.
inline void drag (juce::AudioProcessorParameter& p, float normalised)
{
    p.beginChangeGesture();
    p.setValueNotifyingHost (normalised);
    p.endChangeGesture();
}

// Maps a controller to a parameter as the editor's MIDI learn does: learn,
// the controller arrives on the audio path, the timer takes it, assign.
inline void learnMapping (YNDProcessor& p, int channel, int cc, const char* parameterId)
{
    p.midiLearn.startLearn();
    p.midiLearn.processMidi (juce::MidiBuffer (juce::MidiMessage::controllerEvent (channel, cc, 0)));
    p.midiLearn.timerCallback();
    p.midiLearn.assignLearned (parameterId);
}

// Plain value of a parameter, as the value cell holds it.
inline float plain (YNDProcessor& p, const char* id) { return p.apvts.getRawParameterValue (id)->load(); }
} // namespace yndtest

#include <atomic>
#include <thread>

namespace yndtest
{
// Serves the messages posted so far (those posted earlier run first), giving up after 10 s.
inline void serveWaitingMessages()
{
    auto reached = std::make_shared<std::atomic<bool>> (false);
    juce::MessageManager::callAsync ([reached] { *reached = true; });
    const auto end = juce::Time::getMillisecondCounter() + 10000;
    while (! *reached && juce::Time::getMillisecondCounter() < end)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
}

// Runs f on a thread of its own, as a host thread would, while this thread
// keeps serving messages as the host's message thread does, also the ones f
// left for it.
template <typename Function>
void runOnHostThread (Function&& f)
{
    std::atomic<bool> done { false };
    std::thread worker ([&] {
        f();
        done = true;
    });
    while (! done)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (2);
    worker.join();
    serveWaitingMessages();
}

// Every parameter's normalised value, in order.
inline std::vector<float> values (YNDProcessor& p)
{
    std::vector<float> v;
    for (auto* param : p.getParameters())
        v.push_back (param->getValue());
    return v;
}

// Counts gestures begun on each parameter.
struct GestureCounter : juce::AudioProcessorParameter::Listener
{
    explicit GestureCounter (YNDProcessor& p) : processor (p)
    {
        for (auto* param : processor.getParameters())
            param->addListener (this);
    }
    ~GestureCounter() override
    {
        for (auto* param : processor.getParameters())
            param->removeListener (this);
    }
    void parameterValueChanged (int, float) override {}
    void parameterGestureChanged (int index, bool starting) override
    {
        if (starting)
            started.push_back (index);
    }
    YNDProcessor& processor;
    std::vector<int> started;
};
} // namespace yndtest

namespace yndtest
{
inline juce::MemoryBlock saveState (YNDProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return block;
}

inline std::unique_ptr<juce::XmlElement> stateXml (YNDProcessor& p)
{
    const auto block = saveState (p);
    return juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
}

// A host state wrapping this XML text.
inline juce::MemoryBlock wrapState (const juce::String& xmlText)
{
    juce::MemoryBlock block;
    if (auto xml = juce::parseXML (xmlText))
        juce::AudioProcessor::copyXmlToBinary (*xml, block);
    return block;
}

inline void restore (YNDProcessor& p, const juce::MemoryBlock& block)
{
    p.setStateInformation (block.getData(), (int) block.getSize());
}

// Everything a restore may change, to show that it changed nothing.
struct Fingerprint
{
    explicit Fingerprint (YNDProcessor& p)
        : values (yndtest::values (p)), program (p.currentProgram), name (p.userPresetName),
          slot (p.compareSlot), other (p.otherSnapshot), undoSteps (p.undoHistory.undoStack.size()),
          mappings (p.midiLearn.mappings.size()), state (saveState (p))
    {
    }
    bool operator== (const Fingerprint& o) const
    {
        return values == o.values && program == o.program && name == o.name && slot == o.slot && other == o.other
               && undoSteps == o.undoSteps && mappings == o.mappings && state == o.state;
    }
    std::vector<float> values;
    int program;
    juce::String name;
    int slot;
    ynd::UndoHistory::Snapshot other;
    size_t undoSteps, mappings;
    juce::MemoryBlock state;
};
} // namespace yndtest
