// A preset saved from one instance loads into a fresh instance with identical
// audio output.
//
// A host has no way to a plug-in's preset files: they are saved and loaded
// only from the plug-in's own window. So this runs on the shared code, as two
// plug-in instances side by side, each with its window, driven the way a
// user does it: SAVE in the first window (the file dialog answered with the
// proposed file), the User item of the MENU popup in the second; then the
// same signal goes through both processors block by block, as a host feeds
// them, and the outputs must agree to the bit. HOME is a temporary folder.

#include "presets/PresetTestSupport.h"

#include <cmath>

using namespace presettest;

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 480;

// Three seconds of a voice-like test signal: noise bursts shaped like words
// over a low tone, different in each channel, then a second of silence for the tail.
juce::AudioBuffer<float> testSignal()
{
    const int length = (int) sampleRate * 4;
    juce::AudioBuffer<float> audio (2, length);
    audio.clear();
    juce::Random random (20261226);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < (int) sampleRate * 3; ++i)
        {
            const double t = i / sampleRate;
            const double word = std::pow (std::sin (juce::MathConstants<double>::pi * t * 2.5), 2.0);
            const double tone = 0.2 * std::sin (2.0 * juce::MathConstants<double>::pi * (140.0 + 40.0 * ch) * t);
            audio.setSample (ch, i, (float) (word * (0.5 * (random.nextFloat() * 2.0f - 1.0f) + tone)));
        }
    return audio;
}

juce::AudioBuffer<float> render (YNDProcessor& processor, juce::AudioBuffer<float> audio)
{
    processor.prepareToPlay (sampleRate, blockSize);
    juce::MidiBuffer midi;
    for (int start = 0; start < audio.getNumSamples(); start += blockSize)
    {
        const int n = std::min (blockSize, audio.getNumSamples() - start);
        juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), 2, start, n);
        processor.processBlock (block, midi);
    }
    processor.releaseResources();
    return audio;
}

int samplesThatDiffer (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    int differ = 0;
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < a.getNumSamples(); ++i)
            differ += std::memcmp (a.getReadPointer (ch) + i, b.getReadPointer (ch) + i, sizeof (float)) != 0;
    return differ;
}

using PresetRoundTrip = EditorFixture;
} // namespace

TEST_F (PresetRoundTrip, SavedPresetLoadsIntoAFreshInstanceWithIdenticalOutput)
{
    // The first instance: a factory preset, then the user's own touches.
    choose (11); // Video / Down The Hall
    drag (*processor.apvts.getParameter ("distance"), 0.72f);
    drag (*processor.apvts.getParameter ("space"), 0.33f);
    drag (*processor.apvts.getParameter ("follow"), 1.0f);
    drag (*processor.apvts.getParameter ("mix"), 0.8f);
    drag (*processor.apvts.getParameter ("input"), processor.apvts.getParameter ("input")->convertTo0to1 (3.0f));
    drag (*processor.apvts.getParameter ("output"), processor.apvts.getParameter ("output")->convertTo0to1 (-2.5f));
    click (editor->saveKey);
    ASSERT_EQ (dialogs.size(), 1u);
    dialogs[0].done (dialogs[0].request.startFile);
    ASSERT_TRUE (presetsFolder().getChildFile ("Down The Hall.yonderingpreset").existsAsFile());
    editor.reset();

    // A fresh instance with its own window loads it from the MENU's User submenu.
    YNDProcessor fresh;
    const auto untouched = values (fresh);
    {
        TesselEditor freshEditor (fresh);
        catchOutsideEffects (freshEditor);
        auto& shown = openMenuFrom (freshEditor.menuKey);
        ASSERT_EQ (freshEditor.userPresetFiles.size(), 1);
        shown.done (10000);
        EXPECT_EQ (freshEditor.presetField.name, "Down The Hall");
        EXPECT_EQ (freshEditor.presetField.tag, "USER");
    }
    EXPECT_EQ (values (fresh), values (processor));
    EXPECT_NE (values (fresh), untouched);
    EXPECT_EQ (fresh.getCurrentProgram(), 10);

    const auto input = testSignal();
    const auto original = render (processor, input);
    const auto loaded = render (fresh, input);
    EXPECT_EQ (samplesThatDiffer (original, loaded), 0);

    // The preset is audible: a default instance sounds different.
    YNDProcessor plain;
    EXPECT_GT (samplesThatDiffer (original, render (plain, input)), original.getNumSamples());
    EXPECT_GT (original.getRMSLevel (0, 0, original.getNumSamples()), 0.01f);
}
