/*
 * Runs up to six reverbs side by side and mixes them into one stereo output. For each slot,
 * process decides whether to feed it, drain it or skip it, so a slot moves from idle to active,
 * then through draining back to idle, where it costs no processing. changeType only swaps the
 * types and restarts the ramp; the next process call acts on it. prepare has to run first, since
 * it creates the effects and sets the fade lengths.
 */
#include "engine/RoomBank.h"

#include "effects/EffectRegistry.h"

#include <algorithm>
#include <cmath>

namespace ynd
{
namespace
{
    constexpr float halfPi = 1.5707964f;
    constexpr float silence = 1.0e-6f;
    constexpr float minimumWeight = 1.0e-4f;

    struct SlotProgram
    {
        const char* key;
        // The added half puts the value in the middle of the program's step, away from its
        // neighbours: 0.382375 is 6.5 / 16.999, program 6.
        float select;   // ClearCoat program p as (p + 0.5) / 16.999
        double levelDb; // the program's level, taken off the slot's output
    };

    // Indexed by 2 * type + variant (type room, hall, outdoors; variant dry, live).
    const SlotProgram slotPrograms[RoomBank::numSlots] = {
        { "room.room.dry", 0.029413f, 7.85 },     { "room.room.live", 0.382375f, 7.81 },
        { "room.hall.dry", 0.67651f, 7.95 },      { "room.hall.live", 0.970645f, 8.03 },
        { "room.outdoors.dry", 0.029413f, 7.85 }, { "room.outdoors.live", 0.205894f, 7.23 },
    };

    float maxAbs (const float* a, const float* b, int n)
    {
        float m = 0.0f;
        for (int i = 0; i < n; ++i)
            m = std::max (m, std::max (std::abs (a[i]), std::abs (b[i])));
        return m;
    }
} // namespace

void RoomBank::prepare (double newSampleRate, int type, float newSpace)
{
    sampleRate = newSampleRate;
    for (int s = 0; s < numSlots; ++s)
    {
        auto& slot = slots[s];
        slot.effect.reset();
        slot.effect = halvern::airwindows::createEffect ("ClearCoat", { "Yondering", slotPrograms[s].key });
        // A slot without an effect stays silent; reset and process both check for this.
        if (slot.effect == nullptr)
            continue;
        slot.effect->setSampleRate (sampleRate);
        slot.effect->setParameter (0, slotPrograms[s].select);
        slot.effect->setParameter (1, 1.0f);
        // Turns the level into a linear cut that evens out the programs: 7.85 dB gives a gain of
        // about 0.405.
        slot.gain = (float) std::pow (10.0, -slotPrograms[s].levelDb / 20.0);
    }
    // At least one sample, because with zero a draining slot would go idle after its first block
    // even while still sounding.
    drainSamples = std::max (1, (int) std::lround (sampleRate * 0.05));
    fadeInSamples = std::max (1, (int) std::lround (sampleRate * 0.02));
    crossfade.reset ((int) std::floor (sampleRate * 0.05));
    // Comes last because it copies fadeInSamples into the slots.
    reset (type, newSpace);
}

void RoomBank::reset (int type, float newSpace)
{
    for (auto& slot : slots)
    {
        if (slot.effect != nullptr)
            slot.effect->reset();
        slot.state = RoomSlot::idle;
        slot.silentSamples = 0;
        slot.fadeIn = fadeInSamples;
    }
    currentType = previousType = type;
    crossfade.setCurrentAndTargetValue (1.0f);
    space = juce::jlimit (0.0f, 1.0f, newSpace);
    roomSilent = false;
}

void RoomBank::changeType (int newType)
{
    // Meant for a real change: given the current type again, its slots would take the rising gain
    // and start from zero. During an unfinished fade, the type that was fading out is no longer
    // fed and starts to drain, unless it is the new type.
    previousType = currentType;
    currentType = newType;
    crossfade.setCurrentAndTargetValue (0.0f);
    crossfade.setTargetValue (1.0f);
}

void RoomBank::process (const float* feedL, const float* feedR, float* outL, float* outR, int n)
{
    const int b = std::min (n, maxSamples);
    if (b <= 0)
        return;
    // The output is overwritten, so whatever the caller had in these buffers is lost.
    std::fill (outL, outL + b, 0.0f);
    std::fill (outR, outR + b, 0.0f);

    // Equal-power blend of dry and live: space 0 gives 1 and 0, space 0.5 gives about 0.707 for
    // both. At space 1 the rounded cosine is not exactly zero, and minimumWeight keeps the dry
    // slot from being fed for it.
    const float angle = space * halfPi;
    const float weights[2] = { std::cos (angle), std::sin (angle) };

    for (int i = 0; i < b; ++i)
        crossfadeRamp[i] = crossfade.getNextValue();
    const bool fading = crossfadeRamp[0] < 1.0f || crossfadeRamp[b - 1] < 1.0f;
    if (fading)
    {
        // Once a sub-block rather than once for every slot that uses them: the same values.
        for (int i = 0; i < b; ++i)
        {
            const float a = crossfadeRamp[i] * halfPi;
            risingGain[i] = std::sin (a);
            fallingGain[i] = std::cos (a);
        }
    }

    for (int t = 0; t < numTypes; ++t)
        for (int v = 0; v < 2; ++v)
        {
            auto& slot = slots[2 * t + v];
            if (slot.effect == nullptr)
                continue;

            // The old type is still fed while it fades out, so its room does not die away early;
            // it drains once the fade is over.
            const bool typeFed = t == currentType || (fading && t == previousType);
            if (! roomSilent && typeFed && weights[v] > minimumWeight)
                feed (slot, feedL, feedR, b);
            else if (slot.state == RoomSlot::idle)
                continue;
            else
                drain (slot, b);

            float* channels[2] = { slot.bufferL, slot.bufferR };
            slot.effect->processFloat (channels, channels, b);

            if (slot.state == RoomSlot::draining)
            {
                // One block with a peak at or above the threshold restarts the count, so the tail
                // must stay quiet for the whole 50 ms, which is 75 blocks of 32 at 48 kHz.
                slot.silentSamples = maxAbs (slot.bufferL, slot.bufferR, b) < silence ? slot.silentSamples + b : 0;
                if (slot.silentSamples >= drainSamples)
                    slot.state = RoomSlot::idle;
            }
            else
            {
                addOutput (slot, t, weights[v], fading, outL, outR, b);
            }
        }
}

void RoomBank::feed (RoomSlot& slot, const float* feedL, const float* feedR, int n)
{
    // Only an idle slot restarts its fade. One fed again while draining still holds a tail and
    // carries on from the fade position it had.
    if (slot.state == RoomSlot::idle)
        slot.fadeIn = 0;
    slot.state = RoomSlot::active;
    slot.silentSamples = 0;

    if (slot.fadeIn >= fadeInSamples)
    {
        std::copy (feedL, feedL + n, slot.bufferL);
        std::copy (feedR, feedR + n, slot.bufferR);
        return;
    }
    for (int i = 0; i < n; ++i)
    {
        // The position lives in the slot, so the ramp runs on across calls: at 48 kHz it lasts 960
        // samples, and sample 480 gets 0.5.
        const float f = slot.fadeIn >= fadeInSamples ? 1.0f : (float) slot.fadeIn / (float) fadeInSamples;
        slot.fadeIn = std::min (slot.fadeIn + 1, fadeInSamples);
        slot.bufferL[i] = f * feedL[i];
        slot.bufferR[i] = f * feedR[i];
    }
}

void RoomBank::drain (RoomSlot& slot, int n)
{
    slot.state = RoomSlot::draining;
    std::fill (slot.bufferL, slot.bufferL + n, 0.0f);
    std::fill (slot.bufferR, slot.bufferR + n, 0.0f);
}

void RoomBank::addOutput (const RoomSlot& slot, int type, float weight, bool fading, float* outL, float* outR,
                          int n) const
{
    if (! fading)
    {
        // x is 1 here; weight * sample * 1 is exactly weight * sample.
        for (int i = 0; i < n; ++i)
        {
            outL[i] += weight * slot.bufferL[i] * slot.gain;
            outR[i] += weight * slot.bufferR[i] * slot.gain;
        }
        return;
    }
    // Only active slots get here, so a type that is not current is the one fading out. The sine
    // and cosine gains keep the summed power steady for unrelated signals.
    const float* x = type == currentType ? risingGain : fallingGain;
    for (int i = 0; i < n; ++i)
    {
        outL[i] += weight * slot.bufferL[i] * x[i] * slot.gain;
        outR[i] += weight * slot.bufferR[i] * x[i] * slot.gain;
    }
}
} // namespace ynd
