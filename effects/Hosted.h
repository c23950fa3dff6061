#pragma once

#include "effects/AudioEffectX.h"
#include "effects/Effect.h"
#include "effects/HostedRandom.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <random>
#include <vector>

namespace halvern::airwindows
{
// Wraps one effect algorithm with its own random generator behind the
// Effect interface. The effect object lives inside the instance, so one
// instance is one heap block. EffectType names itself in registeredName.
template <typename EffectType> class Hosted final : public Effect
{
public:
    // The built-in factory: a new instance with its effect constructed.
    static std::unique_ptr<Effect> create (std::uint64_t seed)
    {
        std::unique_ptr<Hosted> instance (new Hosted (seed));
        instance->construct();
        return instance;
    }

    ~Hosted() override { destroyEffect(); }

    const char* name() const override { return EffectType::registeredName; }
    std::uint64_t seed() const override { return seedValue; }

    void setSampleRate (double sampleRate) override { effect().setSampleRate (static_cast<float> (sampleRate)); }

    std::int32_t numParameters() const override { return effect().getNumParameters(); }

    void setParameter (std::int32_t index, float value) override
    {
        ScopedRandomEngine guard (engine);
        effect().setParameter (index, value);
    }

    float getParameter (std::int32_t index) const override { return effect().getParameter (index); }

    std::string parameterName (std::int32_t index) const override
    {
        char text[64] = {};
        effect().getParameterName (index, text);
        return text;
    }

    std::string parameterDisplay (std::int32_t index) const override
    {
        char text[64] = {};
        effect().getParameterDisplay (index, text);
        return text;
    }

    void processDouble (const double* const* inputs, double* const* outputs, std::int32_t frames) override
    {
        ScopedRandomEngine guard (engine);
        effect().processDoubleReplacing (inputs, outputs, frames);
    }

    void processFloat (const float* const* inputs, float* const* outputs, std::int32_t frames) override
    {
        ScopedRandomEngine guard (engine);
        effect().processReplacing (inputs, outputs, frames);
    }

    void reset() override
    {
        const auto rate = effect().getSampleRate();
        const auto count = effect().getNumParameters();
        std::vector<float> saved (static_cast<std::size_t> (count));
        for (std::int32_t i = 0; i < count; ++i)
            saved[static_cast<std::size_t> (i)] = effect().getParameter (i);

        destroyEffect();
        seedEngine();
        construct();

        effect().setSampleRate (rate);
        for (std::int32_t i = 0; i < count; ++i)
            setParameter (i, saved[static_cast<std::size_t> (i)]);
    }

private:
    explicit Hosted (std::uint64_t seed) : seedValue (seed), engine (engineSeed (seed))
    {
        std::memset (storage, 0, sizeof (storage));
    }

    // The generator's seed folds the 64-bit seed into 32 bits.
    static std::uint32_t engineSeed (std::uint64_t seed) { return static_cast<std::uint32_t> (seed ^ (seed >> 32)); }

    void seedEngine() { engine.seed (engineSeed (seedValue)); }

    // Builds a fresh effect in the storage with the instance generator
    // installed, so its constructor draws its dither seeds from it.
    void construct()
    {
        ScopedRandomEngine guard (engine);
        destroyEffect();
        new (storage) EffectType();
        present = true;
    }

    void destroyEffect() noexcept
    {
        if (!present)
            return;
        effect().~EffectType();
        present = false;
    }

    EffectType& effect() noexcept { return *std::launder (reinterpret_cast<EffectType*> (storage)); }
    const EffectType& effect() const noexcept { return *std::launder (reinterpret_cast<const EffectType*> (storage)); }

    std::uint64_t seedValue;
    std::mt19937 engine;
    alignas (EffectType) unsigned char storage[sizeof (EffectType)];
    bool present = false;
};
} // namespace halvern::airwindows
