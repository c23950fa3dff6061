#pragma once

namespace tesselkit
{
// What a knob looks like at this moment; computed afresh for every paint.
struct KnobState
{
    bool hover = false;
    bool pressed = false;
    bool disabled = false;
    bool focused = false;
    bool learn = false;
};
} // namespace tesselkit
