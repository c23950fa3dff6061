#pragma once

#include "ui/FontPair.h"
#include "ui/Layout.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The DISTANCE NOW meter: sixteen cells lit from the left on a logarithmic
// scale of the distance in use (0.5 m to 100 m), with the metres underneath.
// The panel is pre-rendered twice (all cells dim, all lit) at the device's
// pixel scale; a paint copies the dim image and the lit image clipped to the
// lit cells.
class DistanceStrip : public juce::Component, public juce::SettableTooltipClient
{
public:
    explicit DistanceStrip (const tessel::FontPair* fonts);

    void setDistance (float metres);
    int litCells() const;
    tessel::Layout layout() const;
    void prerender (float scale);

    void paint (juce::Graphics& g) override;

    // The cells first to last - 1 with a one-pixel margin.
    juce::Rectangle<int> cellSpan (int first, int last) const;
    juce::Rectangle<int> readoutBand() const;

    float distance = 8.0f;
    const tessel::FontPair* fonts;
    juce::Image unlitImage;
    juce::Image litImage;
    float prerenderScale = -1.0f;

    static constexpr int cellCount = 16;

private:
    juce::Image renderPanel (float scale, bool lit) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DistanceStrip)
};
