#pragma once

#include "ui/FontPair.h"

#include <juce_graphics/juce_graphics.h>

namespace tesselkit
{
// The mouse state a key face is drawn in.
struct KeyState
{
    bool highlighted = false;
    bool down = false;
    bool disabled = false;
};

// The two surfaces of the kit: dark glass (a key that is off, the well of a
// segmented selector) and a pale lit face (a key that is on). `a` scales every alpha.
void drawDarkFace (juce::Graphics& g, juce::Rectangle<float> r, float corner, const KeyState& state, float a);
void drawPaleFace (juce::Graphics& g, juce::Rectangle<float> r, float corner, const KeyState& state, float a);

// The surface of a key, snapped to device pixels; sinks half a pixel when down.
void drawKeyBackground (juce::Graphics& g, int look, juce::Rectangle<float> bounds, bool on, const KeyState& state,
                        juce::Colour accent);

juce::Colour keyTextColour (int look, bool on, const KeyState& state, juce::Colour accent);

// The accent darkened until it reads on the pale face.
juce::Colour dimmedAccent (juce::Colour c);

// The whole face of a key: surface, optional LED and caption.
void drawKeyFace (juce::Graphics& g, const tessel::FontPair& fonts, int look, juce::Rectangle<float> bounds,
                  const juce::String& caption, bool on, const KeyState& state, juce::Colour accent, int pictogram,
                  bool hasLed);
} // namespace tesselkit
