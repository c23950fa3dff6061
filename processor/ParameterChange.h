#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>

namespace ynd
{
// A normalised value this close to a preset's counts as the preset's.
inline bool isWithinPresetTolerance (float value, float target) { return std::abs (value - target) <= 1.0e-7f; }

// Presets move a parameter only when it is really elsewhere, and tell the host
// with a whole gesture around the change.
inline void changeWithGesture (juce::RangedAudioParameter& parameter, float target)
{
    if (isWithinPresetTolerance (parameter.getValue(), target))
        return;
    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost (target);
    parameter.endChangeGesture();
}
} // namespace ynd
