#pragma once

#include <juce_graphics/juce_graphics.h>

namespace motion
{
// The soft dark ellipse behind the title (radii 201.6 and 61.92 canvas units
// around 480, 99.52), drawn at canvas position minus offset.
void drawLogoShade (juce::Graphics& g, juce::Point<float> offset);
} // namespace motion
