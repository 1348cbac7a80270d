#pragma once

#include <cstddef>

#include "engine/base/Ref.h"
#include "engine/renderer/backend/Types.h"

namespace kiln::backend
{

// Vertex or index memory on the device. Main thread only.
class Buffer : public Ref
{
public:
    // Writes `size` bytes from offset 0. False (nothing written) when size exceeds the buffer.
    virtual bool updateData(const void* data, std::size_t size) = 0;
    // Writes `size` bytes at `offset`. False (nothing written) when the range leaves the buffer.
    virtual bool updateSubData(const void* data, std::size_t offset, std::size_t size) = 0;
    // The `size` bytes at `offset` for the caller to write in place of an updateSubData of them, valid
    // until the next write or map of this buffer; null when the range leaves the buffer or the backend
    // gives no such access.
    virtual void* map(std::size_t offset, std::size_t size)
    {
        (void)offset;
        (void)size;
        return nullptr;
    }
    // Whether the backend should keep a copy of the contents; no backend here needs one.
    virtual void setRetainsData(bool retains) = 0;

    std::size_t getSize() const { return _size; }
    BufferType getType() const { return _type; }
    BufferUsage getUsage() const { return _usage; }

protected:
    Buffer(std::size_t size, BufferType type, BufferUsage usage) : _size(size), _type(type), _usage(usage) {}

    std::size_t _size = 0;
    BufferType _type = BufferType::VERTEX;
    BufferUsage _usage = BufferUsage::STATIC;
};

} // namespace kiln::backend
