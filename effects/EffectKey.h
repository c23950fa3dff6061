#pragma once

#include <string>

namespace halvern::airwindows
{
// Who creates an instance and for what role; with the effect name it
// decides the instance's random seed.
struct EffectKey
{
    std::string owner; // the creating product, e.g. "Yondering"
    std::string slot;  // the instance's role inside the owner, e.g. "farcolour"
};
} // namespace halvern::airwindows
