#pragma once

#include <cstddef>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/math/Mat4.h"
#include "engine/renderer/RenderState.h"
#include "engine/renderer/backend/ProgramState.h"
#include "engine/renderer/backend/Types.h"

namespace kiln
{

class MeshCommand;
class Technique;

namespace backend
{
class Buffer;
class TextureBackend;
} // namespace backend

// One drawing of a mesh with its own program state (held) and state block. Owned by its technique.
class Pass : public RenderState
{
public:
    // A new autoreleased pass of the technique (borrowed), over the program state; null without one.
    [[nodiscard]] static Pass* create(Technique* technique, backend::ProgramState* programState);
    // A new autoreleased pass with a copy of the block and name, a clone of the program state, the same
    // attribute binding and technique.
    [[nodiscard]] Pass* clone() const;

    void setTechnique(Technique* technique) { _technique = technique; }
    Technique* getTechnique() const { return _technique; }
    backend::ProgramState* getProgramState() const { return _programState.get(); }
    // The 3D code's vertex attribute binding (held).
    void setAttributeBinding(Ref* binding) { _vertexAttribBinding.reset(binding); }
    Ref* getAttributeBinding() const { return _vertexAttribBinding.get(); }

    void setUniformTex0(int slot, backend::TextureBackend* texture);
    void setUniformNormalTex(int slot, backend::TextureBackend* texture);
    // Each writes the uniform of its name when the program has it, else nothing.
    void setUniformColor(const void* data, std::size_t length);
    void setUniformMatrixPalette(const void* data, std::size_t length);
    void setUniformDirLightSourceColor(const void* data, std::size_t length);
    void setUniformDirLightSourceDirection(const void* data, std::size_t length);
    void setUniformPointLightSourceColor(const void* data, std::size_t length);
    void setUniformPointLightSourcePosition(const void* data, std::size_t length);
    void setUniformPointLightSourceRangeInverse(const void* data, std::size_t length);
    void setUniformSpotLightSourceColor(const void* data, std::size_t length);
    void setUniformSpotLightSourcePosition(const void* data, std::size_t length);
    void setUniformSpotLightSourceDirection(const void* data, std::size_t length);
    void setUniformSpotLightSourceInnerAngleCos(const void* data, std::size_t length);
    void setUniformSpotLightSourceOuterAngleCos(const void* data, std::size_t length);
    void setUniformSpotLightSourceRangeInverse(const void* data, std::size_t length);
    void setUniformAmbientLightSourceColor(const void* data, std::size_t length);

    // Sets the command up to draw the buffers with this pass and queues it on the director's renderer;
    // its before and after functions combine the states and restore the renderer's.
    void draw(MeshCommand* meshCommand, float globalZOrder, backend::Buffer* vertexBuffer,
              backend::Buffer* indexBuffer, backend::PrimitiveType primitive,
              backend::IndexFormat indexFormat, unsigned int indexCount, const Mat4& modelView);

    // The uniforms a pass knows, in this order.
    enum UniformSlot : int
    {
        MVP_MATRIX,
        MV_MATRIX,
        P_MATRIX,
        NORMAL_MATRIX,
        TEX0,
        NORMAL_TEX,
        COLOR,
        MATRIX_PALETTE,
        DIR_LIGHT_COLOR,
        DIR_LIGHT_DIRECTION,
        POINT_LIGHT_COLOR,
        POINT_LIGHT_POSITION,
        POINT_LIGHT_RANGE_INVERSE,
        SPOT_LIGHT_COLOR,
        SPOT_LIGHT_POSITION,
        SPOT_LIGHT_DIRECTION,
        SPOT_LIGHT_INNER_ANGLE_COS,
        SPOT_LIGHT_OUTER_ANGLE_COS,
        SPOT_LIGHT_RANGE_INVERSE,
        AMBIENT_LIGHT_COLOR,
        UNIFORM_SLOT_COUNT,
    };
    const backend::UniformLocation& getUniformLocation(UniformSlot slot) const { return _locations[slot]; }

private:
    void setProgramState(backend::ProgramState* programState);
    void setUniform(UniformSlot slot, const void* data, std::size_t length);
    void onBeforeDrawCommand(MeshCommand* command);
    void onAfterDrawCommand();

    RefPtr<Ref> _vertexAttribBinding;
    RefPtr<backend::ProgramState> _programState;
    Technique* _technique = nullptr;
    bool _hashDirty = false; // set whenever a program state is installed
    backend::UniformLocation _locations[UNIFORM_SLOT_COUNT];

    // The renderer's state saved before the draw.
    bool _rendererDepthTestEnabled = true;
    backend::CompareFunction _rendererDepthCmpFunc = backend::CompareFunction::LESS;
    backend::CullMode _rendererCullMode = backend::CullMode::BACK;
    backend::Winding _rendererWinding = backend::Winding::COUNTER_CLOCK_WISE;
    bool _rendererDepthWrite = false;
};

} // namespace kiln
