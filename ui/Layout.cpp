/*
 * Paints text runs in list order, so later runs cover earlier ones, and puts each run's halo
 * beneath its own text.
 */
#include "ui/Layout.h"

namespace tessel
{
void drawRun (juce::Graphics& g, const Layout::TextRun& run, juce::Colour colour)
{
    g.setColour (colour);
    g.setFont (run.font);
    g.drawText (run.text, run.area, run.justification, false);
}

void drawLayout (juce::Graphics& g, const Layout& layout, bool drawHalos)
{
    static const juce::Point<float> haloOffsets[] = { { 0.0f, 1.0f }, { 1.0f, 0.0f }, { -1.0f, 0.0f },
                                                      { 0.0f, -1.0f }, { 0.0f, 1.6f } };
    for (const auto& run : layout.runs)
    {
        if (drawHalos && run.halo)
        {
            for (auto offset : haloOffsets)
            {
                // Shifting a copy leaves the layout's own area untouched for the next offset and
                // the final draw.
                auto shifted = run;
                shifted.area += offset;
                drawRun (g, shifted, run.haloColour);
            }
        }
        drawRun (g, run, run.colour);
    }
}
} // namespace tessel
