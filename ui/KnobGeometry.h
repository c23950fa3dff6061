#pragma once

namespace tesselkit
{
// The radii and widths of a knob face, in logical pixels.
struct KnobGeometry
{
    float diameter = 0.0f;
    float bodyRadius = 0.0f;
    float trackWidth = 0.0f;
    float ringRadius = 0.0f;
    float pointerWidth = 0.0f;
    float shadowSize = 0.0f;
    float wellRadius = 0.0f;
};

// Size class 0 is the large knob, 2 the small one. Every look shares the
// proportions of look 5, the only look this product builds.
KnobGeometry knobGeometry (int look, float diameter, int sizeClass);
} // namespace tesselkit
