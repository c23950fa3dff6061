#pragma once

#include <cstddef>

namespace yndtest
{
// Counts heap allocations and mutex locks made by this thread while a
// RealtimeWatch is alive (global operator new, malloc and pthread hooks in
// RealtimeHooks.cpp, linked into the test binary).
struct RealtimeCounts
{
    size_t allocations = 0;
    size_t locks = 0;
};

class RealtimeWatch
{
public:
    RealtimeWatch();
    ~RealtimeWatch();
    RealtimeCounts counts() const;
};
} // namespace yndtest
