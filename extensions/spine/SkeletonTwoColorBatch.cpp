/*
 * Queues textured triangles whose vertices carry two colours, through one lazily created batch
 * that pools draw commands and shares vertex and index storage across a frame. A caller takes
 * vertices and indices from the batch, fills them, then passes them to `addCommand`, which
 * prepares a pooled command's program state, runs `init` on it and hands it to the renderer.
 * Commands hold raw pointers into the shared storage, so whenever that storage grows the pointers
 * of commands in use are moved with it. The after-draw event rewinds the counters, and the next
 * frame reuses the same commands and memory.
 */
#include "extensions/spine/SkeletonTwoColorBatch.h"

#include <functional>

#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/backend/ProgramManager.h"

namespace spine
{

namespace
{
// Holds the single owner, so that `getInstance` can fill it and `destroyInstance` can empty it.
// After a destroy, the next `getInstance` builds a new batch, and pointers to the old one are
// dead.
std::unique_ptr<SkeletonTwoColorBatch>& instance()
{
    static std::unique_ptr<SkeletonTwoColorBatch> batch;
    return batch;
}

// Offsets follow the vertex struct: three position floats fill bytes 0 to 11, the colours start at
// 12 and 16, and the texture coordinates fill 20 to 27. A change to the struct must be repeated
// here. The state must have a program, as it is dereferenced unchecked.
void setTwoColorLayout(kiln::backend::ProgramState& state)
{
    using kiln::backend::VertexFormat;
    kiln::backend::Program* program = state.getProgram();
    state.setVertexAttrib("a_position", program->getAttributeLocation("a_position"), VertexFormat::FLOAT3, 0,
                          false);
    state.setVertexAttrib("a_color", program->getAttributeLocation("a_color"), VertexFormat::UBYTE4, 12,
                          true);
    state.setVertexAttrib("a_color2", program->getAttributeLocation("a_color2"), VertexFormat::UBYTE4, 16,
                          true);
    state.setVertexAttrib("a_texCoords", program->getAttributeLocation("a_texCoords"), VertexFormat::FLOAT2,
                          20, false);
    state.setVertexStride(sizeof(V3F_C4B_C4B_T2F));
}
} // namespace

// ---- Commands ---------------------------------------------------------------------------------------------

void TwoColorTrianglesCommand::init(float globalOrder, kiln::Texture2D* texture, bool programChanged,
                                    const kiln::BlendFunc& blendFunc, const TwoColorTriangles& triangles,
                                    const kiln::Mat4& modelView, std::uint32_t flags)
{
    kiln::CustomCommand::init(globalOrder, modelView, flags);
    _triangles = triangles;
    // Only whole triangles are kept: 8 indices become 6. The trim comes before the capacity test
    // and the upload, so both use the trimmed count.
    _triangles.indexCount -= _triangles.indexCount % 3;
    _modelView = modelView;
    // `addCommand` has already replaced the program state by now, so the command cannot detect
    // that change itself and is told through `programChanged`.
    const bool changed = programChanged || _texture != texture || _blendType != blendFunc;
    getPipelineDescriptor().programState = _programState.get();
    if (changed)
    {
        _texture = texture;
        _blendType = blendFunc;
        kiln::backend::BlendDescriptor& blend = getPipelineDescriptor().blendDescriptor;
        blend.blendEnabled = true;
        blend.sourceRGBBlendFactor = blend.sourceAlphaBlendFactor = blendFunc.src;
        blend.destinationRGBBlendFactor = blend.destinationAlphaBlendFactor = blendFunc.dst;
        updateMaterialID();
    }
    // Any difference in count recreates the buffer, a smaller one included: going from 6 vertices
    // to 4 makes a new one. A pooled command that gets the same counts as last time keeps its
    // buffers.
    if (getVertexCapacity() != _triangles.vertCount)
        createVertexBuffer(sizeof(V3F_C4B_C4B_T2F), _triangles.vertCount,
                           kiln::backend::BufferUsage::DYNAMIC);
    if (getIndexCapacity() != _triangles.indexCount)
        createIndexBuffer(kiln::backend::IndexFormat::U_SHORT, _triangles.indexCount,
                          kiln::backend::BufferUsage::DYNAMIC);
    setDrawType(DrawType::ELEMENT);
    setIndexDrawInfo(0, _triangles.indexCount);
    updateVertexBuffer(_triangles.verts, _triangles.vertCount * sizeof(V3F_C4B_C4B_T2F));
    updateIndexBuffer(_triangles.indices, _triangles.indexCount * sizeof(unsigned short));
}

// Mixes texture, program and blend function into 32 bits. The shifts keep equal hashes from
// cancelling out in the XOR. Source 1 with destination 7 gives 1 * 31 + 7 = 38, shifted to 152.
// `_programState` must be set before this runs.
void TwoColorTrianglesCommand::updateMaterialID()
{
    const std::size_t texture = std::hash<const void*>{}(_texture);
    const std::size_t program =
        std::hash<const void*>{}(_programState ? _programState->getProgram() : nullptr);
    const std::size_t blend =
        static_cast<std::size_t>(_blendType.src) * 31u + static_cast<std::size_t>(_blendType.dst);
    _materialID = static_cast<std::uint32_t>(texture ^ (program << 1) ^ (blend << 2));
}

// ---- The batch --------------------------------------------------------------------------------------------

SkeletonTwoColorBatch* SkeletonTwoColorBatch::getInstance()
{
    std::unique_ptr<SkeletonTwoColorBatch>& batch = instance();
    if (!batch)
        batch.reset(new SkeletonTwoColorBatch());
    return batch.get();
}

void SkeletonTwoColorBatch::destroyInstance()
{
    instance().reset();
}

SkeletonTwoColorBatch::SkeletonTwoColorBatch()
{
    _commandPool.reserve(kInitialCommands);
    for (std::size_t i = 0; i < kInitialCommands; ++i)
        _commandPool.push_back(std::make_unique<TwoColorTrianglesCommand>());
    // The listener captures `this`, so it must not outlive the batch; the destructor removes it.
    _afterDrawListener = kiln::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        kiln::Director::EVENT_AFTER_DRAW, [this](kiln::EventCustom*) { reset(); });
}

SkeletonTwoColorBatch::~SkeletonTwoColorBatch()
{
    // The director may already be gone at shutdown, so its existence is tested before it is asked
    // for the dispatcher.
    if (kiln::Director::hasInstance())
        kiln::Director::getInstance()->getEventDispatcher()->removeEventListener(_afterDrawListener);
}

void SkeletonTwoColorBatch::reset()
{
    // Only the counters go back; the pooled commands and the vertex storage stay allocated.
    // Vertices handed out before this point will be overwritten by the next frame.
    _nextFreeCommand = 0;
    _numVertices = 0;
    _indices.setSize(0, 0);
}

kiln::backend::ProgramState* SkeletonTwoColorBatch::sharedProgramState()
{
    if (_sharedProgramState)
        return _sharedProgramState.get();
    _program = kiln::RefPtr<kiln::backend::Program>::adopt(
        kiln::backend::ProgramManager::getInstance()->createProgram(
            TwoColorTrianglesCommand::kVertexShader, TwoColorTrianglesCommand::kFragmentShader, nullptr));
    // The shared state stays empty after a failure, so the next call tries to create the program
    // again.
    if (!_program)
        return nullptr;
    _sharedProgramState =
        kiln::RefPtr<kiln::backend::ProgramState>::adopt(new kiln::backend::ProgramState(_program.get()));
    setTwoColorLayout(*_sharedProgramState);
    return _sharedProgramState.get();
}

V3F_C4B_C4B_T2F* SkeletonTwoColorBatch::allocateVertices(std::uint32_t count)
{
    // `_numVertices` never exceeds the vector's size, so this unsigned subtraction cannot wrap.
    if (_vertices.size() - _numVertices < count)
    {
        // Starting empty, a request for 4 gives (0 + 4) * 2 + 1 = 9 vertices. A second 4 fits, and
        // a third finds 1 free and grows to (9 + 4) * 2 + 1 = 27.
        std::vector<V3F_C4B_C4B_T2F> grown((_vertices.size() + count) * 2 + 1, V3F_C4B_C4B_T2F{});
        std::copy(_vertices.begin(), _vertices.end(), grown.begin());
        for (std::uint32_t i = 0; i < _nextFreeCommand; ++i)
        {
            // Keeps each command's offset while changing its base. There is no range test, so the
            // `verts` given to `addCommand` must come from this storage. A pointer handed out
            // earlier but not yet in a command is not moved, and is stale after growth.
            TwoColorTriangles& triangles = _commandPool[i]->_triangles;
            if (triangles.verts != nullptr)
                triangles.verts = grown.data() + (triangles.verts - _vertices.data());
        }
        _vertices.swap(grown);
    }
    V3F_C4B_C4B_T2F* vertices = _vertices.data() + _numVertices;
    _numVertices += count;
    return vertices;
}

// Gives back from the end only, so it suits the latest allocation. Returning more than is used
// stops at zero: 12 from 10 leaves 0.
void SkeletonTwoColorBatch::deallocateVertices(std::uint32_t count)
{
    _numVertices = count <= _numVertices ? _numVertices - count : 0;
}

unsigned short* SkeletonTwoColorBatch::allocateIndices(std::uint32_t count)
{
    return allocateBatchIndices(_indices, count,
                                [this](const unsigned short* from, std::size_t used, unsigned short* to)
                                {
                                    for (std::uint32_t i = 0; i < _nextFreeCommand; ++i)
                                    {
                                        TwoColorTriangles& triangles = _commandPool[i]->_triangles;
                                        const unsigned short* indices = triangles.indices;
                                        // Moves only indices inside the old block, `from + 6`
                                        // becoming `to + 6`; a command pointing at an array of its
                                        // own keeps it. The `std::less` family gives a defined
                                        // order even for pointers into unrelated arrays, which the
                                        // plain operators do not.
                                        if (indices != nullptr && std::less_equal<>()(from, indices) &&
                                            std::less<>()(indices, from + used))
                                            triangles.indices = to + (indices - from);
                                    }
                                });
}

TwoColorTrianglesCommand* SkeletonTwoColorBatch::addCommand(kiln::Renderer* renderer, float globalOrder,
                                                            kiln::Texture2D* texture,
                                                            kiln::backend::ProgramState* programState,
                                                            const kiln::BlendFunc& blendFunc,
                                                            const TwoColorTriangles& triangles,
                                                            const kiln::Mat4& transform, std::uint32_t flags)
{
    kiln::backend::ProgramState* shared = sharedProgramState();
    // Tested before a command is taken from the pool, so a refused call uses none up. A caller's
    // own state is enough even when the shared program could not be made.
    if (texture == nullptr || (programState == nullptr && shared == nullptr))
        return nullptr;
    TwoColorTrianglesCommand* command = nextPooledCommand(_commandPool, _nextFreeCommand);
    // Kept for its address, which later shows whether the state changed; it is not dereferenced
    // once the state is replaced.
    kiln::backend::ProgramState* previous = command->_programState.get();
    if (programState != nullptr)
    {
        if (previous != programState)
        {
            setTwoColorLayout(*programState);
            command->_programState.reset(programState);
        }
        // With a caller's state the texture is set on every call, so nothing is remembered about
        // it.
        command->_boundTexture = nullptr;
    }
    else if (previous == nullptr || previous->getProgram() != shared->getProgram())
    {
        // A clone of the shared state, kept while the command stays on the shared program.
        command->_programState = kiln::RefPtr<kiln::backend::ProgramState>::adopt(shared->clone());
        setTwoColorLayout(*command->_programState);
        command->_boundTexture = nullptr;
    }
    kiln::backend::ProgramState* state = command->_programState.get();
    command->_projectionLocation = state->getUniformLocation("u_PMatrix");
    command->_textureLocation = state->getUniformLocation("u_texture");
    // A vertex goes through `transform` first, then the projection. The projection is read now,
    // not at drawing time, so the call must be made while the right matrix is on top of the stack.
    const kiln::Mat4 projection =
        kiln::Director::getInstance()->getMatrix(kiln::MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION) *
        transform;
    state->setUniform(command->_projectionLocation, projection.m, sizeof(projection.m));
    if (programState != nullptr || command->_boundTexture != texture->getBackendTexture())
    {
        state->setTextureForLocation(command->_textureLocation, 0, texture->getBackendTexture());
        if (programState == nullptr)
            command->_boundTexture = texture->getBackendTexture();
    }
    command->init(globalOrder, texture, state != previous, blendFunc, triangles, transform, flags);
    renderer->addCommand(command);
    return command;
}

} // namespace spine
