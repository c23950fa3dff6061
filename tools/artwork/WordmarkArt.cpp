#include "Art.h"

namespace art
{
namespace
{
    juce::Path wordOutline (const juce::Font& font, float kerning)
    {
        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (font.withExtraKerningFactor (kerning), "HALVERN", 0.0f, 0.0f);
        juce::Path path;
        glyphs.createPath (path);
        return path;
    }
} // namespace

// The maker's name in white capitals on transparent, spaced out so that the
// word fills the picture's wide format at full cap height.
juce::Image renderWordmark (const juce::File& boldFont)
{
    constexpr int width = 987, height = 101;
    constexpr float margin = 1.0f;

    juce::MemoryBlock fontData;
    if (! boldFont.loadFileAsData (fontData))
        return {};
    const juce::Font font (juce::Typeface::createSystemTypefaceFor (fontData.getData(), fontData.getSize()));
    const float target = (width - 2 * margin) / (height - 2 * margin);

    // Find the letter spacing that gives the word the picture's proportions.
    float low = 0.0f, high = 1.5f;
    for (int i = 0; i < 40; ++i)
    {
        const float mid = 0.5f * (low + high);
        const auto bounds = wordOutline (font.withHeight (100.0f), mid).getBounds();
        (bounds.getWidth() / bounds.getHeight() < target ? low : high) = mid;
    }

    auto path = wordOutline (font.withHeight (100.0f), low);
    path.applyTransform (path.getTransformToScaleToFit ({ margin, margin, width - 2 * margin, height - 2 * margin },
                                                        true, juce::Justification::centred));

    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    g.setColour (juce::Colours::white);
    g.fillPath (path);
    return image;
}
} // namespace art
