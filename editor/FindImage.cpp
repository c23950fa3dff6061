/*
 * Searches the embedded resources for an exact file name and decodes through JUCE's image cache; a
 * match without data doesn't end the search.
 */
#include "editor/FindImage.h"

#include "resources/EditorResources.h"

namespace motion
{
juce::Image findImage (const juce::String& fileName)
{
    for (int i = 0; i < EditorResources::count; ++i)
    {
        if (fileName != EditorResources::fileNames[i])
            continue;

        int size = 0;
        if (auto* data = EditorResources::getNamedResource (EditorResources::identifiers[i], size))
            return juce::ImageCache::getFromMemory (data, size);
    }
    return {};
}
} // namespace motion
