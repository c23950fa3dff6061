#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace motion
{
// The scene picture and the ten lamp-glow layers, each stored at 1x and 2x and
// drawable at any pixel scale (other scales are resampled once and cached).
class SceneAssets
{
public:
    struct Asset
    {
        juce::Image at1x, at2x;
        juce::Rectangle<float> area; // canvas units
        juce::Image scaled;          // at2x or at1x resampled for scaledFor
        float scaledFor = -1.0f;

        // Draws the picture at area minus offset.
        void draw (juce::Graphics& g, juce::Point<float> offset, float opacity);
        bool isEmpty() const { return at1x.isNull() && at2x.isNull(); }
    };

    static constexpr int lampCount = 10;

    SceneAssets(); // loads the embedded pictures; a missing one stays null

    // The scene at opacity 1, or a dark gradient when neither picture exists.
    void drawScene (juce::Graphics& g, juce::Point<float> offset);

    // An opaque picture of the canvas rectangle r at pixel scale s.
    juce::Image renderRegion (juce::Rectangle<int> r, float s);

    Asset scene;                           // (0, 40, 960, 504)
    std::array<Asset, lampCount> lamps;    // 0 nearest; each (472, 180, 134, 172)
};
} // namespace motion
