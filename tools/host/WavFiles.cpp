/*
 * Loads a whole audio file into memory as floats in the rate and channel count the caller wants,
 * and saves such buffers as WAV. Reading decodes first, then resamples if needed, then maps
 * channels, so resampling handles only the channels the file has.
 */
#include "host/WavFiles.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace yndhost
{
namespace
{
    // ratio is source rate over target rate: 44100 to 48000 gives 0.91875, turning 44100 samples
    // into 48000.
    void resample (const juce::AudioBuffer<float>& source, double ratio, juce::AudioBuffer<float>& dest)
    {
        const int outLength = (int) std::ceil (source.getNumSamples() / ratio);
        dest.setSize (source.getNumChannels(), outLength);
        for (int ch = 0; ch < source.getNumChannels(); ++ch)
        {
            // The interpolator remembers past samples, so each channel needs a new one. The final
            // 0 disables wrap-around; past the end it reads silence.
            juce::LagrangeInterpolator interpolator;
            interpolator.process (ratio, source.getReadPointer (ch), dest.getWritePointer (ch), outLength,
                                  source.getNumSamples(), 0);
        }
    }
} // namespace

bool readAudioFile (const juce::File& file, double sampleRate, int channels, juce::AudioBuffer<float>& audio,
                    juce::String& error)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
    if (reader == nullptr)
    {
        error = "Cannot read audio file " + file.getFullPathName();
        return false;
    }
    juce::AudioBuffer<float> raw ((int) reader->numChannels, (int) reader->lengthInSamples);
    reader->read (&raw, 0, (int) reader->lengthInSamples, 0, true, true);

    juce::AudioBuffer<float> atRate;
    // Rates within half a hertz count as equal and skip the interpolation.
    if (std::abs (reader->sampleRate - sampleRate) > 0.5)
        resample (raw, reader->sampleRate / sampleRate, atRate);
    else
        atRate = raw;

    audio.setSize (channels, atRate.getNumSamples());
    // The modulo repeats source channels: mono fills both sides of a stereo buffer, while a
    // six-channel file read as stereo keeps just its first two.
    for (int ch = 0; ch < channels; ++ch)
        audio.copyFrom (ch, 0, atRate, ch % atRate.getNumChannels(), 0, atRate.getNumSamples());
    return true;
}

bool writeWav (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate, juce::String& error)
{
    // A JUCE FileOutputStream opens an existing file at its end, so the old file must go or the
    // new WAV would be appended to it.
    file.deleteFile();
    std::unique_ptr<juce::FileOutputStream> stream (file.createOutputStream());
    if (stream == nullptr)
    {
        error = "Cannot write " + file.getFullPathName();
        return false;
    }
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (stream.get(), sampleRate, (unsigned) audio.getNumChannels(), 24, {}, 0));
    // Until this check passes, the unique_ptr still holds the stream and frees it on the early
    // return.
    if (writer == nullptr)
    {
        error = "Cannot write WAV " + file.getFullPathName();
        return false;
    }
    stream.release(); // the writer owns the stream now
    return writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
}
} // namespace yndhost
