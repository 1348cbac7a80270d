#pragma once

#include <cstddef>
#include <new>

namespace kiln
{

// Memory for the objects each frame walks one by one (nodes, their program states, the pools of quads
// and commands): the process's line heap (LineHeap.h), so that a walk over thousands of nodes does not miss
// the address translation cache at every page. Sizes beyond a chunk come from the global heap. Under the
// address sanitizer it is all the global heap, so that the sanitizer still sees every object.
namespace HotHeap
{
// allocate throws std::bad_alloc when no memory is left; tryAllocate returns null.
void* allocate(std::size_t size);
void* tryAllocate(std::size_t size) noexcept;
void deallocate(void* pointer, std::size_t size) noexcept;
// The process's line heap's reservedBytes and usedBytes (0 when it is the global heap).
std::size_t reservedBytes();
std::size_t usedBytes();
} // namespace HotHeap

// A base whose objects are allocated in the hot heap (class-specific new and sized delete).
struct HotHeapAllocated
{
    static void* operator new(std::size_t size) { return HotHeap::allocate(size); }
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept
    {
        return HotHeap::tryAllocate(size);
    }
    static void operator delete(void* pointer, std::size_t size) noexcept
    {
        HotHeap::deallocate(pointer, size);
    }
};

} // namespace kiln
