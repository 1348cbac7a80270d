/*
 * Uploads particle geometry built on the CPU and draws it through one reused mesh command. init
 * chooses the program and installs the callbacks, makeBuffers supplies the device memory, and draw
 * then refills the buffers and queues the command. The renderer gets a pointer to that command, so
 * the object has to outlive the queued draw and holds one such draw at a time. When the command
 * runs, its callbacks swap the renderer state in and back out around it.
 */
#include "extensions/particle3d/PUDrawState.h"

#include <algorithm>

#include "engine/2d/Camera.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/renderer/backend/Device.h"
#include "engine/renderer/backend/Program.h"
#include "engine/renderer/backend/ProgramManager.h"

namespace kiln
{

// These values last until init, which turns depth testing and culling on; blending is set here and
// init leaves it alone.
PUDrawState::PUDrawState()
{
    _stateBlock.setCullFace(false);
    _stateBlock.setCullFaceSide(backend::CullMode::BACK);
    _stateBlock.setDepthTest(false);
    _stateBlock.setDepthWrite(false);
    _stateBlock.setBlend(true);
}

// Defined here because Texture2D is complete in this file, while the header that holds a RefPtr to
// it only forward-declares it.
PUDrawState::~PUDrawState() = default;

void PUDrawState::init(const std::string& textureFile)
{
    // Dropped first, so that a failed program lookup leaves null, on which draw returns early.
    _programState = nullptr;
    Texture2D* texture = nullptr;
    if (!textureFile.empty())
        if (TextureCache* cache = Director::getInstance()->getTextureCache(); cache != nullptr)
            texture = cache->addImage(textureFile);
    if (texture != nullptr)
        _texture = RefPtr<Texture2D>(texture);
    const auto type = texture != nullptr ? backend::ProgramType::PARTICLE_TEXTURE_3D
                                         : backend::ProgramType::PARTICLE_COLOR_3D;
    if (backend::Program* program = backend::ProgramManager::getInstance()->getBuiltinProgram(type))
    {
        _programState = RefPtr<backend::ProgramState>::adopt(new backend::ProgramState(program));
        _locColor = _programState->getUniformLocation("u_color");
        _locPMatrix = _programState->getUniformLocation("u_PMatrix");
        _locTexture = _programState->getUniformLocation("u_tex0");
    }
    else
    {
        kiln::log("PARTICLE3D: the built-in particle program is missing; nothing is drawn");
    }
    _command.setTransparent(true);
    _command.setSkipBatching(true);
    _stateBlock.setDepthTest(true);
    _stateBlock.setDepthWrite(false);
    _stateBlock.setCullFaceSide(backend::CullMode::BACK);
    _stateBlock.setCullFace(true);
    _command.setBeforeCallback([this] { saveAndApplyDrawState(); });
    _command.setAfterCallback([this] { restoreDrawState(); });
}

bool PUDrawState::makeBuffers(std::size_t vertexBytes, std::size_t indexBytes)
{
    // An existing pair is kept even when more bytes are asked for; to grow, call releaseBuffers
    // first.
    if (hasBuffers())
        return true;
    releaseBuffers();
    backend::Device* device = backend::Device::getInstance();
    if (device == nullptr || vertexBytes == 0 || indexBytes == 0)
        return false;
    _vertexBuffer = RefPtr<backend::Buffer>::adopt(
        device->newBuffer(vertexBytes, backend::BufferType::VERTEX, backend::BufferUsage::DYNAMIC));
    _indexBuffer = RefPtr<backend::Buffer>::adopt(
        device->newBuffer(indexBytes, backend::BufferType::INDEX, backend::BufferUsage::DYNAMIC));
    // A half-made pair is dropped, and both sizes stay 0.
    if (!hasBuffers())
    {
        releaseBuffers();
        return false;
    }
    _vertexBufferSize = vertexBytes;
    _indexBufferSize = indexBytes;
    return true;
}

void PUDrawState::releaseBuffers()
{
    // The command lets go of the buffers before their references are dropped, so it is not left
    // pointing at freed ones.
    _command.setVertexBuffer(nullptr);
    _command.setIndexBuffer(nullptr, backend::IndexFormat::U_SHORT);
    _vertexBuffer = nullptr;
    _indexBuffer = nullptr;
    _vertexBufferSize = 0;
    _indexBufferSize = 0;
}

void PUDrawState::draw(Renderer* renderer, const Mat4& transform, const BlendFunc& blend,
                       const std::vector<PUVertex>& vertices, std::size_t vertexCount,
                       const std::vector<std::uint16_t>& indices, std::size_t indexCount)
{
    // With a 360-byte vertex buffer, a list of 16 and a request for 12, 360 / 36 leaves 10
    // vertices. The zero sizes after releaseBuffers cut both counts to 0.
    vertexCount = std::min({vertexCount, vertices.size(), _vertexBufferSize / sizeof(PUVertex)});
    indexCount = std::min({indexCount, indices.size(), _indexBufferSize / sizeof(std::uint16_t)});
    if (renderer == nullptr || !hasBuffers() || _programState == nullptr || vertexCount == 0 ||
        indexCount == 0)
        return;
    _vertexBuffer->updateData(vertices.data(), vertexCount * sizeof(PUVertex));
    _indexBuffer->updateData(indices.data(), indexCount * sizeof(std::uint16_t));
    // Only stored here; it is applied when saveAndApplyDrawState binds the block.
    _stateBlock.setBlendFunc(blend.src, blend.dst);
    _command.init(0.0f, transform);
    _command.setTransparent(true);
    _command.setSkipBatching(true);
    _command.setVertexBuffer(_vertexBuffer.get());
    _command.setIndexBuffer(_indexBuffer.get(), backend::IndexFormat::U_SHORT);
    _command.setIndexDrawInfo(0, indexCount);
    _command.getPipelineDescriptor().programState = _programState.get();
    if (_texture != nullptr)
        _programState->setTextureForLocation(_locTexture, 0, _texture->getBackendTexture());
    const Vec4 white(1.0f, 1.0f, 1.0f, 1.0f);
    _programState->setUniform(_locColor, &white, sizeof(white));
    const Mat4& projection = Director::getInstance()->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
    _programState->setUniform(_locPMatrix, projection.m, sizeof(projection.m));
    renderer->addCommand(&_command);
}

void PUDrawState::saveAndApplyDrawState()
{
    Renderer* renderer = Director::getInstance()->getRenderer();
    if (renderer == nullptr)
        return;
    // Read before anything below changes the renderer. There is one set of saved fields, so each
    // save needs its restore before the next save.
    _savedDepthTest = renderer->getDepthTest();
    _savedDepthFunction = renderer->getDepthCompareFunction();
    _savedCullMode = renderer->getCullMode();
    _savedWinding = renderer->getWinding();
    _savedDepthWrite = renderer->getDepthWrite();
    _stateBlock.bind(&_command.getPipelineDescriptor());
    // Depth testing goes on whatever the block says, since callers can change the block through
    // getStateBlock.
    renderer->setDepthTest(true);
}

void PUDrawState::restoreDrawState()
{
    Renderer* renderer = Director::getInstance()->getRenderer();
    if (renderer == nullptr)
        return;
    renderer->setDepthTest(_savedDepthTest);
    renderer->setDepthCompareFunction(_savedDepthFunction);
    renderer->setCullMode(_savedCullMode);
    renderer->setWinding(_savedWinding);
    renderer->setDepthWrite(_savedDepthWrite);
}

Mat4 puVisitingCameraTransform()
{
    const Camera* camera = Camera::getVisitingCamera();
    return camera != nullptr ? camera->getNodeToWorldTransform() : Mat4::IDENTITY;
}

} // namespace kiln
