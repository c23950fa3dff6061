#pragma once

#include <juce_graphics/juce_graphics.h>

namespace tesselkit
{
// A round, soft shadow of a disc of radius r, blurred over `blur` pixels and
// moved down by dy.
void drawSoftShadow (juce::Graphics& g, juce::Point<float> centre, float r, float blur, float dy, float alpha);

// The light, slightly domed cap of a knob.
void drawLightCap (juce::Graphics& g, juce::Point<float> centre, float r);

// One circular arc; angles in radians, clockwise from twelve o'clock.
juce::Path arcPath (juce::Point<float> centre, float r, float from, float to);

// The point at angle a and radius r around the centre.
juce::Point<float> pointOnCircle (juce::Point<float> centre, float r, float a);

// An outline circle of radius r, `thickness` pixels wide, in the current colour.
void strokeCircle (juce::Graphics& g, juce::Point<float> centre, float r, float thickness);
} // namespace tesselkit
