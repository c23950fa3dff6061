#pragma once

#include "effects/Effect.h"
#include "effects/EffectKey.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace halvern::airwindows
{
// Makes a new instance from its seed.
using EffectFactory = std::function<std::unique_ptr<Effect> (std::uint64_t seed)>;

// The process-wide map from effect name to factory and the mutex that
// guards it; both are made on first use.
std::map<std::string, EffectFactory>& effectRegistry();
std::mutex& effectRegistryMutex();

// Stores the factory under the name, replacing any earlier one.
bool registerEffect (const char* name, EffectFactory factory);

// Registers ClearCoat and Distance3, exactly once per process; callers
// arriving while it runs wait for it.
void ensureBuiltInEffects();
void registerBuiltInEffects();

// FNV-1a (64 bit) over owner, a zero byte, slot, a zero byte and the name.
std::uint64_t effectSeed (const std::string& name, const EffectKey& key);

// A new instance of the named effect seeded from the name and key, or an
// empty pointer when no effect of that name is registered.
std::unique_ptr<Effect> createEffect (const std::string& name, const EffectKey& key);
} // namespace halvern::airwindows
