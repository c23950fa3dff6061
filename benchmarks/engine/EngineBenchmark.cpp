// Cost of the distance engine per host block. Each benchmark reports
// nanoseconds per stereo frame, times real time, and the worst block against
// the median block. Run: engine_benchmark [--benchmark_filter=...]

#include "engine/DistanceEngine.h"
#include "engine/LoudnessMeter.h"
#include "effects/EffectRegistry.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace
{
// What engineBlock plays: farOutdoors changes the start parameters, typeCrossfade keeps switching
// type while running, and silence replaces the noise with zeros and warms up for longer.
enum Scene
{
    defaults,
    farOutdoors,
    typeCrossfade,
    silence,
};

// Only farOutdoors departs from the default parameters here; the other scenes get their
// differences inside engineBlock.
ynd::EngineParameters parametersFor (Scene scene)
{
    ynd::EngineParameters p;
    if (scene == farOutdoors)
    {
        p.distance = 1.0f;
        p.type = 2;
    }
    return p;
}

// Fills the buffer with repeatable noise in the range -amplitude to just below +amplitude. The
// generator runs on from one channel to the next, so the channels carry different samples.
void fillNoise (juce::AudioBuffer<float>& buffer, float amplitude)
{
    uint32_t state = 12345;
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            // Unsigned wraparound is part of the generator. The shift leaves 24 bits, 0 to
            // 16777215, which a float holds exactly; dividing by 8388608 and subtracting 1 maps
            // them to -1 up to just under 1.
            state = state * 1664525u + 1013904223u;
            buffer.setSample (ch, i, amplitude * ((float) (state >> 8) / 8388608.0f - 1.0f));
        }
}

// Turns the per-block times into counters. It sorts blockNs in place, so the caller's time order
// is gone afterwards.
void reportBlocks (benchmark::State& state, std::vector<double>& blockNs, double rate, int blockSize)
{
    // Without samples there is no median or last element to read.
    if (blockNs.empty())
        return;
    double total = 0.0;
    for (double t : blockNs)
        total += t;
    std::sort (blockNs.begin(), blockNs.end());
    // With an even count this takes the upper of the two middle values, e.g. index 2 of 4.
    const double median = blockNs[blockNs.size() / 2];
    const double perFrame = total / ((double) blockNs.size() * blockSize);
    state.counters["ns_per_frame"] = perFrame;
    // 1e9 / rate is the time one frame lasts: about 20833 ns at 48 kHz, so a cost of 100 ns per
    // frame reads as about 208 times real time.
    state.counters["x_realtime"] = 1.0e9 / rate / perFrame;
    state.counters["worst_over_median"] = blockNs.back() / median;
}

void engineBlock (benchmark::State& state, Scene scene)
{
    juce::ScopedNoDenormals noDenormals; // as the processor runs the engine
    // The rate argument is ten times the rate in Hz: 441000 means 44100.
    const double rate = (double) state.range (0) / 10.0;
    const int blockSize = (int) state.range (1);
    auto p = parametersFor (scene);

    ynd::DistanceEngine engine;
    engine.prepare (rate, blockSize, 2, p);

    // Two seconds of source plus one extra block: position stays below sourceLength, so a copy of
    // blockSize frames from there never runs past the end.
    const int sourceLength = (int) rate * 2;
    juce::AudioBuffer<float> source (2, sourceLength + blockSize);
    if (scene == silence)
        source.clear();
    else
        fillNoise (source, 0.25f);
    juce::AudioBuffer<float> block (2, blockSize);

    int position = 0;
    int64_t rendered = 0;
    // Blocks between type changes, about 50 ms: at 48 kHz with 512 frames, 2400 / 512 gives 4. The
    // lower limit of 1 keeps the modulo in runOne from dividing by zero when a block is longer
    // than that.
    const int typeEvery = std::max (1, (int) (rate * 0.05) / blockSize);
    int calls = 0;
    // Warm-up and timed loop share this step, so source position, type and engine state carry on
    // from one to the other.
    const auto runOne = [&]
    {
        for (int ch = 0; ch < 2; ++ch)
            block.copyFrom (ch, 0, source, ch, position, blockSize);
        // The calls counter advances only in the typeCrossfade scene, because the && stops before
        // it in the others.
        if (scene == typeCrossfade && ++calls % typeEvery == 0)
            p.type = (p.type + 1) % 3;
        engine.process (block, p);
        position = (position + blockSize) % sourceLength;
        rendered += blockSize;
    };

    // Warm up: meters reading, smoothers at rest; in silence the rooms have drained.
    while (rendered < (int64_t) (rate * (scene == silence ? 4.0 : 1.0)))
        runOne();

    std::vector<double> blockNs;
    // Room for 1048576 times up front. Together with the capacity check in the loop, push_back
    // never reallocates during the run; blocks beyond that still run but go unrecorded.
    blockNs.reserve (1 << 20);
    for (auto _ : state)
    {
        // The measured span covers all of runOne, so the copy from source into block counts as
        // well as the engine.
        const auto start = std::chrono::steady_clock::now();
        runOne();
        const auto end = std::chrono::steady_clock::now();
        if (blockNs.size() < blockNs.capacity())
            blockNs.push_back ((double) std::chrono::duration_cast<std::chrono::nanoseconds> (end - start).count());
        benchmark::DoNotOptimize (block.getReadPointer (0));
    }
    reportBlocks (state, blockNs, rate, blockSize);
}

// The two loudness meters alone, fed as the engine feeds them: their share of the engine's cost.
void loudnessMeters (benchmark::State& state)
{
    juce::ScopedNoDenormals noDenormals;
    const double rate = (double) state.range (0) / 10.0;
    ynd::LoudnessMeter input, output;
    input.prepare (rate);
    output.prepare (rate);
    // Only the output meter has this switched off; in all else both are set up and fed alike.
    output.jumpOnLoud = false;
    juce::AudioBuffer<float> source (2, (int) rate);
    fillNoise (source, 0.25f);
    const auto* l = source.getReadPointer (0);
    const auto* r = source.getReadPointer (1);
    int position = 0;
    // One second of noise goes through both meters first, so timing doesn't start on freshly
    // prepared ones.
    for (int i = 0; i < (int) rate; ++i)
    {
        input.push (l[i], r[i]);
        output.push (l[i], r[i]);
    }
    const int frames = 512;
    std::vector<double> blockNs;
    blockNs.reserve (1 << 20);
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < frames; ++i)
        {
            benchmark::DoNotOptimize (input.push (l[position + i], r[position + i]));
            benchmark::DoNotOptimize (output.push (l[position + i], r[position + i]));
        }
        const auto end = std::chrono::steady_clock::now();
        // Keeps position + frames inside the one-second source: at 48 kHz the highest start is
        // 47487 and the last frame read is 47998.
        position = (position + frames) % ((int) rate - frames);
        if (blockNs.size() < blockNs.capacity())
            blockNs.push_back ((double) std::chrono::duration_cast<std::chrono::nanoseconds> (end - start).count());
    }
    reportBlocks (state, blockNs, rate, frames);
}

// The hosted effects alone, in 32-frame calls as the engine makes them: the
// two rooms of the default type, or the far-distance colour.
using EffectSetting = std::pair<const char*, std::vector<float>>; // key slot, parameter values

// Runs one effect per entry of settings, all created under the same name but with their own slot.
// The reported time per frame is the sum over all of them.
void hostedEffects (benchmark::State& state, std::vector<EffectSetting> settings, const char* name)
{
    juce::ScopedNoDenormals noDenormals;
    const double rate = (double) state.range (0) / 10.0;
    std::vector<std::unique_ptr<halvern::airwindows::Effect>> effects;
    for (const auto& [slot, values] : settings)
    {
        effects.push_back (halvern::airwindows::createEffect (name, { "Yondering", slot }));
        effects.back()->setSampleRate (rate);
        // The place of a value in the list is the index of the parameter it sets.
        for (size_t i = 0; i < values.size(); ++i)
            effects.back()->setParameter ((int) i, values[i]);
    }
    juce::AudioBuffer<float> source (2, (int) rate), work (2, 32);
    fillNoise (source, 0.1f);
    const int frames = 512;
    int position = 0;
    std::vector<double> blockNs;
    blockNs.reserve (1 << 20);
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        // 512 frames make 16 rounds of 32. Within a round the effects run side by side on the same
        // input, not in a chain.
        for (int done = 0; done < frames; done += 32)
            for (auto& effect : effects)
            {
                // The effect writes its output over work, so the input has to be copied in again
                // for the next one; these copies are part of the time.
                work.copyFrom (0, 0, source, 0, position + done, 32);
                work.copyFrom (1, 0, source, 1, position + done, 32);
                effect->processFloat (work.getArrayOfReadPointers(), work.getArrayOfWritePointers(), 32);
            }
        const auto end = std::chrono::steady_clock::now();
        position = (position + frames) % ((int) rate - frames);
        if (blockNs.size() < blockNs.capacity())
            blockNs.push_back ((double) std::chrono::duration_cast<std::chrono::nanoseconds> (end - start).count());
    }
    reportBlocks (state, blockNs, rate, frames);
}

// Registers all 16 pairs of rate and block size, with the rates given times ten as engineBlock
// expects.
void rateAndBlockSizes (benchmark::internal::Benchmark* b)
{
    for (int64_t rate : { 441000, 480000, 960000, 1920000 })
        for (int64_t blockSize : { 32, 128, 512, 1024 })
            b->Args ({ rate, blockSize });
    b->ArgNames ({ "rate_x10", "block" })->MinTime (0.3);
}
} // namespace

BENCHMARK_CAPTURE (engineBlock, defaults, defaults)->Apply (rateAndBlockSizes);
BENCHMARK_CAPTURE (engineBlock, farOutdoors, farOutdoors)->Apply (rateAndBlockSizes);
BENCHMARK_CAPTURE (engineBlock, typeCrossfade, typeCrossfade)->Apply (rateAndBlockSizes);
BENCHMARK_CAPTURE (engineBlock, silence, silence)->Apply (rateAndBlockSizes);
BENCHMARK_CAPTURE (hostedEffects, roomPair,
                   { EffectSetting{ "room.room.dry", { 0.029413f, 1.0f } },
                     EffectSetting{ "room.room.live", { 0.382375f, 1.0f } } },
                   "ClearCoat")
    ->Arg (441000)
    ->Arg (480000)
    ->Arg (960000)
    ->Arg (1920000)
    ->ArgName ("rate_x10")
    ->MinTime (0.3);
BENCHMARK_CAPTURE (hostedEffects, farColour, { EffectSetting{ "farcolour", { 0.0f, 0.5f, 1.0f } } }, "Distance3")
    ->Arg (441000)
    ->Arg (480000)
    ->Arg (960000)
    ->Arg (1920000)
    ->ArgName ("rate_x10")
    ->MinTime (0.3);
BENCHMARK (loudnessMeters)
    ->Arg (441000)
    ->Arg (480000)
    ->Arg (960000)
    ->Arg (1920000)
    ->ArgName ("rate_x10")
    ->MinTime (0.3);

BENCHMARK_MAIN();
