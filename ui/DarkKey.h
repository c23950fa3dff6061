#pragma once

#include "ui/FontPair.h"
#include "ui/Layout.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace tessel
{
// A small toolbar key showing a glyph (1 to 8 of drawGlyph) or a short text;
// `lit` shows it selected (the owner repaints after changing it).
class DarkKey : public juce::Button
{
public:
    DarkKey (const FontPair* fonts, const juce::String& name, int glyph, juce::String text);

    Layout layout() const;

    bool lit = false;
    const FontPair* fonts;
    int glyph;
    juce::String text;

protected:
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DarkKey)
};
} // namespace tessel
