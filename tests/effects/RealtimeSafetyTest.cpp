// Counts heap allocations and mutex locks made on the audio path through the
// allocator and mutex hooks linked into this binary.
#include "StereoSignal.h"
#include "support/RealtimeHooks.h"

#include "effects/ClearCoat/ClearCoat.h"
#include "effects/EffectRegistry.h"

#include <gtest/gtest.h>

#include <mutex>


using namespace halvern::airwindows;

struct RunCase
{
    const char* name;
    double sampleRate;
};

class AudioPath : public ::testing::TestWithParam<RunCase>
{
};

TEST_P (AudioPath, ProcessingAllocatesNothingAndTakesNoLock)
{
    auto effect = createEffect (GetParam().name, { "Yondering", "room.outdoors.live" });
    ASSERT_NE (effect, nullptr);
    effect->setSampleRate (GetParam().sampleRate);
    const auto input = StereoSignal<float>::noise (32, 0.5);
    StereoSignal<float> output (32);
    StereoSignal<double> buffer (32);
    const float* in[] = { input.left.data(), input.right.data() };
    float* out[] = { output.left.data(), output.right.data() };
    double* inPlace[] = { buffer.left.data(), buffer.right.data() };

    // Started only after the effect, the signals and the pointer arrays exist, because building
    // them allocates and would spoil the zero counts expected below.
    yndtest::RealtimeWatch watch;
    for (int call = 0; call < 10000; ++call)
    {
        // Ten of the 10000 calls move parameter 0 in steps of 0.1, so call 3000 sets 0.3. The
        // change is made while the watch runs, so it must not allocate or lock either.
        if (call % 1000 == 0)
            effect->setParameter (0, static_cast<float> (call) / 10000.0f); // ClearCoat changes program
        effect->processFloat (in, out, 32);
        // Runs in place: input and output are the same arrays. The buffer starts as zeros and each
        // later call works on the output of the one before.
        effect->processDouble (inPlace, inPlace, 32);
    }
    EXPECT_EQ (watch.counts().allocations, 0u);
    EXPECT_EQ (watch.counts().locks, 0u);
}

INSTANTIATE_TEST_SUITE_P (Effects, AudioPath,
                          ::testing::Values (RunCase{ "ClearCoat", 48000.0 }, RunCase{ "ClearCoat", 192000.0 },
                                             RunCase{ "Distance3", 48000.0 }));

TEST (Instance, IsOneHeapBlockHoldingTheEffect)
{
    const EffectKey key{ "Yondering", "room.room.dry" };
    createEffect ("ClearCoat", key); // fills the registry first
    yndtest::RealtimeWatch watch;
    auto effect = createEffect ("ClearCoat", key);
    // The two checks belong together. One allocation, at least as large as the ClearCoat object,
    // means its state lies in that same block and not in separately allocated pieces.
    EXPECT_EQ (watch.counts().allocations, 1u);
    EXPECT_GE (watch.counts().largestAllocation, sizeof (fx_ClearCoat::ClearCoat));
}
