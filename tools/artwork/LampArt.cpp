#include "Art.h"

namespace art
{
// One glow layer: the lamp view's rectangle, black except for that lamp's glow.
juce::Image renderLampLayer (int lamp, int scale)
{
    const int width = (int) pier::viewWidth * scale, height = (int) pier::viewHeight * scale;
    juce::Image image (juce::Image::RGB, width, height, true);
    juce::Image::BitmapData data (image, juce::Image::BitmapData::writeOnly);
    constexpr int samples = 3; // per axis, for smooth edges at the core

    for (int py = 0; py < height; ++py)
        for (int px = 0; px < width; ++px)
        {
            Rgb sum;
            for (int sy = 0; sy < samples; ++sy)
                for (int sx = 0; sx < samples; ++sx)
                {
                    const double x = pier::viewX + (px + (sx + 0.5) / samples) / scale;
                    const double y = pier::viewY + (py + (sy + 0.5) / samples) / scale;
                    sum = sum + lampGlow (lamp, x, y);
                }
            setPixel (data, px, py, sum * (1.0 / (samples * samples)));
        }
    return image;
}
} // namespace art
