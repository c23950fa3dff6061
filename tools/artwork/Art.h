#pragma once

#include "PierGeometry.h"

#include <juce_graphics/juce_graphics.h>

// Drawing helpers shared by the artwork renderers. Colours are linear
// fractions 0..1 until they are written into an image.
namespace art
{
struct Rgb
{
    double r = 0, g = 0, b = 0;

    Rgb operator+ (Rgb o) const { return { r + o.r, g + o.g, b + o.b }; }
    Rgb operator* (double k) const { return { r * k, g * k, b * k }; }
};

inline Rgb mix (Rgb a, Rgb b, double t) { return a * (1.0 - t) + b * t; }

// A warm lamp and the cool fog it shines into.
constexpr Rgb lampCore { 1.0, 0.9, 0.74 };
constexpr Rgb lampWarm { 0.86, 0.52, 0.24 };
constexpr Rgb fogColour { 0.2, 0.24, 0.28 };

// Smooth value noise and its fractal sum, deterministic for a seed.
double noise (double x, double y, int seed);
double fractalNoise (double x, double y, int octaves, int seed);

// The glow of one lamp at a canvas point, before any intensity scaling;
// exactly zero beyond its reach.
Rgb lampGlow (int lamp, double x, double y);

// Writes a colour into an RGB image pixel, clamped and rounded.
void setPixel (juce::Image::BitmapData& data, int x, int y, Rgb colour);

// Halves an image by averaging each 2 x 2 block (the @1x twin of a @2x picture).
juce::Image halve (const juce::Image& image);

juce::Image renderScene (int scale);        // 960 x 504 times scale
juce::Image renderLampLayer (int lamp, int scale); // 134 x 172 times scale
juce::Image renderWordmark (const juce::File& boldFont);

bool writeJpeg (const juce::Image& image, const juce::File& file);
bool writePng (const juce::Image& image, const juce::File& file);
} // namespace art
