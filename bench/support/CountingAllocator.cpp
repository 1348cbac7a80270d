/*
 * Counts calls to the replaced global operator new in one atomic, whether or not they succeed;
 * frees leave the count unchanged.
 */
#include "bench/support/CountingAllocator.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
std::atomic<long long> allocations{0};
} // namespace

long long CountedAllocations()
{
    return allocations.load(std::memory_order_relaxed);
}

// Replaces the global allocator to count allocations made while notifying.
void* operator new(std::size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would be taken here for exhausted memory.
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept
{
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}
