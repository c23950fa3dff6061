#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <functional>
#include <vector>

// Binds MIDI continuous controllers to parameters. The audio thread captures
// or routes controller messages; a 60 Hz timer on the message thread applies
// the routed values and completes a capture.
class MidiLearnManager : public juce::Timer
{
public:
    struct Mapping
    {
        int cc = -1;
        int channel = -1;
        juce::String parameterId;
    };

    explicit MidiLearnManager (juce::AudioProcessorValueTreeState& state);
    ~MidiLearnManager() override;

    void processMidi (const juce::MidiBuffer& midi);
    void timerCallback() override;

    void startLearn();
    void cancelLearn();
    void assignLearned (const juce::String& parameterId);
    void removeMapping (const juce::String& parameterId);
    void clearAll();
    bool findMapping (const juce::String& parameterId, int& cc, int& channel) const;
    void loadFromState();
    void rebuildTable();
    void saveToState();

    std::function<void()> onChange;
    juce::AudioProcessorValueTreeState& apvts;
    std::vector<Mapping> mappings;
    // Guards `mappings` and the "MIDI_MAPPINGS" child of the parameter tree: the
    // message thread changes both while a host thread may restore or save the
    // state. Held briefly, never on the audio thread, which reads only `table`.
    juce::CriticalSection mappingsLock;

    static constexpr int numChannels = 16;
    static constexpr int numControllers = 128;
    static constexpr int queueSize = 512;
    std::array<std::array<std::atomic<juce::RangedAudioParameter*>, numControllers>, numChannels> table;

    struct QueuedValue
    {
        juce::RangedAudioParameter* parameter = nullptr;
        float value = 0.0f;
    };
    juce::AbstractFifo fifo { queueSize };
    std::array<QueuedValue, queueSize> fifoItems {};

    std::atomic<bool> captured { false };
    int capturedCc = -1;
    int capturedChannel = -1;
    std::atomic<int> audioMode { 0 };
    std::atomic<int> uiMode { 0 };
    int learnedCc = -1;
    int learnedChannel = -1;

private:
    void setMode (int mode);
    void notifyChange();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiLearnManager)
};
