/*
 * Paints the pier picture in three passes over one image. The first traces rays through each pixel
 * and shades sky, deck or water. The second projects railings and lamps forward onto that
 * background, and the last adds vignette and grain. Both drawing passes work in canvas units, take
 * positions from the pier constants and subtract the same sceneTop, which keeps lines and surfaces
 * aligned. They also share fogAt and fogDistance, so an iron post and the boards beside it fade
 * alike.
 */
#include "Art.h"

#include <random>

namespace art
{
namespace
{
    using namespace pier;

    // Fog weight is 1 - exp(-z / 34): about 9% at 3.2 m, 63% at 34 m and 99% at the deck's far
    // end.
    constexpr double fogDistance = 34.0;        // metres over which surfaces sink into the fog
    constexpr Rgb skyTop { 0.014, 0.02, 0.03 };
    constexpr Rgb deckWood { 0.06, 0.062, 0.066 };
    constexpr Rgb waterDark { 0.018, 0.026, 0.034 };
    constexpr Rgb sideWood { 0.02, 0.021, 0.024 };
    constexpr Rgb ironDark { 0.028, 0.03, 0.034 };

    // Depends on the plank index alone, so a board keeps one tone along its whole length.
    double plankHash (int plank) { return noise (plank * 7.31, 0.5, 91); }

    // Fog colour seen along a ray: brighter and banded towards the horizon.
    Rgb fogAt (double x, double y)
    {
        // Dividing x by 230 but y by 30 stretches the noise into flat bands, nearly eight times
        // wider than tall. The input is the canvas position, not depth, so everything drawn at one
        // point fades to the same colour.
        const double bands = fractalNoise (x / 230.0, y / 30.0, 4, 7);
        const double glow = std::exp (-std::abs (y - vanishY) / 120.0);
        const double sideways = std::exp (-std::abs (x - vanishX) / 700.0);
        return fogColour * ((0.7 + 0.5 * bands) * (0.55 + 0.75 * glow) * (0.8 + 0.3 * sideways));
    }

    // The warm light that each lamp scatters into the fog around it.
    Rgb lampHaze (double x, double y)
    {
        // Sums a wide faint halo and a tighter one per lamp. Lamp 0 has a glowRadius of 38, so its
        // halo radius is 114 canvas units; the 0.8 on the vertical term makes it slightly taller
        // than wide. glowStrength already holds the fog loss, so the result must not be fogged
        // again.
        Rgb sum;
        for (int lamp = 0; lamp < drawnLampCount; ++lamp)
        {
            const auto head = lampHead (lamp);
            const double radius = glowRadius (lamp) * 3.0;
            const double d2 = ((x - head.x) * (x - head.x) + (y - head.y) * (y - head.y) * 0.8) / (radius * radius);
            // At d2 = 12 the wide halo is down to exp(-12), about 0.000006, so the cutoff saves
            // work without a visible rim.
            if (d2 < 12.0)
                sum = sum + lampWarm * (0.06 * std::exp (-d2) * glowStrength (lamp))
                          + lampWarm * (0.05 * std::exp (-d2 * 6.0) * glowStrength (lamp));
        }
        return sum;
    }

    // Takes the same spot twice: world metres for boards and light pools, which lie on the deck,
    // and canvas units for the streaks, which are placed on the picture.
    Rgb deck (double worldX, double z, double x, double y)
    {
        // Planks along the pier with dark gaps; the pattern fades out with
        // distance where it would only alias.
        const double u = (worldX - deckLeft) / 0.19;
        // Boards are 0.19 m wide, counted from the left edge. worldX = 0 gives u = 12.1, so plank
        // 12 with across about 0.1, just past the 0.07 gap, which is some 13 mm wide.
        const int plank = (int) std::floor (u);
        const double across = u - plank;
        const double grain = fractalNoise (z * 0.35, plank * 3.1, 3, 17);
        double tone = (0.78 + 0.38 * plankHash (plank)) * (0.8 + 0.4 * grain);
        if (across < 0.07)
            tone *= 0.35;
        // Falls from 1 at the eye to 0 at 55 m. The next line then scales the tone's departure
        // from 1, so distant boards settle on plain deckWood instead of flickering between planks
        // and gaps.
        const double detail = juce::jlimit (0.0, 1.0, 1.0 - z / 55.0);
        Rgb c = deckWood * (1.0 + (tone - 1.0) * detail);

        // Pools of lamplight on the wet boards and the glossy streaks the
        // lamp heads leave in them.
        for (int lamp = 0; lamp < drawnLampCount; ++lamp)
        {
            const double lz = lampZ (lamp), strength = glowStrength (lamp);
            // The pool's centre is at 85% of lampX, about 1.63 m, a little inward from the lamp.
            // Its spread is 1.5 m across the deck and 2.8 m along it.
            const double px = worldX - lampX * 0.85, pz = z - lz;
            const double pool = std::exp (-(px * px) / (2 * 1.5 * 1.5) - (pz * pz) / (2 * 2.8 * 2.8));
            c = c + lampWarm * (0.2 * pool * strength);

            // A reflection in the deck plane looks like a lamp as far below the deck as the real
            // one is above, hence the negated height. Lamp 0 has its head at y 232 and its mirror
            // point near y 499; the streak there is about 7 units wide and 87 tall in its falloff.
            const auto mirror = project (lampX, -lampHeight, lz);
            const double sx = (x - mirror.x) / (0.2 * focal / lz), sy = (y - mirror.y) / (2.6 * focal / lz);
            c = c + lampWarm * (0.3 * std::exp (-sx * sx - sy * sy) * strength);
        }
        return c;
    }

    Rgb water (double worldX, double z)
    {
        // The higher frequency along z makes ripples longer across the view than away from it.
        const double ripple = fractalNoise (worldX * 0.9, z * 2.2, 3, 29);
        return waterDark * (0.7 + 0.6 * ripple);
    }

    // What one ray from the eye sees, before the structures are drawn over it.
    Rgb shade (double x, double y)
    {
        // Inverts project: dx and dy are the ray's sideways and upward travel per metre of depth.
        // On the bottom row, y = 544, dy is about -0.497, so the ray meets the deck 1.6 / 0.497 =
        // 3.2 m away, just beyond deckNear.
        const double dx = (x - vanishX) / focal, dy = (vanishY - y) / focal;
        Rgb surface;
        double distance = 1.0e9;

        // Only rays strictly below the horizon can reach a surface. Sending dy = 0 to the sky
        // branch also keeps it out of the divisions by dy.
        if (dy < 0.0)
        {
            const double zDeck = eyeHeight / -dy, deckX = dx * zDeck;
            if (zDeck >= deckNear && zDeck <= deckFar && deckX >= deckLeft && deckX <= deckRight)
            {
                surface = deck (deckX, zDeck, x, y);
                distance = zDeck;
            }
            else
            {
                // The pier's dark side, between the deck edge and the water.
                const double edge = dx > 0 ? deckRight : deckLeft;
                const double zSide = edge / dx, heightAtSide = eyeHeight + dy * zSide;
                if (zSide >= deckNear && zSide <= deckFar && heightAtSide >= -waterDepth && heightAtSide <= 0.0)
                {
                    surface = sideWood * (0.7 + 0.6 * noise (zSide * 0.5, 3.0, 41));
                    distance = zSide;
                }
                else
                {
                    // The water plane lies 2.6 m below the eye. Near the horizon this distance
                    // grows without limit and the fog weight nears 1, so the water merges into the
                    // sky's fog colour with no seam.
                    distance = (eyeHeight + waterDepth) / -dy;
                    surface = water (dx * distance, distance);
                }
            }
        }
        else
        {
            // skyTop has weight 0 at the horizon and about 0.88 on the top row, so some fog
            // remains even there.
            surface = mix (fogAt (x, y), skyTop, 1.0 - std::exp (-dy * 3.6));
            distance = 0.0; // the sky is already fog
        }

        const double fog = 1.0 - std::exp (-distance / fogDistance);
        // Haze is added after the fog mix because it is light from the fog itself, lying over near
        // and far surfaces alike.
        return mix (surface, fogAt (x, y), fog) + lampHaze (x, y);
    }

    Rgb fogged (Rgb colour, double z, double x, double y)
    {
        return mix (colour, fogAt (x, y), 1.0 - std::exp (-z / fogDistance));
    }

    juce::Colour toColour (Rgb c, float alpha = 1.0f)
    {
        // Rgb values are plain doubles and summed light may pass 1, so each channel is clamped
        // before the conversion.
        auto channel = [] (double v) { return (float) juce::jlimit (0.0, 1.0, v); };
        return juce::Colour::fromFloatRGBA (channel (c.r), channel (c.g), channel (c.b), alpha);
    }

    void fillSurfaces (juce::Image& image, int scale)
    {
        // This pixel access must end before drawStructures opens a Graphics on the same image,
        // which is why it is local to the function.
        juce::Image::BitmapData data (image, juce::Image::BitmapData::writeOnly);
        constexpr int samples = 2;
        for (int py = 0; py < image.getHeight(); ++py)
            for (int px = 0; px < image.getWidth(); ++px)
            {
                Rgb sum;
                for (int s = 0; s < samples * samples; ++s)
                {
                    // The four samples sit at quarter points of the pixel: s % 2 picks the column
                    // and s / 2 the row. At scale 2, pixel 0 is sampled at x = 0.125 and 0.375,
                    // and its rows start from sceneTop.
                    const double x = (px + ((s % samples) + 0.5) / samples) / scale;
                    const double y = sceneTop + (py + ((s / samples) + 0.5) / samples) / scale;
                    sum = sum + shade (x, y);
                }
                setPixel (data, px, py, sum * (1.0 / (samples * samples)));
            }
    }

    // A line between two world points, its width in metres, fogged at its depth.
    void drawBeam (juce::Graphics& g, double x0, double h0, double z0, double x1, double h1, double z1,
                   double widthMetres, Rgb colour)
    {
        const auto a = project (x0, h0, z0), b = project (x1, h1, z1);
        // One mean depth sets both width and fog for the whole beam, so a beam running into the
        // distance has to be drawn in short pieces. The 0.35 floor keeps thin iron visible: a 0.05
        // m post reaches it at about 67 m.
        const double z = 0.5 * (z0 + z1);
        g.setColour (toColour (fogged (colour, z, a.x, a.y)));
        g.drawLine ((float) a.x, (float) (a.y - sceneTop), (float) b.x, (float) (b.y - sceneTop),
                    (float) std::max (widthMetres * focal / z, 0.35));
    }

    void drawRailing (juce::Graphics& g, double side)
    {
        // Each piece is 4.5% deeper than the last, so pieces are short near the eye, where width
        // changes fast, and long far off. About 84 pieces cover the rail.
        for (double z = deckNear; z < 120.0; z *= 1.045)
            drawBeam (g, side, railHeight, z, side, railHeight, z * 1.045, 0.06, ironDark);
        for (double z = deckNear + 0.4; z < 90.0; z += 2.6)
            drawBeam (g, side, 0.0, z, side, railHeight, z, 0.05, ironDark);
    }

    void drawLamp (juce::Graphics& g, int lamp)
    {
        const double z = lampZ (lamp), postX = lampX + 0.1;
        drawBeam (g, postX, 0.0, z, postX, lampHeight + 0.25, z, 0.1, ironDark);
        drawBeam (g, postX, lampHeight + 0.25, z, lampX, lampHeight + 0.25, z, 0.06, ironDark);

        // The lantern: a dark cap over warm glass, dimmer as the fog thickens.
        const auto head = lampHead (lamp);
        // Canvas units per metre at this depth, used to size the lantern parts.
        const double unit = focal / z;
        const auto cap = project (lampX, lampHeight + 0.27, z);
        g.setColour (toColour (fogged (ironDark, z, head.x, head.y)));
        g.fillRect (juce::Rectangle<double> (cap.x - 0.16 * unit, cap.y - sceneTop, 0.32 * unit, 0.08 * unit).toFloat());

        // The 0.6 floor takes over from lamp 6 on, at 88 m, so far lanterns remain visible dots.
        const double glass = std::max (0.11 * unit, 0.6);
        const double strength = glowStrength (lamp);
        // Lamp 0 has strength 1 and full brightness; lamp 13, with strength 0.1, still keeps about
        // 60%.
        g.setColour (toColour (mix (lampWarm, lampCore, 0.6) * (0.55 + 0.45 * strength)));
        g.fillEllipse ((float) (head.x - glass), (float) (head.y - sceneTop - glass * 1.2), (float) (2 * glass),
                       (float) (2.4 * glass));
    }

    void drawStructures (juce::Image& image, int scale)
    {
        juce::Graphics g (image);
        // Lets the drawing code stay in canvas units at any scale.
        g.addTransform (juce::AffineTransform::scale ((float) scale));
        drawRailing (g, deckLeft);
        // Far to near, so a closer lamp covers the ones behind it.
        for (int lamp = drawnLampCount - 1; lamp >= 0; --lamp)
            drawLamp (g, lamp);
        drawRailing (g, deckRight);
    }

    // Vignette and a fine film grain, the same for every scale of one seed.
    void finish (juce::Image& image, int scale)
    {
        juce::Image::BitmapData data (image, juce::Image::BitmapData::readWrite);
        // The seed includes the scale, so each scale has its own grain, repeatable with the same
        // standard library.
        std::mt19937 random (20240611u + (unsigned) scale);
        std::normal_distribution<double> grain (0.0, 0.012);
        for (int py = 0; py < image.getHeight(); ++py)
            for (int px = 0; px < image.getWidth(); ++px)
            {
                const double nx = (px / (double) image.getWidth()) * 2.0 - 1.0;
                const double ny = (py / (double) image.getHeight()) * 2.0 - 1.0;
                // The factor is 1 at the centre, about 0.70 at the middle of the left edge and
                // 0.47 in the corners.
                const double vignette = 1.0 - 0.38 * (nx * nx * 0.8 + ny * ny * 0.6);
                const auto c = data.getPixelColour (px, py);
                // One draw serves all three channels, so the grain is nearly grey, slightly
                // stronger in blue. It is added after the vignette, so dark corners get as much as
                // the centre.
                const double n = grain (random);
                setPixel (data, px, py,
                          Rgb { c.getFloatRed() * vignette + n, c.getFloatGreen() * vignette + n,
                                c.getFloatBlue() * vignette + n * 1.1 });
            }
    }
} // namespace

juce::Image renderScene (int scale)
{
    // At scale 2 this is 1920 x 1008 pixels.
    juce::Image image (juce::Image::RGB, (int) sceneWidth * scale, (int) sceneHeight * scale, true);
    fillSurfaces (image, scale);
    drawStructures (image, scale);
    finish (image, scale);
    return image;
}
} // namespace art
