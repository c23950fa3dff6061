#pragma once

#include "effects/Effect.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <memory>

namespace ynd
{
// One hosted room reverb with its work buffers.
struct RoomSlot
{
    enum State
    {
        idle = 0,
        active = 1,   // fed, output used
        draining = 2, // fed silence, output discarded
    };

    std::unique_ptr<halvern::airwindows::Effect> effect;
    int state = idle;
    int silentSamples = 0;
    int fadeIn = 0;
    float gain = 1.0f;
    float bufferL[32]{};
    float bufferR[32]{};
};

// Six room reverbs, a dry and a live variant for each space type. Blends the
// variants by the space amount, crossfades between types, fades a room in
// when it starts to receive signal and drains it on silence when it stops.
class RoomBank
{
public:
    static constexpr int numTypes = 3;
    static constexpr int numSlots = 2 * numTypes;
    static constexpr int maxSamples = 32;

    // Creates the rooms; allocates.
    void prepare (double newSampleRate, int type, float newSpace);
    void reset (int type, float newSpace);

    // Adds the rooms' output for n samples (at most 32) to outL and outR.
    void process (const float* feedL, const float* feedR, float* outL, float* outR, int n);

    // Starts the crossfade from the current type to newType.
    void changeType (int newType);

    RoomSlot slots[numSlots];
    float crossfadeRamp[maxSamples]{};
    float risingGain[maxSamples]{};  // sin of the ramp, for the new type's slots
    float fallingGain[maxSamples]{}; // cos of the ramp, for the old type's slots
    juce::SmoothedValue<float> crossfade;
    double sampleRate = 48000.0;
    int currentType = 0;
    int previousType = 0;
    int drainSamples = 2400;
    int fadeInSamples = 960;
    float space = 0.0f;
    bool roomSilent = false;

private:
    void feed (RoomSlot& slot, const float* feedL, const float* feedR, int n);
    void drain (RoomSlot& slot, int n);
    void addOutput (const RoomSlot& slot, int type, float weight, bool fading, float* outL, float* outR, int n) const;
};
} // namespace ynd
