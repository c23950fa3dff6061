/*
 * Makes Distance3 available through the effect registry by pairing its name with a creation
 * function from the Hosted wrapper.
 */
#include "effects/Distance3/Distance3Registration.h"

#include "effects/Distance3/Distance3.h"
#include "effects/EffectRegistry.h"
#include "effects/Hosted.h"

namespace halvern::airwindows
{
bool registerDistance3()
{
    return registerEffect (fx_Distance3::Distance3::registeredName, &Hosted<fx_Distance3::Distance3>::create);
}
} // namespace halvern::airwindows
