/*
 * Counts heap allocations and mutex locks on a thread while a RealtimeWatch lives there. The
 * replaced entry points note the call in thread-local counters, then pass it on to the C library,
 * so the program behaves as before. The watch clears and switches on the counters of its own
 * thread, which needs no locking between threads.
 */
#include "support/RealtimeHooks.h"

#include <dlfcn.h>
#include <pthread.h>

#include <cerrno>
#include <new>

// The glibc allocator under its internal names. Forwarding here avoids a dlsym lookup, which may
// allocate and so call back into the replaced malloc.
extern "C"
{
    void* __libc_malloc (std::size_t);
    void* __libc_calloc (std::size_t, std::size_t);
    void* __libc_realloc (void*, std::size_t);
    void* __libc_memalign (std::size_t, std::size_t);
    void __libc_free (void*);
}

namespace
{
// Plain thread-locals of static storage: touching them never allocates.
thread_local bool watching = false;
thread_local yndtest::RealtimeCounts seen;

void noteAllocation (std::size_t size)
{
    if (! watching)
        return;
    ++seen.allocations;
    if (size > seen.largestAllocation)
        seen.largestAllocation = size;
}

void noteLock()
{
    if (watching)
        ++seen.locks;
}

using LockFunction = int (*) (pthread_mutex_t*);

// RTLD_NEXT looks past this binary to the next definition; a plain lookup could find the
// replacement and recurse without end.
LockFunction realFunction (const char* name) { return reinterpret_cast<LockFunction> (dlsym (RTLD_NEXT, name)); }
} // namespace

namespace yndtest
{
RealtimeWatch::RealtimeWatch()
{
    // Cleared before counting starts. Keep one watch per thread at a time: a second would clear
    // the first one's counts, and its end would stop the counting for both.
    seen = {};
    watching = true;
}

RealtimeWatch::~RealtimeWatch() { watching = false; }

RealtimeCounts RealtimeWatch::counts() const { return seen; }
} // namespace yndtest

extern "C"
{
    void* malloc (std::size_t n)
    {
        noteAllocation (n);
        return __libc_malloc (n);
    }

    void* calloc (std::size_t count, std::size_t n)
    {
        noteAllocation (count * n);
        return __libc_calloc (count, n);
    }

    void* realloc (void* p, std::size_t n)
    {
        // Counts as one allocation of the full new size, even if the block shrinks or stays in
        // place.
        noteAllocation (n);
        return __libc_realloc (p, n);
    }

    void* memalign (std::size_t alignment, std::size_t n)
    {
        noteAllocation (n);
        return __libc_memalign (alignment, n);
    }

    void* aligned_alloc (std::size_t alignment, std::size_t n)
    {
        noteAllocation (n);
        return __libc_memalign (alignment, n);
    }

    int posix_memalign (void** out, std::size_t alignment, std::size_t n)
    {
        noteAllocation (n);
        *out = __libc_memalign (alignment, n);
        // This call reports failure through its return value, not through errno.
        return *out != nullptr ? 0 : ENOMEM;
    }

    void free (void* p) { __libc_free (p); }

    int pthread_mutex_lock (pthread_mutex_t* m)
    {
        // Looked up on the first call and kept for later ones.
        static const auto real = realFunction ("pthread_mutex_lock");
        noteLock();
        return real (m);
    }

    int pthread_mutex_trylock (pthread_mutex_t* m)
    {
        static const auto real = realFunction ("pthread_mutex_trylock");
        noteLock();
        return real (m);
    }
}

void* operator new (std::size_t n)
{
    // Goes to __libc_malloc rather than malloc, so one new counts once. A request for 0 bytes is
    // noted as 0 but asks for 1, because operator new must not return null on success.
    noteAllocation (n);
    if (void* p = __libc_malloc (n > 0 ? n : 1))
        return p;
    throw std::bad_alloc();
}
void* operator new[] (std::size_t n) { return operator new (n); }
void* operator new (std::size_t n, const std::nothrow_t&) noexcept
{
    noteAllocation (n);
    return __libc_malloc (n > 0 ? n : 1);
}
void* operator new[] (std::size_t n, const std::nothrow_t& t) noexcept { return operator new (n, t); }
void* operator new (std::size_t n, std::align_val_t a)
{
    noteAllocation (n);
    if (void* p = __libc_memalign ((std::size_t) a, n > 0 ? n : 1))
        return p;
    throw std::bad_alloc();
}
void* operator new[] (std::size_t n, std::align_val_t a) { return operator new (n, a); }
// Every form of new above takes its memory from the glibc allocator, aligned or not, so one free
// fits all the deletes.
void operator delete (void* p) noexcept { __libc_free (p); }
void operator delete[] (void* p) noexcept { __libc_free (p); }
void operator delete (void* p, std::size_t) noexcept { __libc_free (p); }
void operator delete[] (void* p, std::size_t) noexcept { __libc_free (p); }
void operator delete (void* p, std::align_val_t) noexcept { __libc_free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { __libc_free (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { __libc_free (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { __libc_free (p); }
