#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

#include "engine/base/RefPtr.h"
#include "engine/renderer/RenderCommand.h"
#include "engine/renderer/RenderTypes.h"
#include "engine/renderer/backend/Buffer.h"

namespace kiln
{

// Draws its own vertex (and index) buffer with its own program state, in a pass of its own. The
// buffers are held (retained) by the command.
class CustomCommand : public RenderCommand
{
public:
    enum class DrawType : std::uint32_t
    {
        ARRAY = 0,
        ELEMENT = 1,
    };
    using CallbackFunc = std::function<void()>;

    CustomCommand() : RenderCommand(Type::CUSTOM_COMMAND) {}
    // Copies every field and both functions and shares the buffers.
    CustomCommand(const CustomCommand& other) = default;
    CustomCommand& operator=(const CustomCommand& other) = default;
    // Takes everything; the source is left without program state and buffers.
    CustomCommand(CustomCommand&& other) noexcept;
    CustomCommand& operator=(CustomCommand&& other) noexcept;
    ~CustomCommand() override = default;

    // Stores the global order only.
    void init(float globalOrder);
    void init(float globalOrder, const Mat4& modelViewTransform, std::uint32_t flags);
    // Global order; blending on with the function's factors for colour and alpha.
    void initWithBlendFunc(float globalOrder, const BlendFunc& blendFunc);

    // New device buffers of capacity elements (the draw count becomes the capacity); a failed device
    // buffer leaves the command without one and says so in the log.
    void createVertexBuffer(std::size_t vertexSize, std::size_t capacity, backend::BufferUsage usage);
    void createIndexBuffer(backend::IndexFormat format, std::size_t capacity, backend::BufferUsage usage);
    void setVertexBuffer(backend::Buffer* vertexBuffer);
    void setIndexBuffer(backend::Buffer* indexBuffer, backend::IndexFormat format);
    // Writes into the buffers (nothing without one).
    void updateVertexBuffer(const void* data, std::size_t length);
    void updateVertexBuffer(const void* data, std::size_t offset, std::size_t length);
    void updateIndexBuffer(const void* data, std::size_t length);

    backend::Buffer* getVertexBuffer() const { return _vertexBuffer.get(); }
    backend::Buffer* getIndexBuffer() const { return _indexBuffer.get(); }
    std::size_t getVertexCapacity() const { return _vertexCapacity; }
    std::size_t getIndexCapacity() const { return _indexCapacity; }
    std::size_t getIndexSize() const { return _indexSize; }

    void setDrawType(DrawType drawType) { _drawType = drawType; }
    DrawType getDrawType() const { return _drawType; }
    void setPrimitiveType(backend::PrimitiveType primitiveType) { _primitiveType = primitiveType; }
    backend::PrimitiveType getPrimitiveType() const { return _primitiveType; }
    backend::IndexFormat getIndexFormat() const { return _indexFormat; }
    void setLineWidth(float lineWidth) { _lineWidth = lineWidth; }
    float getLineWidth() const { return _lineWidth; }

    void setVertexDrawInfo(std::size_t start, std::size_t count)
    {
        _vertexDrawStart = start;
        _vertexDrawCount = count;
    }
    std::size_t getVertexDrawStart() const { return _vertexDrawStart; }
    std::size_t getVertexDrawCount() const { return _vertexDrawCount; }
    // Offset in bytes, count in indices.
    void setIndexDrawInfo(std::size_t offset, std::size_t count)
    {
        _indexDrawOffset = offset;
        _indexDrawCount = count;
    }
    std::size_t getIndexDrawOffset() const { return _indexDrawOffset; }
    std::size_t getIndexDrawCount() const { return _indexDrawCount; }

    // The box of the draw's vertices in clip space after the divide (left, bottom, right, top; infinite
    // where a vertex lies behind the eye), for a screen that draws only what changed; none: anywhere.
    void setDrawnBox(const std::optional<std::array<float, 4>>& box) { _drawnBox = box; }
    const std::optional<std::array<float, 4>>& getDrawnBox() const { return _drawnBox; }

    // Run by the renderer just before and just after the draw.
    void setBeforeCallback(CallbackFunc callback) { _beforeCallback = std::move(callback); }
    void setAfterCallback(CallbackFunc callback) { _afterCallback = std::move(callback); }
    const CallbackFunc& getBeforeCallback() const { return _beforeCallback; }
    const CallbackFunc& getAfterCallback() const { return _afterCallback; }

protected:
    explicit CustomCommand(Type type) : RenderCommand(type) {}

private:
    RefPtr<backend::Buffer> _vertexBuffer;
    RefPtr<backend::Buffer> _indexBuffer;
    std::size_t _vertexDrawStart = 0;
    std::size_t _vertexDrawCount = 0;
    std::size_t _indexDrawOffset = 0;
    std::size_t _indexDrawCount = 0;
    DrawType _drawType = DrawType::ELEMENT;
    backend::PrimitiveType _primitiveType = backend::PrimitiveType::TRIANGLE;
    backend::IndexFormat _indexFormat = backend::IndexFormat::U_SHORT;
    float _lineWidth = 0.0f;
    std::size_t _indexSize = 0;
    std::size_t _vertexCapacity = 0;
    std::size_t _indexCapacity = 0;
    CallbackFunc _beforeCallback;
    CallbackFunc _afterCallback;
    std::optional<std::array<float, 4>> _drawnBox;
};

} // namespace kiln
