/*
 * Builds the processor and runs its audio path. The constructor caches a pointer to each
 * parameter's atomic value, and every block gathers those values into one record for the engine,
 * after the MIDI messages have been handled. The same record prepares the engine, so it starts
 * from the present settings.
 */
#include "processor/YNDProcessor.h"

#include "processor/ParameterIds.h"
#include "processor/StateIds.h"

#include <algorithm>
#include <cmath>

YNDProcessor::YNDProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      apvts (*this, nullptr, ynd::stateType, createParameterLayout())
{
    // The cell index is the position in ynd::ids::all, and getEngineParameters reads the cells by
    // number, so a change to that order or count must be made there and in the array size too.
    for (int i = 0; i < ynd::ids::count; ++i)
        valueCells[(size_t) i] = apvts.getRawParameterValue (ynd::ids::all[i]);

    setLatencySamples (0);
    // The undo history itself holds parameter values; these hooks let its snapshots also carry
    // which preset was in force.
    undoHistory.captureIdentity = [this] { return captureIdentity(); };
    undoHistory.restoreIdentity = [this] (const juce::String& identity) { restoreIdentity (identity); };
}

YNDProcessor::~YNDProcessor() { alive->store (false); }

const juce::String YNDProcessor::getName() const { return "Brenlow Yondering Effect"; }

void YNDProcessor::prepareToPlay (double sampleRate, int maximumBlockSize)
{
    const auto p = getEngineParameters();
    engine.prepare (sampleRate, maximumBlockSize, std::max (1, getTotalNumOutputChannels()), p);
    setLatencySamples (0);
}

void YNDProcessor::releaseResources() { engine.reset(); }

void YNDProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;
    midiLearn.processMidi (midi);

    // Output channels without a matching input may hold leftover data, so they are silenced before
    // the engine runs. In the layouts accepted below the counts are equal and the loop does
    // nothing.
    for (int ch = getTotalNumInputChannels(); ch < getTotalNumOutputChannels(); ++ch)
        buffer.clear (ch, 0, buffer.getNumSamples());

    engine.process (buffer, getEngineParameters());
}

double YNDProcessor::getTailLengthSeconds() const { return 2.0; }
bool YNDProcessor::acceptsMidi() const { return true; }
bool YNDProcessor::producesMidi() const { return false; }

// Lets the host's own bypass control drive this parameter, which reaches the engine as the
// record's bypass flag.
juce::AudioProcessorParameter* YNDProcessor::getBypassParameter() const { return apvts.getParameter (ynd::ids::bypass); }

bool YNDProcessor::hasEditor() const { return true; }

bool YNDProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    // A missing bus counts as disabled, which is neither mono nor stereo, so only mono to mono and
    // stereo to stereo pass.
    const auto out = layouts.outputBuses.isEmpty() ? juce::AudioChannelSet::disabled() : layouts.outputBuses.getReference (0);
    if (out != juce::AudioChannelSet::mono() && out != juce::AudioChannelSet::stereo())
        return false;
    const auto in = layouts.inputBuses.isEmpty() ? juce::AudioChannelSet::disabled() : layouts.inputBuses.getReference (0);
    return in == out;
}

ynd::EngineParameters YNDProcessor::getEngineParameters() const
{
    auto value = [this] (int index) { return valueCells[(size_t) index]->load (std::memory_order_relaxed); };
    auto isOn = [&] (int index) { return value (index) > 0.5f; };

    ynd::EngineParameters p;
    p.distance = value (0);
    p.space = value (1);
    // Rounds rather than truncates, so a stored 1.9999 gives 2 and not 1; the limit keeps the
    // choice within 0 to 2.
    p.type = juce::jlimit (0, 2, static_cast<int> (std::nearbyint (value (2))));
    p.levelLock = isOn (3);
    p.follow = isOn (4);
    p.mix = value (5);
    p.inputDb = value (6);
    p.outputDb = value (7);
    p.bypass = isOn (8);
    return p;
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter() { return new YNDProcessor(); }
