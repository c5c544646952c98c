#pragma once

// Counts the heap allocations and frees that the calling thread makes while a ScopedHeapCallCount
// lives. The C library's allocation functions are replaced in this executable (HeapCallHooks.cpp),
// so a loaded plug-in's allocations, through operator new or malloc, are counted too. Builds
// with sanitizers keep the sanitizers' allocator and count nothing.

struct HeapCalls
{
    long allocations = 0;
    long frees = 0;
};

bool canCountHeapCalls();

class ScopedHeapCallCount
{
public:
    explicit ScopedHeapCallCount (HeapCalls& total);
    ~ScopedHeapCallCount();

    ScopedHeapCallCount (const ScopedHeapCallCount&) = delete;
    ScopedHeapCallCount& operator= (const ScopedHeapCallCount&) = delete;

private:
    HeapCalls& total;
};

// Called by the replaced allocation functions.
void noteHeapAllocation();
void noteHeapFree();
