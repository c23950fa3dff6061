/*
 * Gives const access to the private control state of a DistanceEngine, which names this class as a
 * friend. For smoothed values it reports the target the smoother is heading for, except roomValue,
 * which reports the current point of the ramp. Apart from metres, which loads an atomic, the
 * accessors read plain members without locking, so process must not be running on another thread
 * meanwhile.
 */
#pragma once

#include "engine/DistanceEngine.h"

#include <cstdint>

namespace ynd
{
// Read-only look at the engine's control state: what the last control
// update aimed every stage at. For diagnostics and tests.
class DistanceEngineView
{
public:
    explicit DistanceEngineView (const DistanceEngine& e) : engine (e) {}

    float metres() const { return engine.distanceMetres.load(); }
    float curve() const { return engine.distanceCurve; }
    float effectiveDistance() const { return engine.effectiveDistance; }
    float followPush() const { return engine.followPush; }

    float directTarget() const { return engine.directGain.getTargetValue(); }
    float roomTarget() const { return engine.roomGain.getTargetValue(); }
    float roomValue() const { return engine.roomGain.getCurrentValue(); }
    float dropDb() const { return engine.dropDb.getTargetValue(); }
    float boostDb() const { return engine.boostDb.getTargetValue(); }
    float width() const { return engine.widthAmount.getTargetValue(); }
    float groundGain() const { return engine.groundGain.getTargetValue(); }
    float groundDelay() const { return engine.groundDelaySamples.getTargetValue(); }
    float preDelay() const { return engine.preDelaySamples.getTargetValue(); }
    float farColourMix() const { return engine.farColourMix.getTargetValue(); }
    float matchDb() const { return engine.matchDb.getTargetValue(); }
    // True only if none of these seven smoothers is still ramping. Others, such as groundGain and
    // matchDb, are not asked, so the result says nothing about them.
    bool smoothersResting() const
    {
        return ! (engine.directGain.isSmoothing() || engine.roomGain.isSmoothing() || engine.dropDb.isSmoothing() ||
                  engine.widthAmount.isSmoothing() || engine.preDelaySamples.isSmoothing() ||
                  engine.mixSmoothed.isSmoothing() || engine.wetAmount.isSmoothing());
    }

    // A newly constructed engine returns 1.0e9 here and from peakDb and thresholdDb, and -1 from
    // highPassHz, lowPassHz and ratio.
    float shelfDb() const { return engine.lastShelfDb; }
    float peakDb() const { return engine.lastPeakDb; }
    float highPassHz() const { return engine.lastHighPassHz; }
    float lowPassHz() const { return engine.lastLowPassHz; }
    float ratio() const { return engine.lastRatio; }
    float thresholdDb() const { return engine.lastThresholdDb; }

    int64_t sampleCounter() const { return engine.sampleCounter; }
    double sampleRate() const { return engine.sampleRate; }
    bool hasFarColour() const { return engine.farColour != nullptr; }
    bool farColourActive() const { return engine.farColourActive; }
    const RoomBank& rooms() const { return engine.rooms; }
    const LoudnessMeter& inputMeter() const { return engine.inputMeter; }
    const LoudnessMeter& outputMeter() const { return engine.outputMeter; }

private:
    // Held by reference, so the engine must outlive the view.
    const DistanceEngine& engine;
};
} // namespace ynd
