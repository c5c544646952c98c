/*
 * Keeps heap call counts per thread: a scope zeroes the counters and switches counting on, the
 * allocation hooks raise them, and the end of the scope adds them to the caller's total.
 */
#include "HeapCallCount.h"

namespace
{
thread_local bool counting = false;
thread_local HeapCalls counted;
} // namespace

bool canCountHeapCalls()
{
    return ZARVELIN_HOST_COUNTS_HEAP_CALLS != 0;
}

ScopedHeapCallCount::ScopedHeapCallCount (HeapCalls& totalToAddTo) : total (totalToAddTo)
{
    counted = {};
    counting = true;
}

ScopedHeapCallCount::~ScopedHeapCallCount()
{
    counting = false;
    total.allocations += counted.allocations;
    total.frees += counted.frees;
}

void noteHeapAllocation()
{
    if (counting)
        ++counted.allocations;
}

void noteHeapFree()
{
    if (counting)
        ++counted.frees;
}
