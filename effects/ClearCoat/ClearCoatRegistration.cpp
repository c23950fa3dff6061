/*
 * Hands the registry the ClearCoat name and the Hosted wrapper's create function, and returns the
 * registry's result.
 */
#include "effects/ClearCoat/ClearCoatRegistration.h"

#include "effects/ClearCoat/ClearCoat.h"
#include "effects/EffectRegistry.h"
#include "effects/Hosted.h"

namespace halvern::airwindows
{
bool registerClearCoat()
{
    return registerEffect (fx_ClearCoat::ClearCoat::registeredName, &Hosted<fx_ClearCoat::ClearCoat>::create);
}
} // namespace halvern::airwindows
