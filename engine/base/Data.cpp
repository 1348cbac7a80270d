/*
 * Keeps one block of the C allocator and its byte count in step. Copying allocates a new block,
 * while moving and takeBuffer pass the pointer on and empty the source, so a block has one Data to
 * free it. A failed allocation shows as an empty copy or an unchanged size, not as an exception.
 */
#include "engine/base/Data.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>

namespace kiln
{

Data::Data(const Data& other)
{
    // Only the used bytes are copied, not spare room left by a shrinking resize. If malloc fails,
    // the new buffer stays empty.
    if (other._bytes != nullptr && other._size > 0)
    {
        _bytes = static_cast<unsigned char*>(std::malloc(static_cast<std::size_t>(other._size)));
        if (_bytes != nullptr)
        {
            std::memcpy(_bytes, other._bytes, static_cast<std::size_t>(other._size));
            _size = other._size;
        }
    }
}

Data::Data(Data&& other) noexcept : _bytes(other._bytes), _size(other._size)
{
    other._bytes = nullptr;
    other._size = 0;
}

Data::~Data()
{
    clear();
}

Data& Data::operator=(const Data& other)
{
    if (this != &other)
    {
        Data copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Data& Data::operator=(Data&& other) noexcept
{
    if (this == &other)
        return *this;
    if (_bytes != other._bytes)
        std::free(_bytes);
    _bytes = other._bytes;
    _size = other._size;
    other._bytes = nullptr;
    other._size = 0;
    return *this;
}

void Data::clear() noexcept
{
    std::free(_bytes);
    _bytes = nullptr;
    _size = 0;
}

unsigned char* Data::resize(long long size)
{
    if (size < 0)
        return _bytes;
    if (size > _size)
    {
        if (static_cast<unsigned long long>(size) > std::numeric_limits<std::size_t>::max())
            return _bytes;
        auto* grown = static_cast<unsigned char*>(std::realloc(_bytes, static_cast<std::size_t>(size)));
        if (grown == nullptr)
            return _bytes;
        // realloc keeps the old bytes; those past the old size are not initialised.
        _bytes = grown;
    }
    _size = size;
    return _bytes;
}

void Data::adoptBytes(unsigned char* bytes, long long size) noexcept
{
    if (bytes != _bytes)
        std::free(_bytes);
    _bytes = bytes;
    // A block given with a size of 0 or less is still owned and freed later.
    _size = (bytes != nullptr && size > 0) ? size : 0;
}

unsigned char* Data::takeBuffer(long long* size) noexcept
{
    unsigned char* bytes = _bytes;
    if (size != nullptr)
        *size = _size;
    _bytes = nullptr;
    _size = 0;
    return bytes;
}

} // namespace kiln
