#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace kiln
{

// The deleter of std::unique_ptr for a block of the C allocator (what malloc and C libraries hand out).
struct FreeDeleter
{
    void operator()(void* block) const noexcept { std::free(block); }
};
template <typename T> using MallocPtr = std::unique_ptr<T, FreeDeleter>;

// A block of the C allocator for `count` values of T (room for one when `count` is 0, so that null
// always means no memory), zeroed when `zeroed`; null when there is no memory or the size overflows. For
// interfaces that hand out or take over such blocks (`release()` hands it on); other buffers are
// std::vector or kiln::Data.
template <typename T> [[nodiscard]] MallocPtr<T> allocateBlock(std::size_t count, bool zeroed = false)
{
    if (count == 0)
        count = 1;
    if (count > SIZE_MAX / sizeof(T))
        return nullptr;
    void* block = zeroed ? std::calloc(count, sizeof(T)) : std::malloc(count * sizeof(T));
    return MallocPtr<T>(static_cast<T*>(block));
}

// An owned byte buffer. The block comes from the C allocator and is released with `free`; it may be
// larger than the size after a shrinking `resize`. An empty buffer has a null pointer and size 0.
class Data
{
public:
    Data() noexcept = default;
    Data(const Data& other);
    Data(Data&& other) noexcept;
    ~Data();

    Data& operator=(const Data& other);
    Data& operator=(Data&& other) noexcept;

    // Frees the block; the buffer becomes empty.
    void clear() noexcept;

    // True when there is no block or the size is 0.
    bool isNull() const noexcept { return _bytes == nullptr || _size <= 0; }

    unsigned char* getBytes() const noexcept { return _bytes; }
    long long getSize() const noexcept { return _size; }

    // Grows the block when `size` exceeds the current size (the old pointer is returned and nothing
    // changes when that fails); a smaller size keeps the block. A negative size changes nothing.
    unsigned char* resize(long long size);

    // Takes ownership of a block from malloc/realloc, freeing the previous block (unless it is the same).
    void adoptBytes(unsigned char* bytes, long long size) noexcept;

    // Hands the block to the caller (who frees it with `free`) and leaves the buffer empty.
    unsigned char* takeBuffer(long long* size = nullptr) noexcept;

private:
    unsigned char* _bytes = nullptr;
    long long _size = 0;
};

} // namespace kiln
