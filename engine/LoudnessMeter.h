#pragma once

#include <ebur128.h>

namespace ynd
{
// A slow, gated running average of a stereo signal's loudness, built on
// libebur128's momentary loudness. Fed one frame at a time on the audio
// thread; analysed in batches of 64 frames until the first reading, then 256.
class LoudnessMeter
{
public:
    LoudnessMeter() = default;
    ~LoudnessMeter();

    // Creates a new libebur128 state for this rate and clears the average.
    void prepare (double newSampleRate);

    // Back to the no-reading state; the libebur128 history is kept.
    void clear();

    // Adds one frame; true when a batch was analysed. Inline, as it runs for
    // every frame; the analysis of a full batch is not.
    bool push (float left, float right)
    {
        frames[2 * count] = left;
        frames[2 * count + 1] = right;
        heardSignal |= (left != 0.0f) | (right != 0.0f);
        ++count;

        const int batch = weight > 0.0 ? maxBatch : firstBatch;
        if (count < batch)
            return false;
        return analyseBatch (batch);
    }

    bool hasReading() const { return weight > 0.0; }

    static constexpr int firstBatch = 64;
    static constexpr int maxBatch = 256;

    bool jumpOnLoud = true;
    bool holdAfterJump = true;
    double sampleRate = 48000.0;
    ebur128_state* state = nullptr;
    float frames[2 * maxBatch]{};
    double energy = 0.0;
    double weight = 0.0;
    double lastEnergy = 0.0;
    double lastBatch = 64.0;
    double holdSamples = 0.0;
    bool jumped = false;
    int count = 0;
    int totalFrames = 0;
    bool heardSignal = false; // the libebur128 state has been given a non-zero frame

private:
    bool analyseBatch (int batch);
    double batchEnergy();
    void updateAverage (double e, int batch);

    LoudnessMeter (const LoudnessMeter&) = delete;
    LoudnessMeter& operator= (const LoudnessMeter&) = delete;
};
} // namespace ynd
