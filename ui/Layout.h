#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace tessel
{
// What a widget's layout step produces and its paint step draws: an ordered
// list of text runs, built and thrown away on every paint.
struct Layout
{
    struct TextRun
    {
        juce::String text;
        juce::Font font;
        juce::Rectangle<float> area;                               // widget-local
        juce::Justification justification { juce::Justification::centred };
        juce::Colour colour;
        bool halo = false;
        juce::Colour haloColour;
    };

    std::vector<TextRun> runs;
};

// Draws one run on one line in its area, without ellipsis, in the given colour.
void drawRun (juce::Graphics& g, const Layout::TextRun& run, juce::Colour colour);

// The standard paint step: each run in order in its own colour. With
// drawHalos set, a run marked halo is first drawn in its halo colour at a few
// small offsets (the knob's readouts use this); otherwise halo is ignored.
void drawLayout (juce::Graphics& g, const Layout& layout, bool drawHalos = false);
} // namespace tessel
