// What the window costs on the message thread: a full paint of the canvas at
// pixel scale 1 and 2 once its picture caches are built, and one tick of the
// 30-per-second repaint timer while sound plays (meters, strip, lamps and
// glow changing): alone, with the frame it causes (the areas it marks
// dirty), and with every view it touches painted whole (an upper bound).
#include "editor/TesselEditor.h"
#include "processor/YNDProcessor.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <cstdlib>

namespace
{
// Keeps the benchmark away from the user's settings file.
struct Window
{
    Window()
    {
        TesselEditor::settingsFileOverride = settings.getFile();
        processor.prepareToPlay (48000.0, 512);
        editor = std::make_unique<TesselEditor> (processor);
        editor->windowShowing = [] { return true; };
        editor->displayScale = [] { return 1.0; };
        editor->clock = [this] { return now; };
        editor->updateTimerRate();
    }
    ~Window()
    {
        editor.reset();
        TesselEditor::settingsFileOverride = juce::File();
    }

    juce::TemporaryFile settings;
    YNDProcessor processor;
    std::unique_ptr<TesselEditor> editor;
    double now = 1000.0;
};

void paintAll (TesselEditor& editor, juce::Image& image, float scale)
{
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    editor.paintEntireComponent (g, true);
}

void fullPaint (benchmark::State& state)
{
    const float scale = (float) state.range (0);
    Window w;
    juce::Image image (juce::Image::ARGB, juce::roundToInt (960 * scale), juce::roundToInt (600 * scale), true);
    paintAll (*w.editor, image, scale); // builds the picture caches at this scale
    for (auto _ : state)
    {
        paintAll (*w.editor, image, scale);
        benchmark::DoNotOptimize (image.getPixelData());
    }
}

// The engine's published values as a voice moves: peaks rise and fall, the
// distance drifts across the lamps.
void feed (YNDProcessor& p, int frame)
{
    const float level = 0.05f + 0.45f * (0.5f + 0.5f * (float) std::sin (frame * 0.37));
    for (int ch = 0; ch < 2; ++ch)
    {
        p.engine.inputPeak[ch] = level;
        p.engine.outputPeak[ch] = level * 0.8f;
    }
    p.engine.distanceMetres = 2.0f + 40.0f * (0.5f + 0.5f * (float) std::sin (frame * 0.05));
}

void steadyTick (benchmark::State& state)
{
    Window w;
    int frame = 0;
    for (auto _ : state)
    {
        feed (w.processor, frame++);
        w.now += 1000.0 / 30.0;
        w.editor->timerCallback();
    }
}

// A tick plus painting the views it changes (meters, strip, lamps, title),
// each whole, at pixel scale 2: an upper bound of the frame it causes.
void steadyTickRepaintingWholeViews (benchmark::State& state)
{
    Window w;
    auto& e = *w.editor;
    const float scale = 2.0f;
    juce::Image image (juce::Image::ARGB, 1920, 1200, true);
    paintAll (e, image, scale);
    const std::initializer_list<juce::Component*> views { &e.inMeter, &e.outMeter, &e.distanceStrip, e.lamps.get(),
                                                          &e.logo };
    int frame = 0;
    for (auto _ : state)
    {
        feed (w.processor, frame++);
        w.now += 1000.0 / 30.0;
        e.timerCallback();
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        for (auto* view : views)
        {
            juce::Graphics::ScopedSaveState saved (g);
            g.setOrigin (view->getPosition());
            view->paintEntireComponent (g, true);
        }
        benchmark::DoNotOptimize (image.getPixelData());
    }
}
// Collects what the window asks to repaint, as a host window's peer would.
struct DirtyRegion : juce::CachedComponentImage
{
    void paint (juce::Graphics&) override {}
    bool invalidateAll() override
    {
        all = true;
        return false;
    }
    bool invalidate (const juce::Rectangle<int>& area) override
    {
        region.add (area);
        return false;
    }
    void releaseResources() override {}

    juce::RectangleList<int> region;
    bool all = false;
};

// A tick and the frame it causes: the window painted at pixel scale 2 within
// the areas the tick marked dirty, as the host's window would repaint them.
void steadyTickAndFrame (benchmark::State& state)
{
    Window w;
    auto& e = *w.editor;
    const float scale = 2.0f;
    juce::Image image (juce::Image::ARGB, 1920, 1200, true);
    paintAll (e, image, scale);
    e.setVisible (true);
    auto* dirty = new DirtyRegion();
    e.setCachedComponentImage (dirty); // owned by the window
    int frame = 0;
    double dirtyPixels = 0.0;
    for (auto _ : state)
    {
        feed (w.processor, frame++);
        w.now += 1000.0 / 30.0;
        dirty->region.clear();
        dirty->all = false;
        e.timerCallback();

        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        if (! dirty->all)
            g.reduceClipRegion (dirty->region);
        if (dirty->all || ! dirty->region.isEmpty())
            e.paintEntireComponent (g, true);
        for (const auto& r : dirty->region)
            dirtyPixels += (double) r.getWidth() * r.getHeight();
        benchmark::DoNotOptimize (image.getPixelData());
    }
    state.counters["dirty_canvas_px"] = benchmark::Counter (dirtyPixels, benchmark::Counter::kAvgIterations);
}
} // namespace

BENCHMARK (steadyTickAndFrame)->Unit (benchmark::kMicrosecond);
BENCHMARK (fullPaint)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);
BENCHMARK (steadyTick)->Unit (benchmark::kMicrosecond);
BENCHMARK (steadyTickRepaintingWholeViews)->Unit (benchmark::kMicrosecond);

int main (int argc, char** argv)
{
    // Rendering needs no display; without one named JUCE would try display :0.
    if (const char* display = std::getenv ("DISPLAY"); display == nullptr || *display == '\0')
        setenv ("DISPLAY", ":65432", 1);
    juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
