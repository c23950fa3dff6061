// The editor's timer takes the engine's meter values while the audio thread
// renders: the peaks and the distance are the only data the two share.

#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
TEST (EngineMeters, EditorThreadTakesThePeaksWhileTheAudioThreadRenders)
{
    ynd::EngineParameters p;
    p.distance = 0.0f;
    p.mix = 0.0f; // output = input, so the output peak is bounded by the input's
    ynd::DistanceEngine engine;
    engine.prepare (48000.0, 256, 2, p);

    std::atomic<bool> done{ false };
    float largestInput = 0.0f, largestOutput = 0.0f, smallestMetres = 1000.0f, largestMetres = 0.0f;
    std::thread editor (
        [&]
        {
            while (! done.load())
            {
                for (int c = 0; c < 2; ++c)
                {
                    largestInput = std::max (largestInput, engine.inputPeak[c].exchange (0.0f));
                    largestOutput = std::max (largestOutput, engine.outputPeak[c].exchange (0.0f));
                }
                const float metres = engine.distanceMetres.load();
                smallestMetres = std::min (smallestMetres, metres);
                largestMetres = std::max (largestMetres, metres);
                std::this_thread::yield();
            }
        });

    juce::AudioBuffer<float> block (2, 256);
    for (int k = 0; k < 200; ++k)
    {
        enginetest::fillNoise (block, 0.5f, (uint32_t) k + 1);
        p.distance = (float) (k % 50) / 49.0f;
        engine.process (block, p);
    }
    done = true;
    editor.join();

    EXPECT_GT (largestInput, 0.0f);
    EXPECT_LE (largestInput, 0.5f);
    EXPECT_LE (largestOutput, 0.5f);
    EXPECT_GE (smallestMetres, 0.5f);
    EXPECT_LE (largestMetres, 100.0f);
}
} // namespace
