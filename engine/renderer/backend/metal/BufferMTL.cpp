/*
 * Copies CPU data into shared-storage Metal buffers. Each write goes through map, which checks the
 * range, picks the copy to write and returns its address. A dynamic buffer owns a ring of copies
 * and moves to the next at its first write after resetUpdateFlags, leaving the copy used before
 * untouched for draws that still read it. Without that call between frames it stays on one copy.
 */
#include "engine/renderer/backend/metal/BufferMTL.h"

#include <algorithm>
#include <cstring>

#include "engine/base/Log.h"

namespace
{
constexpr kiln::Logger logger{"METAL"};
} // namespace

namespace kiln::backend
{

std::vector<BufferMTL*>& BufferMTL::dynamicBuffers()
{
    static std::vector<BufferMTL*> buffers;
    return buffers;
}

BufferMTL::BufferMTL(const std::shared_ptr<platform::metal::Device>& device, std::size_t size,
                     BufferType type, BufferUsage usage)
    : Buffer(size, type, usage)
{
    // With no device the native buffer stays null, and map refuses every write.
    if (!device)
        return;
    if (usage == BufferUsage::DYNAMIC)
    {
        for (auto& copy : _ring)
            copy = device->newBuffer(size, platform::metal::ResourceStorageModeShared);
        _mtlBuffer = _ring[0];
        // The list holds plain pointers, so the destructor must remove this one before
        // resetUpdateFlags walks the list again.
        dynamicBuffers().push_back(this);
    }
    else
    {
        _mtlBuffer = device->newBuffer(size, platform::metal::ResourceStorageModeShared);
    }
}

BufferMTL::~BufferMTL()
{
    if (_usage == BufferUsage::DYNAMIC)
        std::erase(dynamicBuffers(), this);
}

void BufferMTL::resetUpdateFlags()
{
    for (BufferMTL* buffer : dynamicBuffers())
        buffer->_updatedThisFrame = false;
}

void BufferMTL::beforeUpdate()
{
    // Later writes in the same frame land in the same copy, so several partial writes add up.
    if (_usage != BufferUsage::DYNAMIC || _updatedThisFrame)
        return;
    _ringIndex = (_ringIndex + 1) % static_cast<int>(_ring.size());
    _mtlBuffer = _ring[static_cast<std::size_t>(_ringIndex)];
    _updatedThisFrame = true;
}

bool BufferMTL::updateData(const void* data, std::size_t size)
{
    return updateSubData(data, 0, size);
}

bool BufferMTL::updateSubData(const void* data, std::size_t offset, std::size_t size)
{
    KILN_CHECK_RETURN(data != nullptr, false, logger, "buffer write refused: no data");
    void* target = map(offset, size);
    if (target == nullptr)
        return false;
    std::memcpy(target, data, size);
    return true;
}

void* BufferMTL::map(std::size_t offset, std::size_t size)
{
    KILN_CHECK_RETURN(_mtlBuffer, nullptr, logger, "buffer write refused: no buffer");
    // Subtracting avoids the overflow that offset + size could have: in a 64-byte buffer, offset
    // 48 leaves room for 16 bytes.
    KILN_CHECK_RETURN(offset <= _size && size <= _size - offset, nullptr, logger,
                      "buffer write of {} bytes at {} refused: the buffer holds {}", size, offset, _size);
    // Comes after the checks, so a write refused by them does not advance the ring, and before
    // contents(), because it may switch _mtlBuffer.
    beforeUpdate();
    auto* contents = static_cast<std::uint8_t*>(_mtlBuffer->contents(offset + size));
    KILN_CHECK_RETURN(contents != nullptr, nullptr, logger,
                      "buffer write refused: the buffer has no storage");
    return contents + offset;
}

} // namespace kiln::backend
