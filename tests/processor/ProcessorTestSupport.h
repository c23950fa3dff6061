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

// Plain value of a parameter, as the value cell holds it.
inline float plain (YNDProcessor& p, const char* id) { return p.apvts.getRawParameterValue (id)->load(); }
} // namespace yndtest
