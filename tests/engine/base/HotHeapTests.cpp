// The line heap nodes live in: line-aligned slots side by side, a freed slot handed out again for its
// line count only, chunks after the first, and sizes no chunk holds refused.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/base/HotHeap.h"
#include "engine/base/LineHeap.h"

namespace kiln
{
namespace
{

std::uintptr_t address(const void* pointer)
{
    return reinterpret_cast<std::uintptr_t>(pointer);
}

TEST(LineHeapTest, SlotsAreLineAlignedSideBySideAndNeverOverlapAcrossChunks)
{
    LineHeap heap;
    // 1,168 bytes take 19 lines; enough of them for three chunks.
    constexpr std::size_t kSize = 1168;
    constexpr std::size_t kSlot = 19 * LineHeap::kLine;
    const std::size_t count = 3 * LineHeap::kChunk / kSlot;
    std::vector<void*> slots;
    for (std::size_t i = 0; i < count; ++i)
    {
        void* slot = heap.allocate(kSize);
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(address(slot) % LineHeap::kLine, 0u);
        std::memset(slot, static_cast<int>(i & 0xFF), kSize);
        slots.push_back(slot);
    }
    EXPECT_EQ(address(slots[1]) - address(slots[0]), kSlot);
    EXPECT_EQ(heap.usedBytes(), count * kSlot);
    EXPECT_EQ(heap.reservedBytes(), 4 * LineHeap::kChunk);

    std::vector<std::uintptr_t> sorted;
    for (void* slot : slots)
        sorted.push_back(address(slot));
    std::sort(sorted.begin(), sorted.end());
    for (std::size_t i = 1; i < sorted.size(); ++i)
        ASSERT_GE(sorted[i] - sorted[i - 1], kSlot);
    // Every slot still holds what was written into it.
    for (std::size_t i = 0; i < count; ++i)
        ASSERT_EQ(static_cast<const unsigned char*>(slots[i])[kSize - 1], i & 0xFF);
    for (void* slot : slots)
        heap.deallocate(slot, kSize);
    EXPECT_EQ(heap.usedBytes(), 0u);
}

TEST(LineHeapTest, AFreedSlotGoesToTheNextObjectOfItsLineCountOnly)
{
    LineHeap heap;
    void* small = heap.allocate(100); // two lines
    void* large = heap.allocate(48 * 1024);
    heap.deallocate(small, 100);
    heap.deallocate(large, 48 * 1024);

    void* otherCount = heap.allocate(200); // four lines: a new slot
    EXPECT_NE(otherCount, small);
    EXPECT_EQ(heap.allocate(65), small); // also two lines
    EXPECT_EQ(heap.allocate(48 * 1024 - 10), large);
    EXPECT_NE(heap.allocate(65), small);
    EXPECT_NE(heap.allocate(0), nullptr);
}

TEST(LineHeapTest, SizesNoChunkHoldsAreRefused)
{
    LineHeap heap;
    EXPECT_NE(heap.allocate(LineHeap::kChunk), nullptr);
    EXPECT_EQ(heap.allocate(LineHeap::kChunk + 1), nullptr);
    EXPECT_EQ(heap.allocate(SIZE_MAX), nullptr);
}

TEST(HotHeapTest, LargeSizesComeFromTheGlobalHeapAndGoBackThere)
{
    const std::size_t size = 3 * LineHeap::kChunk;
    void* pointer = HotHeap::allocate(size);
    ASSERT_NE(pointer, nullptr);
    EXPECT_EQ(address(pointer) % LineHeap::kLine, 0u);
    std::memset(pointer, 1, size);
    HotHeap::deallocate(pointer, size);
}

// A constructor that throws under a nothrow new gives its slot back through the nothrow placement delete,
// which finds the size its allocation noted, also past an object its constructor made first. The hot
// heap's count of what it has handed out shows a slot not given back, over the line heap and the global
// heap alike.
struct Inner : HotHeapAllocated
{
    char bytes[100];
};

struct Throwing : HotHeapAllocated
{
    explicit Throwing(bool nested) : inner(nested ? new (std::nothrow) Inner : nullptr)
    {
        throw std::runtime_error("refused");
    }
    std::unique_ptr<Inner> inner;
    char bytes[300];
};

TEST(HotHeapTest, AConstructorThrowingUnderNothrowNewGivesItsSlotBack)
{
    const std::size_t used = HotHeap::usedBytes();
    for (const bool nested : {false, true})
    {
        EXPECT_THROW((void)new (std::nothrow) Throwing(nested), std::runtime_error);
        EXPECT_EQ(HotHeap::usedBytes(), used) << (nested ? "with an object made first" : "alone");
    }
}

} // namespace
} // namespace kiln
