// The C library's allocation functions, counted, forwarding to glibc's allocator. Every other
// allocation function of glibc (operator new of the C++ library among them) ends up in these.

#include "HeapCallCount.h"

#include <cerrno>
#include <cstddef>

extern "C"
{
void* __libc_malloc (size_t size);
void* __libc_calloc (size_t count, size_t size);
void* __libc_realloc (void* pointer, size_t size);
void* __libc_memalign (size_t alignment, size_t size);
void __libc_free (void* pointer);

void* malloc (size_t size) noexcept
{
    noteHeapAllocation();
    return __libc_malloc (size);
}

void* calloc (size_t count, size_t size) noexcept
{
    noteHeapAllocation();
    return __libc_calloc (count, size);
}

void* realloc (void* pointer, size_t size) noexcept
{
    noteHeapAllocation();
    return __libc_realloc (pointer, size);
}

void* memalign (size_t alignment, size_t size) noexcept
{
    noteHeapAllocation();
    return __libc_memalign (alignment, size);
}

void* aligned_alloc (size_t alignment, size_t size) noexcept
{
    noteHeapAllocation();
    return __libc_memalign (alignment, size);
}

int posix_memalign (void** result, size_t alignment, size_t size) noexcept
{
    if (alignment % sizeof (void*) != 0 || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    noteHeapAllocation();
    *result = __libc_memalign (alignment, size);
    return *result == nullptr && size != 0 ? ENOMEM : 0;
}

void free (void* pointer) noexcept
{
    if (pointer != nullptr)
        noteHeapFree();
    __libc_free (pointer);
}
}
