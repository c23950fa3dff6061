#pragma once

namespace ynd
{
// One block's control values, taken from the parameter tree by the processor
// and handed to the distance engine; the editor reads the same record.
struct EngineParameters
{
    float distance = 0.35f;
    float space = 0.4f;
    int type = 0;
    bool levelLock = true;
    bool follow = false;
    float mix = 1.0f;
    float inputDb = 0.0f;
    float outputDb = 0.0f;
    bool bypass = false;
};
} // namespace ynd
