#pragma once

namespace halvern::airwindows
{
// Registers the Distance3 algorithm under the name "Distance3".
bool registerDistance3();
} // namespace halvern::airwindows
