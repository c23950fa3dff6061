#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "engine/DistanceEngine.h"
#include "engine/EngineParameters.h"
#include "processor/HostUnitHandler.h"
#include "processor/MidiLearnManager.h"
#include "processor/UndoHistory.h"

#include <array>
#include <atomic>
#include <memory>

// The plug-in: one processor per instance, owning the parameters and
// everything the editor shows and changes.
class YNDProcessor : public juce::AudioProcessor, public juce::VST3ClientExtensions
{
public:
    YNDProcessor();
    ~YNDProcessor() override;

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    const juce::String getName() const override;

    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override;
    using juce::AudioProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    juce::AudioProcessorParameter* getBypassParameter() const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    // The current parameter values as one record; lock-free, allocation-free.
    ynd::EngineParameters getEngineParameters() const;

    // A/B compare: the inactive slot's setting and undo history are parked here.
    void selectCompareSlot (int slot);
    void copyAToB();
    juce::ValueTree writeCompareState() const;
    void readCompareState (const juce::ValueTree& compare);

    // Applies factory preset 0 as one undoable reset.
    void resetToDefault();

    // Whether the settings in force are the current factory program's own: no
    // user preset, and every parameter but "bypass" at that preset's value.
    bool isFactoryProgramInForce();

    // VST3 hosts hand over their component handler here.
    void setIComponentHandler (Steinberg::FUnknown* handler) override;

    // User presets: the sound settings as XML, and applying such an element.
    std::unique_ptr<juce::XmlElement> getPresetState();
    bool loadPresetXml (const juce::XmlElement& element, const juce::String& name);

    juce::String userPresetName;
    juce::AudioProcessorValueTreeState apvts;
    ynd::DistanceEngine engine;
    // Atomic: a host thread may restore or save the state while the editor reads it.
    std::atomic<int> currentProgram { 0 };
    ynd::UndoHistory undoHistory { *this, 128 };
    MidiLearnManager midiLearn { apvts };
    std::atomic<int> compareSlot { 0 }; // changed under compareLock, read anywhere
    ynd::UndoHistory::Snapshot otherSnapshot;
    ynd::UndoHistory::Stacks otherStacks;
    juce::CriticalSection compareLock;
    ynd::HostUnitHandler hostUnits;

private:
    juce::String captureIdentity() const;
    void restoreIdentity (const juce::String& identity);
    void pushRestoredValuesToHost();
    juce::ValueTree copyStateWithValues();
    void replaceNonNumbersWithDefaults (juce::ValueTree& tree) const;
    void clearHistories();
    void clearHistoriesOnMessageThread();

    std::array<std::atomic<float>*, 9> valueCells {};
    // False once the processor is gone, for work handed to the message thread.
    std::shared_ptr<std::atomic<bool>> alive = std::make_shared<std::atomic<bool>> (true);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (YNDProcessor)
};
