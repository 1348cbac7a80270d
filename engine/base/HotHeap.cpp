#include "engine/base/HotHeap.h"

#include "engine/base/LineHeap.h"

#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define KILN_HOT_HEAP_IS_GLOBAL 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KILN_HOT_HEAP_IS_GLOBAL 1
#endif
#endif

namespace kiln
{
namespace
{
std::size_t roundToLines(std::size_t size)
{
    return size == 0 ? LineHeap::kLine : (size + LineHeap::kLine - 1) & ~(LineHeap::kLine - 1);
}
} // namespace

LineHeap::~LineHeap()
{
    for (void* chunk : _chunks)
        munmap(chunk, kChunk);
}

void* LineHeap::allocate(std::size_t size) noexcept
{
    if (size > kChunk)
        return nullptr;
    const std::size_t slot = roundToLines(size);
    const std::lock_guard lock(_mutex);
    try
    {
        if (void*& head = freeList(slot); head != nullptr)
        {
            void* pointer = head;
            head = *static_cast<void**>(pointer);
            _used += slot;
            return pointer;
        }
        // What is left of a chunk too small for the slot stays unused.
        if (static_cast<std::size_t>(_end - _next) < slot && !newChunk())
            return nullptr;
    }
    catch (const std::bad_alloc&)
    {
        return nullptr; // a list for a new size, or the chunk list, could not grow
    }
    void* pointer = _next;
    _next += slot;
    _used += slot;
    return pointer;
}

void LineHeap::deallocate(void* pointer, std::size_t size) noexcept
{
    if (pointer == nullptr)
        return;
    const std::size_t slot = roundToLines(size);
    const std::lock_guard lock(_mutex);
    // The slot's size was listed when it was handed out: nothing here allocates.
    void*& head = freeList(slot);
    *static_cast<void**>(pointer) = head;
    head = pointer;
    _used -= slot;
}

std::size_t LineHeap::reservedBytes() const
{
    const std::lock_guard lock(_mutex);
    return _chunks.size() * kChunk;
}

std::size_t LineHeap::usedBytes() const
{
    const std::lock_guard lock(_mutex);
    return _used;
}

void*& LineHeap::freeList(std::size_t slot)
{
    if (slot <= kLargestSmall)
        return _small[slot / kLine - 1];
    return _large[slot];
}

bool LineHeap::newChunk()
{
    _chunks.reserve(_chunks.size() + 1);
    // Twice the chunk, so that an aligned one lies inside; the rest goes back.
    void* mapped = mmap(nullptr, 2 * kChunk, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return false;
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + kChunk - 1) & ~(kChunk - 1);
    if (aligned > start)
        munmap(mapped, aligned - start);
    if (const std::uintptr_t tail = start + 2 * kChunk - (aligned + kChunk); tail > 0)
        munmap(reinterpret_cast<void*>(aligned + kChunk), tail);
    // The first chunk serves a program with few nodes, whose pages are touched one by one; a huge page
    // would make all 2 MB resident at its first object.
    if (!_chunks.empty())
        madvise(reinterpret_cast<void*>(aligned), kChunk, MADV_HUGEPAGE);
    _chunks.push_back(reinterpret_cast<void*>(aligned));
    _next = reinterpret_cast<char*>(aligned);
    _end = _next + kChunk;
    return true;
}

namespace HotHeap
{
#if defined(KILN_HOT_HEAP_IS_GLOBAL)

namespace
{
std::atomic<std::size_t> used{0}; // in lines, as the line heap counts them
} // namespace

void* tryAllocate(std::size_t size) noexcept
{
    void* pointer = ::operator new (size, std::align_val_t{LineHeap::kLine}, std::nothrow);
    if (pointer != nullptr)
        used += roundToLines(size);
    return pointer;
}

void deallocate(void* pointer, std::size_t size) noexcept
{
    if (pointer == nullptr)
        return;
    used -= roundToLines(size);
    ::operator delete (pointer, std::align_val_t{LineHeap::kLine});
}

std::size_t reservedBytes()
{
    return 0;
}

std::size_t usedBytes()
{
    return used;
}

#else

namespace
{
// Never destroyed: nodes may outlive static destruction.
LineHeap& heap()
{
    static auto* instance = new LineHeap();
    return *instance;
}

// Sizes a chunk cannot hold come from the global heap.
bool isGlobal(std::size_t size)
{
    return size > LineHeap::kChunk;
}
} // namespace

void* tryAllocate(std::size_t size) noexcept
{
    if (isGlobal(size))
        return ::operator new (size, std::align_val_t{LineHeap::kLine}, std::nothrow);
    return heap().allocate(size);
}

void deallocate(void* pointer, std::size_t size) noexcept
{
    if (isGlobal(size))
        ::operator delete (pointer, std::align_val_t{LineHeap::kLine});
    else
        heap().deallocate(pointer, size);
}

std::size_t reservedBytes()
{
    return heap().reservedBytes();
}

std::size_t usedBytes()
{
    return heap().usedBytes();
}

#endif

void* allocate(std::size_t size)
{
    if (void* pointer = tryAllocate(size))
        return pointer;
    throw std::bad_alloc();
}

namespace
{
// This thread's latest nothrow allocations and their sizes, oldest overwritten first. An object whose
// constructor throws is the newest of those still being made at its address: no allocation inside its
// constructor can be given that address while it lives.
struct Noted
{
    void* pointer = nullptr;
    std::size_t size = 0;
};
constexpr std::size_t kNoted = 32;
thread_local std::array<Noted, kNoted> noted;
thread_local std::size_t notedCount = 0;
} // namespace

void* tryAllocateNoted(std::size_t size) noexcept
{
    void* pointer = tryAllocate(size);
    if (pointer != nullptr)
        noted[notedCount++ % kNoted] = Noted{pointer, size};
    return pointer;
}

void deallocateNoted(void* pointer) noexcept
{
    for (std::size_t back = 1; back <= std::min(notedCount, kNoted); ++back)
    {
        Noted& entry = noted[(notedCount - back) % kNoted];
        if (entry.pointer == pointer)
        {
            deallocate(pointer, entry.size);
            entry = Noted{};
            return;
        }
    }
    // Not among the latest: its constructor made more than kNoted objects before it threw, and the slot
    // stays taken.
}
} // namespace HotHeap

} // namespace kiln
