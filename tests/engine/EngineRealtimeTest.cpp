// Counts every heap allocation and mutex lock made on the thread that runs
// processBlock. The hooks replace the C allocator entry points, the global
// operator new and pthread_mutex_lock for the whole test binary.

#include "processor/ParameterIds.h"
#include "processor/YNDProcessor.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <pthread.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <new>
#include <random>

namespace
{
std::atomic<long> allocations{ 0 };
std::atomic<long> locks{ 0 };
thread_local bool watching = false;

void noteAllocation()
{
    if (watching)
        allocations.fetch_add (1, std::memory_order_relaxed);
}

using LockFunction = int (*) (pthread_mutex_t*);
LockFunction realLock = nullptr;
LockFunction realTryLock = nullptr;

struct ResolveLocks
{
    ResolveLocks()
    {
        realLock = (LockFunction) dlsym (RTLD_NEXT, "pthread_mutex_lock");
        realTryLock = (LockFunction) dlsym (RTLD_NEXT, "pthread_mutex_trylock");
    }
} resolveLocks;

struct Watch
{
    Watch() { watching = true; }
    ~Watch() { watching = false; }
};
} // namespace

extern "C"
{
    void* __libc_malloc (size_t);
    void* __libc_calloc (size_t, size_t);
    void* __libc_realloc (void*, size_t);
    void* __libc_memalign (size_t, size_t);

    void* malloc (size_t n)
    {
        noteAllocation();
        return __libc_malloc (n);
    }
    void* calloc (size_t count, size_t n)
    {
        noteAllocation();
        return __libc_calloc (count, n);
    }
    void* realloc (void* p, size_t n)
    {
        noteAllocation();
        return __libc_realloc (p, n);
    }
    void* memalign (size_t alignment, size_t n)
    {
        noteAllocation();
        return __libc_memalign (alignment, n);
    }
    void* aligned_alloc (size_t alignment, size_t n)
    {
        noteAllocation();
        return __libc_memalign (alignment, n);
    }
    int posix_memalign (void** out, size_t alignment, size_t n)
    {
        noteAllocation();
        *out = __libc_memalign (alignment, n);
        return *out != nullptr ? 0 : ENOMEM;
    }
    int pthread_mutex_lock (pthread_mutex_t* m)
    {
        if (watching)
            locks.fetch_add (1, std::memory_order_relaxed);
        return realLock (m);
    }
    int pthread_mutex_trylock (pthread_mutex_t* m)
    {
        if (watching)
            locks.fetch_add (1, std::memory_order_relaxed);
        return realTryLock (m);
    }
}

void* operator new (size_t n)
{
    noteAllocation();
    if (void* p = __libc_malloc (n > 0 ? n : 1))
        return p;
    throw std::bad_alloc();
}
void* operator new[] (size_t n) { return operator new (n); }
void* operator new (size_t n, const std::nothrow_t&) noexcept
{
    noteAllocation();
    return __libc_malloc (n > 0 ? n : 1);
}
void* operator new[] (size_t n, const std::nothrow_t& t) noexcept { return operator new (n, t); }
void* operator new (size_t n, std::align_val_t a)
{
    noteAllocation();
    if (void* p = __libc_memalign ((size_t) a, n > 0 ? n : 1))
        return p;
    throw std::bad_alloc();
}
void* operator new[] (size_t n, std::align_val_t a) { return operator new (n, a); }
void operator delete (void* p) noexcept { free (p); }
void operator delete[] (void* p) noexcept { free (p); }
void operator delete (void* p, size_t) noexcept { free (p); }
void operator delete[] (void* p, size_t) noexcept { free (p); }
void operator delete (void* p, std::align_val_t) noexcept { free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { free (p); }
void operator delete (void* p, size_t, std::align_val_t) noexcept { free (p); }
void operator delete[] (void* p, size_t, std::align_val_t) noexcept { free (p); }

namespace
{
TEST (AllocationHooks, SeeAllocationsAndLocksOnTheWatchedThread)
{
    allocations = 0;
    locks = 0;
    std::mutex mutex;
    {
        Watch watch;
        delete new int (1);
        free (malloc (16));
        std::lock_guard<std::mutex> hold (mutex);
    }
    EXPECT_EQ (allocations.load(), 2);
    EXPECT_EQ (locks.load(), 1);
}

struct LayoutCase
{
    const char* name;
    juce::AudioChannelSet channels;
};

class EngineRealtimeTest : public ::testing::TestWithParam<LayoutCase>
{
protected:
    void set (const char* id, float plain)
    {
        auto* parameter = processor.apvts.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plain));
    }

    // Moves every control in its own rhythm, so calls see glides, type
    // crossfades, bypass fades, follow pushes and the far-distance colour.
    void moveParameters (int call)
    {
        set (ynd::ids::distance, (float) ((call * 7) % 101) / 100.0f);
        if (call % 37 == 0)
            set (ynd::ids::type, (float) ((call / 37) % 3));
        if (call % 53 == 0)
            set (ynd::ids::bypass, (call / 53) % 2 == 1 ? 1.0f : 0.0f);
        if (call % 41 == 0)
            set (ynd::ids::follow, (call / 41) % 2 == 1 ? 1.0f : 0.0f);
        if (call % 67 == 0)
            set (ynd::ids::levelLock, (call / 67) % 2 == 0 ? 1.0f : 0.0f);
        set (ynd::ids::space, call % 400 < 100 ? 0.0f : (float) (call % 11) / 10.0f);
        set (ynd::ids::mix, (float) (call % 5) / 4.0f);
        set (ynd::ids::input, (float) ((call % 9) * 6 - 24));
        set (ynd::ids::output, (float) ((call % 7) * 4 - 12));
    }

    YNDProcessor processor;
};

TEST_P (EngineRealtimeTest, ProcessBlockNeitherAllocatesNorLocks)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (GetParam().channels);
    layout.outputBuses.add (GetParam().channels);
    ASSERT_TRUE (processor.setBusesLayout (layout));
    processor.prepareToPlay (48000.0, 4096);

    const int channels = GetParam().channels.size();
    juce::AudioBuffer<float> storage (channels, 4096);
    juce::MidiBuffer midi;
    std::mt19937 random (5);
    const int fixedSizes[] = { 1, 2, 31, 32, 33, 100, 512, 1024, 4095, 4096 };

    allocations = 0;
    locks = 0;
    for (int call = 0; call < 2500; ++call)
    {
        moveParameters (call);
        const int n = call < 10 ? fixedSizes[call] : 1 + (int) (random() % (call % 25 == 0 ? 4096 : 300));
        for (int ch = 0; ch < channels; ++ch)
            for (int i = 0; i < n; ++i)
                storage.setSample (ch, i, call % 13 == 0 ? 0.0f : (float) ((int) (random() % 2001) - 1000) / 2000.0f);
        if (call % 97 == 0)
            storage.setSample (0, 0, std::numeric_limits<float>::quiet_NaN());
        juce::AudioBuffer<float> block (storage.getArrayOfWritePointers(), channels, 0, n);

        Watch watch;
        processor.processBlock (block, midi);
    }
    EXPECT_EQ (allocations.load(), 0);
    EXPECT_EQ (locks.load(), 0);
    processor.releaseResources();
}

INSTANTIATE_TEST_SUITE_P (Layouts, EngineRealtimeTest,
                          ::testing::Values (LayoutCase{ "Stereo", juce::AudioChannelSet::stereo() },
                                             LayoutCase{ "Mono", juce::AudioChannelSet::mono() }),
                          [] (const auto& info) { return std::string (info.param.name); });
} // namespace
