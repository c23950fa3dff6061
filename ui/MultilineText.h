#pragma once

#include "ui/FontPair.h"
#include "ui/Layout.h"

namespace tessel
{
// The runs of a centred, upper-cased caption: one run per line (split at line
// feeds, each further line at 0.92 of the height before it); a single line too
// wide for the area shrinks, down to 72 % of the height.
Layout layoutMultilineText (const FontPair& fonts, const juce::String& text, juce::Rectangle<float> area,
                            juce::Colour colour, float height);

// Draws the caption laid out by layoutMultilineText.
void drawMultilineText (juce::Graphics& g, const FontPair& fonts, const juce::String& text,
                        juce::Rectangle<float> area, juce::Colour colour, float height);
} // namespace tessel
