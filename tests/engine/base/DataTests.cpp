/*
 * Checks who owns a heap block as it passes through a Data buffer: copies allocate their own,
 * moves and takeBuffer hand the block over, and adopting a block gives up the one held before. The
 * tests build their inputs with bytesOf and compare block addresses to tell a handed-over block
 * from a copied one. A buffer resized to 0 counts as null although it still has its block, so a
 * null buffer and a null pointer are not the same thing.
 */
#include "engine/base/Data.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#include <gtest/gtest.h>

namespace kiln
{
namespace
{

Data bytesOf(const char* text)
{
    const std::size_t n = std::strlen(text);
    // MallocPtr owns the block until release() passes it to the Data object. The terminating zero
    // is not copied: "abc" gives a size of 3.
    MallocPtr<unsigned char> block = allocateBlock<unsigned char>(n);
    std::memcpy(block.get(), text, n);
    Data data;
    data.adoptBytes(block.release(), static_cast<long long>(n));
    return data;
}

TEST(Data, CopyAllocatesExactlyOrStaysEmpty)
{
    const Data source = bytesOf("abc");
    const Data copy(source);
    ASSERT_EQ(copy.getSize(), 3);
    EXPECT_NE(copy.getBytes(), source.getBytes());
    EXPECT_EQ(std::memcmp(copy.getBytes(), "abc", 3), 0);

    const Data empty;
    const Data emptyCopy(empty);
    EXPECT_EQ(emptyCopy.getBytes(), nullptr);
    EXPECT_TRUE(emptyCopy.isNull());

    Data zeroSize = bytesOf("xyz");
    zeroSize.resize(0);
    EXPECT_TRUE(zeroSize.isNull());
    EXPECT_NE(zeroSize.getBytes(), nullptr); // the block is kept
    // The copy goes by the size, not by the pointer: a source of size 0 that still has a block
    // gives a copy without one.
    const Data zeroCopy(zeroSize);
    EXPECT_EQ(zeroCopy.getBytes(), nullptr);
    EXPECT_EQ(zeroCopy.getSize(), 0);

    Data assigned = bytesOf("q");
    assigned = source;
    ASSERT_EQ(assigned.getSize(), 3);
    EXPECT_EQ(std::memcmp(assigned.getBytes(), "abc", 3), 0);
}

TEST(Data, MoveHandsTheBlockOver)
{
    Data source = bytesOf("hello");
    unsigned char* block = source.getBytes();
    Data moved(std::move(source));
    EXPECT_EQ(moved.getBytes(), block);
    EXPECT_EQ(moved.getSize(), 5);
    EXPECT_EQ(source.getBytes(), nullptr);
    EXPECT_EQ(source.getSize(), 0);

    Data target = bytesOf("old");
    target = std::move(moved);
    EXPECT_EQ(target.getBytes(), block);
    EXPECT_TRUE(moved.isNull());

    // Moving a buffer into itself must change nothing; releasing the target's block first would
    // lose the only copy.
    Data& self = target;
    target = std::move(self);
    EXPECT_EQ(target.getBytes(), block);
    EXPECT_EQ(target.getSize(), 5);
}

TEST(Data, ResizeGrowsAndShrinksWithoutMovingOnShrink)
{
    Data data;
    unsigned char* grown = data.resize(4);
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(data.getSize(), 4);
    std::memcpy(grown, "wxyz", 4);

    EXPECT_EQ(data.resize(2), grown);
    EXPECT_EQ(data.getSize(), 2);

    // Only the size is remembered: growing back reallocates but keeps the kept bytes.
    unsigned char* again = data.resize(64);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(data.getSize(), 64);
    EXPECT_EQ(std::memcmp(again, "wx", 2), 0);

    // A negative size is refused: block and size stay as they are.
    EXPECT_EQ(data.resize(-1), again);
    EXPECT_EQ(data.getSize(), 64);
}

TEST(Data, TakeBufferAndClearEmptyTheBuffer)
{
    Data data = bytesOf("take");
    long long size = -1;
    // The caller owns the block after takeBuffer, so a MallocPtr takes it and frees it at the end
    // of the test.
    const MallocPtr<unsigned char> taken(data.takeBuffer(&size));
    EXPECT_EQ(size, 4);
    EXPECT_NE(taken, nullptr);
    EXPECT_TRUE(data.isNull());
    EXPECT_EQ(data.getBytes(), nullptr);

    Data other = bytesOf("more");
    const MallocPtr<unsigned char> takenToo(other.takeBuffer());
    EXPECT_EQ(other.getBytes(), nullptr);
    EXPECT_EQ(other.getSize(), 0);

    Data cleared = bytesOf("gone");
    cleared.clear();
    EXPECT_EQ(cleared.getBytes(), nullptr);
    EXPECT_EQ(cleared.getSize(), 0);

    // Adopting onto a live buffer releases the old block (the leak checker watches this).
    Data adopted = bytesOf("first");
    unsigned char* second = allocateBlock<unsigned char>(2).release();
    adopted.adoptBytes(second, 2);
    EXPECT_EQ(adopted.getBytes(), second);
    EXPECT_EQ(adopted.getSize(), 2);
}

} // namespace
} // namespace kiln
