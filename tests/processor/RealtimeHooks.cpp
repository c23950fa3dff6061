/*
 * Replaces the C allocation functions, pthread_mutex_lock and global new and delete, so that
 * allocations and locks can be counted on a watched thread. Replacements pass the work on to the C
 * library, and freeing is not counted. The flag and counters belong to the thread, not to the
 * watch object, so keep one watch at a time per thread and read it there.
 */
#include "RealtimeHooks.h"

#include <dlfcn.h>
#include <new>
#include <pthread.h>

extern "C" void* __libc_malloc (size_t);
extern "C" void* __libc_calloc (size_t, size_t);
extern "C" void* __libc_realloc (void*, size_t);
extern "C" void __libc_free (void*);

namespace
{
thread_local bool watching = false;
thread_local yndtest::RealtimeCounts seen;

// Must not allocate itself, or it would re-enter the hooks.
void noteAllocation()
{
    if (watching)
        ++seen.allocations;
}
} // namespace

namespace yndtest
{
RealtimeWatch::RealtimeWatch()
{
    seen = {};
    watching = true;
}
RealtimeWatch::~RealtimeWatch() { watching = false; }
RealtimeCounts RealtimeWatch::counts() const { return seen; }
} // namespace yndtest

extern "C" void* malloc (size_t size)
{
    noteAllocation();
    return __libc_malloc (size);
}

extern "C" void* calloc (size_t n, size_t size)
{
    noteAllocation();
    return __libc_calloc (n, size);
}

extern "C" void* realloc (void* p, size_t size)
{
    noteAllocation();
    return __libc_realloc (p, size);
}

extern "C" void free (void* p) { __libc_free (p); }

extern "C" int pthread_mutex_lock (pthread_mutex_t* m)
{
    using Lock = int (*) (pthread_mutex_t*);
    // RTLD_NEXT finds the definition behind this one; calling it by name would recurse.
    static const auto real = reinterpret_cast<Lock> (dlsym (RTLD_NEXT, "pthread_mutex_lock"));
    if (watching)
        ++seen.locks;
    return real (m);
}

void* operator new (size_t size)
{
    noteAllocation();
    // Bypasses the malloc above, which would count one new twice. Zero bytes become one because
    // malloc may return null for zero, which would look like failure here.
    if (void* p = __libc_malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
void* operator new[] (size_t size) { return operator new (size); }
void* operator new (size_t size, const std::nothrow_t&) noexcept
{
    noteAllocation();
    return __libc_malloc (size == 0 ? 1 : size);
}
void* operator new[] (size_t size, const std::nothrow_t& t) noexcept { return operator new (size, t); }
void operator delete (void* p) noexcept { __libc_free (p); }
void operator delete[] (void* p) noexcept { __libc_free (p); }
void operator delete (void* p, size_t) noexcept { __libc_free (p); }
void operator delete[] (void* p, size_t) noexcept { __libc_free (p); }
