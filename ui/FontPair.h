#pragma once

#include <juce_graphics/juce_graphics.h>

namespace tessel
{
// The kit's two typefaces. Copies share them; either may be null, in which
// case font() falls back to the default sans-serif font.
struct FontPair
{
    // Declared regular first so that destruction releases bold first.
    juce::Typeface::Ptr regular;
    juce::Typeface::Ptr bold;

    // A font of the given pixel height; an extraKerning of exactly 0 keeps
    // the typeface's own letter spacing.
    juce::Font font (bool useBold, float height, float extraKerning = 0.0f) const;

    // The pair made from the embedded DM Sans files; a missing file leaves
    // that typeface null.
    static FontPair fromEmbeddedFonts();
};
} // namespace tessel
