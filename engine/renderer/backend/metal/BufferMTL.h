#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/renderer/backend/Buffer.h"
#include "platform/metal/Metal.h"

namespace kiln::backend
{

// Vertex or index data in device memory. A dynamic buffer keeps three copies and moves to the next on
// its first write of each frame, so the CPU never writes a copy a frame in flight still reads. Main thread
// only.
class BufferMTL : public Buffer
{
public:
    BufferMTL(const std::shared_ptr<platform::metal::Device>& device, std::size_t size, BufferType type,
              BufferUsage usage);
    ~BufferMTL() override;

    bool updateData(const void* data, std::size_t size) override;
    bool updateSubData(const void* data, std::size_t offset, std::size_t size) override;
    void* map(std::size_t offset, std::size_t size) override;
    void setRetainsData(bool retains) override { (void)retains; }

    // The copy bound and written now (null when the device made none).
    const std::shared_ptr<platform::metal::Buffer>& getMTLBuffer() const { return _mtlBuffer; }
    // 0 to 2 for dynamic buffers, 0 for static ones.
    int getRingIndex() const { return _ringIndex; }

    // Frame begin: the next write of every dynamic buffer moves to its next copy.
    static void resetUpdateFlags();

private:
    void beforeUpdate();

    std::shared_ptr<platform::metal::Buffer> _mtlBuffer;
    std::array<std::shared_ptr<platform::metal::Buffer>, 3> _ring;
    int _ringIndex = 0;
    bool _updatedThisFrame = false;

    static std::vector<BufferMTL*>& dynamicBuffers();
};

} // namespace kiln::backend
