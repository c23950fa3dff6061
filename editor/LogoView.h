#pragma once

#include "editor/SceneAssets.h"
#include "ui/FontPair.h"
#include "ui/Layout.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace motion
{
// Mean Rec. 709 luma (0..1) of the image's pixels inside rect; 0 when it is empty.
double averageLuminance (const juce::Image& image, juce::Rectangle<int> rect);

// The product title over the scene: "BRENLOW" in built-in outlines between two
// thin wedges, an accent glow that grows with the output level, and the
// subtitle, with the scene darkened behind the subtitle when it is too bright.
// Every picture is rendered once per pixel scale; each of the nine level steps
// is composed when first shown.
class LogoView : public juce::Component
{
public:
    struct TitlePaths
    {
        TitlePaths();
        juce::Path title;  // within x 60.7..283.3, y 9.45..54.55 of title space
        juce::Path wedges; // the converging lines above and below
    };

    static constexpr int levelSteps = 9;
    static constexpr float darkeningThreshold = 0.11f;

    LogoView (SceneAssets& sceneAssets, const tessel::FontPair& fontPair, const juce::String& subtitleText);

    // The output level 0..1; returns true when the level step changed (and the view was repainted).
    bool setLevel (float level);

    void paint (juce::Graphics& g) override;
    tessel::Layout layout() const;

    static float glowOpacity (int step);
    static juce::Colour wedgeColour (juce::Colour accent, float levelFraction);

    const TitlePaths& getPaths() const { return paths; }
    int getLevelStep() const { return levelStep; }
    float getRenderScale() const { return renderScale; }
    const juce::Image& getBackground() const { return background; }
    int pictureCount() const;
    // The subtitle area's luma before the darkening and after each pass of it.
    const std::vector<double>& darkeningLuma() const { return lumaPasses; }

    // The finished picture of a level step at pixel scale s (rendered as needed).
    const juce::Image& picture (int step, float s);

private:
    juce::Point<float> titleOffset() const;
    void renderAt (float s);
    void darkenBehindSubtitle (float s);
    juce::Image makePicture (int step) const;
    void drawTitle (juce::Graphics& g, juce::Point<float> offset, juce::Colour accent, float levelFraction) const;

    SceneAssets& assets;
    const tessel::FontPair& fonts;
    juce::String subtitle;
    TitlePaths paths;
    juce::Image background, glow;
    std::array<juce::Image, levelSteps> pictures;
    float renderScale = -1.0f;
    int levelStep = 0;
    std::vector<double> lumaPasses;
};
} // namespace motion
