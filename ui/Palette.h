#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace tessel
{
// The kit's fixed colour tables. Readers address entries by index, so the
// order of both tables is part of their meaning.
//
// palette:  0 black bars and wells, 1 raised surface, 2 hover surface, 3 outline,
//           4 main text / light fill, 5 secondary text, 6 text on a light fill,
//           7 accent, 8 amber (unused), 9 panel background, 10 panel outline,
//           11 menu separator.
// controlPalette: 0 control text, 1 secondary control text, 2 disabled control,
//           3 dark groove, 4 face fill, 5 face rim, 6 white sheen, 7 dark text
//           on a light face.
using Palette = std::array<juce::Colour, 12>;
using ControlPalette = std::array<juce::Colour, 8>;

const Palette& palette();
const ControlPalette& controlPalette();
} // namespace tessel
