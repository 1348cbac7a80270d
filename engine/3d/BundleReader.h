#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Ref.h"
#include "engine/math/Mat4.h"

namespace kiln
{

// A cursor over the bytes of a binary model file (borrowed: the bundle owns them). Reads copy elements
// out; a read at a position outside the buffer gives nothing.
class BundleReader : public Ref
{
public:
    void init(const std::uint8_t* buffer, long long length);

    // Elements read: 0 without a buffer or at or past its end; with fewer bytes left than asked, the whole
    // elements that fit and the bytes of a partial one are copied, and a partial element counts as read.
    long long read(void* destination, long long elementSize, long long count);
    // Only whole elements: false, with nothing consumed, when fewer than elementSize × count bytes are
    // left. The section readers read through this, so a truncated element fails its section.
    [[nodiscard]] bool readExact(void* destination, long long elementSize, long long count);
    template <typename T> [[nodiscard]] bool read(T* value) { return readExact(value, sizeof(T), 1); }
    // Origin 0 from the start, 1 from the position, 2 from the end; false for another origin or without a
    // buffer. The position is not checked.
    bool seek(std::int32_t offset, int origin);
    // A uint32 byte count and the bytes: "" (consuming what is left) with fewer than 4 bytes left, and ""
    // after the count when it is 0 or more than the bytes left.
    std::string readString();
    // Sixteen floats, column-major; false with fewer than 64 bytes left.
    [[nodiscard]] bool readMatrix(Mat4* matrix);

    long long tell() const { return _position; }
    long long length() const { return _length; }
    // Bytes between the position and the end (0 when the position is outside the buffer).
    long long remaining() const;

private:
    long long _position = 0;
    long long _length = 0;
    const std::uint8_t* _buffer = nullptr;
};

} // namespace kiln
