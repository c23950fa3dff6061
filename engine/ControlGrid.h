#pragma once

#include <algorithm>
#include <cstdint>

namespace ynd
{
// Splits a run of samples at every multiple of 32 of the running sample
// count, so control updates fall on the same samples however the host cuts
// its blocks. update() runs before each sub-block that starts on the grid.
struct ControlGrid
{
    static constexpr int step = 32;

    template <typename Update, typename Render>
    static void run (int64_t& counter, int numSamples, Update&& update, Render&& render)
    {
        for (int done = 0; done < numSamples;)
        {
            const int phase = (int) (counter & (step - 1));
            const int n = std::min (step - phase, numSamples - done);
            if (phase == 0)
                update();
            render (done, n);
            counter += n;
            done += n;
        }
    }
};
} // namespace ynd
