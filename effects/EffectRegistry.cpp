/*
 * Keeps effect factories in one map behind one mutex and builds instances by name. createEffect
 * has the built-ins registered first, copies the wanted factory out under the lock and calls it
 * with a seed hashed from the key and the name. The same owner, slot and name therefore give the
 * same seed.
 */
#include "effects/EffectRegistry.h"

#include "effects/ClearCoat/ClearCoatRegistration.h"
#include "effects/Distance3/Distance3Registration.h"

namespace halvern::airwindows
{
std::map<std::string, EffectFactory>& effectRegistry()
{
    static std::map<std::string, EffectFactory> registry;
    return registry;
}

std::mutex& effectRegistryMutex()
{
    static std::mutex mutex;
    return mutex;
}

bool registerEffect (const char* name, EffectFactory factory)
{
    std::lock_guard<std::mutex> lock (effectRegistryMutex());
    effectRegistry()[name] = std::move (factory);
    return true;
}

void registerBuiltInEffects()
{
    registerClearCoat();
    registerDistance3();
}

void ensureBuiltInEffects()
{
    // registerEffect takes the non-recursive registry mutex itself, so this has to run before the
    // caller locks it.
    static std::once_flag once;
    std::call_once (once, registerBuiltInEffects);
}

namespace
{
    constexpr std::uint64_t fnvOffsetBasis = 0xcbf29ce484222325ull;
    constexpr std::uint64_t fnvPrime = 0x100000001b3ull;

    std::uint64_t hashBytes (std::uint64_t hash, const std::string& bytes)
    {
        for (unsigned char byte : bytes)
            hash = (hash ^ byte) * fnvPrime;
        return hash;
    }

    // XOR with zero changes nothing, which leaves the multiplication. The separator keeps owner
    // "ab", slot "c" apart from "a", "bc".
    std::uint64_t hashZeroByte (std::uint64_t hash) { return hash * fnvPrime; }
} // namespace

std::uint64_t effectSeed (const std::string& name, const EffectKey& key)
{
    auto hash = hashZeroByte (hashBytes (fnvOffsetBasis, key.owner));
    hash = hashZeroByte (hashBytes (hash, key.slot));
    return hashBytes (hash, name);
}

std::unique_ptr<Effect> createEffect (const std::string& name, const EffectKey& key)
{
    ensureBuiltInEffects();

    EffectFactory factory;
    {
        std::lock_guard<std::mutex> lock (effectRegistryMutex());
        auto& registry = effectRegistry();
        auto found = registry.find (name);
        // An empty std::function counts as missing, since calling one throws.
        if (found == registry.end() || !found->second)
            return {};
        factory = found->second;
    }
    // The factory runs without the lock: constructors may take a while.
    return factory (effectSeed (name, key));
}
} // namespace halvern::airwindows
