#pragma once

#include <juce_graphics/juce_graphics.h>

namespace tessel
{
// The toolbar glyphs, drawn to fit an 18 x 18 area (they scale with a larger
// or smaller one): 1 menu, 2 save, 3 previous, 4 next, 5 undo, 6 redo,
// 7 settings, 8 help, 9 power. Other numbers draw nothing.
void drawGlyph (juce::Graphics& g, int glyph, juce::Rectangle<float> area, juce::Colour colour);
} // namespace tessel
