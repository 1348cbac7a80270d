/*
 * Clips by giving each nested level one stencil bit and stepping the renderer's stencil state
 * through quad, shape, content and restore. beginStencilDraw queues a quad whose callbacks prepare
 * the bit and then the shape's drawing; the caller runs onAfterDrawShape and onAfterDrawContent
 * later in the same command stream. Both must follow each quad, in that order, because the level
 * index shared by the managers rises before the quad and falls after the content.
 */
#include "engine/renderer/StencilStateManager.h"

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/math/Mat4.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/backend/Program.h"

namespace
{
constexpr kiln::Logger logger{"RENDERER"};
} // namespace

namespace kiln
{

using backend::CompareFunction;
using backend::StencilOperation;

namespace
{
// One index for every manager, so a nested level takes the next bit. It starts at -1, which makes
// the outermost level 0.
int& currentLayer()
{
    static int layer = -1;
    return layer;
}

Renderer* renderer()
{
    return Director::getInstance()->getRenderer();
}
} // namespace

int StencilStateManager::getCurrentLayer()
{
    return currentLayer();
}

StencilStateManager::StencilStateManager()
{
    backend::Program* program =
        backend::Program::getBuiltinProgram(backend::ProgramType::POSITION_UNIFORM_COLOR);
    if (program == nullptr)
    {
        logger.warning("stencil clipping has no uniform-colour program");
        return;
    }
    _programState = RefPtr<backend::ProgramState>::adopt(new backend::ProgramState(program));
    _customCommand.getPipelineDescriptor().programState = _programState.get();
    _mvpMatrixLocation = _programState->getUniformLocation("u_MVPMatrix");
    _colorUniformLocation = _programState->getUniformLocation("u_color");

    // Corners in clip space: under the identity matrix set by beginStencilDraw they cover the
    // whole viewport.
    const float vertices[] = {-1, -1, 1, -1, 1, 1, -1, 1};
    _customCommand.createVertexBuffer(sizeof(float) * 2, 4, backend::BufferUsage::STATIC);
    _customCommand.updateVertexBuffer(vertices, sizeof(vertices));
    const std::uint16_t indices[] = {0, 1, 2, 0, 2, 3};
    _customCommand.createIndexBuffer(backend::IndexFormat::U_SHORT, 6, backend::BufferUsage::STATIC);
    _customCommand.updateIndexBuffer(indices, sizeof(indices));

    const float white[] = {1, 1, 1, 1};
    _programState->setUniform(_colorUniformLocation, white, sizeof(white));
}

void StencilStateManager::beginStencilDraw(float globalOrder)
{
    // The callbacks capture this, so the manager has to outlive the queued command. They run when
    // the quad is drawn, not here.
    _customCommand.setBeforeCallback([this] { onBeforeDrawQuad(); });
    _customCommand.setAfterCallback([this] { onAfterDrawQuad(); });
    _customCommand.init(globalOrder);
    renderer()->addCommand(&_customCommand);
    if (_programState != nullptr)
        _programState->setUniform(_mvpMatrixLocation, Mat4::IDENTITY.m, sizeof(Mat4::IDENTITY.m));
}

void StencilStateManager::onBeforeDrawQuad()
{
    Renderer* r = renderer();
    const int layer = currentLayer() + 1;
    currentLayer() = layer;

    // Saved before the first change below. For a nested level this is the enclosing level's EQUAL
    // test, which restoreStencil brings back.
    _currentStencilEnabled = r->getStencilTest();
    _currentStencilWriteMask = r->getStencilWriteMask();
    _currentStencilFunc = r->getStencilCompareFunction();
    _currentStencilRef = r->getStencilReferenceValue();
    _currentStencilReadMask = r->getStencilReadMask();
    _currentStencilFail = r->getStencilFailureOperation();
    _currentStencilPassDepthFail = r->getStencilPassDepthFailureOperation();
    _currentStencilPassDepthPass = r->getStencilDepthPassOperation();
    _currentDepthWriteMask = r->getDepthWrite();

    // A level past the bits still counts, so the index stays balanced, but writes no bit: its quad and
    // shape write nothing and its content keeps the enclosing clip.
    _refused = layer >= kStencilBits;
    if (_refused)
    {
        logger.warning("stencil clipping level {} refused: the stencil buffer has {} bits", layer + 1,
                       kStencilBits);
        r->setStencilTest(true);
        r->setStencilWriteMask(0);
        r->setStencilCompareFunction(CompareFunction::NEVER, 0, 0);
        r->setStencilOperation(StencilOperation::KEEP, StencilOperation::KEEP, StencilOperation::KEEP);
        return;
    }

    // Layer 2 gives _layerMask 0b100 and _layerAndBelowMask 0xFFFFFFFF >> 29 = 0b111. The refusal
    // above keeps the layer under 8, so both shifts stay in range.
    _layerMask = 1u << layer;
    _layerAndBelowMask = 0xFFFFFFFFu >> (31 - layer);

    r->setStencilTest(true);
    r->setStencilWriteMask(_layerMask);
    r->setDepthWrite(false);
    // NEVER fails each fragment, so the quad leaves no colour and the stencil-fail operation runs
    // instead: ZERO clears this level's bit or, inverted, REPLACE sets it from the reference. The
    // write mask protects the enclosing levels' bits.
    r->setStencilCompareFunction(CompareFunction::NEVER, _layerMask, _layerMask);
    r->setStencilOperation(_inverted ? StencilOperation::REPLACE : StencilOperation::ZERO,
                           StencilOperation::KEEP, StencilOperation::KEEP);
}

void StencilStateManager::onAfterDrawQuad()
{
    if (_refused)
        return; // the shape then writes nothing either
    Renderer* r = renderer();
    // The shape fails the test too and stays invisible, but its fragments now write the opposite
    // of what the quad wrote.
    r->setStencilCompareFunction(CompareFunction::NEVER, _layerMask, _layerMask);
    r->setStencilOperation(_inverted ? StencilOperation::ZERO : StencilOperation::REPLACE,
                           StencilOperation::KEEP, StencilOperation::KEEP);
}

void StencilStateManager::onAfterDrawShape()
{
    Renderer* r = renderer();
    r->setDepthWrite(_currentDepthWriteMask);
    if (_refused)
    {
        restoreStencil(); // the content draws as the enclosing levels allow
        return;
    }
    // At layer 2 the stencil value masked by 0b111 must equal 0b111, so a pixel outside any
    // enclosing shape is rejected as well.
    r->setStencilCompareFunction(CompareFunction::EQUAL, _layerAndBelowMask, _layerAndBelowMask);
    r->setStencilOperation(StencilOperation::KEEP, StencilOperation::KEEP, StencilOperation::KEEP);
}

void StencilStateManager::onAfterDrawContent()
{
    restoreStencil();
    --currentLayer();
}

void StencilStateManager::restoreStencil()
{
    Renderer* r = renderer();
    r->setStencilCompareFunction(_currentStencilFunc, _currentStencilRef, _currentStencilReadMask);
    r->setStencilOperation(_currentStencilFail, _currentStencilPassDepthFail, _currentStencilPassDepthPass);
    r->setStencilWriteMask(_currentStencilWriteMask);
    if (!_currentStencilEnabled)
        r->setStencilTest(false);
}

} // namespace kiln
