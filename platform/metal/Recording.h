#pragma once

// The log of a recording device: one record per object made, pass begun, state set, draw, blit, present
// and commit, in call order. Tests read it instead of pixels.
//
//   auto device = platform::metal::createRecordingDevice();
//   ... draw through the engine ...
//   for (const platform::metal::Record* draw : device->recording()->draws())
//       EXPECT_EQ(draw->draw.vertexCount, 6u);
//
// Records hold the objects they name (shared), so they stay readable after the engine let go of them.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/metal/Metal.h"

namespace platform::metal
{

enum class RecordKind : int
{
    // Objects made by the device; `object` is the new object's id.
    NEW_BUFFER,
    NEW_TEXTURE,
    NEW_SAMPLER_STATE,
    NEW_LIBRARY,
    NEW_RENDER_PIPELINE_STATE,
    NEW_DEPTH_STENCIL_STATE,
    // Texture uploads: `object` is the texture, `index` the level, `slice` the face, `region` the area.
    REPLACE_REGION,
    // Render encoder calls, in the command buffer `commandBuffer`.
    BEGIN_RENDER_PASS, // `pass`
    SET_RENDER_PIPELINE_STATE,
    SET_DEPTH_STENCIL_STATE,
    SET_VIEWPORT,
    SET_SCISSOR_RECT,
    SET_CULL_MODE,
    SET_FRONT_FACING_WINDING,
    SET_VERTEX_BUFFER, // `object` the buffer (0 for none), `offset`, `index`
    SET_VERTEX_BYTES,  // `bytes`, `index`
    SET_FRAGMENT_BYTES,
    SET_VERTEX_TEXTURE, // `object` the texture (0 for none), `index`
    SET_FRAGMENT_TEXTURE,
    SET_VERTEX_SAMPLER_STATE,
    SET_FRAGMENT_SAMPLER_STATE,
    SET_STENCIL_REFERENCE_VALUES,
    DRAW_PRIMITIVES,         // `draw`, `state`
    DRAW_INDEXED_PRIMITIVES, // `draw`, `state`
    END_ENCODING,
    // Blit encoder calls.
    BEGIN_BLIT,
    COPY_TEXTURE,     // `object` the source, `destination`
    GENERATE_MIPMAPS, // `object` the texture
                      // Command buffer calls.
    PRESENT_DRAWABLE, // `object` the drawable's texture
    COMMIT,
    COMPLETE,
};

const char* recordKindName(RecordKind kind);

struct DrawCall
{
    PrimitiveType primitiveType = PrimitiveType::Triangle;
    std::size_t vertexStart = 0;
    std::size_t vertexCount = 0;
    bool indexed = false;
    std::size_t indexCount = 0;
    IndexType indexType = IndexType::UInt16;
    std::uint64_t indexBuffer = 0;
    std::size_t indexBufferOffset = 0;
};

struct Record
{
    RecordKind kind = RecordKind::COMMIT;
    std::uint64_t commandBuffer = 0; // 0 for device calls
    std::uint64_t object = 0;
    std::uint64_t destination = 0;
    std::size_t index = 0;
    std::size_t slice = 0;
    std::size_t offset = 0;
    Region region;
    std::vector<std::uint8_t> bytes;
    Viewport viewport;
    ScissorRect scissor;
    CullMode cullMode = CullMode::None;
    Winding winding = Winding::Clockwise;
    std::uint32_t stencilFrontReference = 0;
    std::uint32_t stencilBackReference = 0;
    RenderPassDescriptor pass;
    DrawCall draw;
    EncoderState state;
    std::shared_ptr<RenderPipelineState> pipeline;   // NEW_/SET_RENDER_PIPELINE_STATE
    std::shared_ptr<DepthStencilState> depthStencil; // NEW_/SET_DEPTH_STENCIL_STATE

    // One line, for failure messages.
    std::string describe() const;
};

class Recording
{
public:
    const std::vector<Record>& records() const { return _records; }
    void clear() { _records.clear(); }
    std::size_t count(RecordKind kind) const;
    std::vector<const Record*> ofKind(RecordKind kind) const;
    // Both draw kinds, in order.
    std::vector<const Record*> draws() const;
    // One line per record.
    std::string describe() const;

    // Deferred completion: commits stay in flight until something waits for them (a semaphore wait or
    // waitUntilCompleted completes the oldest), as a busy device would. Off by default: a commit
    // completes at once.
    void setDeferredCompletion(bool deferred) { _deferredCompletion = deferred; }
    bool deferredCompletion() const { return _deferredCompletion; }

    void append(Record record) { _records.push_back(std::move(record)); }

private:
    std::vector<Record> _records;
    bool _deferredCompletion = false;
};

} // namespace platform::metal
