/*
 * Walks a borrowed byte buffer through one signed position that the reads and seeks share. Bounds
 * are checked through remaining() when data is read, not when the position is set, so a seek may
 * land outside the buffer. Matrix reads go through readExact, which checks the size first and then
 * hands over to read.
 */
#include "engine/3d/BundleReader.h"

#include <cstring>

namespace kiln
{

void BundleReader::init(const std::uint8_t* buffer, long long length)
{
    _buffer = buffer;
    _length = length < 0 ? 0 : length;
    _position = 0;
}

long long BundleReader::remaining() const
{
    if (_buffer == nullptr || _position < 0 || _position >= _length)
        return 0;
    return _length - _position;
}

long long BundleReader::read(void* destination, long long elementSize, long long count)
{
    const long long left = remaining();
    if (left == 0 || elementSize <= 0 || count <= 0)
        return 0;
    auto* out = static_cast<std::uint8_t*>(destination);
    // Dividing avoids the overflow that elementSize * count could give. With 10 bytes left and
    // three 4-byte elements, 10 / 4 = 2, so the code below copies all 10 bytes and returns 2 + 1 =
    // 3.
    if (count <= left / elementSize)
    {
        std::memcpy(out, _buffer + _position, static_cast<std::size_t>(elementSize * count));
        _position += elementSize * count;
        return count;
    }
    const long long whole = left / elementSize;
    const long long partial = left - whole * elementSize;
    std::memcpy(out, _buffer + _position, static_cast<std::size_t>(left));
    _position = _length;
    return whole + (partial > 0 ? 1 : 0);
}

bool BundleReader::readExact(void* destination, long long elementSize, long long count)
{
    if (elementSize <= 0 || count < 0)
        return false;
    if (count == 0)
        return true;
    if (count > remaining() / elementSize)
        return false;
    return read(destination, elementSize, count) == count;
}

bool BundleReader::seek(std::int32_t offset, int origin)
{
    if (_buffer == nullptr)
        return false;
    switch (origin)
    {
    case 0:
        _position = offset;
        return true;
    case 1:
        _position += offset;
        return true;
    case 2:
        // The offset is added, so in a buffer of 100 bytes an offset of -4 gives position 96.
        _position = _length + offset;
        return true;
    default:
        return false;
    }
}

std::string BundleReader::readString()
{
    const long long left = remaining();
    if (left < 4)
    {
        if (left > 0)
            _position = _length;
        return {};
    }
    std::uint32_t count = 0;
    std::memcpy(&count, _buffer + _position, 4);
    _position += 4;
    // A count of 50 with 20 bytes left leaves the position just after the count, not at the end.
    if (count == 0 || static_cast<long long>(count) > remaining())
        return {};
    std::string text(reinterpret_cast<const char*>(_buffer + _position), count);
    _position += count;
    return text;
}

bool BundleReader::readMatrix(Mat4* matrix)
{
    return readExact(matrix->m, 4, 16);
}

} // namespace kiln
