// What the animated views cost on the message thread: the one-off render at a
// new pixel scale, and the per-frame work once the caches are built (a new
// lamp or title picture on a quantised change, and a cache hit).
#include "editor/LampLeaf.h"
#include "editor/LogoView.h"
#include "ui/FontPair.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
motion::SceneAssets& assets()
{
    static motion::SceneAssets shared;
    return shared;
}

const tessel::FontPair& fonts()
{
    static const auto pair = tessel::FontPair::fromEmbeddedFonts();
    return pair;
}

void lampFirstPaintAtNewScale (benchmark::State& state)
{
    motion::LampLeaf lamps (assets(), { 472, 180, 134, 172 });
    lamps.setState (2.0f, 0.5f, true);
    float scale = 2.0f;
    for (auto _ : state)
    {
        scale = scale == 2.0f ? 1.5f : 2.0f; // every call renders at a new scale
        benchmark::DoNotOptimize (lamps.composedPicture (scale).getPixelData());
    }
}

void lampNewPicture (benchmark::State& state)
{
    motion::LampLeaf lamps (assets(), { 472, 180, 134, 172 });
    lamps.composedPicture (2.0f);
    int key = 0;
    for (auto _ : state)
    {
        // Walk through all 333 keys, more than the cache holds, so each call composes one picture.
        ++key;
        lamps.setState ((float) (key % 37) / 4.0f, (float) ((key / 37) % 9) / 8.0f, true);
        benchmark::DoNotOptimize (lamps.composedPicture (2.0f).getPixelData());
    }
}

void lampCachedPicture (benchmark::State& state)
{
    motion::LampLeaf lamps (assets(), { 472, 180, 134, 172 });
    lamps.setState (3.0f, 0.75f, true);
    lamps.composedPicture (2.0f);
    for (auto _ : state)
        benchmark::DoNotOptimize (lamps.composedPicture (2.0f).getPixelData());
}

void logoFirstPaintAtNewScale (benchmark::State& state)
{
    motion::LogoView logo (assets(), fonts(), "Yondering Effect");
    logo.setBounds (284, 44, 392, 110);
    float scale = 2.0f;
    for (auto _ : state)
    {
        scale = scale == 2.0f ? 1.5f : 2.0f;
        benchmark::DoNotOptimize (logo.picture (0, scale).getPixelData());
    }
}

void logoNewLevelPicture (benchmark::State& state)
{
    motion::LogoView logo (assets(), fonts(), "Yondering Effect");
    logo.setBounds (284, 44, 392, 110);
    logo.picture (0, 2.0f);
    float scale = 2.0f;
    int step = 0;
    for (auto _ : state)
    {
        if (++step == 9)
        {
            // All nine made: start over at a nudged scale (not timed).
            state.PauseTiming();
            step = 1;
            scale = scale == 2.0f ? 2.0001f + 0.001f : 2.0f;
            logo.picture (0, scale);
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize (logo.picture (step, scale).getPixelData());
    }
}

void sceneAtOtherScale (benchmark::State& state)
{
    // Drawing the scene from its cached resampled copy, as the editor's background does each repaint.
    juce::Image target (juce::Image::RGB, 1440, 900, false);
    juce::Graphics g (target);
    g.addTransform (juce::AffineTransform::scale (1.5f));
    assets().drawScene (g, {});
    for (auto _ : state)
        assets().drawScene (g, {});
}
} // namespace

BENCHMARK (lampFirstPaintAtNewScale)->Unit (benchmark::kMillisecond);
BENCHMARK (lampNewPicture)->Unit (benchmark::kMicrosecond);
BENCHMARK (lampCachedPicture)->Unit (benchmark::kMicrosecond);
BENCHMARK (logoFirstPaintAtNewScale)->Unit (benchmark::kMillisecond);
BENCHMARK (logoNewLevelPicture)->Unit (benchmark::kMicrosecond);
BENCHMARK (sceneAtOtherScale)->Unit (benchmark::kMillisecond);

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
