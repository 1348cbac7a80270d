/*
 * Prepares the data of one draw with its own buffers: which buffers it uses, how large they are
 * and which range is drawn. Buffers come in two ways: the create methods make one through the
 * device and take over its reference, and the set methods share one the caller already has.
 * Creating also resets capacity and draw count, while setting leaves both alone, so a caller
 * sharing a buffer states the range itself. The update methods write into whichever buffer is held
 * and log data that cannot be written. Moving hands the buffers over and clears the source's
 * program state.
 */
#include "engine/renderer/CustomCommand.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/renderer/backend/Device.h"

namespace
{
constexpr kiln::Logger logger{"RENDERER"};
} // namespace

namespace kiln
{

// The base part is copied, since the move is written only for this class's own members; the body
// then clears what the source must not keep.
CustomCommand::CustomCommand(CustomCommand&& other) noexcept
    : RenderCommand(other), _vertexBuffer(std::move(other._vertexBuffer)),
      _indexBuffer(std::move(other._indexBuffer)), _vertexDrawStart(other._vertexDrawStart),
      _vertexDrawCount(other._vertexDrawCount), _indexDrawOffset(other._indexDrawOffset),
      _indexDrawCount(other._indexDrawCount), _drawType(other._drawType),
      _primitiveType(other._primitiveType), _indexFormat(other._indexFormat), _lineWidth(other._lineWidth),
      _indexSize(other._indexSize), _vertexCapacity(other._vertexCapacity),
      _indexCapacity(other._indexCapacity), _beforeCallback(std::move(other._beforeCallback)),
      _afterCallback(std::move(other._afterCallback))
{
    // The copied base leaves both commands naming the same program state, so the source's pointer
    // is cleared here.
    other._pipelineDescriptor.programState = nullptr;
    other._vertexBuffer = nullptr;
    other._indexBuffer = nullptr;
}

CustomCommand& CustomCommand::operator=(CustomCommand&& other) noexcept
{
    // Without this test a self-move would reach the clearing lines at the end and lose the
    // command's own buffers and program state.
    if (this != &other)
    {
        // Copies the base fields, including the program state pointer that is cleared in the
        // source further down.
        RenderCommand::operator=(other);
        _vertexBuffer = std::move(other._vertexBuffer);
        _indexBuffer = std::move(other._indexBuffer);
        _vertexDrawStart = other._vertexDrawStart;
        _vertexDrawCount = other._vertexDrawCount;
        _indexDrawOffset = other._indexDrawOffset;
        _indexDrawCount = other._indexDrawCount;
        _drawType = other._drawType;
        _primitiveType = other._primitiveType;
        _indexFormat = other._indexFormat;
        _lineWidth = other._lineWidth;
        _indexSize = other._indexSize;
        _vertexCapacity = other._vertexCapacity;
        _indexCapacity = other._indexCapacity;
        _beforeCallback = std::move(other._beforeCallback);
        _afterCallback = std::move(other._afterCallback);
        // Must come after the base assignment above, which still reads this pointer from the
        // source.
        other._pipelineDescriptor.programState = nullptr;
        other._vertexBuffer = nullptr;
        other._indexBuffer = nullptr;
    }
    return *this;
}

// Does not go through the base init with transform and flags, so values from an earlier use of the
// command stay in place.
void CustomCommand::init(float globalOrder)
{
    _globalOrder = globalOrder;
}

void CustomCommand::init(float globalOrder, const Mat4& modelViewTransform, std::uint32_t flags)
{
    RenderCommand::init(globalOrder, modelViewTransform, flags);
}

// Sets order and blending only; a caller that needs a transform has to set it separately.
void CustomCommand::initWithBlendFunc(float globalOrder, const BlendFunc& blendFunc)
{
    _globalOrder = globalOrder;
    enableBlending(blendFunc.src, blendFunc.dst);
}

namespace
{
// A new device buffer (one reference for the caller), or null with a log line.
backend::Buffer* newDeviceBuffer(std::size_t size, backend::BufferType type, backend::BufferUsage usage)
{
    backend::Device* device = backend::Device::getInstance();
    // Both failures are logged here, a missing device as an error and a refused buffer as a
    // warning, so the create methods simply store the null they get.
    KILN_CHECK_RETURN(device != nullptr, nullptr, logger, LogLevel::error,
                      "no device for a command buffer of {} bytes", size);
    backend::Buffer* buffer = device->newBuffer(size, type, usage);
    if (buffer == nullptr)
        logger.warning("the device made no buffer of {} bytes", size);
    return buffer;
}
} // namespace

void CustomCommand::createVertexBuffer(std::size_t vertexSize, std::size_t capacity,
                                       backend::BufferUsage usage)
{
    // Drops the command's hold on the old buffer before asking for a new one, so the command never
    // keeps both at once.
    _vertexBuffer = nullptr;
    _vertexCapacity = capacity;
    // Capacity and draw count are stored before the device answers, so they describe the request
    // even if no buffer results. The draw start is not reset.
    _vertexDrawCount = capacity;
    // Adopt takes over the one reference the helper returns. The size is in bytes: 100 vertices of
    // 24 bytes ask for 2400.
    _vertexBuffer = RefPtr<backend::Buffer>::adopt(
        newDeviceBuffer(vertexSize * capacity, backend::BufferType::VERTEX, usage));
}

void CustomCommand::createIndexBuffer(backend::IndexFormat format, std::size_t capacity,
                                      backend::BufferUsage usage)
{
    _indexBuffer = nullptr;
    _indexFormat = format;
    // Bytes per index: 2 for U_SHORT, 4 for the other case. Six U_SHORT indices therefore ask for
    // 12 bytes below, and six of the wider format for 24. This has to be set before the size is
    // computed.
    _indexSize = format == backend::IndexFormat::U_SHORT ? 2 : 4;
    _indexCapacity = capacity;
    // The draw covers the whole buffer until setIndexDrawInfo narrows it; the byte offset keeps
    // its earlier value.
    _indexDrawCount = capacity;
    _indexBuffer = RefPtr<backend::Buffer>::adopt(
        newDeviceBuffer(capacity * _indexSize, backend::BufferType::INDEX, usage));
}

void CustomCommand::setVertexBuffer(backend::Buffer* vertexBuffer)
{
    // Setting the buffer already held changes nothing. Capacity and draw range are not touched for
    // a new one either, so they may still describe the previous buffer.
    if (_vertexBuffer.get() != vertexBuffer)
        _vertexBuffer.reset(vertexBuffer);
}

void CustomCommand::setIndexBuffer(backend::Buffer* indexBuffer, backend::IndexFormat format)
{
    // Both must match to skip the work: the same buffer read with another format still needs a new
    // index size.
    if (_indexBuffer.get() == indexBuffer && _indexFormat == format)
        return;
    _indexBuffer.reset(indexBuffer);
    _indexFormat = format;
    _indexSize = format == backend::IndexFormat::U_SHORT ? 2 : 4;
}

void CustomCommand::updateVertexBuffer(const void* data, std::size_t length)
{
    // The empty argument is the return value, as this method returns nothing; data sent before a
    // buffer exists is logged and not kept for later.
    KILN_CHECK_RETURN(_vertexBuffer != nullptr, , logger,
                      "vertex data for a command without vertex buffer dropped");
    if (!_vertexBuffer->updateData(data, length))
        logger.warning("{} vertex bytes do not fit the command's buffer of {}", length,
                       _vertexBuffer->getSize());
}

void CustomCommand::updateVertexBuffer(const void* data, std::size_t offset, std::size_t length)
{
    KILN_CHECK_RETURN(_vertexBuffer != nullptr, , logger,
                      "vertex data for a command without vertex buffer dropped");
    // Offset and length are both in bytes, not in vertices: vertex 10 of a 24-byte layout starts
    // at offset 240.
    if (!_vertexBuffer->updateSubData(data, offset, length))
        logger.warning("{} vertex bytes at {} do not fit the command's buffer of {}", length, offset,
                       _vertexBuffer->getSize());
}

void CustomCommand::updateIndexBuffer(const void* data, std::size_t length)
{
    // Create or set an index buffer first; indices sent earlier are lost with a log line.
    KILN_CHECK_RETURN(_indexBuffer != nullptr, , logger,
                      "index data for a command without index buffer dropped");
    if (!_indexBuffer->updateData(data, length))
        logger.warning("{} index bytes do not fit the command's buffer of {}", length,
                       _indexBuffer->getSize());
}

} // namespace kiln
