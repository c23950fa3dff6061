// processFloat in the engine's 32-frame calls; reports nanoseconds per stereo frame.
#include "effects/EffectRegistry.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

using namespace halvern::airwindows;

namespace
{
// The two channel buffers and the frame count of each call use this one size.
constexpr int blockFrames = 32;

void processFloatBlocks (benchmark::State& state, const char* name, double sampleRate)
{
    // Creation and the sample rate stay outside the timed loop, so only processing calls are
    // measured.
    auto effect = createEffect (name, { "Yondering", "benchmark" });
    effect->setSampleRate (sampleRate);

    // The fixed seed gives each run the same noise, so timings of separate runs can be compared.
    std::mt19937 generator (1u);
    std::uniform_real_distribution<float> uniform (-0.5f, 0.5f);
    std::vector<float> left (blockFrames), right (blockFrames);
    for (int i = 0; i < blockFrames; ++i)
    {
        left[static_cast<std::size_t> (i)] = uniform (generator);
        right[static_cast<std::size_t> (i)] = uniform (generator);
    }
    std::vector<float> outLeft (blockFrames), outRight (blockFrames);
    const float* in[] = { left.data(), right.data() };
    float* out[] = { outLeft.data(), outRight.data() };

    // Each pass feeds the same 32 frames again, while the effect object lives on from pass to
    // pass.
    for (auto _ : state)
    {
        effect->processFloat (in, out, blockFrames);
        benchmark::DoNotOptimize (outLeft.data());
        // Makes the compiler treat the output samples as written to memory, so it can't drop the
        // work.
        benchmark::ClobberMemory();
    }
    // 1000 iterations count as 32000 frames; the inverted rate below divides elapsed time by that
    // count.
    const auto frames = static_cast<double> (state.iterations()) * blockFrames;
    state.SetItemsProcessed (static_cast<std::int64_t> (frames));
    // Time per stereo frame (printed with its unit, e.g. "350ns").
    state.counters["per_frame"] =
        benchmark::Counter (frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
} // namespace

BENCHMARK_CAPTURE (processFloatBlocks, ClearCoat_48k, "ClearCoat", 48000.0);
BENCHMARK_CAPTURE (processFloatBlocks, ClearCoat_96k, "ClearCoat", 96000.0);
BENCHMARK_CAPTURE (processFloatBlocks, Distance3_48k, "Distance3", 48000.0);

BENCHMARK_MAIN();
