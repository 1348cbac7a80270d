/*
 * Draws a mesh with one program state, in two stages. At queue time, draw fills a mesh command
 * with buffers, transform and two callbacks and hands it to the renderer. When the renderer
 * reaches the command, the first callback saves the renderer's state, combines the state blocks of
 * material, technique and pass into the command's descriptor and writes the matrix uniforms; the
 * second puts the saved state back. Uniform locations are looked up once, when a program state is
 * installed, and the setters use them by slot.
 */
#include "engine/renderer/Pass.h"

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/renderer/Material.h"
#include "engine/renderer/MeshCommand.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Technique.h"

namespace
{
constexpr kiln::Logger logger{"RENDERER"};
} // namespace

namespace kiln
{

namespace
{
// Indexed by UniformSlot, so names and enum must keep the same order: TEX0 is 4 and the entry at
// index 4 is u_tex0. A slot added without a name here would leave a null pointer for the lookup in
// setProgramState.
constexpr const char* kUniformNames[Pass::UNIFORM_SLOT_COUNT] = {
    "u_MVPMatrix",
    "u_MVMatrix",
    "u_PMatrix",
    "u_NormalMatrix",
    "u_tex0",
    "u_normalTex",
    "u_color",
    "u_matrixPalette",
    "u_DirLightSourceColor",
    "u_DirLightSourceDirection",
    "u_PointLightSourceColor",
    "u_PointLightSourcePosition",
    "u_PointLightSourceRangeInverse",
    "u_SpotLightSourceColor",
    "u_SpotLightSourcePosition",
    "u_SpotLightSourceDirection",
    "u_SpotLightSourceInnerAngleCos",
    "u_SpotLightSourceOuterAngleCos",
    "u_SpotLightSourceRangeInverse",
    "u_AmbientLightSourceColor",
};
} // namespace

Pass* Pass::create(Technique* technique, backend::ProgramState* programState)
{
    // Checked before anything is allocated, so a refused call leaves nothing to release.
    KILN_CHECK_RETURN(programState != nullptr, nullptr, logger, "pass without program state refused");
    auto* pass = new Pass();
    pass->_technique = technique;
    pass->setProgramState(programState);
    pass->autorelease();
    return pass;
}

Pass* Pass::clone() const
{
    auto* pass = new Pass();
    pass->_state = _state;
    pass->_name = _name;
    if (_programState != nullptr)
    {
        // Each pass gets its own program state, so a uniform set on the clone does not change the
        // source. The local reference ends with this block; setProgramState has stored the pass's
        // own by then.
        auto copy = RefPtr<backend::ProgramState>::adopt(_programState->clone());
        pass->setProgramState(copy.get());
    }
    pass->_vertexAttribBinding = _vertexAttribBinding;
    // Still the source's technique; whoever puts the clone into another one calls setTechnique, or
    // its draws combine the wrong state blocks.
    pass->_technique = _technique;
    pass->autorelease();
    return pass;
}

void Pass::setProgramState(backend::ProgramState* programState)
{
    _programState.reset(programState);
    // Locations belong to one program state, so all of them are looked up again on a change, and a
    // null state resets them to default ones.
    for (int slot = 0; slot < UNIFORM_SLOT_COUNT; ++slot)
        _locations[slot] = programState != nullptr ? programState->getUniformLocation(kUniformNames[slot])
                                                   : backend::UniformLocation{};
    _hashDirty = true;
}

void Pass::setUniform(UniformSlot slot, const void* data, std::size_t length)
{
    // A uniform the program does not have is skipped silently, so callers can set every light
    // value without asking which ones the shader uses.
    if (_programState != nullptr && _locations[slot].isValid())
        _programState->setUniform(_locations[slot], data, length);
}

// The slot is passed on to the program state as the texture's slot; it is not a UniformSlot, which
// is fixed to TEX0 here.
void Pass::setUniformTex0(int slot, backend::TextureBackend* texture)
{
    if (_programState != nullptr)
        _programState->setTextureForLocation(_locations[TEX0], slot, texture);
}

void Pass::setUniformNormalTex(int slot, backend::TextureBackend* texture)
{
    if (_programState != nullptr)
        _programState->setTextureForLocation(_locations[NORMAL_TEX], slot, texture);
}

// This setter and those below differ only in the slot they pass to setUniform; length counts
// bytes.
void Pass::setUniformColor(const void* data, std::size_t length)
{
    setUniform(COLOR, data, length);
}
void Pass::setUniformMatrixPalette(const void* data, std::size_t length)
{
    setUniform(MATRIX_PALETTE, data, length);
}
void Pass::setUniformDirLightSourceColor(const void* data, std::size_t length)
{
    setUniform(DIR_LIGHT_COLOR, data, length);
}
void Pass::setUniformDirLightSourceDirection(const void* data, std::size_t length)
{
    setUniform(DIR_LIGHT_DIRECTION, data, length);
}
void Pass::setUniformPointLightSourceColor(const void* data, std::size_t length)
{
    setUniform(POINT_LIGHT_COLOR, data, length);
}
void Pass::setUniformPointLightSourcePosition(const void* data, std::size_t length)
{
    setUniform(POINT_LIGHT_POSITION, data, length);
}
void Pass::setUniformPointLightSourceRangeInverse(const void* data, std::size_t length)
{
    setUniform(POINT_LIGHT_RANGE_INVERSE, data, length);
}
void Pass::setUniformSpotLightSourceColor(const void* data, std::size_t length)
{
    setUniform(SPOT_LIGHT_COLOR, data, length);
}
void Pass::setUniformSpotLightSourcePosition(const void* data, std::size_t length)
{
    setUniform(SPOT_LIGHT_POSITION, data, length);
}
void Pass::setUniformSpotLightSourceDirection(const void* data, std::size_t length)
{
    setUniform(SPOT_LIGHT_DIRECTION, data, length);
}
void Pass::setUniformSpotLightSourceInnerAngleCos(const void* data, std::size_t length)
{
    setUniform(SPOT_LIGHT_INNER_ANGLE_COS, data, length);
}
void Pass::setUniformSpotLightSourceOuterAngleCos(const void* data, std::size_t length)
{
    setUniform(SPOT_LIGHT_OUTER_ANGLE_COS, data, length);
}
void Pass::setUniformSpotLightSourceRangeInverse(const void* data, std::size_t length)
{
    setUniform(SPOT_LIGHT_RANGE_INVERSE, data, length);
}
void Pass::setUniformAmbientLightSourceColor(const void* data, std::size_t length)
{
    setUniform(AMBIENT_LIGHT_COLOR, data, length);
}

void Pass::draw(MeshCommand* meshCommand, float globalZOrder, backend::Buffer* vertexBuffer,
                backend::Buffer* indexBuffer, backend::PrimitiveType primitive,
                backend::IndexFormat indexFormat, unsigned int indexCount, const Mat4& modelView)
{
    KILN_CHECK_RETURN(meshCommand != nullptr, , logger, "pass draw without mesh command refused");
    // Both functions capture plain pointers, so the pass and the command must live until the
    // renderer has run the draw.
    meshCommand->setBeforeCallback([this, meshCommand] { onBeforeDrawCommand(meshCommand); });
    meshCommand->setAfterCallback([this] { onAfterDrawCommand(); });
    // Stores the transform that onBeforeDrawCommand later reads back with getMV.
    meshCommand->init(globalZOrder, modelView);
    meshCommand->setPrimitiveType(primitive);
    meshCommand->setIndexBuffer(indexBuffer, indexFormat);
    meshCommand->setVertexBuffer(vertexBuffer);
    // Starts at byte 0 and draws indexCount indices, replacing any range left from an earlier use
    // of the command.
    meshCommand->setIndexDrawInfo(0, indexCount);
    // The pass keeps the reference; the descriptor is given the bare pointer.
    meshCommand->getPipelineDescriptor().programState = _programState.get();
    // Goes last, once the command is complete; the states are combined only when its before
    // function runs.
    Director::getInstance()->getRenderer()->addCommand(meshCommand);
}

void Pass::onBeforeDrawCommand(MeshCommand* command)
{
    Renderer* renderer = Director::getInstance()->getRenderer();
    // Saved in members of the pass, so there is room for one draw at a time: the after function
    // has to run before this pass's next before function.
    _rendererDepthTestEnabled = renderer->getDepthTest();
    _rendererDepthCmpFunc = renderer->getDepthCompareFunction();
    _rendererCullMode = renderer->getCullMode();
    _rendererDepthWrite = renderer->getDepthWrite();
    _rendererWinding = renderer->getWinding();

    const Material* material = _technique != nullptr ? _technique->getMaterial() : nullptr;
    // Collects the states overridden at any of the three levels. If the material overrides bit 1
    // and the pass bit 4, the mask is 5.
    std::uint32_t mask = _state.getOverrideBits();
    if (_technique != nullptr)
        mask |= _technique->getStateBlock().getOverrideBits();
    if (material != nullptr)
        mask |= material->getStateBlock().getOverrideBits();

    backend::PipelineDescriptor* descriptor = &command->getPipelineDescriptor();
    // The order decides the result: defaults first, then material, technique and pass, so a later
    // block wins where two set the same state.
    RenderStateBlock::applyDefaults(mask, descriptor);
    if (material != nullptr)
        material->getStateBlock().apply(descriptor);
    if (_technique != nullptr)
        _technique->getStateBlock().apply(descriptor);
    _state.apply(descriptor);

    // Leaves only after the states are applied; without a program state there are just no uniforms
    // to write.
    if (_programState == nullptr)
        return;
    // Read when the draw runs, not when it was queued, so the projection on the director's stack
    // at that moment counts.
    const Mat4& projection = Director::getInstance()->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
    // The transform acts first and the projection second; swapping the factors would give another
    // matrix.
    const Mat4 mvp = projection * command->getMV();
    _programState->setUniform(_locations[MVP_MATRIX], mvp.m, sizeof(mvp.m));
    if (_locations[MV_MATRIX].isValid())
        _programState->setUniform(_locations[MV_MATRIX], command->getMV().m, sizeof(command->getMV().m));
    if (_locations[P_MATRIX].isValid())
        _programState->setUniform(_locations[P_MATRIX], projection.m, sizeof(projection.m));
    // The normal matrix is worked out only for programs that use it.
    if (_locations[NORMAL_MATRIX].isValid())
    {
        const auto normal = normalMatrixOf(command->getMV());
        _programState->setUniform(_locations[NORMAL_MATRIX], normal.data(), sizeof(normal));
    }
}

void Pass::onAfterDrawCommand()
{
    Renderer* renderer = Director::getInstance()->getRenderer();
    // Writes back the five values saved before the draw, so this pass's settings do not carry over
    // into later commands. A state added to the saving side needs its line here too.
    renderer->setDepthTest(_rendererDepthTestEnabled);
    renderer->setDepthCompareFunction(_rendererDepthCmpFunc);
    renderer->setCullMode(_rendererCullMode);
    renderer->setDepthWrite(_rendererDepthWrite);
    renderer->setWinding(_rendererWinding);
}

} // namespace kiln
