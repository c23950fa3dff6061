#pragma once

#include <algorithm>
#include <cmath>

// The one geometry behind the scene picture and the lamp-glow layers: a pier
// seen from a standing eye, with a row of lamp posts along its right edge that
// run away towards the vanishing point. Positions are canvas units (the
// editor's 960 x 600 canvas; the scene picture covers y 40 to 544).
namespace pier
{
struct Point
{
    double x, y;
};

constexpr double sceneTop = 40.0, sceneWidth = 960.0, sceneHeight = 504.0;

// Camera: focal length in canvas units per metre at one metre, vanishing point.
constexpr double focal = 466.7;
constexpr double vanishX = 496.0, vanishY = 312.0;

// World in metres: x to the right, heights above the deck, z away from the eye.
constexpr double eyeHeight = 1.6;
constexpr double deckLeft = -2.3, deckRight = 2.1, deckNear = 3.0, deckFar = 150.0;
constexpr double waterDepth = 1.0; // water surface below the deck
constexpr double railHeight = 1.1;
constexpr double lampX = 1.92, lampHeight = 4.0;
constexpr double firstLampZ = 14.0, lampSpacing = 12.4;
constexpr int lampCount = 10;      // the glow layers
constexpr int drawnLampCount = 14; // the picture continues the row into the fog

// The lamp view's rectangle on the canvas; each glow layer covers exactly it.
constexpr double viewX = 472.0, viewY = 180.0, viewWidth = 134.0, viewHeight = 172.0;

inline Point project (double x, double height, double z)
{
    return { vanishX + focal * x / z, vanishY - focal * (height - eyeHeight) / z };
}

inline double lampZ (int lamp) { return firstLampZ + lampSpacing * lamp; }
inline Point lampHead (int lamp) { return project (lampX, lampHeight, lampZ (lamp)); }

// How much of a light at depth z comes through the fog.
inline double fogTransmission (double z) { return std::exp (-(z - firstLampZ) / 70.0); }

// Radius (canvas units) of a lamp's glow and how bright it is before fog.
inline double glowRadius (int lamp) { return 6.0 + 32.0 * firstLampZ / lampZ (lamp); }
inline double glowStrength (int lamp) { return std::max (fogTransmission (lampZ (lamp)), 0.08); }

// The glow's extent below and above the head, relative to glowRadius: fog
// lit under a lamp spreads further down than up.
constexpr double glowReachBelow = 1.15, glowReachAbove = 0.85;
} // namespace pier
