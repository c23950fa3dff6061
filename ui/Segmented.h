#pragma once

#include "ui/FontPair.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace tesselkit
{
// A one-of-N selector: equal segments in a dark well, the selected one a
// raised pale key. The selection changes on a click's release or with the
// left and right arrow keys; both call onChange.
class Segmented : public juce::Component
{
public:
    Segmented (const tessel::FontPair* fonts, int look, const juce::StringArray& labels, juce::Colour accent);

    // The segment under a horizontal position, clamped to the segments.
    int segmentAt (int x) const;

    // Selects without calling onChange (the owner mirroring a parameter).
    void setSelected (int index);

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;

    std::function<void (int)> onChange;
    std::vector<int> pictograms;
    const tessel::FontPair* fonts;
    int look;
    juce::StringArray labels;
    juce::Colour accent;
    int selected = 0;
    int hover = -1;

private:
    void choose (int index);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Segmented)
};
} // namespace tesselkit
