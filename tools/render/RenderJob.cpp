/*
 * Renders one audio file offline through a plug-in and reports on the result. The input is read at
 * the job's rate and channel count, the plug-in is configured before it is prepared, and the
 * processed buffer is measured and then written. The first failing step returns false; the summary
 * is filled before the write, so it is set even if writing fails.
 */
#include "render/RenderJob.h"

#include "host/AudioMeasure.h"
#include "host/PluginHost.h"
#include "host/WavFiles.h"

namespace yndhost
{
bool render (const RenderSettings& settings, RenderSummary& summary, juce::String& error)
{
    juce::AudioBuffer<float> input;
    if (! readAudioFile (settings.input, settings.sampleRate, settings.channels, input, error))
        return false;

    PluginHost host;
    auto plugin = host.load (settings.bundle, settings.sampleRate, settings.blockSize, error);
    if (plugin == nullptr)
        return false;

    // Any count other than 1 asks for stereo, so channels should be 1 or 2. JUCE expects the
    // layout to be settled before prepareToPlay.
    const auto layout = settings.channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    juce::AudioProcessor::BusesLayout buses;
    buses.inputBuses.add (layout);
    buses.outputBuses.add (layout);
    if (! plugin->setBusesLayout (buses))
    {
        error = "The plug-in refuses " + juce::String (settings.channels) + " channels";
        return false;
    }

    for (const auto& name : settings.parameters.getAllKeys())
        if (! setParameter (*plugin, name, settings.parameters[name]))
        {
            error = "Unknown parameter: " + name;
            return false;
        }

    // Silence after the input lets echoes ring out into the file: 2.5 s at 48000 Hz adds 120000
    // samples.
    const int tail = (int) (settings.tailSeconds * settings.sampleRate);
    juce::AudioBuffer<float> audio (settings.channels, input.getNumSamples() + tail);
    // A new AudioBuffer holds undefined samples, and the copy below leaves the tail untouched.
    audio.clear();
    for (int ch = 0; ch < settings.channels; ++ch)
        audio.copyFrom (ch, 0, input, ch, 0, input.getNumSamples());

    plugin->prepareToPlay (settings.sampleRate, settings.blockSize);
    processInBlocks (*plugin, audio, settings.blockSize);
    plugin->releaseResources();

    summary.peak = peak (audio);
    summary.loudness = integratedLoudness (audio, settings.sampleRate);
    // Asks the plug-in for its own display text; "?" stands in if it has no such parameter.
    auto* distance = findParameter (*plugin, "Distance");
    summary.distance = distance != nullptr ? distance->getCurrentValueAsText() : juce::String ("?");

    return writeWav (settings.output, audio, settings.sampleRate, error);
}

juce::String describe (const RenderSummary& summary)
{
    // A peak of 0.5 prints as -6.0; the -200 floor gives silence a finite number.
    const double peakDb = juce::Decibels::gainToDecibels ((double) summary.peak, -200.0);
    return "peak " + juce::String (peakDb, 1) + " dBFS, loudness "
           + (std::isfinite (summary.loudness) ? juce::String (summary.loudness, 1) + " LUFS" : juce::String ("-inf"))
           + ", distance " + summary.distance;
}
} // namespace yndhost
