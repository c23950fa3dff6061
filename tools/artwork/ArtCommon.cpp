/*
 * Supplies the artwork renderers with repeatable noise, the light of a lamp, and the last steps
 * from colour to file. Noise and glow are pure functions of their arguments and the pier geometry,
 * so pixels can be computed in any order. Colours may exceed 1 while light is added up; setPixel
 * is where they are cut to the 8-bit range.
 */
#include "Art.h"

namespace art
{
namespace
{
    double hash (int x, int y, int seed)
    {
        auto h = (std::uint32_t) (x * 374761393 + y * 668265263 + seed * 144665);
        h = (h ^ (h >> 13)) * 1274126177u;
        h ^= h >> 16;
        // The low 24 bits become a fraction from 0 to 1, both ends included.
        return (double) (h & 0xffffff) / (double) 0xffffff;
    }

    // The slope is 0 at both ends, so neighbouring noise cells join without a crease; 0.25 gives
    // 0.15625.
    double smooth (double t) { return t * t * (3.0 - 2.0 * t); }
} // namespace

double noise (double x, double y, int seed)
{
    // Floor, not a plain cast, keeps cells whole below zero: x = -0.25 lies in cell -1 at 0.75,
    // where a cast would give cell 0 and a negative fraction.
    const int ix = (int) std::floor (x), iy = (int) std::floor (y);
    const double fx = smooth (x - ix), fy = smooth (y - iy);
    const double top = hash (ix, iy, seed) * (1 - fx) + hash (ix + 1, iy, seed) * fx;
    const double bottom = hash (ix, iy + 1, seed) * (1 - fx) + hash (ix + 1, iy + 1, seed) * fx;
    return top * (1 - fy) + bottom * fy;
}

double fractalNoise (double x, double y, int octaves, int seed)
{
    double sum = 0, amplitude = 0.5, total = 0;
    for (int i = 0; i < octaves; ++i)
    {
        sum += amplitude * noise (x, y, seed + i * 31);
        total += amplitude;
        x *= 2.03;
        y *= 2.03;
        amplitude *= 0.5;
    }
    // Dividing by the summed weights keeps the result in 0..1: three octaves weigh 0.5 + 0.25 +
    // 0.125 = 0.875. At least one octave is needed, or this is 0 / 0.
    return sum / total;
}

Rgb lampGlow (int lamp, double x, double y)
{
    const auto head = pier::lampHead (lamp);
    const double radius = pier::glowRadius (lamp);
    const double dx = (x - head.x) / radius;
    // The vertical reach differs above and below the head, so the glow is two half ellipses that
    // meet at the head's height; r is 0 at the head and 1 on the rim.
    const double dy = (y - head.y) / (radius * (y < head.y ? pier::glowReachAbove : pier::glowReachBelow));
    const double r = std::sqrt (dx * dx + dy * dy);
    // Past the rim falloff would be negative, and std::pow with exponent 1.6 would give NaN.
    if (r >= 1.0)
        return {};

    const double falloff = 1.0 - r;
    // The halo runs from 1 at the head to 0 at the rim, about 0.16 at r = 0.5. The core is far
    // tighter, already down to 0.37 at r = 0.085.
    const double halo = 0.7 * falloff * falloff * falloff + 0.3 * std::pow (falloff, 1.6) * (1.0 - r * 0.6);
    const double core = std::exp (-(r / 0.085) * (r / 0.085));
    return (lampWarm * halo + lampCore * core) * pier::glowStrength (lamp);
}

void setPixel (juce::Image::BitmapData& data, int x, int y, Rgb c)
{
    auto channel = [] (double v) { return (juce::uint8) juce::jlimit (0, 255, (int) std::lround (v * 255.0)); };
    data.setPixelColour (x, y, juce::Colour (channel (c.r), channel (c.g), channel (c.b)));
}

juce::Image halve (const juce::Image& image)
{
    juce::Image result (juce::Image::RGB, image.getWidth() / 2, image.getHeight() / 2, false);
    const juce::Image::BitmapData src (image, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData dst (result, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < result.getHeight(); ++y)
        for (int x = 0; x < result.getWidth(); ++x)
        {
            int r = 0, g = 0, b = 0;
            for (int k = 0; k < 4; ++k)
            {
                // The bits of k pick the pixel in the block: bit 0 the column, bit 1 the row. An
                // odd last row or column of the source is left out.
                const auto c = src.getPixelColour (2 * x + (k & 1), 2 * y + (k >> 1));
                r += c.getRed(), g += c.getGreen(), b += c.getBlue();
            }
            // Adding 2 rounds to nearest: a sum of 42 gives 11, not 10. The largest sum, 1020,
            // still gives 255.
            dst.setPixelColour (x, y, juce::Colour ((juce::uint8) ((r + 2) / 4), (juce::uint8) ((g + 2) / 4),
                                                    (juce::uint8) ((b + 2) / 4)));
        }
    return result;
}

bool writeJpeg (const juce::Image& image, const juce::File& file)
{
    juce::JPEGImageFormat format;
    format.setQuality (0.9f);
    // Removed first because the stream would otherwise write after the old content; if opening or
    // encoding then fails, the earlier picture is already gone.
    file.deleteFile();
    juce::FileOutputStream out (file);
    return out.openedOk() && format.writeImageToStream (image, out);
}

bool writePng (const juce::Image& image, const juce::File& file)
{
    juce::PNGImageFormat format;
    file.deleteFile();
    juce::FileOutputStream out (file);
    return out.openedOk() && format.writeImageToStream (image, out);
}
} // namespace art
