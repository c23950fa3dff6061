#include "effects/ClearCoat/ClearCoatRegistration.h"

namespace halvern::airwindows
{
    bool registerClearCoat() { return true; }
} // namespace halvern::airwindows
