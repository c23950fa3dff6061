// Counts heap allocations and mutex locks made while a probe is armed, by
// replacing the allocation functions and pthread_mutex_lock in this binary.
#include "StereoSignal.h"

#include "effects/ClearCoat/ClearCoat.h"
#include "effects/EffectRegistry.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <dlfcn.h>
#include <new>
#include <pthread.h>

extern "C" void* __libc_malloc (std::size_t);
extern "C" void* __libc_calloc (std::size_t, std::size_t);
extern "C" void* __libc_realloc (void*, std::size_t);
extern "C" void __libc_free (void*);

namespace
{
std::atomic<bool> armed{ false };
std::atomic<int> allocations{ 0 };
std::atomic<int> locks{ 0 };
std::atomic<std::size_t> largest{ 0 };

void noteAllocation (std::size_t size)
{
    if (!armed.load (std::memory_order_relaxed))
        return;
    ++allocations;
    if (size > largest)
        largest = size;
}

struct Probe
{
    Probe()
    {
        allocations = 0;
        locks = 0;
        largest = 0;
        armed = true;
    }
    ~Probe() { armed = false; }
};
} // namespace

extern "C"
{
    void* malloc (std::size_t size)
    {
        noteAllocation (size);
        return __libc_malloc (size);
    }

    void* calloc (std::size_t count, std::size_t size)
    {
        noteAllocation (count * size);
        return __libc_calloc (count, size);
    }

    void* realloc (void* pointer, std::size_t size)
    {
        noteAllocation (size);
        return __libc_realloc (pointer, size);
    }

    void free (void* pointer) { __libc_free (pointer); }

    int pthread_mutex_lock (pthread_mutex_t* mutex)
    {
        using Lock = int (*) (pthread_mutex_t*);
        static const auto real = reinterpret_cast<Lock> (dlsym (RTLD_NEXT, "pthread_mutex_lock"));
        if (armed.load (std::memory_order_relaxed))
            ++locks;
        return real (mutex);
    }
}

void* operator new (std::size_t size)
{
    noteAllocation (size);
    if (auto* pointer = __libc_malloc (size == 0 ? 1 : size))
        return pointer;
    throw std::bad_alloc();
}

void* operator new[] (std::size_t size) { return operator new (size); }
void operator delete (void* pointer) noexcept { __libc_free (pointer); }
void operator delete[] (void* pointer) noexcept { __libc_free (pointer); }
void operator delete (void* pointer, std::size_t) noexcept { __libc_free (pointer); }
void operator delete[] (void* pointer, std::size_t) noexcept { __libc_free (pointer); }

using namespace halvern::airwindows;

TEST (RealtimeSafety, ProbeSeesAllocationsAndLocks)
{
    std::mutex mutex;
    Probe probe;
    auto* value = new int (3);
    delete value;
    mutex.lock();
    mutex.unlock();
    EXPECT_EQ (allocations.load(), 1);
    EXPECT_EQ (locks.load(), 1);
}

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

    Probe probe;
    for (int call = 0; call < 10000; ++call)
    {
        if (call % 1000 == 0)
            effect->setParameter (0, static_cast<float> (call) / 10000.0f); // ClearCoat changes program
        effect->processFloat (in, out, 32);
        effect->processDouble (inPlace, inPlace, 32);
    }
    EXPECT_EQ (allocations.load(), 0);
    EXPECT_EQ (locks.load(), 0);
}

INSTANTIATE_TEST_SUITE_P (Effects, AudioPath,
                          ::testing::Values (RunCase{ "ClearCoat", 48000.0 }, RunCase{ "ClearCoat", 192000.0 },
                                             RunCase{ "Distance3", 48000.0 }));

TEST (Instance, IsOneHeapBlockHoldingTheEffect)
{
    const EffectKey key{ "Yondering", "room.room.dry" };
    createEffect ("ClearCoat", key); // fills the registry first
    Probe probe;
    auto effect = createEffect ("ClearCoat", key);
    EXPECT_EQ (allocations.load(), 1);
    EXPECT_GE (largest.load(), sizeof (fx_ClearCoat::ClearCoat));
}
