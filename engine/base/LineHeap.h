#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <mutex>
#include <vector>

namespace kiln
{

// An allocator of slots sized in cache lines and line-aligned, carved from 2 MB chunks that, past the
// first, ask the kernel for huge pages. A freed slot is handed out next to an object of its line count.
// Chunks go back to the system only with the heap.
class LineHeap
{
public:
    static constexpr std::size_t kLine = 64;
    static constexpr std::size_t kChunk = std::size_t{2} << 20;

    LineHeap() = default;
    LineHeap(const LineHeap&) = delete;
    LineHeap& operator=(const LineHeap&) = delete;
    ~LineHeap();

    // Null when the size exceeds a chunk or the system has no memory left.
    void* allocate(std::size_t size) noexcept;
    // Takes back a slot of this heap, given with the size it was asked with.
    void deallocate(void* pointer, std::size_t size) noexcept;

    // Bytes of the chunks taken from the system, and of slots handed out and not given back.
    std::size_t reservedBytes() const;
    std::size_t usedBytes() const;

private:
    static constexpr std::size_t kLargestSmall = 4096;

    // The first free slot of a line count; each free slot holds the next.
    void*& freeList(std::size_t slot);
    bool newChunk();

    mutable std::mutex _mutex;
    std::array<void*, kLargestSmall / kLine> _small{};
    std::map<std::size_t, void*> _large; // slots over 4 KB (the pools' blocks), by size
    std::vector<void*> _chunks;
    char* _next = nullptr;
    char* _end = nullptr;
    std::size_t _used = 0;
};

} // namespace kiln
