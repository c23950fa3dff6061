#pragma once

#include "editor/SceneAssets.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>

namespace motion
{
// The small view over the lamp posts: the scene under it with the lamp at the
// current distance lit, brighter when the output is loud. Pictures are composed
// from the glow layers once per (position, level) and cached.
class LampLeaf : public juce::Component
{
public:
    static constexpr int maxCachedPictures = 64;

    LampLeaf (SceneAssets& sceneAssets, juce::Rectangle<float> canvasArea);

    // position in lamps (-1 nearer than the first to 9), level 0..1, active =
    // the effect is engaged. Returns true when the quantised state changed
    // (and the view was repainted).
    bool setState (float position, float level, bool isActive);

    void paint (juce::Graphics& g) override;

    // The weight of each glow layer at a lamp position in quarter lamps.
    static std::array<float, SceneAssets::lampCount> layerWeights (int positionStep);
    // How strongly a layer of that weight is added at a level in eighths.
    static float layerIntensity (int levelStep, float weight);
    // Adds layer into picture (same-size RGB images) within rect, in fixed point.
    static void addLayer (juce::Image& picture, const juce::Image& layer, juce::Rectangle<int> rect, float intensity);

    int getPositionStep() const { return positionStep; }
    int getLevelStep() const { return levelStep; }
    bool isActive() const { return active; }
    int currentKey() const { return active ? positionStep * 64 + 4096 + levelStep : -1; }

    // The picture for the current state at pixel scale s, composed on a cache miss.
    const juce::Image& composedPicture (float s);
    juce::Rectangle<int> getLitBounds (int lamp) const { return litBounds[(size_t) lamp]; }
    const juce::Image& getBase() const { return base; }
    size_t cachedPictureCount() const { return glowCache.size(); }
    float getCacheScale() const { return cacheScale; }

private:
    void renderAt (float s);
    juce::Rectangle<int> findLitBounds (const juce::Image& layer, float s) const;

    SceneAssets& assets;
    juce::Rectangle<float> area;
    juce::Image base;
    std::array<juce::Image, SceneAssets::lampCount> layers;
    std::array<juce::Rectangle<int>, SceneAssets::lampCount> litBounds;
    std::map<int, juce::Image> glowCache;
    float cacheScale = -1.0f;
    int positionStep = 0, levelStep = 0;
    bool active = false;
};
} // namespace motion
