#pragma once

#include "ui/KnobGeometry.h"
#include "ui/KnobState.h"

#include <juce_graphics/juce_graphics.h>

namespace tesselkit
{
// The face of a kit knob. Everything that depends neither on the value nor on
// the mouse (the body) is rendered once per pixel scale, diameter and
// backdrop into `body`; the value arc, pointer and rings are drawn per paint.
class KnobFace
{
public:
    KnobFace (int look, int style, juce::Colour accent);

    // The whole face for a value at `proportion` (0..1) of the sweep.
    void draw (juce::Graphics& g, juce::Point<float> centre, float diameter, float proportion,
               const KnobState& state);

    void renderBody (const KnobGeometry& geometry, float scale);
    void prepareBackdrop (const KnobGeometry& geometry, float scale);

    void drawBody (juce::Graphics& g, juce::Point<float> centre, const KnobGeometry& geometry) const;
    void drawOverlay (juce::Graphics& g, juce::Point<float> centre, const KnobGeometry& geometry) const;
    void drawWell (juce::Graphics& g, juce::Point<float> centre, float r) const;
    void drawValueArc (juce::Graphics& g, juce::Point<float> centre, const KnobGeometry& geometry, float proportion,
                       const KnobState& state) const;
    void drawPointer (juce::Graphics& g, juce::Point<float> centre, const KnobGeometry& geometry, float proportion,
                      const KnobState& state) const;

    int look;
    int style;
    juce::Colour accent;
    float startAngle = 1.25f * juce::MathConstants<float>::pi;
    float endAngle = 2.75f * juce::MathConstants<float>::pi;
    juce::Image body;
    juce::Image backdrop;
    juce::Image backdropBlur;
    bool brightBackdrop = false;
    float cachedScale = 0.0f;
    float cachedDiameter = 0.0f;
    float bodySize = 0.0f;
    int cachedLook = 0;

private:
    float valueAngle (float proportion) const;
};
} // namespace tesselkit
