#pragma once

#include "ui/FontPair.h"
#include "ui/Layout.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace tessel
{
// The toolbar field that shows the current preset: its name in capitals on
// the left and a FACTORY or USER tag on the right. Clicking it opens the
// preset menu (the owner sets the click action).
class PresetField : public juce::Button
{
public:
    explicit PresetField (const FontPair* fonts);

    Layout layout() const;

    const FontPair* fonts;
    juce::String name;
    juce::String tag;

protected:
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetField)
};
} // namespace tessel
