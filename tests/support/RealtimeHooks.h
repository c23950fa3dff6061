#pragma once

#include <cstddef>

namespace yndtest
{
// What the watched thread did while a RealtimeWatch was alive: heap
// allocations (malloc and friends, every global operator new) and mutex locks.
struct RealtimeCounts
{
    std::size_t allocations = 0;
    std::size_t locks = 0;
    std::size_t largestAllocation = 0;
};

// Linking RealtimeHooks.cpp replaces the allocator entry points, the global
// operator new and pthread_mutex_lock / trylock for the whole test binary; only
// calls on a thread with a live watch are counted. Not for sanitizer builds,
// whose runtimes own the same entry points.
class RealtimeWatch
{
public:
    RealtimeWatch();
    ~RealtimeWatch();
    RealtimeCounts counts() const;

    RealtimeWatch (const RealtimeWatch&) = delete;
    RealtimeWatch& operator= (const RealtimeWatch&) = delete;
};
} // namespace yndtest
