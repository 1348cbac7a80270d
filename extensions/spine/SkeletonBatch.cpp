/*
 * Collects the triangles of the skeletons drawn in a frame into shared buffers and hands them to
 * the renderer as pooled commands. A caller allocates and fills vertices, and indices where it has
 * no lasting ones, then passes them to addCommand; the commands keep raw pointers until the
 * after-draw event resets the batch. When a buffer grows, commands already handed out are re-aimed
 * at the new storage, but a pointer that a caller still holds from an earlier allocation is not.
 */
#include "extensions/spine/SkeletonBatch.h"

#include <cstring>

#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/backend/ProgramManager.h"

namespace spine
{

namespace
{
std::unique_ptr<SkeletonBatch>& instance()
{
    static std::unique_ptr<SkeletonBatch> batch;
    return batch;
}
} // namespace

// ---- Commands ---------------------------------------------------------------------------------------------

void SkeletonCommand::useProgramState(kiln::backend::ProgramState* requested)
{
    if (_programState && _programState->getProgram() == requested->getProgram() &&
        _programState->getBatchId() == requested->getBatchId())
        return;
    // The clone gives each command its own matrix and texture, so filling the next command does
    // not change this one.
    _programState = kiln::RefPtr<kiln::backend::ProgramState>::adopt(requested->clone());
    // Makes addCommand bind the texture into the new clone, even if it is the one bound before.
    _boundTexture = nullptr;
    _mvpLocation = _programState->getUniformLocation("u_MVPMatrix");
    _textureLocation = _programState->getUniformLocation("u_tex0");
}

void SkeletonCommand::moveVertices(const kiln::TexturedVertex* from, kiln::TexturedVertex* to)
{
    if (_triangles.verts != nullptr)
        _triangles.verts = to + (_triangles.verts - from);
}

void SkeletonCommand::moveIndices(const unsigned short* from, std::size_t usedIndices, unsigned short* to)
{
    const unsigned short* indices = _triangles.indices;
    // Indices may also lie outside the batch, in a mesh or in the renderer's quad table, and those
    // must stay put. With 12 indices in use, a pointer to from + 6 becomes to + 6. std::less
    // orders unrelated pointers, which a plain < need not do.
    if (indices != nullptr && std::less_equal<>()(from, indices) &&
        std::less<>()(indices, from + usedIndices))
        _triangles.indices = to + (indices - from);
}

// ---- The batch --------------------------------------------------------------------------------------------

SkeletonBatch* SkeletonBatch::getInstance()
{
    std::unique_ptr<SkeletonBatch>& batch = instance();
    if (!batch)
        batch.reset(new SkeletonBatch());
    return batch.get();
}

void SkeletonBatch::destroyInstance()
{
    instance().reset();
}

SkeletonBatch::SkeletonBatch()
{
    _commandPool.reserve(kInitialCommands);
    for (std::size_t i = 0; i < kInitialCommands; ++i)
        _commandPool.push_back(std::make_unique<SkeletonCommand>());
    using kiln::backend::ProgramType;
    // Without the built-in program the default state stays null, and addCommand refuses requests
    // that bring no state of their own.
    if (kiln::backend::Program* program = kiln::backend::ProgramManager::getInstance()->getBuiltinProgram(
            ProgramType::POSITION_TEXTURE_COLOR))
        _defaultProgramState =
            kiln::RefPtr<kiln::backend::ProgramState>::adopt(new kiln::backend::ProgramState(program));
    _afterDrawListener = kiln::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        kiln::Director::EVENT_AFTER_DRAW, [this](kiln::EventCustom*) { reset(); });
}

SkeletonBatch::~SkeletonBatch()
{
    // Only its own listener goes (others may listen to the same event); listeners die with their director.
    if (kiln::Director::hasInstance())
        kiln::Director::getInstance()->getEventDispatcher()->removeEventListener(_afterDrawListener);
}

void SkeletonBatch::reset()
{
    // Commands and storage are kept for reuse; only the counts go back, so the next frame
    // overwrites what this one wrote.
    _nextFreeCommand = 0;
    _numVertices = 0;
    _indices.setSize(0, 0);
}

kiln::TexturedVertex* SkeletonBatch::allocateVertices(std::uint32_t count)
{
    if (_vertices.size() - _numVertices < count)
    {
        // 4 vertices in an empty buffer make it (0 + 4) * 2 + 1 = 9 long; a third group of 4 finds
        // 1 free and grows it to (9 + 4) * 2 + 1 = 27.
        std::vector<kiln::TexturedVertex> grown((_vertices.size() + count) * 2 + 1, kiln::TexturedVertex{});
        std::copy(_vertices.begin(), _vertices.end(), grown.begin());
        // Runs before the swap, while _vertices is still the old storage that offsets are measured
        // from. The new pointers stay right afterwards, since swapping vectors exchanges their
        // storage without moving elements.
        for (std::uint32_t i = 0; i < _nextFreeCommand; ++i)
            _commandPool[i]->moveVertices(_vertices.data(), grown.data());
        _vertices.swap(grown);
    }
    kiln::TexturedVertex* vertices = _vertices.data() + _numVertices;
    _numVertices += count;
    return vertices;
}

void SkeletonBatch::deallocateVertices(std::uint32_t count)
{
    // Clamped at zero because the unsigned subtraction would wrap: 4 in use less 6 gives 0.
    _numVertices = count <= _numVertices ? _numVertices - count : 0;
}

unsigned short* SkeletonBatch::allocateIndices(std::uint32_t count)
{
    return allocateBatchIndices(_indices, count,
                                [this](const unsigned short* from, std::size_t used, unsigned short* to)
                                {
                                    for (std::uint32_t i = 0; i < _nextFreeCommand; ++i)
                                        _commandPool[i]->moveIndices(from, used, to);
                                });
}

SkeletonCommand* SkeletonBatch::addCommand(kiln::Renderer* renderer, float globalOrder,
                                           kiln::Texture2D* texture,
                                           kiln::backend::ProgramState* programState,
                                           const kiln::BlendFunc& blendFunc, const kiln::Triangles& triangles,
                                           const kiln::Mat4& transform, std::uint32_t flags)
{
    kiln::backend::ProgramState* requested =
        programState != nullptr ? programState : _defaultProgramState.get();
    // Nothing has been taken from the pool yet, so a refused request leaves no half-filled
    // command.
    if (requested == nullptr || texture == nullptr)
        return nullptr;
    SkeletonCommand* command = nextPooledCommand(_commandPool, _nextFreeCommand);
    command->useProgramState(requested);
    kiln::backend::ProgramState* state = command->_programState.get();
    const kiln::Mat4& projection =
        kiln::Director::getInstance()->getMatrix(kiln::MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
    state->setUniform(command->_mvpLocation, projection.m, sizeof(projection.m));
    if (command->_boundTexture != texture->getBackendTexture())
    {
        state->setTextureForLocation(command->_textureLocation, 0, texture->getBackendTexture());
        command->_boundTexture = texture->getBackendTexture();
    }
    command->getPipelineDescriptor().programState = state;
    command->init(globalOrder, texture->getBackendTexture(), blendFunc, triangles, transform, flags);
    renderer->addCommand(command);
    return command;
}

} // namespace spine
