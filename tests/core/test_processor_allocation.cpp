// Counts the heap allocations of the calling thread while a flag is set, by replacing the global
// allocation functions of this test binary.

#include "processor_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

using namespace processor_test;

namespace
{
// Each replaced form of operator new ends in one of two helpers that raise a per-thread count
// while a per-thread flag is set. An AllocationCounter holds that flag up for its lifetime. The
// first test shows that the count moves at all; the second drives the processor through blocks,
// parameter changes and a new sample rate and expects zero. Setup, test buffers and the first
// block have to come before the counter is built, or they would be counted too.
thread_local bool countingAllocations = false;
thread_local int allocationCount = 0;

// Counts the request before it is tried, so a failed one counts as well. Size 0 becomes 1 because
// malloc (0) may return null, which callers would take for a failure.
void* allocateOrNull (std::size_t size) noexcept
{
    if (countingAllocations)
        ++allocationCount;
    return std::malloc (size == 0 ? 1 : size);
}

void* allocate (std::size_t size)
{
    if (void* p = allocateOrNull (size))
        return p;
    throw std::bad_alloc();
}

// aligned_alloc wants a size that is a multiple of the alignment, so the size is rounded up: 20
// bytes at alignment 16 give (20 + 15) / 16 * 16 = 32.
void* allocateAlignedOrNull (std::size_t size, std::align_val_t alignment) noexcept
{
    if (countingAllocations)
        ++allocationCount;
    const auto align = static_cast<std::size_t> (alignment);
    return std::aligned_alloc (align, (size + align - 1) / align * align);
}

void* allocateAligned (std::size_t size, std::align_val_t alignment)
{
    if (void* p = allocateAlignedOrNull (size, alignment))
        return p;
    throw std::bad_alloc();
}

// Use one at a time per thread: a second one would reset the count, and the first to be destroyed
// would stop the counting for both.
class AllocationCounter
{
public:
    AllocationCounter() { allocationCount = 0; countingAllocations = true; }
    ~AllocationCounter() { countingAllocations = false; }
    int count() const { return allocationCount; }
};
} // namespace

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void* operator new (std::size_t size, std::align_val_t alignment) { return allocateAligned (size, alignment); }
void* operator new[] (std::size_t size, std::align_val_t alignment) { return allocateAligned (size, alignment); }
// The nothrow forms too, so that nothing this binary frees with free() comes from another allocator
// (AddressSanitizer supplies its own of every form not replaced here).
void* operator new (std::size_t size, const std::nothrow_t&) noexcept { return allocateOrNull (size); }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { return allocateOrNull (size); }
void operator delete (void* p, const std::nothrow_t&) noexcept { std::free (p); }
void operator delete[] (void* p, const std::nothrow_t&) noexcept { std::free (p); }
void* operator new (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept { return allocateAlignedOrNull (size, alignment); }
void* operator new[] (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept { return allocateAlignedOrNull (size, alignment); }
void operator delete (void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free (p); }
void operator delete[] (void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free (p); }
// Both malloc and aligned_alloc memory goes back through free, which needs neither size nor
// alignment and accepts null, so the delete forms can all share it.
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }
void operator delete (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }

TEST (ProcessorAllocation, TheCounterSeesAnAllocation)
{
    AllocationCounter counter;
    auto value = std::make_unique<int> (3);
    EXPECT_EQ (counter.count(), 1);
}

TEST (ProcessorAllocation, ProcessingAndParameterChangesAllocateNothingAfterTheFirstBlock)
{
    const double rate = 48000.0;
    ZarvelinOruAudioProcessor processor;
    ASSERT_TRUE (prepare (processor, 2, 2, rate));
    applyBusyPatch (processor, 0);
    auto signal = testSignal (2, 4096, rate, 0.9f);
    juce::AudioBuffer<float> block (2, 64);
    juce::MidiBuffer midi;
    float meterReadings[8];

    // Each call starts again at the beginning of the signal; the longest run, 20 blocks, reads up
    // to sample 1280.
    auto runBlocks = [&] (int count) {
        for (int b = 0; b < count; ++b)
        {
            for (int c = 0; c < 2; ++c)
                block.copyFrom (c, 0, signal, c, (b * 64) % 4032, 64);
            processor.processBlock (block, midi);
        }
    };
    runBlocks (1);

    AllocationCounter counter;
    runBlocks (20);
    for (int type = 0; type < 14; ++type)
    {
        for (int engineIndex : { P::lowEngine, P::midEngine, P::highEngine })
            setChoice (processor, engineIndex, type);
        setChoice (processor, P::filterType, type % P::numFilterTypes);
        setChoice (processor, P::mode, type % 2);
        // Spreads the values from 0 to 0.91 in steps of 0.07 and shifts them with each type: index
        // 12 gets 0.84 for type 0 and 0.07 for type 3.
        for (int index = 0; index < 27; ++index)
            processor.setParameter (index, 0.07f * (float) ((index + type) % 14));
        runBlocks (3);
        processor.getMeterValues (meterReadings[0], meterReadings[1], meterReadings[2], meterReadings[3],
                                  meterReadings[4], meterReadings[5], meterReadings[6], meterReadings[7]);
    }
    // Read before the rate change, so that a failure tells which part allocated.
    const int duringSteadyRate = counter.count();

    // Clearing the flag only pauses the count. What the host-side call allocates is left out,
    // while the blocks after it add to the same total.
    countingAllocations = false;
    processor.setRateAndBufferSizeDetails (96000.0, 64);
    countingAllocations = true;
    runBlocks (5);
    EXPECT_EQ (duringSteadyRate, 0);
    EXPECT_EQ (counter.count(), 0);
}
