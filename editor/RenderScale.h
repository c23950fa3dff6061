#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cmath>

namespace motion
{
// The pixel scale at which cached pictures are rendered for this context.
inline float renderScale (juce::Graphics& g)
{
    return std::max (g.getInternalContext().getPhysicalPixelScaleFactor(), 0.25f);
}

// Nearest integer, halves to even.
inline int roundHalfEven (float x) { return (int) std::nearbyint (x); }
} // namespace motion
