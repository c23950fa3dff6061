#include "effects/Distance3/Distance3Registration.h"

namespace halvern::airwindows
{
    bool registerDistance3() { return true; }
} // namespace halvern::airwindows
