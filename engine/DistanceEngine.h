#pragma once

#include "engine/Ballistics.h"
#include "engine/Biquad.h"
#include "engine/Compressor.h"
#include "engine/EngineParameters.h"
#include "engine/LoudnessMeter.h"
#include "engine/RoomBank.h"
#include "engine/StereoDelay.h"
#include "engine/TptFilter.h"
#include "effects/Effect.h"

#include <juce_dsp/juce_dsp.h>

#include <atomic>
#include <cstdint>
#include <memory>

namespace ynd
{
// Makes the source sound farther away: tone and dynamics of the direct path,
// width, a ground reflection, pre-delayed rooms, air absorption, far-distance
// colouring and loudness matching, with a smooth bypass. Settings move once
// every 32 samples of the running stream; the chain runs between them.
class DistanceEngine
{
public:
    DistanceEngine() = default;

    // Rebuilds every stage for this rate and block size; allocates.
    void prepare (double newSampleRate, int newMaxBlockSize, int channelCount, const EngineParameters& p);

    // One host block, processed in place. Real-time safe.
    void process (juce::AudioBuffer<float>& buffer, const EngineParameters& p);

    // Clears all processing state.
    void reset();

    std::atomic<float> inputPeak[2]{ { 0.0f }, { 0.0f } };
    std::atomic<float> outputPeak[2]{ { 0.0f }, { 0.0f } };
    std::atomic<float> distanceMetres{ 8.0f };

private:
    friend class DistanceEngineView;

    static constexpr int subBlock = 32;
    using Smoother = juce::SmoothedValue<float>;

    void setTargets (const EngineParameters& p);
    void updateControl();
    void render (float* left, float* right, int n);

    void prepareFilters();
    void prepareFarColour();
    void prepareSmoothers();
    void updateFilters (float curve, float metres, float inputLoudness);
    void flushDenormals();

    void renderDirectAndFeed (const float* left, const float* right, int n);
    void renderWet (int n);
    void renderFarColour (int n);
    void renderOutput (float* left, float* right, int n);
    void followOutputBatch();

    double sampleRate = 48000.0;
    int numChannels = 2;
    int maxBlockSize = 512;
    bool prepared = false;
    bool snapSmoothers = true;
    int64_t sampleCounter = 0;
    EngineParameters params;

    LoudnessMeter inputMeter, outputMeter;
    // The per-sample stages are the engine's own inline copies of the
    // framework's classes, bit for bit; the framework computes the IIR coefficients.
    Ballistics envelope;
    TptFilter directHighPass, airLowPass, roomHighPass;
    Biquad shelfFilters[2], peakFilters[2];
    juce::dsp::IIR::Coefficients<float>::Ptr shelfCoefficients, peakCoefficients;
    Compressor compressor;
    StereoDelay preDelay, groundDelay;
    RoomBank rooms;
    std::unique_ptr<halvern::airwindows::Effect> farColour;
    Compressor limiter;

    Smoother distanceSmoothed, spaceSmoothed, outdoorsSmoothed;
    Smoother directGain, roomGain, widthAmount, groundGain, farColourMix;
    Smoother preDelaySamples, groundDelaySamples;
    Smoother mixSmoothed, inputGainDb, outputGainDb, wetAmount;
    Smoother matchDb, dropDb, boostDb;

    float effectiveDistance = 0.35f;
    float distanceCurve = 0.0f; // position on the distance curve at the last control update
    float followPush = 0.0f;
    float envelopeDb = -100.0f;
    float lastShelfDb = 1.0e9f, lastPeakDb = 1.0e9f;
    float lastHighPassHz = -1.0f, lastLowPassHz = -1.0f, lastRatio = -1.0f;
    float lastThresholdDb = 1.0e9f;
    bool farColourActive = false;
    bool inputJumped = false;
    int farColourSilentSamples = 0;

    float rawL[subBlock]{}, rawR[subBlock]{};
    float gainedL[subBlock]{}, gainedR[subBlock]{};
    float directL[subBlock]{}, directR[subBlock]{};
    float feedL[subBlock]{}, feedR[subBlock]{};

    JUCE_DECLARE_NON_COPYABLE (DistanceEngine)
};
} // namespace ynd
