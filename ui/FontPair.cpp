/*
 * Loads two embedded typefaces and makes sized fonts from them. A typeface that failed to load is
 * not an error here: it stays null until font() meets it and falls back.
 */
#include "ui/FontPair.h"

#include "resources/EditorResources.h"

namespace tessel
{
juce::Font FontPair::font (bool useBold, float height, float extraKerning) const
{
    const auto& face = useBold ? bold : regular;
    // The bold flag matters only to the fallback, since a loaded typeface already has its own
    // weight.
    juce::Font result = face != nullptr
                            ? juce::Font (face).withHeight (height)
                            : juce::Font (juce::Font::getDefaultSansSerifFontName(), height,
                                          useBold ? juce::Font::bold : juce::Font::plain);

    if (! (extraKerning == 0.0f)) // a NaN counts as "not 0"
        result.setExtraKerningFactor (extraKerning);

    return result;
}

FontPair FontPair::fromEmbeddedFonts()
{
    auto load = [] (const char* fileName) -> juce::Typeface::Ptr
    {
        // Filled in by the lookup and used only when data was found.
        int size = 0;
        if (auto* data = EditorResources::findByFileName (fileName, size))
            return juce::Typeface::createSystemTypefaceFor (data, (size_t) size);
        return nullptr;
    };

    FontPair pair;
    pair.regular = load ("DMSans-Regular.ttf");
    pair.bold = load ("DMSans-Bold.ttf");
    return pair;
}
} // namespace tessel
