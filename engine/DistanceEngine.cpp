/*
 * Places a sound at a distance by mixing a filtered direct path with a simulated room. process
 * cleans the input and cuts it into pieces of at most 32 samples; on the sample grid,
 * updateControl turns the smoothed settings into targets for gains, delays and filters. render
 * then passes each piece through four stages that hand over their results in shared member rows.
 * prepare has to come first, since process leaves the buffer untouched until then. Two meters
 * compare input and output loudness to steer a slow matching gain.
 */
#include "engine/DistanceEngine.h"

#include "engine/ControlGrid.h"
#include "effects/EffectRegistry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ynd
{
namespace
{
    constexpr float dbToGain = 0.115129255f; // ln 10 / 20
    constexpr float butterworthQ = 0.70710677f;
    constexpr float silence = 1.0e-6f;

    // The comparisons are ordered so that NaN fails the first one and gives 0.
    float clamp01 (float x) { return x > 0.0f ? (x < 1.0f ? x : 1.0f) : 0.0f; }

    // Loudness in LUFS of a meter's energy.
    double loudnessOf (double energy) { return 10.0 * std::log10 (std::max (energy, 1.0e-12)) - 0.691; }

    // The tolerance test of the framework's later versions (absolute: the
    // smallest normal float; relative: one epsilon of the larger magnitude).
    bool approximatelyEqual (float a, float b)
    {
        // The difference of two equal infinities is NaN, so non-finite values are compared
        // directly.
        if (! (std::isfinite (a) && std::isfinite (b)))
            return a == b;
        const float diff = std::abs (a - b);
        return diff <= std::numeric_limits<float>::min() ||
               diff <= std::numeric_limits<float>::epsilon() * std::max (std::abs (a), std::abs (b));
    }

    // Steps a smoother once for each of n samples. While it rests, its value is
    // its target, so the row is filled without stepping.
    void stepInto (juce::SmoothedValue<float>& s, float* values, int n)
    {
        if (! s.isSmoothing())
        {
            std::fill (values, values + n, s.getTargetValue());
            return;
        }
        for (int i = 0; i < n; ++i)
            values[i] = s.getNextValue();
    }

    // The same for a smoother in decibels, as gains: one exponential a sample
    // while it moves, one for the whole row while it rests.
    void stepGainsInto (juce::SmoothedValue<float>& s, float* gains, int n)
    {
        if (! s.isSmoothing())
        {
            std::fill (gains, gains + n, std::exp (s.getTargetValue() * dbToGain));
            return;
        }
        for (int i = 0; i < n; ++i)
            gains[i] = std::exp (s.getNextValue() * dbToGain);
    }

    void raisePeak (std::atomic<float>& peak, float value)
    {
        // Relaxed order is enough because the peak stands alone and announces no other data.
        if (value > peak.load (std::memory_order_relaxed))
            peak.store (value, std::memory_order_relaxed);
    }

    float absolutePeak (const float* samples, int n)
    {
        float m = 0.0f;
        for (int i = 0; i < n; ++i)
            m = std::max (m, std::abs (samples[i]));
        return m;
    }

    // Replaces every non-finite sample by 0; returns the largest magnitude left.
    float scrubAndMeasure (float* samples, int n)
    {
        float m = 0.0f;
        for (int i = 0; i < n; ++i)
        {
            const float x = std::isfinite (samples[i]) ? samples[i] : 0.0f;
            samples[i] = x;
            m = std::max (m, std::abs (x));
        }
        return m;
    }

    int clampType (int type) { return juce::jlimit (0, 2, type); }
} // namespace

//==============================================================================
void DistanceEngine::prepare (double newSampleRate, int newMaxBlockSize, int channelCount, const EngineParameters& p)
{
    // A rate of zero, a negative one or NaN falls back to 48000 Hz.
    sampleRate = newSampleRate > 0.0 ? newSampleRate : 48000.0;
    numChannels = juce::jlimit (1, 2, channelCount);
    maxBlockSize = std::max (1, newMaxBlockSize);
    params = p;
    params.type = clampType (p.type);

    inputMeter.prepare (sampleRate);
    outputMeter.prepare (sampleRate);
    outputMeter.jumpOnLoud = false;

    prepareFilters();

    // The capacities must cover the longest targets set in updateControl: 20 ms of pre-delay, and
    // about 7.4 ms for the ground path at the shortest distance of 0.5 m. Raising those targets
    // means raising these sizes.
    preDelay.prepare ((int) std::ceil (sampleRate * 0.022) + 4);
    groundDelay.prepare ((int) std::ceil (sampleRate * 0.009000000000000001) + 4);

    rooms.prepare (sampleRate, params.type, params.space);
    prepareFarColour();

    limiter.prepare (sampleRate);
    limiter.setThreshold (-1.5f);
    limiter.setRatio (1000.0f);
    // This time is not below the envelope's 0.001 ms cut-off, but at 48000 Hz the coefficient
    // exp(-131) underflows to 0 as a float, so the limiter still reacts within the same sample.
    limiter.setAttack (0.001f);
    limiter.setRelease (60.0f);

    prepareSmoothers();
    // reset returns early while this flag is false, so it has to be set first.
    prepared = true;
    reset();
}

void DistanceEngine::prepareFilters()
{
    // A slow RMS follower of the input's mono sum; its level drives the follow push in
    // updateControl.
    envelope.prepare (sampleRate);
    envelope.setLevelCalculationType (juce::dsp::BallisticsFilterLevelCalculationType::RMS);
    envelope.setAttackTime (30.0f);
    envelope.setReleaseTime (600.0f);

    using SvfType = juce::dsp::StateVariableTPTFilterType;
    directHighPass.prepare (sampleRate);
    directHighPass.setType (SvfType::highpass);
    directHighPass.setResonance (butterworthQ);
    roomHighPass.prepare (sampleRate);
    roomHighPass.setType (SvfType::highpass);
    roomHighPass.setResonance (butterworthQ);
    roomHighPass.setCutoffFrequency (20.0f);
    airLowPass.prepare (sampleRate);
    airLowPass.setType (SvfType::lowpass);
    airLowPass.setResonance (butterworthQ);

    using Coefficients = juce::dsp::IIR::Coefficients<float>;
    // The coefficient objects are made here at unity gain. updateFilters later writes new values
    // into these same objects and copies them to the filters again.
    shelfCoefficients = Coefficients::makeLowShelf (sampleRate, 200.0f, butterworthQ, 1.0f);
    peakCoefficients = Coefficients::makePeakFilter (sampleRate, 2500.0f, 0.8f, 1.0f);
    for (int c = 0; c < 2; ++c)
    {
        shelfFilters[c].setCoefficients (*shelfCoefficients);
        peakFilters[c].setCoefficients (*peakCoefficients);
        shelfFilters[c].reset();
        peakFilters[c].reset();
    }

    compressor.prepare (sampleRate);
    compressor.setAttack (5.0f);
    compressor.setRelease (200.0f);
    compressor.setRatio (1.0f);
    compressor.setThreshold (-15.0f);
}

void DistanceEngine::prepareFarColour()
{
    farColour.reset();
    // The fixed owner and slot give the same seed each time the engine is prepared. A null result
    // is allowed: the engine then runs without this stage.
    farColour = halvern::airwindows::createEffect ("Distance3", { "Yondering", "farcolour" });
    if (farColour == nullptr)
        return;
    farColour->setSampleRate (sampleRate);
    farColour->setParameter (0, 0.0f); // distance
    farColour->setParameter (1, 0.5f); // top dB
    farColour->setParameter (2, 1.0f); // dry/wet
}

void DistanceEngine::prepareSmoothers()
{
    const auto steps = [this] (double seconds) { return (int) std::floor (sampleRate * seconds); };
    // These smoothers step once per 32 samples, hence the factor 0.03125. At 48000 Hz, 50 ms is 75
    // control steps, which span 2400 samples.
    const int controlSteps = (int) std::floor (sampleRate * 0.03125 * 0.05);

    for (auto* s : { &distanceSmoothed, &spaceSmoothed, &outdoorsSmoothed })
        s->reset (controlSteps);
    for (auto* s : { &directGain, &roomGain, &widthAmount, &groundGain, &farColourMix, &mixSmoothed, &inputGainDb,
                     &outputGainDb, &dropDb, &boostDb })
        s->reset (steps (0.05));
    preDelaySamples.reset (steps (0.1));
    groundDelaySamples.reset (steps (0.1));
    wetAmount.reset (steps (0.02));
    // The loudness match moves ten times slower than the gains above, so its corrections are
    // gradual.
    matchDb.reset (steps (0.5));
}

void DistanceEngine::reset()
{
    if (! prepared)
        return;

    rooms.reset (params.type, params.space);
    if (farColour != nullptr)
        farColour->reset();
    farColourActive = false;
    inputJumped = false;
    farColourSilentSamples = 0;

    inputMeter.clear();
    outputMeter.clear();

    envelope.reset();
    directHighPass.reset();
    airLowPass.reset();
    roomHighPass.reset();
    for (int c = 0; c < 2; ++c)
    {
        shelfFilters[c].reset();
        peakFilters[c].reset();
    }
    compressor.reset();
    preDelay.reset();
    groundDelay.reset();
    limiter.reset();

    matchDb.setCurrentAndTargetValue (0.0f);

    // These values lie outside what updateFilters can compute, so its first run after a reset
    // applies each of its settings.
    lastShelfDb = lastPeakDb = lastThresholdDb = 1.0e9f;
    lastHighPassHz = lastLowPassHz = lastRatio = -1.0f;
    followPush = 0.0f;
    envelopeDb = -100.0f;

    for (int c = 0; c < 2; ++c)
    {
        inputPeak[c].exchange (0.0f);
        outputPeak[c].exchange (0.0f);
    }
    // A count of 0 lies on the control grid, so updateControl runs before the first sample is
    // rendered.
    sampleCounter = 0;
    // Stays set until the first updateControl ends. Until then smoothers jump to their targets, so
    // playback does not begin with a glide from old values.
    snapSmoothers = true;
}

//==============================================================================
void DistanceEngine::setTargets (const EngineParameters& p)
{
    params = p;
    params.type = clampType (p.type);

    distanceSmoothed.setTargetValue (juce::jlimit (0.0f, 1.0f, p.distance));
    spaceSmoothed.setTargetValue (juce::jlimit (0.0f, 1.0f, p.space));
    // Type 2 is the outdoor case. Smoothing the flag makes the terms that depend on it glide when
    // the type changes.
    outdoorsSmoothed.setTargetValue (params.type == 2 ? 1.0f : 0.0f);
    mixSmoothed.setTargetValue (juce::jlimit (0.0f, 1.0f, p.mix));
    inputGainDb.setTargetValue (p.inputDb);
    outputGainDb.setTargetValue (p.outputDb);
    wetAmount.setTargetValue (p.bypass ? 0.0f : 1.0f);

    if (params.type != rooms.currentType)
        rooms.changeType (params.type);

    // These smoothers have their targets already; the ones derived from them are snapped in
    // updateControl, once their targets are known.
    if (snapSmoothers)
        for (auto* s : { &distanceSmoothed, &spaceSmoothed, &outdoorsSmoothed, &mixSmoothed, &inputGainDb,
                         &outputGainDb, &wetAmount })
            s->setCurrentAndTargetValue (s->getTargetValue());
}

void DistanceEngine::process (juce::AudioBuffer<float>& buffer, const EngineParameters& p)
{
    const int total = buffer.getNumSamples();
    if (! prepared || total == 0 || buffer.getNumChannels() == 0)
        return;

    setTargets (p);
    // Channels beyond this count are neither read nor written.
    const int ch = std::min (buffer.getNumChannels(), numChannels);

    for (int start = 0; start < total; start += maxBlockSize)
    {
        const int length = std::min (maxBlockSize, total - start);
        float* channels[2] = { buffer.getWritePointer (0, start),
                               ch == 2 ? buffer.getWritePointer (1, start) : nullptr };

        // Cleaning comes before the filters and envelopes, because a single NaN would stay in
        // their recursive state and spoil the samples after it.
        for (int c = 0; c < ch; ++c)
            raisePeak (inputPeak[c], scrubAndMeasure (channels[c], length));

        // With the counter at 40 and a length of 100, the pieces are 24, 32, 32 and 12 samples,
        // and the control update runs before the last three. The stack rows in the render stages
        // rely on this limit of 32.
        ControlGrid::run (
            sampleCounter, length, [this] { updateControl(); },
            [this, &channels] (int offset, int n)
            { render (channels[0] + offset, channels[1] != nullptr ? channels[1] + offset : nullptr, n); });

        for (int c = 0; c < ch; ++c)
            raisePeak (outputPeak[c], absolutePeak (channels[c], length));
    }
}

//==============================================================================
void DistanceEngine::updateControl()
{
    const float d = distanceSmoothed.getNextValue();
    const float s = spaceSmoothed.getNextValue();
    const float o = outdoorsSmoothed.getNextValue();

    // envelopeDb comes from the piece rendered before this update. A level 4.5 dB above the
    // measured loudness adds 0.175 to the distance; a level at or below it adds nothing.
    const bool inputRead = inputMeter.hasReading();
    const float inLoud = inputRead ? (float) loudnessOf (inputMeter.energy) : 0.0f;
    followPush = params.follow && inputRead ? 0.35f * clamp01 ((envelopeDb - inLoud) / 9.0f) : 0.0f;

    const float q = clamp01 (d + followPush);
    effectiveDistance = q;
    // The curve maps 0..1 to 0.5..100 m. A distance of 0.5 gives a curve value of about 0.652 and
    // about 15.8 m.
    const float j = clamp01 (std::pow (q, 0.6169f));
    const float metres = 0.5f * std::pow (200.0f, j);
    distanceCurve = j;
    distanceMetres.store (metres, std::memory_order_relaxed);

    // Level of the direct sound against the room: A is the direct level at 1 m.
    const float k = params.type == 1 ? 0.8f : 1.0f;
    // Interpolates between 3k and 18 on a logarithmic scale. With k = 1, halfway outdoors gives 3
    // times the root of 6, about 7.35.
    const float v = 3.0f * std::exp (std::log (k) + (std::log (6.0f) - std::log (k)) * o);
    const float sp = clamp01 (s);
    // With k = 1 and no outdoor share, a falls from 40 at space 0 to 3 at space 1. Direct sound
    // then weakens as 1 / metres, while the room share x reaches full strength already at space
    // 0.05.
    const float a = std::pow (13.333333f, 1.0f - sp) * v;
    const float y = a / std::max (metres, 0.01f);
    const float x = clamp01 (s / 0.05f);
    // Dividing by the norm makes the squares of the two gains add up to 1; equal shares give 0.707
    // each. y stays above 0, so the norm cannot be 0 even with no room.
    const float norm = std::sqrt (x * x + y * y);
    directGain.setTargetValue (y / norm);
    roomGain.setTargetValue (x / norm);

    // The factor 5 instead of 10 applies half of the drop in decibels. Without room sound, 10 m
    // gives -10 dB rather than -20; below 1 m the result is positive and the limit makes it 0.
    const float drop = 5.0f * std::log10 ((y * y + x * x) / (a * a + x * x));
    dropDb.setTargetValue (params.levelLock ? 0.0f : juce::jlimit (-24.0f, 0.0f, drop));
    boostDb.setTargetValue (5.9f * std::sqrt (j));
    widthAmount.setTargetValue (1.0f - 0.8f * j);
    groundGain.setTargetValue ((0.35f * sp + 0.25f) * o);

    // The extra path of a reflection off the ground, at 343 m/s.
    const float rate = (float) sampleRate;
    // The path difference is that of a right triangle with a 3 m side. At 4 m it is 5 - 4 = 1 m,
    // or about 2.9 ms and 140 samples at 48000 Hz; it shrinks as the distance grows.
    groundDelaySamples.setTargetValue ((std::sqrt (metres * metres + 9.0f) - metres) * 1000.0f / 343.0f * 0.001f *
                                       rate);
    // The blend begins above a distance of 0.6 and reaches one half at 1, outdoors alone: 0.8
    // gives 0.25.
    farColourMix.setTargetValue (clamp01 ((q - 0.6f) / 0.4f) * 0.5f * o);
    preDelaySamples.setTargetValue ((1.0f - j) * 20.0f * 0.001f * rate);

    // Runs after the targets above are set, since it copies them into the current values.
    if (snapSmoothers)
        for (auto* sm : { &directGain, &roomGain, &dropDb, &widthAmount, &groundGain, &groundDelaySamples,
                          &farColourMix, &preDelaySamples, &boostDb })
            sm->setCurrentAndTargetValue (sm->getTargetValue());

    rooms.space = sp;
    // Testing the current gain as well as the target lets a room that is fading out sound until
    // its gain reaches 0.
    rooms.roomSilent = roomGain.getTargetValue() <= 0.0f && roomGain.getCurrentValue() <= 0.0f;

    // Until the meter has a reading, -18 stands in for the loudness and the compressor threshold
    // becomes -20 dB.
    updateFilters (j, metres, inputRead ? inLoud : -18.0f);
    flushDenormals();
    snapSmoothers = false;
}

// Recomputes only the settings that moved: coefficients and cutoffs are costly.
void DistanceEngine::updateFilters (float curve, float metres, float inputLoudness)
{
    using ArrayCoefficients = juce::dsp::IIR::ArrayCoefficients<float>;

    const float shelfDb = -9.0f * curve;
    // The comparison is with the last applied value, not the last computed one, so a slow drift
    // adds up until it passes the tolerance and is applied.
    if (std::abs (shelfDb - lastShelfDb) > 0.005f)
    {
        *shelfCoefficients =
            ArrayCoefficients::makeLowShelf (sampleRate, 200.0f, butterworthQ, std::exp (shelfDb * dbToGain));
        for (auto& filter : shelfFilters)
            filter.setCoefficients (*shelfCoefficients);
        lastShelfDb = shelfDb;
    }

    const float peakDb = -6.0f * curve;
    if (std::abs (peakDb - lastPeakDb) > 0.005f)
    {
        *peakCoefficients = ArrayCoefficients::makePeakFilter (sampleRate, 2500.0f, 0.8f, std::exp (peakDb * dbToGain));
        for (auto& filter : peakFilters)
            filter.setCoefficients (*peakCoefficients);
        lastPeakDb = peakDb;
    }

    // Rises from 20 Hz to 150 Hz; a curve value of 0.5 gives about 54.8 Hz.
    const float highPassHz = 20.0f * std::pow (7.5f, curve);
    if (highPassHz != lastHighPassHz)
    {
        directHighPass.setCutoffFrequency (highPassHz);
        lastHighPassHz = highPassHz;
    }

    // Air absorption: about 0.129 dB per metre at the top, folded into one low-pass.
    const double u = std::pow (10.0, 0.129 * std::max ((double) metres, 0.0) / 10.0) - 1.0;
    // Used when the wanted loss is practically zero, where the formula below would divide by
    // almost nothing.
    double cutoff = 0.45 * sampleRate;
    if (u >= 1.0e-12)
    {
        // Keeping the reference below half the sample rate keeps the tangent's argument below pi /
        // 2.
        const double f0 = std::min (0.45 * sampleRate, 8000.0);
        const double pi = juce::MathConstants<double>::pi;
        // A second-order Butterworth low-pass loses 10 log10(1 + (t0 / tc)^4) dB, with t the
        // warped tangent of a frequency. Solving for tc divides the tangent at f0 by the fourth
        // root of u. At 100 m and 48000 Hz the loss at 8 kHz is 12.9 dB, u is about 18.5 and the
        // cutoff is about 4150 Hz.
        cutoff = std::min (0.45 * sampleRate,
                           (sampleRate / pi) * std::atan (std::tan (pi * f0 / sampleRate) / std::pow (u, 0.25)));
    }
    const float lowPassHz = (float) cutoff;
    if (lowPassHz != lastLowPassHz)
    {
        airLowPass.setCutoffFrequency (lowPassHz);
        lastLowPassHz = lowPassHz;
    }

    const float ratio = 1.0f + 3.0f * curve;
    if (ratio != lastRatio)
    {
        compressor.setRatio (ratio);
        lastRatio = ratio;
    }

    // The threshold sits 2 dB below the measured loudness, so compression depends on the distance
    // rather than on how loud the track was delivered. At curve 0 the ratio is 1 and the threshold
    // has no effect.
    const float thresholdDb = inputLoudness - 2.0f;
    if (std::abs (thresholdDb - lastThresholdDb) > 0.05f)
    {
        compressor.setThreshold (thresholdDb);
        lastThresholdDb = thresholdDb;
    }
}

void DistanceEngine::flushDenormals()
{
    // Decaying filter states would otherwise shrink into denormal numbers, which many processors
    // handle slowly. Once per control step is enough.
    for (int c = 0; c < 2; ++c)
    {
        shelfFilters[c].snapToZero();
        peakFilters[c].snapToZero();
    }
    directHighPass.snapToZero();
    airLowPass.snapToZero();
    roomHighPass.snapToZero();
    envelope.snapToZero();
}

//==============================================================================
void DistanceEngine::render (float* left, float* right, int n)
{
    // The order matters because the feed rows are reused: they leave the first stage as the room's
    // input, hold the wet mix after the second, are coloured by the third and are read by the
    // last.
    renderDirectAndFeed (left, right, n);
    renderWet (n);
    renderFarColour (n);
    renderOutput (left, right, n);
}

// Pass 1 runs every stage of the direct path and the room feed on one sample
// before moving to the next. Each stage keeps its own state and each smoother
// is stepped once a sample into its own row first, so the samples are the same
// as stage by stage; one loop lets the processor overlap the stages' recursions.
void DistanceEngine::renderDirectAndFeed (const float* left, const float* right, int n)
{
    // renderOutput overwrites the buffer but still needs the unprocessed input for bypass, hence
    // the copies. A mono input fills both rows.
    std::copy (left, left + n, rawL);
    std::copy (right != nullptr ? right : left, (right != nullptr ? right : left) + n, rawR);

    float inGain[subBlock], width[subBlock], groundDelayRow[subBlock], groundGainRow[subBlock];
    float boost[subBlock], preDelayRow[subBlock];
    stepGainsInto (inputGainDb, inGain, n);
    stepInto (widthAmount, width, n);
    stepInto (groundDelaySamples, groundDelayRow, n);
    stepInto (groundGain, groundGainRow, n);
    stepGainsInto (boostDb, boost, n);
    stepInto (preDelaySamples, preDelayRow, n);

    bool jumpSeen = false;
    float env = 0.0f;
    for (int i = 0; i < n; ++i)
    {
        const float inL = inGain[i] * rawL[i];
        const float inR = inGain[i] * rawR[i];
        gainedL[i] = inL;
        gainedR[i] = inR;
        // push stands on the left so that it runs for each sample; the jump flag is read just when
        // push reports a finished batch.
        jumpSeen |= inputMeter.push (inL, inR) && inputMeter.jumped;
        env = envelope.processSample (0, (inL + inR) * 0.5f);

        float l = directHighPass.processSample (0, inL);
        float r = directHighPass.processSample (1, inR);
        l = peakFilters[0].processSample (shelfFilters[0].processSample (l));
        r = peakFilters[1].processSample (shelfFilters[1].processSample (r));
        l = compressor.processSample (0, l);
        r = compressor.processSample (1, r);

        // A width of 0.2 turns left 1, right 0 into 0.6 and 0.4: the sum is kept and the
        // difference shrinks.
        const float mid = (l + r) * 0.5f;
        const float side = (l - r) * 0.5f * width[i];
        l = mid + side;
        r = mid - side;

        groundDelay.setDelay (groundDelayRow[i]); // one delay for both channels
        groundDelay.push (l, r);
        float groundL = 0.0f, groundR = 0.0f;
        groundDelay.pop (groundL, groundR);
        l = groundL * groundGainRow[i] + l;
        r = groundR * groundGainRow[i] + r;

        directL[i] = boost[i] * l;
        directR[i] = boost[i] * r;

        preDelay.setDelay (preDelayRow[i]);
        // The room is fed from the gained input, ahead of the direct path's tone filters,
        // compressor and width.
        const float roomL = roomHighPass.processSample (0, inL);
        preDelay.push (roomL, roomHighPass.processSample (1, inR));
        preDelay.pop (feedL[i], feedR[i]);
    }

    // Keeps the level at the end of the piece for the next control update. The test keeps 0 out of
    // the logarithm.
    envelopeDb = env > 0.0f ? std::max (20.0f * std::log10 (env), -100.0f) : -100.0f;
    // Stays set until the output meter finishes a batch and followOutputBatch answers the jump.
    if (jumpSeen)
        inputJumped = true;
}

void DistanceEngine::renderWet (int n)
{
    float roomL[subBlock]{}, roomR[subBlock]{};
    rooms.process (feedL, feedR, roomL, roomR, n);

    float dg[subBlock], rg[subBlock];
    stepInto (directGain, dg, n);
    stepInto (roomGain, rg, n);
    for (int i = 0; i < n; ++i)
    {
        // rooms.process has consumed the feed by now, so its rows can take the mix. The air
        // low-pass covers direct and room sound together.
        feedL[i] = airLowPass.processSample (0, rg[i] * roomL[i] + dg[i] * directL[i]);
        feedR[i] = airLowPass.processSample (1, rg[i] * roomR[i] + dg[i] * directR[i]);
    }
}

// Distance3 runs while its blend is wanted, then on silence until its output
// has died away for 50 ms.
void DistanceEngine::renderFarColour (int n)
{
    const bool needed = farColourMix.getTargetValue() > 0.0f || farColourMix.getCurrentValue() > 0.0f;
    if (farColour == nullptr || ! (needed || farColourActive))
    {
        // The smoother still has to advance by n samples, so its ramp keeps time with the others
        // when the effect is not run.
        farColourMix.skip (n);
        return;
    }

    farColourActive = true;
    float bufferL[subBlock]{}, bufferR[subBlock]{};
    // When the blend is no longer wanted, the effect receives zeros and its tail runs out. The mix
    // is 0 by then, so the feed rows keep their values.
    if (needed)
    {
        std::copy (feedL, feedL + n, bufferL);
        std::copy (feedR, feedR + n, bufferR);
    }
    float* channels[2] = { bufferL, bufferR };
    farColour->processFloat (channels, channels, n);

    float largest = 0.0f;
    for (int i = 0; i < n; ++i)
    {
        const float m = farColourMix.getNextValue();
        feedL[i] += (bufferL[i] - feedL[i]) * m;
        feedR[i] += (bufferR[i] - feedR[i]) * m;
        largest = std::max (largest, std::max (std::abs (bufferL[i]), std::abs (bufferR[i])));
    }

    if (needed)
    {
        farColourSilentSamples = 0;
        return;
    }
    // One louder piece starts the count again. At 48000 Hz, 2400 quiet samples in a row are
    // needed, which is 75 full pieces.
    farColourSilentSamples = largest < silence ? farColourSilentSamples + n : 0;
    if (farColourSilentSamples >= (int) (sampleRate * 0.05))
        farColourActive = false;
}

void DistanceEngine::renderOutput (float* left, float* right, int n)
{
    // About 0.891, or -1 dB relative to full scale.
    const float ceiling = std::pow (10.0f, -0.05f);
    const bool stereo = right != nullptr;

    // The output meter reads the wet signal before matching; a sub-block
    // holds at most one analysed batch, after which the match target moves.
    int batchAt = -1;
    // Measuring ahead of the matching gain keeps that gain from influencing its own target.
    for (int i = 0; i < n; ++i)
        if (outputMeter.push (feedL[i], stereo ? feedR[i] : feedL[i]))
            batchAt = i;

    float gain[subBlock], mix[subBlock], outGain[subBlock], wet[subBlock];
    // With both smoothers at rest and no batch finished, the gain is constant and one exponential
    // serves the whole row.
    if (batchAt < 0 && ! matchDb.isSmoothing() && ! dropDb.isSmoothing())
    {
        std::fill (gain, gain + n, std::exp ((dropDb.getTargetValue() + matchDb.getTargetValue()) * dbToGain));
    }
    else
    {
        for (int i = 0; i < n; ++i)
        {
            // The target changes before this sample's step, so the new ramp starts on the sample
            // that completed the batch.
            if (i == batchAt)
                followOutputBatch();
            const float a = matchDb.getNextValue();
            gain[i] = std::exp ((dropDb.getNextValue() + a) * dbToGain);
        }
    }
    stepInto (mixSmoothed, mix, n);
    stepGainsInto (outputGainDb, outGain, n);
    stepInto (wetAmount, wet, n);

    for (int i = 0; i < n; ++i)
    {
        float yL = gain[i] * feedL[i] * mix[i] * outGain[i];
        float yR = gain[i] * feedR[i] * mix[i] * outGain[i];

        // Both channels share one gain taken from the louder one, which keeps the stereo balance.
        // The limiter returns the reduced peak, so lim / p is that gain; a peak of 1.68, twice the
        // threshold, gives about 0.5. Tiny peaks skip the division.
        const float p = stereo ? std::max (std::abs (yL), std::abs (yR)) : std::abs (yL);
        const float lim = limiter.processSample (0, p);
        const float r = p > 1.0e-9f ? lim / p : 1.0f;
        // Clips what the limiter lets through above the ceiling. The dry share is added afterwards
        // and is not held to this limit.
        yL = juce::jlimit (-ceiling, ceiling, r * yL);
        yR = juce::jlimit (-ceiling, ceiling, r * yR);

        const float oL = (1.0f - mix[i]) * gainedL[i] * outGain[i] + yL;
        const float oR = (1.0f - mix[i]) * gainedR[i] * outGain[i] + yR;

        const float w = wet[i];
        // The end cases pick one signal outright, so full bypass returns the cleaned input bit for
        // bit, without the input or output gain. In between, the two are crossfaded.
        float outL = w >= 1.0f ? oL : (w <= 0.0f ? rawL[i] : rawL[i] + (oL - rawL[i]) * w);
        float outR = w >= 1.0f ? oR : (w <= 0.0f ? rawR[i] : rawR[i] + (oR - rawR[i]) * w);
        left[i] = std::isfinite (outL) ? outL : 0.0f;
        if (stereo)
            right[i] = std::isfinite (outR) ? outR : 0.0f;
    }
}

// After an analysed batch of the output meter: follow an input jump at once,
// then aim the loudness match at the input's loudness.
void DistanceEngine::followOutputBatch()
{
    if (inputJumped)
    {
        // Adopting the latest batch drops the older average, which describes the sound before the
        // jump. Energy of 1.0e-6 is about -60.7 LUFS; a quieter batch is not adopted, but the jump
        // still counts as answered.
        if (outputMeter.lastEnergy > 1.0e-6)
        {
            outputMeter.energy = outputMeter.lastEnergy;
            outputMeter.weight = outputMeter.lastBatch;
            outputMeter.holdSamples = 0.4 * outputMeter.sampleRate;
        }
        inputJumped = false;
    }
    if (! (inputMeter.hasReading() && outputMeter.hasReading()))
        return;
    // An input at -18 LUFS and a wet signal at -23 aim for +5 dB. The limit of 18 dB either way
    // keeps a nearly silent signal from causing an extreme gain.
    const auto difference = (float) (loudnessOf (inputMeter.energy) - loudnessOf (outputMeter.energy));
    const float m = juce::jlimit (-18.0f, 18.0f, difference);
    // A new target restarts the half-second ramp, so a practically equal one is left alone.
    if (! approximatelyEqual (m, matchDb.getTargetValue()))
        matchDb.setTargetValue (m);
}
} // namespace ynd
