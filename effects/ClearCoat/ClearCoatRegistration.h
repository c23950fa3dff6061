#pragma once

namespace halvern::airwindows
{
// Registers the ClearCoat algorithm under the name "ClearCoat".
bool registerClearCoat();
} // namespace halvern::airwindows
