#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/math/Mat4.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/math/Vec4.h"
#include "engine/renderer/MeshCommand.h"
#include "engine/renderer/RenderState.h"
#include "engine/renderer/RenderTypes.h"
#include "engine/renderer/backend/Buffer.h"
#include "engine/renderer/backend/ProgramState.h"

namespace kiln
{

class Renderer;
class Texture2D;

// The vertex of the quad, box and sphere renders and of the billboard chains, bound with stride 36 to
// the built-in particle programs: "a_position" at 0, "a_texCoord" at 12, "a_color" at 20.
struct PUVertex
{
    Vec3 position;
    Vec2 uv;
    Vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
};
static_assert(sizeof(PUVertex) == 36, "the particle vertex layout is 36 bytes");

// 16-bit indices address this many vertices.
inline constexpr std::size_t PU_MAX_INDEXED_VERTICES = 65536;
// The largest index count whose positions a 16-bit counter reaches.
inline constexpr std::size_t PU_MAX_INDEX_ENTRIES = 65535;

// What the particle renders that draw their own geometry share: one mesh command with device buffers of
// its own, a program state on the textured or the colour-only particle program, a render-state block,
// and the renderer state saved before the draw and written back after it. The command's callbacks point
// at this object, which therefore neither copies nor moves. Main thread only.
class PUDrawState
{
public:
    // The block: face culling off, cull side back, depth test off, depth write off, blending on.
    PUDrawState();
    PUDrawState(const PUDrawState&) = delete;
    PUDrawState& operator=(const PUDrawState&) = delete;
    ~PUDrawState();

    // The textured program with the texture when the cache loads the file, else the colour-only program;
    // the uniform locations; the command transparent and unbatched with the save and restore callbacks;
    // the block with depth test on, depth write off, cull side back and face culling on.
    void init(const std::string& textureFile);
    // Makes both device buffers when either is missing; false (both dropped) when the device makes none.
    bool makeBuffers(std::size_t vertexBytes, std::size_t indexBytes);
    bool hasBuffers() const { return _vertexBuffer != nullptr && _indexBuffer != nullptr; }
    std::size_t getVertexBufferSize() const { return _vertexBufferSize; }
    std::size_t getIndexBufferSize() const { return _indexBufferSize; }
    void releaseBuffers();
    // Uploads the first vertexCount vertices and indexCount indices and queues the draw of those indices
    // with the blend function, the current projection and the texture. Counts beyond the lists or the
    // buffers are cut; nothing is drawn without buffers or indices.
    void draw(Renderer* renderer, const Mat4& transform, const BlendFunc& blend,
              const std::vector<PUVertex>& vertices, std::size_t vertexCount,
              const std::vector<std::uint16_t>& indices, std::size_t indexCount);

    // Stores the renderer's depth test, depth function, cull mode, winding and depth write, binds the
    // block, then switches depth testing on.
    void saveAndApplyDrawState();
    void restoreDrawState();

    RenderStateBlock& getStateBlock() { return _stateBlock; }
    const RenderStateBlock& getStateBlock() const { return _stateBlock; }
    Texture2D* getTexture() const { return _texture.get(); }
    backend::ProgramState* getProgramState() const { return _programState.get(); }
    MeshCommand& getCommand() { return _command; }

private:
    MeshCommand _command;
    RenderStateBlock _stateBlock;
    // Held, so a purge of the texture cache cannot pull it from under the draw.
    RefPtr<Texture2D> _texture;
    RefPtr<backend::ProgramState> _programState;
    RefPtr<backend::Buffer> _vertexBuffer;
    RefPtr<backend::Buffer> _indexBuffer;
    std::size_t _vertexBufferSize = 0;
    std::size_t _indexBufferSize = 0;
    backend::UniformLocation _locColor;
    backend::UniformLocation _locTexture;
    backend::UniformLocation _locPMatrix;
    bool _savedDepthTest = true;
    backend::CompareFunction _savedDepthFunction = backend::CompareFunction::LESS;
    backend::CullMode _savedCullMode = backend::CullMode::BACK;
    backend::Winding _savedWinding = backend::Winding::COUNTER_CLOCK_WISE;
    bool _savedDepthWrite = false;
};

// The node-to-world transform of the camera visiting the scene; the identity when none visits.
Mat4 puVisitingCameraTransform();

} // namespace kiln
