#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>

namespace ynd
{
// Presets move a parameter only when it is really elsewhere, and tell the host
// with a whole gesture around the change.
inline void changeWithGesture (juce::RangedAudioParameter& parameter, float target)
{
    if (std::abs (parameter.getValue() - target) <= 1.0e-7f)
        return;
    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost (target);
    parameter.endChangeGesture();
}
} // namespace ynd
