#pragma once

#include "ui/FontPair.h"
#include "ui/Layout.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace tessel
{
// A two-row level meter: sixteen LEDs per channel over -48..0 dB with a
// falling display, and a readout of the louder row. Repaints only what changed.
class LedMeter : public juce::Component
{
public:
    LedMeter (const FontPair* fonts, const juce::String& caption);

    // Feeds the peaks (linear, 1.0 = full scale) collected over the last `seconds`.
    void update (float peakL, float peakR, float seconds);

    static int litCount (float level);
    juce::String readoutText() const;
    Layout layout() const;

    void paint (juce::Graphics& g) override;

    // The span of a row's LEDs first to last - 1 with a one-pixel margin.
    juce::Rectangle<int> ledSpan (int row, int first, int last) const;
    juce::Rectangle<int> readoutBand() const;

    const FontPair* fonts;
    juce::String caption;
    std::array<float, 2> levels { -100.0f, -100.0f };
    float readoutLevel = -100.0f;

    static constexpr int ledCount = 16;
    static constexpr float fallDbPerSecond = 26.0f;

private:
    float rowCentreY (int row) const { return (float) getHeight() / 2.0f - 5.0f + 9.0f * (float) row; }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LedMeter)
};
} // namespace tessel
