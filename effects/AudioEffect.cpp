/*
 * Sets an effect's starting data; the capability names stand in byte order for canDo's binary
 * search.
 */
#include "effects/AudioEffect.h"

#include <cstring>

namespace halvern::airwindows
{
AudioEffect::AudioEffect (std::int32_t numParameters) noexcept
    : numParams (numParameters), capabilities{ "plugAsChannelInsert", "plugAsSend", "x2in2out" }
{
    std::strcpy (programName, "Default");
}
} // namespace halvern::airwindows
