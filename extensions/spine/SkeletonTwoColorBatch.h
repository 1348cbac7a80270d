#pragma once

// The frame batch of two-colour skeleton triangles (light and dark colour per vertex, for slots with a
// dark colour when two-colour tint is on): like SkeletonBatch, with custom commands that draw their own
// vertex and index buffers with the two-colour program. One process-wide batch; main thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/math/Mat4.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/RenderTypes.h"
#include "engine/renderer/backend/ProgramState.h"
#include "extensions/spine/SkeletonBatch.h"

namespace kiln
{
class EventListenerCustom;
class Renderer;
class Texture2D;
} // namespace kiln

namespace spine
{

struct V3F_C4B_C4B_T2F
{
    kiln::Vec3 position;
    kiln::Color4B color;
    kiln::Color4B color2;
    kiln::Tex2F texCoords;
};
static_assert(sizeof(V3F_C4B_C4B_T2F) == 28, "the two-colour vertex layout");

struct TwoColorTriangles
{
    V3F_C4B_C4B_T2F* verts = nullptr;
    unsigned short* indices = nullptr;
    std::uint32_t vertCount = 0;
    std::uint32_t indexCount = 0;
};

class TwoColorTrianglesCommand : public kiln::CustomCommand
{
public:
    // The light colour times the texture, with the dark colour filling what the texture leaves.
    static constexpr const char* kVertexShader = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec4 a_color2;
attribute vec2 a_texCoords;
uniform mat4 u_PMatrix;
varying vec4 v_light;
varying vec4 v_dark;
varying vec2 v_texCoord;
void main()
{
    v_light = a_color;
    v_dark = a_color2;
    v_texCoord = a_texCoords;
    gl_Position = u_PMatrix * a_position;
}
)";
    static constexpr const char* kFragmentShader = R"(
#ifdef GL_ES
precision mediump float;
#endif
uniform sampler2D u_texture;
varying vec4 v_light;
varying vec4 v_dark;
varying vec2 v_texCoord;
void main()
{
    vec4 texColor = texture2D(u_texture, v_texCoord);
    float alpha = texColor.a * v_light.a;
    gl_FragColor.a = alpha;
    vec3 fill = ((texColor.a - 1.0) * v_dark.a + 1.0 - texColor.rgb) * v_dark.rgb;
    gl_FragColor.rgb = fill + texColor.rgb * v_light.rgb;
}
)";

    // Fills the command from the triangles with the program state it holds (the batch sets it; changed
    // since the last use when `programChanged`); its buffers are recreated when the counts change.
    void init(float globalOrder, kiln::Texture2D* texture, bool programChanged,
              const kiln::BlendFunc& blendFunc, const TwoColorTriangles& triangles,
              const kiln::Mat4& modelView, std::uint32_t flags);
    using kiln::CustomCommand::init;

    std::uint32_t getMaterialID() const { return _materialID; }
    const TwoColorTriangles& getTriangles() const { return _triangles; }
    const kiln::BlendFunc& getBlendType() const { return _blendType; }
    kiln::backend::ProgramState* getProgramState() const { return _programState.get(); }
    const kiln::Mat4& getModelView() const { return _modelView; }

private:
    friend class SkeletonTwoColorBatch;

    void updateMaterialID();

    std::uint32_t _materialID = 0;
    kiln::Texture2D* _texture = nullptr;
    kiln::RefPtr<kiln::backend::ProgramState> _programState;
    kiln::backend::UniformLocation _projectionLocation;
    kiln::backend::UniformLocation _textureLocation;
    // The texture bound in the command's own state: binding the same again is skipped (the state retains
    // it). Null while the command uses a state of its caller's, which is bound every time.
    kiln::backend::TextureBackend* _boundTexture = nullptr;
    kiln::BlendFunc _blendType{kiln::backend::BlendFactor::ZERO, kiln::backend::BlendFactor::ZERO};
    TwoColorTriangles _triangles;
    kiln::Mat4 _modelView;
};

class SkeletonTwoColorBatch
{
public:
    static constexpr std::size_t kInitialCommands = 10000;

    static SkeletonTwoColorBatch* getInstance();
    static void destroyInstance();

    SkeletonTwoColorBatch(const SkeletonTwoColorBatch&) = delete;
    SkeletonTwoColorBatch& operator=(const SkeletonTwoColorBatch&) = delete;
    ~SkeletonTwoColorBatch();

    V3F_C4B_C4B_T2F* allocateVertices(std::uint32_t count);
    void deallocateVertices(std::uint32_t count);
    unsigned short* allocateIndices(std::uint32_t count);
    // Null program state: a clone of the shared two-colour state.
    TwoColorTrianglesCommand* addCommand(kiln::Renderer* renderer, float globalOrder,
                                         kiln::Texture2D* texture, kiln::backend::ProgramState* programState,
                                         const kiln::BlendFunc& blendFunc, const TwoColorTriangles& triangles,
                                         const kiln::Mat4& transform, std::uint32_t flags);

    std::size_t getCommandPoolSize() const { return _commandPool.size(); }
    std::uint32_t getCommandsUsed() const { return _nextFreeCommand; }
    std::uint32_t getVerticesUsed() const { return _numVertices; }
    std::size_t getIndicesUsed() const { return _indices.size(); }
    TwoColorTrianglesCommand* getCommand(std::size_t index) const { return _commandPool[index].get(); }

private:
    SkeletonTwoColorBatch();
    void reset();
    // The shared program's state with the vertex layout; null when the device makes no program.
    kiln::backend::ProgramState* sharedProgramState();

    std::vector<std::unique_ptr<TwoColorTrianglesCommand>> _commandPool;
    std::uint32_t _nextFreeCommand = 0;
    std::vector<V3F_C4B_C4B_T2F> _vertices;
    std::uint32_t _numVertices = 0;
    Vector<unsigned short> _indices;
    kiln::RefPtr<kiln::backend::Program> _program;
    kiln::RefPtr<kiln::backend::ProgramState> _sharedProgramState;
    kiln::EventListenerCustom* _afterDrawListener = nullptr;
};

} // namespace spine
