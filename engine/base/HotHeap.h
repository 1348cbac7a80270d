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
// tryAllocate for a nothrow new, noting the size for deallocateNoted: when a constructor under a nothrow
// new throws, the language gives its memory back through a deallocation that is told no size.
void* tryAllocateNoted(std::size_t size) noexcept;
void deallocateNoted(void* pointer) noexcept;
// The process's line heap's reservedBytes (0 when it is the global heap) and usedBytes (there, what was
// handed out and not given back, counted in lines as the line heap counts it).
std::size_t reservedBytes();
std::size_t usedBytes();
} // namespace HotHeap

// A base whose objects are allocated in the hot heap (class-specific new and sized delete).
struct HotHeapAllocated
{
    static void* operator new(std::size_t size) { return HotHeap::allocate(size); }
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept
    {
        return HotHeap::tryAllocateNoted(size);
    }
    // Called only when the constructor under a nothrow new throws.
    static void operator delete(void* pointer, const std::nothrow_t&) noexcept
    {
        HotHeap::deallocateNoted(pointer);
    }
    static void operator delete(void* pointer, std::size_t size) noexcept
    {
        HotHeap::deallocate(pointer, size);
    }
};

} // namespace kiln
