#pragma once

#include "ui/FontPair.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>

namespace looktest
{
// The embedded font pair, loaded once per test binary.
inline const tessel::FontPair& fonts()
{
    static const tessel::FontPair pair = tessel::FontPair::fromEmbeddedFonts();
    return pair;
}

inline int channelDistance (juce::Colour a, juce::Colour b)
{
    return std::max ({ std::abs ((int) a.getRed() - (int) b.getRed()), std::abs ((int) a.getGreen() - (int) b.getGreen()),
                       std::abs ((int) a.getBlue() - (int) b.getBlue()) });
}

// Opaque colours compare by channel within a tolerance.
inline bool near (juce::Colour actual, juce::Colour expected, int tolerance = 2)
{
    return channelDistance (actual, expected) <= tolerance;
}

inline juce::String describe (juce::Colour c) { return c.toDisplayString (true); }

// Sum of the brightness of every pixel in an area: "how much ink".
inline double ink (const juce::Image& image, juce::Rectangle<int> area)
{
    double sum = 0.0;
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            sum += data.getPixelColour (x, y).getBrightness();
    return sum;
}
} // namespace looktest
