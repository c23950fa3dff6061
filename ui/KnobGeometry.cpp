/*
 * Scales the face's measures from a 160-pixel reference, with floors that keep thin lines visible
 * on small knobs.
 */
#include "ui/KnobGeometry.h"

#include <algorithm>

namespace tesselkit
{
KnobGeometry knobGeometry (int /*look*/, float diameter, int sizeClass)
{
    const bool small = sizeClass == 2;
    const float s = diameter / 160.0f;
    const float k = small ? 1.55f : 1.0f;

    KnobGeometry g;
    g.diameter = diameter;
    g.bodyRadius = small ? diameter / 2.0f - 0.5f : diameter / 2.0f - 2.0f * s;
    g.trackWidth = std::max (3.4f * s * k, 1.6f);
    // The ring's outer edge stays inside the body: at 160 pixels in class 0, 78 - 1.7 - 4 = 72.3.
    g.ringRadius = g.bodyRadius - g.trackWidth / 2.0f - std::max (4.0f * s * k, 1.5f);
    g.pointerWidth = std::max (2.4f * s * k, 1.5f);
    g.shadowSize = std::max (14.0f * s, 3.0f);
    g.wellRadius = (small ? 0.55f : 0.7f) * g.bodyRadius;
    return g;
}
} // namespace tesselkit
