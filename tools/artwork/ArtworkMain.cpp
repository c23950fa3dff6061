// Draws the editor's pictures from one pier geometry and writes them into a
// resources folder: the scene, the ten lamp-glow layers (each at 1x and 2x)
// and the wordmark. Usage: yondering-artwork RESOURCES_DIR
#include "Art.h"

#include <juce_events/juce_events.h>

#include <iostream>

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: yondering-artwork RESOURCES_DIR\n";
        return 2;
    }
    juce::ScopedJuceInitialiser_GUI juce;
    const juce::File dir = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);

    bool ok = true;
    auto write = [&] (const juce::Image& image, const juce::String& name, bool png)
    {
        const auto file = dir.getChildFile (name);
        const bool written = image.isValid() && (png ? art::writePng (image, file) : art::writeJpeg (image, file));
        std::cout << (written ? "wrote " : "FAILED ") << file.getFullPathName() << "\n";
        ok = ok && written;
    };

    // Each @1x picture is its @2x twin averaged down, so both show the same thing.
    const auto scene = art::renderScene (2);
    write (scene, "scene@2x.jpg", false);
    write (art::halve (scene), "scene@1x.jpg", false);

    for (int lamp = 0; lamp < pier::lampCount; ++lamp)
    {
        const auto layer = art::renderLampLayer (lamp, 2);
        write (layer, "lamp-" + juce::String (lamp) + "@2x.jpg", false);
        write (art::halve (layer), "lamp-" + juce::String (lamp) + "@1x.jpg", false);
    }

    write (art::renderWordmark (dir.getChildFile ("DMSans-Bold.ttf")), "halvern-wordmark-white.png", true);
    return ok ? 0 : 1;
}
