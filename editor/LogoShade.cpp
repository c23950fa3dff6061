/*
 * Fills a unit circle with a radial black fade and lets one transform stretch both into the
 * ellipse, so the darkness thins out evenly towards the whole rim.
 */
#include "editor/LogoShade.h"

namespace motion
{
void drawLogoShade (juce::Graphics& g, juce::Point<float> offset)
{
    juce::Graphics::ScopedSaveState saved (g);
    juce::ColourGradient gradient (juce::Colours::black.withAlpha (0.5f), 0.0f, 0.0f, juce::Colours::transparentBlack,
                                   1.0f, 0.0f, true);
    gradient.addColour (0.55, juce::Colours::black.withAlpha (0.3f));
    g.addTransform (juce::AffineTransform::scale (201.6f, 61.92f).translated (480.0f - offset.x, 99.52f - offset.y));
    g.setGradientFill (gradient);
    g.fillEllipse (-1.0f, -1.0f, 2.0f, 2.0f);
}
} // namespace motion
