#pragma once

#include <juce_core/juce_core.h>

#include <memory>

class YNDProcessor;

namespace ynd
{
// The outcome of a preset-file operation; the message is for the user.
struct PresetFileResult
{
    bool ok = false;
    juce::String message;
    juce::String file;
};

juce::File getPresetsFolder();
juce::File ensurePresetsFolder();

// Checks a preset file; on success the parsed root goes to destination when given.
PresetFileResult readPresetFile (const juce::File& file, std::unique_ptr<juce::XmlElement>* destination = nullptr);
PresetFileResult loadPresetFile (YNDProcessor& processor, const juce::File& file);

// Writes the present settings through a temporary file, so a failure never
// damages an existing preset.
PresetFileResult savePresetFile (YNDProcessor& processor, const juce::File& chosen);

juce::String defaultPresetName (const juce::String& presetName);
juce::File normalisePresetFile (const juce::File& chosen);
} // namespace ynd
