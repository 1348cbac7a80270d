// The renderer: five-list render queues, the group stack, batching of triangle commands into the
// pooled vertex and index buffers, and the translation of every command into command-buffer calls.
//
// Limits: a buffer pair holds VBO_SIZE vertices and INDEX_VBO_SIZE 16-bit indices; a triangles command
// larger than that, or with an index outside its own vertices, is refused (logged) rather than staged.
// Ownership: queued commands are borrowed from their nodes, except callback and group commands handed
// out by the pools, which the renderer owns and takes back once processed. Main thread only.

#include "engine/renderer/Renderer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>

#define XXH_STATIC_LINKING_ONLY
#include <xxhash.h>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/renderer/CallbackCommand.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/GroupCommand.h"
#include "engine/renderer/RenderCommand.h"
#include "engine/renderer/TrianglesCommand.h"
#include "engine/renderer/VisitingCamera.h"
#include "engine/renderer/backend/Buffer.h"
#include "engine/renderer/backend/CommandBuffer.h"
#include "engine/renderer/backend/DepthStencilState.h"
#include "engine/renderer/backend/Device.h"
#include "engine/renderer/backend/RenderPipeline.h"
#include "engine/renderer/backend/RenderTarget.h"

namespace
{
constexpr kiln::Logger logger{"RENDERER"};
} // namespace

namespace kiln
{

using backend::CompareFunction;
using backend::DepthStencilFlags;
using backend::StencilOperation;
using backend::TargetBufferFlags;

// ---- Render queue ---------------------------------------------------------------------------------------

void RenderQueue::pushOther(RenderCommand* command, float z)
{
    if (z < 0.0f)
        _commands[GLOBALZ_NEG].push_back(command);
    else if (z > 0.0f)
        _commands[GLOBALZ_POS].push_back(command);
    else if (!command->is3D())
        _commands[GLOBALZ_ZERO].push_back(command); // NaN
    else if (command->isTransparent())
        _commands[TRANSPARENT_3D].push_back(command);
    else
        _commands[OPAQUE_3D].push_back(command);
}

void RenderQueue::sort()
{
    std::stable_sort(_commands[TRANSPARENT_3D].begin(), _commands[TRANSPARENT_3D].end(),
                     [](const RenderCommand* a, const RenderCommand* b)
                     { return a->getDepth() > b->getDepth(); });
    const auto byGlobalOrder = [](const RenderCommand* a, const RenderCommand* b)
    { return a->getGlobalOrder() < b->getGlobalOrder(); };
    std::stable_sort(_commands[GLOBALZ_NEG].begin(), _commands[GLOBALZ_NEG].end(), byGlobalOrder);
    std::stable_sort(_commands[GLOBALZ_POS].begin(), _commands[GLOBALZ_POS].end(), byGlobalOrder);
}

void RenderQueue::clear()
{
    for (auto& list : _commands)
        list.clear();
    _count = 0;
    _zeroPlain = true;
    _zeroVertices = 0;
    _zeroIndices = 0;
}

// ---- Set-up and frame -----------------------------------------------------------------------------------

Renderer::Renderer()
    : _verts(makeStaging<TexturedVertex>(VBO_SIZE)), _indices(makeStaging<std::uint16_t>(INDEX_VBO_SIZE)),
      _triBatchesToDraw(INITIAL_BATCH_CAPACITY),
      _groupCommandManager(RefPtr<GroupCommandManager>::adopt(new GroupCommandManager(this)))
{
    _commandGroupStack.push_back(0);
    _renderGroups.emplace_back();
    _visitingQueues.push_back(false);
    _queuedTriangleCommands.reserve(BATCH_TRIAGCOMMAND_RESERVED_SIZE);

    _depthStencilDescriptor.depthCompareFunction = CompareFunction::LESS;
    for (backend::StencilDescriptor* side :
         {&_depthStencilDescriptor.backFaceStencil, &_depthStencilDescriptor.frontFaceStencil})
    {
        *side = backend::StencilDescriptor{};
        side->stencilCompareFunction = CompareFunction::ALWAYS;
        side->readMask = 0;
        side->writeMask = 0;
    }
    _depthStencilDescriptor.flags = DepthStencilFlags::ALL;
}

Renderer::~Renderer()
{
    // Group commands that outlive the renderer may still release their ids, but get no new queues.
    _groupCommandManager->detachRenderer();
}

void Renderer::init()
{
    if (_commandBuffer != nullptr)
        return;
    backend::Device* device = backend::Device::getInstance();
    KILN_CHECK_RETURN(device != nullptr, , logger, "no graphics device: nothing will be drawn");

    if (createBufferPair())
    {
        _vertexBuffer = _vertexBufferPool[0].get();
        _indexBuffer = _indexBufferPool[0].get();
    }
    _commandBuffer = RefPtr<backend::CommandBuffer>::adopt(device->newCommandBuffer());
    _depthStencilDescriptor.flags = DepthStencilFlags::ALL;
    _defaultRenderTarget = RefPtr<backend::RenderTarget>::adopt(
        device->newDefaultRenderTarget(TargetBufferFlags::COLOR0 | TargetBufferFlags::DEPTH_AND_STENCIL));
    _currentRenderTarget = _defaultRenderTarget.get();
    const backend::DeviceInfo* info = device->getDeviceInfo();
    _slotPrograms = std::make_unique<TextureSlotPrograms>(
        info != nullptr ? std::min(info->getMaxFragmentTextures(), TextureSlotPrograms::kMaxSlots) : 1,
        info != nullptr && info->indexesTexturesPerPrimitive());
    _renderPipeline = RefPtr<backend::RenderPipeline>::adopt(device->newRenderPipeline());
    _depthStencilState = RefPtr<backend::DepthStencilState>::adopt(device->newDepthStencilState());
    if (_commandBuffer != nullptr)
    {
        _commandBuffer->setRenderPipeline(_renderPipeline.get());
        _commandBuffer->setDepthStencilState(_depthStencilState.get());
    }
}

void Renderer::beginFrame()
{
    _inFrame = _commandBuffer != nullptr && _commandBuffer->beginFrame();
    if (_commandBuffer != nullptr && !_inFrame)
        logger.error("the command buffer could not start a frame");
}

void Renderer::endFrame()
{
    _inFrame = false;
    if (_commandBuffer != nullptr)
        _commandBuffer->endFrame();
    if (_slotPrograms != nullptr)
        _slotPrograms->unbindTextures();
    _bufferPairIndex = 0;
    if (!_vertexBufferPool.empty())
    {
        _vertexBuffer = _vertexBufferPool[0].get();
        _indexBuffer = _indexBufferPool[0].get();
    }
    _queuedTotalVertexCount = 0;
    _queuedTotalIndexCount = 0;
}

bool Renderer::createBufferPair()
{
    backend::Device* device = backend::Device::getInstance();
    if (device == nullptr)
        return false;
    auto vertexBuffer = RefPtr<backend::Buffer>::adopt(device->newBuffer(
        VBO_SIZE * sizeof(TexturedVertex), backend::BufferType::VERTEX, backend::BufferUsage::DYNAMIC));
    if (vertexBuffer == nullptr)
        return false;
    auto indexBuffer = RefPtr<backend::Buffer>::adopt(device->newBuffer(
        INDEX_VBO_SIZE * sizeof(std::uint16_t), backend::BufferType::INDEX, backend::BufferUsage::DYNAMIC));
    if (indexBuffer == nullptr)
        return false;
    _vertexBufferPool.push_back(std::move(vertexBuffer));
    _indexBufferPool.push_back(std::move(indexBuffer));
    return true;
}

backend::Buffer* Renderer::slottedVertexBuffer()
{
    backend::Device* device = backend::Device::getInstance();
    while (device != nullptr && _slottedVertexBufferPool.size() <= _bufferPairIndex)
    {
        auto buffer = RefPtr<backend::Buffer>::adopt(
            device->newBuffer(VBO_SIZE * sizeof(TextureSlotPrograms::SlottedVertex),
                              backend::BufferType::VERTEX, backend::BufferUsage::DYNAMIC));
        if (buffer == nullptr)
            return nullptr;
        _slottedVertexBufferPool.push_back(std::move(buffer));
    }
    if (_slottedVertexBufferPool.size() <= _bufferPairIndex)
        return nullptr;
    if (!_slottedVerts)
        _slottedVerts = makeStaging<TextureSlotPrograms::SlottedVertex>(VBO_SIZE);
    return _slottedVertexBufferPool[_bufferPairIndex].get();
}

std::size_t Renderer::getBufferPoolBytes() const
{
    std::size_t bytes = 0;
    for (const auto* pool : {&_vertexBufferPool, &_indexBufferPool, &_slottedVertexBufferPool})
        for (const RefPtr<backend::Buffer>& buffer : *pool)
            bytes += buffer->getSize();
    return bytes;
}

bool Renderer::nextBufferPair()
{
    if (_bufferPairIndex + 1 >= _vertexBufferPool.size() && !createBufferPair())
        return false;
    ++_bufferPairIndex;
    _vertexBuffer = _vertexBufferPool[_bufferPairIndex].get();
    _indexBuffer = _indexBufferPool[_bufferPairIndex].get();
    return true;
}

// ---- Commands and groups --------------------------------------------------------------------------------

void Renderer::refuseNullCommand()
{
    ::kiln::log(logger, "null render command refused");
}

void Renderer::pushGroup(int renderQueueID)
{
    KILN_CHECK_RETURN(renderQueueID >= 0 && static_cast<std::size_t>(renderQueueID) < _renderGroups.size(), ,
                      logger, "group {} refused: no such render queue", renderQueueID);
    _commandGroupStack.push_back(renderQueueID);
}

void Renderer::popGroup()
{
    KILN_CHECK_RETURN(_commandGroupStack.size() > 1, , logger,
                      "popGroup refused: only the root group is left");
    _commandGroupStack.pop_back();
}

int Renderer::createRenderQueue()
{
    _renderGroups.emplace_back();
    _visitingQueues.push_back(false);
    return static_cast<int>(_renderGroups.size()) - 1;
}

const RenderQueue* Renderer::getRenderQueue(int renderQueueID) const
{
    if (renderQueueID < 0 || static_cast<std::size_t>(renderQueueID) >= _renderGroups.size())
        return nullptr;
    return &_renderGroups[static_cast<std::size_t>(renderQueueID)];
}

namespace
{
// Resets what a pooled command carries from its last use.
void resetPooled(RenderCommand& command)
{
    command.setTransparent(true);
    command.setSkipBatching(false);
    command.set3D(false);
    command.setDepth(0.0f);
}
} // namespace

namespace
{
// The last free command of a pool, or a new one the pool then owns.
template <typename Command, typename Make>
Command* takePooled(std::vector<Command*>& free, std::vector<std::unique_ptr<Command>>& all, Make make)
{
    if (!free.empty())
    {
        Command* command = free.back();
        free.pop_back();
        return command;
    }
    all.push_back(make());
    return all.back().get();
}
} // namespace

CallbackCommand* Renderer::nextCallbackCommand()
{
    CallbackCommand* command = takePooled(_freeCallbackCommands, _callbackCommands,
                                          [] { return std::make_unique<CallbackCommand>(); });
    command->_globalOrder = 0.0f;
    resetPooled(*command);
    _pooledInUse.insert(command);
    return command;
}

GroupCommand* Renderer::nextGroupCommand()
{
    GroupCommand* command = takePooled(_freeGroupCommands, _groupCommands,
                                       [this] { return std::make_unique<GroupCommand>(this); });
    command->_globalOrder = 0.0f;
    resetPooled(*command);
    command->setWireframe(false);
    _pooledInUse.insert(command);
    return command;
}

void Renderer::clear(TargetBufferFlags flags, const Color4F& color, float depth, unsigned int stencil,
                     float globalOrder)
{
    _clearFlags = flags;
    CallbackCommand* command = nextCallbackCommand();
    command->init(globalOrder);
    command->func = [this, flags, color, depth, stencil] { clearNow(flags, color, depth, stencil); };
    addCommand(command);
}

void Renderer::clearNow(TargetBufferFlags flags, const Color4F& color, float depth, unsigned int stencil)
{
    backend::RenderPassDescriptor descriptor;
    descriptor.flags.clear = flags;
    if (backend::hasFlag(flags, TargetBufferFlags::COLOR0))
    {
        _clearColor = color;
        descriptor.clearColorValue[0] = color.r;
        descriptor.clearColorValue[1] = color.g;
        descriptor.clearColorValue[2] = color.b;
        descriptor.clearColorValue[3] = color.a;
    }
    if (backend::hasFlag(flags, TargetBufferFlags::DEPTH))
        descriptor.clearDepthValue = depth;
    if (backend::hasFlag(flags, TargetBufferFlags::STENCIL))
        descriptor.clearStencilValue = static_cast<float>(stencil);
    if (_commandBuffer == nullptr || _currentRenderTarget == nullptr)
        return;
    _commandBuffer->beginRenderPass(_currentRenderTarget, descriptor);
    _commandBuffer->endRenderPass();
}

bool Renderer::checkVisibilityOutsidePass(const VisitingCamera* camera, const Mat4& transform,
                                          const Size& size)
{
    Director* director = Director::getInstance();
    if (director->getRunningScene() == nullptr || camera == nullptr || !camera->isRunningSceneDefaultCamera())
        return true;
    return boxMayShow(Rect(director->getVisibleOrigin(), director->getVisibleSize()), transform, size,
                      [camera](const Vec3& point) { return camera->projectToScreen(point); });
}

// ---- Drawing --------------------------------------------------------------------------------------------

void Renderer::render()
{
    _isRendering = true;
    if (!_discarding)
    {
        for (int id : _filledQueues)
            _renderGroups[static_cast<std::size_t>(id)].sort();
        visitRenderQueue(0);
    }
    // By index: a command added while visiting lists its queue here too.
    for (std::size_t i = 0; i < _filledQueues.size(); ++i)
        _renderGroups[static_cast<std::size_t>(_filledQueues[i])].clear();
    _filledQueues.clear();
    _queuedTriangleCommands.clear();
    _isRendering = false;
}

inline void Renderer::queueTriangles(TrianglesCommand* command)
{
    const std::uint32_t vertexCount = command->getVertexCount();
    const std::uint32_t indexCount = command->getIndexCount();
    const bool fits =
        _vertexBuffer != nullptr && plainlyFits(*command, _queuedTotalVertexCount, _queuedTotalIndexCount);
    if (!fits && !makeRoomFor(command)) [[unlikely]]
        return;
    _queuedTriangleCommands.push_back(command);
    countQueued(vertexCount, indexCount);
}

void Renderer::visitRenderQueue(int renderQueueID)
{
    const auto id = static_cast<std::size_t>(renderQueueID);
    KILN_CHECK_RETURN(renderQueueID >= 0 && id < _renderGroups.size(), , logger,
                      "group command of render queue {} skipped: no such queue", renderQueueID);
    KILN_CHECK_RETURN(!_visitingQueues[id], , logger, "render queue {} skipped: a group cannot draw itself",
                      renderQueueID);
    _visitingQueues[id] = true;

    visitList(id, RenderQueue::GLOBALZ_NEG);

    pushStateBlock();
    setDepthTest(true);
    setDepthWrite(true);
    setCullMode(backend::CullMode::BACK);
    visitList(id, RenderQueue::OPAQUE_3D);
    setDepthWrite(false);
    visitList(id, RenderQueue::TRANSPARENT_3D);
    popStateBlock();

    visitList(id, RenderQueue::GLOBALZ_ZERO);
    visitList(id, RenderQueue::GLOBALZ_POS);

    _visitingQueues[id] = false;
}

namespace
{
// How many commands ahead a walk over a queue asks for the command's first lines: the commands lie in
// their nodes, over the heap.
constexpr std::size_t kCommandsAhead = 8;

void prefetchHead(const RenderCommand* command)
{
    const auto* bytes = reinterpret_cast<const char*>(command);
    __builtin_prefetch(bytes);
    __builtin_prefetch(bytes + 64);
    __builtin_prefetch(bytes + 128);
}
} // namespace

std::size_t Renderer::queueTrianglesRun(const std::vector<RenderCommand*>& commands, std::size_t from)
{
    if (_vertexBuffer == nullptr)
        return from;
    std::uint32_t totalVertices = _queuedTotalVertexCount;
    std::uint32_t totalIndices = _queuedTotalIndexCount;
    const std::uint32_t firstVertices = totalVertices;
    const std::uint32_t firstIndices = totalIndices;
    std::size_t i = from;
    for (const std::size_t end = commands.size(); i < end; ++i)
    {
        if (i + kCommandsAhead < end)
            prefetchHead(commands[i + kCommandsAhead]);
        RenderCommand* command = commands[i];
        if (command->getType() != RenderCommand::Type::TRIANGLES_COMMAND)
            break;
        auto* triangles = static_cast<TrianglesCommand*>(command);
        if (!plainlyFits(*triangles, totalVertices, totalIndices))
            break;
        _queuedTriangleCommands.push_back(triangles);
        totalVertices += triangles->getVertexCount();
        totalIndices += triangles->getIndexCount();
    }
    countQueued(totalVertices - firstVertices, totalIndices - firstIndices);
    return i;
}

bool Renderer::queuePlainList(const RenderQueue& queue)
{
    const std::vector<RenderCommand*>& commands = queue.getSubQueue(RenderQueue::GLOBALZ_ZERO);
    const std::uint64_t vertexCount = queue.getZeroListVertexCount();
    const std::uint64_t indexCount = queue.getZeroListIndexCount();
    if (commands.empty() || !queue.isZeroListPlain() || _vertexBuffer == nullptr ||
        _queuedTotalVertexCount + vertexCount > VBO_SIZE ||
        _queuedTotalIndexCount + indexCount > INDEX_VBO_SIZE)
        return false;
    const std::size_t queued = _queuedTriangleCommands.size();
    _queuedTriangleCommands.resize(queued + commands.size());
    std::transform(commands.begin(), commands.end(), _queuedTriangleCommands.begin() + queued,
                   [](RenderCommand* command) { return static_cast<TrianglesCommand*>(command); });
    countQueued(static_cast<std::uint32_t>(vertexCount), static_cast<std::uint32_t>(indexCount));
    return true;
}

void Renderer::visitList(std::size_t queueIndex, RenderQueue::QUEUE_GROUP group)
{
    if (group == RenderQueue::GLOBALZ_ZERO && queuePlainList(_renderGroups[queueIndex]))
    {
        drawBatchedTriangles();
        return;
    }
    // By index: commands run here may add commands or queues, which moves the containers.
    for (std::size_t i = 0; i < _renderGroups[queueIndex].getSubQueueSize(group);)
    {
        const std::vector<RenderCommand*>& commands = _renderGroups[queueIndex].getSubQueue(group);
        // Triangles, most commands, without the dispatch.
        const std::size_t next = queueTrianglesRun(commands, i);
        if (next != i)
        {
            i = next;
            continue;
        }
        // One the run left: another kind, or triangles that need room made (queueTriangles says why). The
        // run, given a buffer, asked for the command ahead before it stopped.
        processRenderCommand(commands[i]);
        ++i;
    }
    drawBatchedTriangles();
}

void Renderer::processRenderCommand(RenderCommand* command)
{
    switch (command->getType())
    {
    case RenderCommand::Type::TRIANGLES_COMMAND:
        queueTriangles(static_cast<TrianglesCommand*>(command));
        break;
    case RenderCommand::Type::CUSTOM_COMMAND:
    case RenderCommand::Type::MESH_COMMAND:
        drawBatchedTriangles();
        drawCustomCommand(static_cast<CustomCommand*>(command));
        break;
    case RenderCommand::Type::GROUP_COMMAND:
    {
        auto* group = static_cast<GroupCommand*>(command);
        processGroupCommand(group);
        if (_pooledInUse.erase(group) > 0)
            _freeGroupCommands.push_back(group);
        break;
    }
    case RenderCommand::Type::CALLBACK_COMMAND:
    {
        auto* callback = static_cast<CallbackCommand*>(command);
        drawBatchedTriangles();
        callback->execute();
        if (_pooledInUse.erase(callback) > 0)
        {
            // What the function holds goes with it, not when the command is next taken.
            callback->func = nullptr;
            _freeCallbackCommands.push_back(callback);
        }
        break;
    }
    default:
        break;
    }
}

void Renderer::processGroupCommand(GroupCommand* command)
{
    drawBatchedTriangles();
    pushStateBlock();
    setDepthTest(false);
    setDepthWrite(false);
    setCullMode(backend::CullMode::NONE);
    visitRenderQueue(command->getQueueId());
    popStateBlock();
}

bool Renderer::makeRoomFor(TrianglesCommand* command)
{
    const std::uint32_t vertexCount = command->getVertexCount();
    const std::uint32_t indexCount = command->getIndexCount();
    KILN_CHECK_RETURN(vertexCount <= VBO_SIZE && indexCount <= INDEX_VBO_SIZE, false, logger,
                      "triangles command of {} vertices and {} indices skipped: a batch holds at most {} "
                      "and {}",
                      vertexCount, indexCount, VBO_SIZE, INDEX_VBO_SIZE);
    KILN_CHECK_RETURN(command->hasArrays(), false, logger,
                      "triangles command without vertex or index array skipped");
    if (_vertexBuffer == nullptr)
    {
        if (!_batchingUnavailable)
            logger.warning("no batching buffers: triangles are not drawn");
        _batchingUnavailable = true;
        return false;
    }

    if (_queuedTotalVertexCount + vertexCount > VBO_SIZE ||
        _queuedTotalIndexCount + indexCount > INDEX_VBO_SIZE)
    {
        drawBatchedTriangles();
        _queuedTotalVertexCount = 0;
        _queuedTotalIndexCount = 0;
        _queuedVertexCount = 0;
        _queuedIndexCount = 0;
        // Without a further pair the current one is written again from its start.
        if (!nextBufferPair())
            logger.warning("no further batching buffers: the current pair is reused");
    }
    return true;
}

namespace
{
// Asks for the command's own lines ahead of their use.
void prefetchCommand(const TrianglesCommand* command)
{
    const auto* bytes = reinterpret_cast<const char*>(command);
    for (std::size_t offset = 0; offset < sizeof(TrianglesCommand); offset += 64)
        __builtin_prefetch(bytes + offset);
}

// Asks for what the command points to: its first vertices, and the lines of its program state that the
// share key reads.
void prefetchInputs(const TrianglesCommand* command)
{
    // Every line the first 256 bytes touch: a quad's 96 span three lines unless they start a line.
    const auto start = reinterpret_cast<std::uintptr_t>(command->getVertices());
    const std::size_t size = std::min<std::size_t>(command->getVertexCount() * sizeof(TexturedVertex), 256);
    for (std::uintptr_t line = start & ~std::uintptr_t{63}; line < start + size; line += 64)
        __builtin_prefetch(reinterpret_cast<const void*>(line));
    if (const backend::ProgramState* state = command->getPipelineDescriptor().programState)
    {
        __builtin_prefetch(state);
        __builtin_prefetch(&state->derivedKey());
    }
}

// Field by field: the key's fields sit in registers, and a copy of the whole would store them apart
// and read them back together, which waits on the stores.
inline void keepKey(ShareKeys::Key& to, const ShareKeys::Key& key)
{
    to.state = key.state;
    to.content = key.content;
    to.texture = key.texture;
}

// The indices moved by offset into target; the highest of them as they were (0 for none).
std::uint32_t copyIndices(const unsigned short* source, std::uint32_t count, std::uint16_t offset,
                          std::uint16_t* target)
{
    std::uint32_t highest = 0;
    for (std::uint32_t i = 0; i < count; ++i)
    {
        const std::uint32_t index = source[i];
        highest = std::max(highest, index);
        target[i] = static_cast<std::uint16_t>(index + offset);
    }
    return highest;
}

// copyIndices of a quad's six, unrolled.
std::uint32_t copyQuadIndices(const unsigned short* source, std::uint16_t offset, std::uint16_t* target)
{
    const std::uint32_t i0 = source[0], i1 = source[1], i2 = source[2];
    const std::uint32_t i3 = source[3], i4 = source[4], i5 = source[5];
    target[0] = static_cast<std::uint16_t>(i0 + offset);
    target[1] = static_cast<std::uint16_t>(i1 + offset);
    target[2] = static_cast<std::uint16_t>(i2 + offset);
    target[3] = static_cast<std::uint16_t>(i3 + offset);
    target[4] = static_cast<std::uint16_t>(i4 + offset);
    target[5] = static_cast<std::uint16_t>(i5 + offset);
    return std::max(std::max(std::max(i0, i1), std::max(i2, i3)), std::max(i4, i5));
}

// The box of the vertices' positions (x, y) and of their texture coordinates.
struct Extent
{
    float x0, x1, y0, y1, u0, u1, v0, v1;
};

// The vertices with their positions transformed, the sums of Mat4::transformPoint in its order; the box
// of the new positions as positionsExtentOf gives it (count at least 1).
Extent stageTransformed(const TexturedVertex* source, std::uint32_t count, const Mat4& transform,
                        TexturedVertex* target)
{
    const float* m = transform.m;
    Extent box{};
    const auto widen = [&box](std::uint32_t i, float x, float y)
    {
        if (i == 0)
        {
            box.x0 = box.x1 = x;
            box.y0 = box.y1 = y;
            return;
        }
        box.x0 = std::min(box.x0, x);
        box.x1 = std::max(box.x1, x);
        box.y0 = std::min(box.y0, y);
        box.y1 = std::max(box.y1, y);
    };
#if defined(__SSE__)
    const __m128 c0 = _mm_loadu_ps(m);
    const __m128 c1 = _mm_loadu_ps(m + 4);
    const __m128 c2 = _mm_loadu_ps(m + 8);
    const __m128 c3 = _mm_loadu_ps(m + 12);
    if (count == 4)
    {
        // A quad's four, each read and written in two moves: the position and colour, then the texture
        // coordinates. The box's lanes take min and max as widen does (the new value first, so a NaN
        // leaves the box as it was).
        static_assert(offsetof(TexturedVertex, colors) == 12 && offsetof(TexturedVertex, texCoords) == 16);
        // All four read before any is written: a read after a write waits until their addresses are
        // known apart.
        const __m128 reads[4] = {_mm_loadu_ps(reinterpret_cast<const float*>(&source[0])),
                                 _mm_loadu_ps(reinterpret_cast<const float*>(&source[1])),
                                 _mm_loadu_ps(reinterpret_cast<const float*>(&source[2])),
                                 _mm_loadu_ps(reinterpret_cast<const float*>(&source[3]))};
        Tex2F texCoords[4];
        for (std::uint32_t i = 0; i < 4; ++i)
            std::memcpy(&texCoords[i], &source[i].texCoords, sizeof(Tex2F));
        const auto stage = [&](std::uint32_t i)
        {
            // x, y, z and the colour's four bytes.
            const __m128 read = reads[i];
            const __m128 moved = _mm_add_ps(
                _mm_add_ps(_mm_add_ps(_mm_mul_ps(c0, _mm_shuffle_ps(read, read, _MM_SHUFFLE(0, 0, 0, 0))),
                                      _mm_mul_ps(c1, _mm_shuffle_ps(read, read, _MM_SHUFFLE(1, 1, 1, 1)))),
                           _mm_mul_ps(c2, _mm_shuffle_ps(read, read, _MM_SHUFFLE(2, 2, 2, 2)))),
                c3);
            // (z, z, colour, colour), then (x, y, z, colour).
            const __m128 zColour = _mm_shuffle_ps(moved, read, _MM_SHUFFLE(3, 3, 2, 2));
            _mm_storeu_ps(reinterpret_cast<float*>(&target[i]),
                          _mm_shuffle_ps(moved, zColour, _MM_SHUFFLE(2, 0, 1, 0)));
            std::memcpy(&target[i].texCoords, &texCoords[i], sizeof(Tex2F));
            return moved;
        };
        // Unrolled, so that what was read stays in registers.
        const __m128 first = stage(0);
        const __m128 second = stage(1);
        const __m128 third = stage(2);
        const __m128 fourth = stage(3);
        const __m128 low = _mm_min_ps(fourth, _mm_min_ps(third, _mm_min_ps(second, first)));
        const __m128 high = _mm_max_ps(fourth, _mm_max_ps(third, _mm_max_ps(second, first)));
        float lows[4];
        float highs[4];
        _mm_storeu_ps(lows, low);
        _mm_storeu_ps(highs, high);
        return Extent{lows[0], highs[0], lows[1], highs[1], 0.0f, 0.0f, 0.0f, 0.0f};
    }
    for (std::uint32_t i = 0; i < count; ++i)
    {
        const Vec3& p = source[i].vertices;
        const __m128 moved = _mm_add_ps(
            _mm_add_ps(_mm_add_ps(_mm_mul_ps(c0, _mm_set1_ps(p.x)), _mm_mul_ps(c1, _mm_set1_ps(p.y))),
                       _mm_mul_ps(c2, _mm_set1_ps(p.z))),
            c3);
        float position[4];
        _mm_storeu_ps(position, moved);
        target[i].vertices = Vec3(position[0], position[1], position[2]);
        target[i].colors = source[i].colors;
        target[i].texCoords = source[i].texCoords;
        widen(i, position[0], position[1]);
    }
#else
    for (std::uint32_t i = 0; i < count; ++i)
    {
        const Vec3& p = source[i].vertices;
        target[i] = source[i];
        target[i].vertices =
            Vec3(m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                 m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]);
        widen(i, target[i].vertices.x, target[i].vertices.y);
    }
#endif
    return box;
}

// Whether the command samples its own texture and nothing else.
bool samplesItsTextureAlone(const TrianglesCommand& command)
{
    const backend::TextureBackend* texture = command.getTexture();
    const backend::ProgramState* state = command.getPipelineDescriptor().programState;
    if (texture == nullptr || state == nullptr || !state->getVertexTextureInfos().empty())
        return false;
    const auto& bound = state->getFragmentTextureInfos();
    return bound.size() == 1 && bound.begin()->second.textures.size() == 1 &&
           bound.begin()->second.textures.front().get() == texture;
}

// The lowest and highest of two coordinates of the vertices: low x, high x, low y, high y.
template <class Coordinates>
std::array<float, 4> boxOf(const TexturedVertex* vertices, std::uint32_t count, Coordinates coordinates)
{
    const auto [x, y] = coordinates(vertices[0]);
    std::array<float, 4> box{x, x, y, y};
    for (std::uint32_t i = 1; i < count; ++i)
    {
        const auto [nextX, nextY] = coordinates(vertices[i]);
        box[0] = std::min(box[0], nextX);
        box[1] = std::max(box[1], nextX);
        box[2] = std::min(box[2], nextY);
        box[3] = std::max(box[3], nextY);
    }
    return box;
}

// The box of the positions alone, the texture coordinates' left at 0: most commands need no more.
Extent positionsExtentOf(const TexturedVertex* vertices, std::uint32_t count)
{
    const auto [x0, x1, y0, y1] = boxOf(vertices, count,
                                        [](const TexturedVertex& vertex) {
                                            return std::pair{vertex.vertices.x, vertex.vertices.y};
                                        });
    return Extent{x0, x1, y0, y1, 0.0f, 0.0f, 0.0f, 0.0f};
}

void addTexCoordsExtent(Extent& e, const TexturedVertex* vertices, std::uint32_t count)
{
    const auto [u0, u1, v0, v1] = boxOf(vertices, count,
                                        [](const TexturedVertex& vertex) {
                                            return std::pair{vertex.texCoords.u, vertex.texCoords.v};
                                        });
    e.u0 = u0;
    e.u1 = u1;
    e.v0 = v0;
    e.v1 = v1;
}

Extent extentOf(const TexturedVertex* vertices, std::uint32_t count)
{
    Extent e = positionsExtentOf(vertices, count);
    addTexCoordsExtent(e, vertices, count);
    return e;
}

// The area of the box of the positions (in vertex units).
float areaOf(const Extent& e)
{
    return (e.x1 - e.x0) * (e.y1 - e.y0);
}

// Whether a region of texels is one a texture can be asked about (also false for NaN); coordinates
// beyond an edge are the texture's to wrap.
bool withinReach(float left, float top, float right, float bottom)
{
    constexpr float kFar = 65536.0f;
    return left >= -kFar && top >= -kFar && right <= kFar && bottom <= kFar;
}

// Every texel a sample within the texture coordinates of `e` can read, filtering bilinear or nearest (left,
// top, right, bottom; right and bottom excluded); none when that lies beyond reach.
std::optional<std::array<int, 4>> texelsRead(const backend::TextureBackend& texture, const Extent& e)
{
    const auto width = static_cast<float>(texture.getWidth());
    const auto height = static_cast<float>(texture.getHeight());
    const float left = std::floor(e.u0 * width - 0.5f);
    const float right = std::floor(e.u1 * width - 0.5f) + 2.0f;
    const float top = std::floor(e.v0 * height - 0.5f);
    const float bottom = std::floor(e.v1 * height - 0.5f) + 2.0f;
    if (!withinReach(left, top, right, bottom))
        return std::nullopt;
    return std::array<int, 4>{static_cast<int>(left), static_cast<int>(top), static_cast<int>(right),
                              static_cast<int>(bottom)};
}

// Whether the command gives the same pixels drawn without blending as with it: the sprite program
// (vertex colour times texel) under a blend that keeps only the source where its alpha is 1, every vertex
// opaque and every texel its triangles can sample opaque. The batch loop asks only commands of at least
// its opaqueMinArea: a smaller one would cost a draw of its own for little.
bool drawsOpaque(const TrianglesCommand& command, const TexturedVertex* vertices, std::uint32_t count,
                 const Extent& extent)
{
    using backend::BlendFactor;
    const backend::BlendDescriptor& blend = command.getPipelineDescriptor().blendDescriptor;
    const auto keepsSource = [](BlendFactor factor)
    { return factor == BlendFactor::ONE || factor == BlendFactor::SRC_ALPHA; };
    // Translucent ones first: most sprites of a busy frame stop there.
    if (count < 3 || vertices[0].colors.a != 255 || command.is3D() ||
        command.getProgramType() != backend::ProgramType::POSITION_TEXTURE_COLOR || !blend.blendEnabled ||
        blend.writeMask != backend::ColorWriteMask::ALL ||
        blend.rgbBlendOperation != backend::BlendOperation::ADD ||
        blend.alphaBlendOperation != backend::BlendOperation::ADD ||
        !keepsSource(blend.sourceRGBBlendFactor) || !keepsSource(blend.sourceAlphaBlendFactor) ||
        blend.destinationRGBBlendFactor != BlendFactor::ONE_MINUS_SRC_ALPHA ||
        blend.destinationAlphaBlendFactor != BlendFactor::ONE_MINUS_SRC_ALPHA)
        return false;
    for (std::uint32_t i = 1; i < count; ++i)
        if (vertices[i].colors.a != 255)
            return false;
    const auto [x0, x1, y0, y1, u0, u1, v0, v1] = extent;
    backend::TextureBackend* texture = command.getTexture();
    if (!samplesItsTextureAlone(command))
        return false;
    // A sample at u reads the texels whose centres lie within one texel of it; one of them further
    // weighs under 1/1024, which no 8-bit result shows, so interpolation's rounding needs no more.
    constexpr float kUnseen = 1.0f / 1024.0f;
    const auto width = static_cast<float>(texture->getWidth());
    const auto height = static_cast<float>(texture->getHeight());
    const float left = std::floor(u0 * width - 0.5f + kUnseen);
    const float right = std::floor(u1 * width - 0.5f - kUnseen) + 2.0f; // past the last texel read
    const float top = std::floor(v0 * height - 0.5f + kUnseen);
    const float bottom = std::floor(v1 * height - 0.5f - kUnseen) + 2.0f;
    if (!withinReach(left, top, right, bottom))
        return false;
    return texture->isRegionOpaque(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right),
                                   static_cast<int>(bottom));
}

// Whether the command draws the sprite program over texels that are all white wherever its triangles
// sample: then it draws alike with the sample left out (TextureSlotPrograms::untexturedState). The batch
// loop asks only commands of at least its opaqueMinArea: for a smaller one the sample costs little.
bool samplesWhite(const TrianglesCommand& command, std::uint32_t count, const Extent& extent)
{
    if (count < 3 || command.is3D() ||
        command.getProgramType() != backend::ProgramType::POSITION_TEXTURE_COLOR ||
        !samplesItsTextureAlone(command))
        return false;
    backend::TextureBackend* texture = command.getTexture();
    const std::optional<std::array<int, 4>> read = texelsRead(*texture, extent);
    return read && texture->isRegionWhite((*read)[0], (*read)[1], (*read)[2], (*read)[3]);
}

// Where the source is all zeros, the blend leaves the target as it was: any source factor times zero adds
// nothing, and the destination's factor is 1 where the source's alpha is 0.
bool zerosDrawNothing(const backend::BlendDescriptor& blend)
{
    using backend::BlendFactor;
    const auto keepsDestination = [](BlendFactor factor)
    { return factor == BlendFactor::ONE || factor == BlendFactor::ONE_MINUS_SRC_ALPHA; };
    return blend.blendEnabled && blend.rgbBlendOperation == backend::BlendOperation::ADD &&
           blend.alphaBlendOperation == backend::BlendOperation::ADD &&
           keepsDestination(blend.destinationRGBBlendFactor) &&
           keepsDestination(blend.destinationAlphaBlendFactor);
}

// The two corners a quad's two triangles share, when each triangle has three of its four corners and
// together they have all four: the triangles then tile the quad, split along that diagonal. None
// otherwise. `indices` are the quad's six, counting from its first vertex.
std::optional<std::array<std::size_t, 2>> sharedDiagonal(const std::uint16_t* indices)
{
    for (std::size_t k = 0; k < 6; ++k)
        if (indices[k] >= 4)
            return std::nullopt;
    const auto triangle = [&](std::size_t first)
    { return (1u << indices[first]) | (1u << indices[first + 1]) | (1u << indices[first + 2]); };
    const unsigned a = triangle(0), b = triangle(3);
    const unsigned shared = a & b;
    if (std::popcount(a) != 3 || std::popcount(b) != 3 || (a | b) != 0xFu || std::popcount(shared) != 2)
        return std::nullopt;
    std::array<std::size_t, 2> across{};
    std::size_t n = 0;
    for (std::size_t i = 0; i < 4; ++i)
        if ((shared >> i) & 1u)
            across[n++] = i;
    return across;
}

// A sprite's quad over a picture with margins of zeros around what it shows is drawn over the box of its
// texels that are not all zero (and the filter's reach) only: past it every fragment is zero, which
// `zerosDrawNothing` blends away. Its corners move in place along the quad's own texture mapping, so
// what remains samples as before. True when the vertices were moved. Only one-coloured quads whose
// corners are the corners of their texture rectangle are trimmed; the batch loop asks only those of at
// least its opaqueMinArea.
bool trimToVisible(const TrianglesCommand& command, TexturedVertex* vertices, std::uint32_t count,
                   const Extent& extent)
{
    if (count != 4 || command.getIndexCount() != 6 || command.is3D() ||
        command.getProgramType() != backend::ProgramType::POSITION_TEXTURE_COLOR ||
        !zerosDrawNothing(command.getPipelineDescriptor().blendDescriptor))
        return false;
    for (std::uint32_t i = 1; i < 4; ++i)
        if (vertices[i].colors != vertices[0].colors)
            return false;
    const auto [x0, x1, y0, y1, u0, u1, v0, v1] = extent;
    if (!samplesItsTextureAlone(command))
        return false;
    for (std::uint32_t i = 0; i < 4; ++i)
    {
        const Tex2F& t = vertices[i].texCoords;
        if ((t.u != u0 && t.u != u1) || (t.v != v0 && t.v != v1))
            return false;
    }
    // The two triangles must cover the whole quad: each of three corners, sharing a diagonal.
    const std::optional<std::array<std::size_t, 2>> diagonal = sharedDiagonal(command.getIndices());
    if (!diagonal)
        return false;
    const auto [a, b] = *diagonal;
    if (vertices[a].texCoords.u == vertices[b].texCoords.u ||
        vertices[a].texCoords.v == vertices[b].texCoords.v)
        return false;
    // The mapping from texture coordinates to positions, from corners 1 and 2 about corner 0; corner 3
    // must follow it (a parallelogram, not a quad bent in perspective or with a corner moved).
    const auto delta = [&](std::uint32_t i)
    {
        return std::array<float, 5>{vertices[i].texCoords.u - vertices[0].texCoords.u,
                                    vertices[i].texCoords.v - vertices[0].texCoords.v,
                                    vertices[i].vertices.x - vertices[0].vertices.x,
                                    vertices[i].vertices.y - vertices[0].vertices.y,
                                    vertices[i].vertices.z - vertices[0].vertices.z};
    };
    const auto d1 = delta(1), d2 = delta(2), d3 = delta(3);
    const float determinant = d1[0] * d2[1] - d1[1] * d2[0];
    if (!(std::abs(determinant) > 0.0f))
        return false;
    Vec3 alongU, alongV; // position per unit of u, of v
    float* const au = &alongU.x;
    float* const av = &alongV.x;
    for (int axis = 0; axis < 3; ++axis)
    {
        au[axis] = (d2[1] * d1[2 + axis] - d1[1] * d2[2 + axis]) / determinant;
        av[axis] = (d1[0] * d2[2 + axis] - d2[0] * d1[2 + axis]) / determinant;
    }
    const float tolerance = 1e-3f * (std::abs(x1 - x0) + std::abs(y1 - y0));
    for (int axis = 0; axis < 3; ++axis)
        if (!(std::abs(d3[0] * au[axis] + d3[1] * av[axis] - d3[2 + axis]) <= tolerance))
            return false;

    backend::TextureBackend* texture = command.getTexture();
    const std::optional<std::array<int, 4>> read = texelsRead(*texture, extent);
    if (!read)
        return false;
    const auto width = static_cast<float>(texture->getWidth());
    const auto height = static_cast<float>(texture->getHeight());
    auto [boxLeft, boxTop, boxRight, boxBottom] = *read;
    if (!texture->narrowToVisible(boxLeft, boxTop, boxRight, boxBottom))
        return false;
    // A sample half a texel short of the box reads zeros alone; a whole texel leaves room for rounding.
    const float keptU0 = std::max(u0, (static_cast<float>(boxLeft) - 1.0f) / width);
    const float keptU1 = std::min(u1, (static_cast<float>(boxRight) + 1.0f) / width);
    const float keptV0 = std::max(v0, (static_cast<float>(boxTop) - 1.0f) / height);
    const float keptV1 = std::min(v1, (static_cast<float>(boxBottom) + 1.0f) / height);
    if (boxLeft >= boxRight || boxTop >= boxBottom || !(keptU0 < keptU1 && keptV0 < keptV1))
    {
        // Nothing to draw: the quad folds into its first corner.
        for (std::uint32_t i = 1; i < 4; ++i)
            vertices[i].vertices = vertices[0].vertices;
        return true;
    }
    if (keptU0 == u0 && keptU1 == u1 && keptV0 == v0 && keptV1 == v1)
        return false;
    for (std::uint32_t i = 0; i < 4; ++i)
    {
        TexturedVertex& vertex = vertices[i];
        const float u = std::clamp(vertex.texCoords.u, keptU0, keptU1);
        const float v = std::clamp(vertex.texCoords.v, keptV0, keptV1);
        const float du = u - vertex.texCoords.u;
        const float dv = v - vertex.texCoords.v;
        if (du == 0.0f && dv == 0.0f)
            continue;
        vertex.vertices = Vec3(vertex.vertices.x + du * alongU.x + dv * alongV.x,
                               vertex.vertices.y + du * alongU.y + dv * alongV.y,
                               vertex.vertices.z + du * alongU.z + dv * alongV.z);
        vertex.texCoords = Tex2F{u, v};
    }
    return true;
}
} // namespace

inline int Renderer::joinSlot(const TriBatchToDraw& batch, TrianglesCommand* command,
                              const ShareKeys::Key& key, bool sameMaterial, backend::TextureBackend* texture,
                              bool large)
{
    if (batch.plain)
        return sameMaterial ? 0 : -1;
    if (texture == nullptr)
        // A command that cannot share joins by its material only while the batch has one texture.
        return sameMaterial && batch.textureCount == 1 ? 0 : -1;
    if (!sameMaterial &&
        (command->isSkipBatching() || !ShareKeys::alike(batch.key, key, *batch.cmd, *command)))
        return -1;
    if (large && batch.textureCount > 1)
        return -1;
    const auto first = _batchTextures.begin() + batch.firstTexture;
    const auto found = std::find(first, first + batch.textureCount, texture);
    if (found != first + batch.textureCount)
        return static_cast<int>(found - first);
    if (large || batch.large || static_cast<int>(batch.textureCount) >= _slotPrograms->getSlots() ||
        !_slotPrograms->canSlot(key.state) || slottedVertexBuffer() == nullptr)
        return -1;
    return static_cast<int>(batch.textureCount);
}

// ---- Drawing: the flush of the queued triangles ---------------------------------------------------------
//
// Three stages, each a function of its own: gather walks the queued commands once, staging each one's
// vertices and indices where its batch reads them and joining it to the batch before it or starting the
// next; fill puts into the buffers what gather staged apart; flush opens one pass with the renderer's
// state and draws each batch. What one stage leaves for the next is a TriangleFlush.

// Every field is set by startGather: default initializers would clear the walk that holds it as one block
// of bytes, which keeps all of it in memory.
struct Renderer::TriangleFlush
{
    // Where this flush's vertices and indices start in the current pair, and the room the queue counted
    // for them (what the mapped ranges hold).
    std::uint32_t vertexBase;
    std::uint32_t indexBase;
    std::uint32_t vertexRoom;
    std::uint32_t indexRoom;
    // What gather staged; its batches are _triBatchesToDraw[0] to [lastBatch], none while empty.
    std::uint32_t filledVertex;
    std::uint32_t filledIndex;
    int lastBatch;
    bool empty;
    // Written in place where the buffers gave their memory; null where gather staged into _verts and
    // _indices for fill to copy in.
    TexturedVertex* mappedVertices;
    std::uint16_t* mappedIndices;
    // A batch's slotted vertices are written from its plain ones as soon as it spans two textures, while
    // they are still in the caches: into the slotted buffer where it gives its memory from the first such
    // vertex to the flush's end, else staged and uploaded over [slottedLow, slottedHigh).
    TextureSlotPrograms::SlottedVertex* slottedMapped;
    std::uint32_t slottedLow;
    std::uint32_t slottedHigh;
};

// What gather carries from command to command besides the flush it hands on. A local of gather, passed
// to its inline steps only, so that its fields stay in registers; startGather sets every field.
struct Renderer::TriangleWalk
{
    TriangleFlush flush;
    TexturedVertex* vertexTarget; // the mapped vertices, or the staging array
    std::uint16_t* indexTarget;
    std::uint32_t prevMaterialID;
    bool acrossTextures;
    bool mayTrim;     // fragments left out would have written neither depth nor stencil
    bool notesPieces; // the screen draws only what changed: each command's piece is kept
    // A command covering at least this much of the viewport is worth a draw without blending of its own.
    float opaqueMinArea;
};

// One command as stageTriangles left it for the batching.
struct Renderer::StagedTriangles
{
    TriBatchToDraw* batch = nullptr;         // the current batch
    TexturedVertex* vertices = nullptr;      // where its vertices were staged: aside, or plainVertices
    TexturedVertex* plainVertices = nullptr; // its place among the flush's vertices
    std::uint32_t vertexStart = 0;
    std::uint32_t vertexCount = 0;
    std::uint32_t indexCount = 0;
    bool staysAside = false;
    bool white = false;
    bool opaque = false;
    Extent extent{};
};

void Renderer::drawBatchedTriangles()
{
    if (_queuedTriangleCommands.empty())
        return;
    const TriangleFlush flush = gatherTriangles();
    if (!_drawnPieces.empty())
        measureDrawnPieces(flush);
    if (fillTriangleBuffers(flush) && !flush.empty)
        flushTriangleBatches(flush);
    _queuedTriangleCommands.clear();
    _queuedVertexCount = 0;
    _queuedIndexCount = 0;
}

inline Renderer::TriangleWalk Renderer::startGather()
{
    TriangleWalk walk;
    TriangleFlush& flush = walk.flush;
    flush.vertexBase = _queuedTotalVertexCount - _queuedVertexCount;
    flush.indexBase = _queuedTotalIndexCount - _queuedIndexCount;
    flush.vertexRoom = _queuedVertexCount;
    flush.indexRoom = _queuedIndexCount;
    flush.filledVertex = 0;
    flush.filledIndex = 0;
    flush.lastBatch = 0;
    flush.empty = true;
    flush.slottedMapped = nullptr;
    flush.slottedLow = VBO_SIZE;
    flush.slottedHigh = 0;
    walk.prevMaterialID = 0;
    _triBatchesToDraw[0] = TriBatchToDraw{};
    _triBatchesToDraw[0].offset = static_cast<std::int32_t>(flush.indexBase);
    _batchTextures.clear();
    _drawnPieces.clear();
    walk.notesPieces = _commandBuffer != nullptr && _commandBuffer->drawsDamageOnly() &&
                       _currentRenderTarget == _defaultRenderTarget.get();
    _shareKeys.trim();
    walk.acrossTextures = _batchesAcrossTextures && _slotPrograms != nullptr && _slotPrograms->getSlots() > 1;
    walk.opaqueMinArea = static_cast<float>(_viewport.w) * static_cast<float>(_viewport.h) / 64.0f;
    const auto writesStencil = [](const backend::StencilDescriptor& side)
    {
        using backend::StencilOperation;
        return side.writeMask != 0 && (side.stencilFailureOperation != StencilOperation::KEEP ||
                                       side.depthFailureOperation != StencilOperation::KEEP ||
                                       side.depthStencilPassOperation != StencilOperation::KEEP);
    };
    walk.mayTrim = !(getDepthTest() && getDepthWrite()) &&
                   !(getStencilTest() && (writesStencil(_depthStencilDescriptor.frontFaceStencil) ||
                                          writesStencil(_depthStencilDescriptor.backFaceStencil)));

    // Indices are written once, into the index buffer where it gives its memory; else staged and copied.
    flush.mappedIndices = nullptr;
    if (_writesBuffersInPlace)
        flush.mappedIndices = static_cast<std::uint16_t*>(_indexBuffer->map(
            flush.indexBase * sizeof(std::uint16_t), flush.indexRoom * sizeof(std::uint16_t)));
    walk.indexTarget = flush.mappedIndices != nullptr ? flush.mappedIndices : _indices.get();
    // So are the vertices; a batch over several textures reads them from there into its slotted ones.
    flush.mappedVertices = nullptr;
    if (_writesBuffersInPlace)
        flush.mappedVertices = static_cast<TexturedVertex*>(_vertexBuffer->map(
            flush.vertexBase * sizeof(TexturedVertex), flush.vertexRoom * sizeof(TexturedVertex)));
    walk.vertexTarget = flush.mappedVertices != nullptr ? flush.mappedVertices : _verts.get();
    return walk;
}

Renderer::TriangleFlush Renderer::gatherTriangles()
{
    TriangleWalk walk = startGather();
    const std::size_t queuedCount = _queuedTriangleCommands.size();
    // The loop's stores could be to the vector itself, as far as the compiler knows: its array is read once.
    TrianglesCommand* const* const queued = _queuedTriangleCommands.data();
    for (std::size_t q = 0; q < queuedCount; ++q)
    {
        TrianglesCommand* command = queued[q];
        // Queued commands need not lie together (sprites' sit side by side in their pool, others' anywhere),
        // nor do their vertices and states: the next ones are asked for early.
        if (q + 4 < queuedCount)
            prefetchCommand(queued[q + 4]);
        if (q + 2 < queuedCount)
            prefetchInputs(queued[q + 2]);
        StagedTriangles staged;
        if (stageTriangles(walk, *command, staged))
            batchTriangles(walk, command, staged);
    }
    return walk.flush;
}

inline bool Renderer::stageTriangles(TriangleWalk& walk, const TrianglesCommand& command,
                                     StagedTriangles& staged)
{
    TriangleFlush& flush = walk.flush;
    const std::uint32_t vertexCount = command.getVertexCount();
    const std::uint32_t indexCount = command.getIndexCount();
    const unsigned short* sourceIndices = command.getIndices();
    // A list queued whole was counted as its commands were added: what no longer fits that count, or lost
    // its arrays since, is left out.
    if (vertexCount > flush.vertexRoom - flush.filledVertex ||
        indexCount > flush.indexRoom - flush.filledIndex || !command.hasArrays()) [[unlikely]]
    {
        logger.warning("triangles command skipped: queued triangles changed after they were added");
        return false;
    }

    // Indices are checked against the command's own vertices, so no index leaves the pair.
    const auto offset = static_cast<std::uint16_t>(flush.vertexBase + flush.filledVertex);
    std::uint16_t* indices = walk.indexTarget + flush.filledIndex;
    // A quad's six, the usual case, unrolled.
    const std::uint32_t highest = indexCount == 6 ? copyQuadIndices(sourceIndices, offset, indices)
                                                  : copyIndices(sourceIndices, indexCount, offset, indices);
    if (indexCount > 0 && highest >= vertexCount)
    {
        logger.warning("triangles command skipped: an index lies outside its {} vertices", vertexCount);
        return false;
    }

    // A command likely to join a batch over several textures is staged aside, in the caches, and written
    // to the slotted vertices alone; the plain ones go only to a batch that reads them.
    TriBatchToDraw* batch = &_triBatchesToDraw[static_cast<std::size_t>(flush.lastBatch)];
    const bool staysAside =
        !flush.empty && !batch->plain && batch->textureCount >= 2 && vertexCount <= kAsideVertices;
    TexturedVertex* const plainVertices = walk.vertexTarget + flush.filledVertex;
    TexturedVertex* vertices = staysAside ? _asideVertices.data() : plainVertices;
    const Mat4& mv = command.getMV();
    Extent extent{};
    // A translation rules the identity out without comparing the whole matrix (-0 and NaN aside).
    if (vertexCount > 0 && mv.m[12] == 0.0f && mv.m[13] == 0.0f && mv.isIdentity())
    {
        std::memcpy(vertices, command.getVertices(), vertexCount * sizeof(TexturedVertex));
        extent = positionsExtentOf(vertices, vertexCount);
    }
    else if (vertexCount > 0)
    {
        extent = stageTransformed(command.getVertices(), vertexCount, mv, vertices);
    }

    staged.batch = batch;
    staged.vertices = vertices;
    staged.plainVertices = plainVertices;
    staged.vertexStart = flush.filledVertex;
    staged.vertexCount = vertexCount;
    staged.indexCount = indexCount;
    staged.staysAside = staysAside;
    staged.extent = extent;
    flush.filledIndex += indexCount;
    flush.filledVertex += vertexCount;
    return true;
}

inline void Renderer::inspectLargeTriangles(const TriangleWalk& walk, const TrianglesCommand& command,
                                            StagedTriangles& staged)
{
    const std::uint32_t count = staged.vertexCount;
    if (count == 0 || !(areaOf(staged.extent) >= walk.opaqueMinArea))
        return;
    // A copy is what the tests below are handed: were the staged command's address taken, all of it would
    // live in memory.
    Extent extent = staged.extent;
    addTexCoordsExtent(extent, staged.vertices, count);
    // One over white texels draws without its texture, with its own state.
    staged.white = _slotPrograms != nullptr && samplesWhite(command, count, extent);
    staged.opaque = drawsOpaque(command, staged.vertices, count, extent);
    if (!staged.opaque && walk.mayTrim && trimToVisible(command, staged.vertices, count, extent))
    {
        ++_trimmedQuads;
        extent = extentOf(staged.vertices, count);
    }
    staged.extent = extent;
}

inline void Renderer::batchTriangles(TriangleWalk& walk, TrianglesCommand* command, StagedTriangles& staged)
{
    // One covering at least this much (in vertex units) costs more picking its texture among slots, pixel
    // by pixel, than a draw of its own.
    constexpr float slotMaxArea = 128.0f * 128.0f;
    // A command that may share a draw with other textures names the texture it samples.
    // Made in place: a copy would read back, whole, the fields just stored one by one.
    const ShareKeys::Key key = walk.acrossTextures && !command->isSkipBatching()
                                   ? _shareKeys.of(*command, _slotPrograms.get())
                                   : ShareKeys::Key{};
    backend::TextureBackend* texture = key.texture;
    // The opaque, white and trim tests ask only commands of at least opaqueMinArea, and need their
    // texture coordinates; most commands of a busy frame are smaller.
    inspectLargeTriangles(walk, *command, staged);
    if (staged.white)
        texture = nullptr;
    const bool large = texture != nullptr && areaOf(staged.extent) >= slotMaxArea;
    const std::uint32_t materialID = command->getMaterialID();
    const bool first = walk.flush.empty;
    const bool sameMaterial = !command->isSkipBatching() && (first || materialID == walk.prevMaterialID);
    TriBatchToDraw& batch = *staged.batch;
    const int slot = first || batch.opaque != staged.opaque || batch.white != staged.white
                         ? -1
                         : joinSlot(batch, command, key, sameMaterial, texture, large);
    if (slot >= 0)
    {
        joinBatch(walk, batch, command, key, texture, static_cast<std::uint32_t>(slot), staged);
        walk.prevMaterialID = materialID;
        batch.large = batch.large || large;
    }
    else
    {
        startBatch(walk, command, key, texture, large, staged);
        walk.prevMaterialID = command->isSkipBatching() ? 0 : materialID;
    }
    walk.flush.empty = false;
    if (walk.notesPieces) [[unlikely]]
        _drawnPieces.push_back({command,
                                walk.flush.lastBatch,
                                staged.vertexStart,
                                staged.vertexCount,
                                walk.flush.filledIndex - staged.indexCount,
                                staged.indexCount,
                                slot >= 0 ? static_cast<std::uint32_t>(slot) : 0,
                                {},
                                0});
}

inline void Renderer::joinBatch(TriangleWalk& walk, TriBatchToDraw& batch, TrianglesCommand* command,
                                const ShareKeys::Key& key, backend::TextureBackend* texture,
                                std::uint32_t slot, const StagedTriangles& staged)
{
    batch.indicesToDraw += static_cast<std::int32_t>(staged.indexCount);
    batch.cmd = command;
    keepKey(batch.key, key);
    if (!batch.plain && texture == nullptr)
        batch.plain = true; // one texture: it draws with this command's state
    else if (!batch.plain && slot == batch.textureCount)
    {
        _batchTextures.push_back(texture);
        // Its second texture: the commands before sample slot 0.
        if (++batch.textureCount == 2)
        {
            const std::uint32_t start = batch.firstVertex;
            writeSlotted(walk.flush, start, staged.vertexStart - start, 0, walk.vertexTarget + start);
        }
    }
    if (!batch.plain && batch.textureCount >= 2)
        writeSlotted(walk.flush, staged.vertexStart, staged.vertexCount, slot, staged.vertices);
}

inline void Renderer::startBatch(TriangleWalk& walk, TrianglesCommand* command, const ShareKeys::Key& key,
                                 backend::TextureBackend* texture, bool large, const StagedTriangles& staged)
{
    TriangleFlush& flush = walk.flush;
    if (staged.staysAside)
        std::memcpy(staged.plainVertices, staged.vertices, staged.vertexCount * sizeof(TexturedVertex));
    TriBatchToDraw* batch = staged.batch;
    if (!flush.empty)
    {
        const std::int32_t nextOffset = batch->offset + batch->indicesToDraw;
        ++flush.lastBatch;
        batch = &_triBatchesToDraw[static_cast<std::size_t>(flush.lastBatch)];
        batch->offset = nextOffset;
    }
    batch->cmd = command;
    keepKey(batch->key, key);
    batch->indicesToDraw = static_cast<std::int32_t>(staged.indexCount);
    batch->firstVertex = staged.vertexStart;
    batch->firstTexture = static_cast<std::uint32_t>(_batchTextures.size());
    batch->plain = texture == nullptr;
    batch->opaque = staged.opaque;
    batch->white = staged.white;
    batch->large = large;
    batch->textureCount = texture != nullptr ? 1 : 0;
    if (texture != nullptr)
        _batchTextures.push_back(texture);
    // Room for the batch after it (batch is not used past here).
    if (static_cast<std::size_t>(flush.lastBatch) + 1 >= _triBatchesToDraw.size())
        _triBatchesToDraw.resize(static_cast<std::size_t>(static_cast<int>(_triBatchesToDraw.size() * 1.4)));
}

inline void Renderer::writeSlotted(TriangleFlush& flush, std::uint32_t start, std::uint32_t count,
                                   std::uint32_t slot, const TexturedVertex* from)
{
    constexpr std::size_t slottedSize = sizeof(TextureSlotPrograms::SlottedVertex);
    if (flush.slottedHigh <= flush.slottedLow) // the flush's first
    {
        flush.slottedLow = start;
        if (_writesBuffersInPlace)
            flush.slottedMapped = static_cast<TextureSlotPrograms::SlottedVertex*>(
                _slottedVertexBufferPool[_bufferPairIndex]->map((flush.vertexBase + start) * slottedSize,
                                                                (flush.vertexRoom - start) * slottedSize));
    }
    flush.slottedHigh = start + count;
    TextureSlotPrograms::SlottedVertex* to = flush.slottedMapped != nullptr
                                                 ? flush.slottedMapped + (start - flush.slottedLow)
                                                 : _slottedVerts.get() + start;
    const auto value = static_cast<float>(slot);
    const auto copy = [&](std::uint32_t v)
    {
        std::memcpy(&to[v].vertex, &from[v], sizeof(TexturedVertex));
        to[v].slot = value;
    };
    if (count == 4) // a quad's, unrolled
    {
        copy(0);
        copy(1);
        copy(2);
        copy(3);
        return;
    }
    for (std::uint32_t v = 0; v < count; ++v)
        copy(v);
}

namespace
{
// The model-view-projection matrix a command's vertex stage reads; none when its program has none.
std::optional<Mat4> projectionOf(const TrianglesCommand& command)
{
    const backend::ProgramState* state = command.getPipelineDescriptor().programState;
    if (state == nullptr)
        return std::nullopt;
    const backend::UniformLocation location = state->getUniformLocation(backend::Uniform::MVP_MATRIX);
    const auto [bytes, size] = state->getVertexUniformBuffer();
    const int offset = location.location[0];
    if (bytes == nullptr || offset < 0 || static_cast<std::size_t>(offset) + sizeof(Mat4::m) > size)
        return std::nullopt;
    Mat4 matrix;
    std::memcpy(matrix.m, bytes + offset, sizeof(matrix.m));
    return matrix;
}
// A position's x and y in clip space before the divide by w.
std::array<float, 2> clipXYOf(const float* m, const Vec3& p)
{
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13]};
}

// A position's w in clip space.
float clipWOf(const float* m, const Vec3& p)
{
    return m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
}

// A position in clip space after the divide; none behind the eye.
std::optional<std::array<float, 2>> clipPointOf(const Mat4& projection, const Vec3& p)
{
    const float* m = projection.m;
    const float w = clipWOf(m, p);
    if (!(w > 0.0f))
        return std::nullopt;
    const auto [x, y] = clipXYOf(m, p);
    return std::array<float, 2>{x / w, y / w};
}
} // namespace

namespace
{
template <typename Position>
std::array<float, 4> clipBoxOver(const std::optional<Mat4>& projection, const std::uint8_t* bytes,
                                 std::size_t stride, std::uint32_t count, const Position& position)
{
    constexpr float kInfinite = std::numeric_limits<float>::infinity();
    const std::array<float, 4> everywhere{-kInfinite, -kInfinite, kInfinite, kInfinite};
    if (!projection || count == 0)
        return everywhere;
    const std::array<float, 4> none{kInfinite, kInfinite, -kInfinite, -kInfinite};
    std::array<float, 4> box = none;
    const float* m = projection->m;
    if (m[3] == 0.0f && m[7] == 0.0f)
    {
        // Where w is the same for every point (an orthographic projection, or a 2D layer under a
        // perspective one), dividing by that positive constant keeps the order, so the box of the divided
        // points is the divided box. A position that is not finite makes its w NaN (zero times it is NaN),
        // which fails the comparison and leaves the points to the path below.
        const float w = clipWOf(m, position(bytes));
        bool same = w > 0.0f;
        for (std::uint32_t i = 0; same && i < count; ++i)
        {
            const Vec3 p = position(bytes + i * stride);
            same = clipWOf(m, p) == w;
            const auto [x, y] = clipXYOf(m, p);
            box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x), std::max(box[3], y)};
        }
        if (same)
            return {box[0] / w, box[1] / w, box[2] / w, box[3] / w};
        box = none;
    }
    for (std::uint32_t i = 0; i < count; ++i)
    {
        const std::optional<std::array<float, 2>> point =
            clipPointOf(*projection, position(bytes + i * stride));
        if (!point)
            return everywhere;
        const auto [x, y] = *point;
        box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x), std::max(box[3], y)};
    }
    return box;
}
} // namespace

std::array<float, 4> clipBoxOf(const std::optional<Mat4>& projection, const TexturedVertex* vertices,
                               std::size_t stride, std::uint32_t count)
{
    return clipBoxOver(projection, reinterpret_cast<const std::uint8_t*>(vertices), stride, count,
                       [](const std::uint8_t* vertex)
                       { return reinterpret_cast<const TexturedVertex*>(vertex)->vertices; });
}

std::array<float, 4> clipBoxOf(const std::optional<Mat4>& projection, const Vec2* positions,
                               std::size_t stride, std::uint32_t count)
{
    return clipBoxOver(projection, reinterpret_cast<const std::uint8_t*>(positions), stride, count,
                       [](const std::uint8_t* vertex)
                       {
                           const Vec2& p = *reinterpret_cast<const Vec2*>(vertex);
                           return Vec3(p.x, p.y, 0.0f);
                       });
}

namespace
{
// Whether a quad's two triangles tile the rectangle of their clip-space box: its corners, projected, are
// that box's four corners, and the triangles share a diagonal. `indices` are the quad's six, counting
// from its first vertex.
bool tilesItsBox(const std::optional<Mat4>& projection, const TexturedVertex* vertices,
                 const std::array<std::uint16_t, 6>& indices)
{
    if (!projection)
        return false;
    std::array<std::array<float, 2>, 4> corners{};
    for (std::size_t i = 0; i < 4; ++i)
    {
        const std::optional<std::array<float, 2>> point = clipPointOf(*projection, vertices[i].vertices);
        if (!point)
            return false;
        corners[i] = *point;
    }
    const auto [x0, x1] = std::minmax({corners[0][0], corners[1][0], corners[2][0], corners[3][0]});
    const auto [y0, y1] = std::minmax({corners[0][1], corners[1][1], corners[2][1], corners[3][1]});
    if (!(x0 < x1) || !(y0 < y1))
        return false;
    // Each corner of the box once: a bit for each, by its right and top sides.
    unsigned seen = 0;
    for (const auto& [x, y] : corners)
    {
        if ((x != x0 && x != x1) || (y != y0 && y != y1))
            return false;
        seen |= 1u << ((x == x1 ? 1 : 0) + (y == y1 ? 2 : 0));
    }
    if (seen != 0xFu)
        return false;
    // The shared corners lie across the box from each other.
    const std::optional<std::array<std::size_t, 2>> diagonal = sharedDiagonal(indices.data());
    return diagonal && corners[(*diagonal)[0]][0] != corners[(*diagonal)[1]][0] &&
           corners[(*diagonal)[0]][1] != corners[(*diagonal)[1]][1];
}
} // namespace

void Renderer::measureDrawnPieces(const TriangleFlush& flush)
{
    const TexturedVertex* plain = flush.mappedVertices != nullptr ? flush.mappedVertices : _verts.get();
    const std::uint16_t* indices = flush.mappedIndices != nullptr ? flush.mappedIndices : _indices.get();
    for (DrawnPiece& piece : _drawnPieces)
    {
        const TriBatchToDraw& batch = _triBatchesToDraw[static_cast<std::size_t>(piece.batch)];
        const bool slotted = !batch.plain && batch.textureCount > 1;
        const void* vertices = plain + piece.vertexStart;
        std::size_t stride = sizeof(TexturedVertex);
        if (slotted)
        {
            vertices = flush.slottedMapped != nullptr
                           ? flush.slottedMapped + (piece.vertexStart - flush.slottedLow)
                           : _slottedVerts.get() + piece.vertexStart;
            stride = sizeof(TextureSlotPrograms::SlottedVertex);
        }
        piece.box = clipBoxOf(projectionOf(*piece.command), static_cast<const TexturedVertex*>(vertices),
                              stride, piece.vertexCount);
        XXH3_state_t digest;
        XXH3_64bits_reset(&digest);
        XXH3_64bits_update(&digest, vertices, stride * piece.vertexCount);
        XXH3_64bits_update(&digest, &piece.slot, sizeof(piece.slot));
        // Indices count from the piece's first vertex.
        const auto first = static_cast<std::uint16_t>(flush.vertexBase + piece.vertexStart);
        std::array<std::uint16_t, 96> rebased{};
        for (std::uint32_t i = 0; i < piece.indexCount; i += rebased.size())
        {
            const std::uint32_t n = std::min<std::uint32_t>(rebased.size(), piece.indexCount - i);
            for (std::uint32_t k = 0; k < n; ++k)
                rebased[k] = static_cast<std::uint16_t>(indices[piece.indexStart + i + k] - first);
            XXH3_64bits_update(&digest, rebased.data(), n * sizeof(std::uint16_t));
        }
        piece.digest = XXH3_64bits_digest(&digest);
        piece.fills = false;
        if (batch.opaque && !slotted && piece.vertexCount == 4 && piece.indexCount == 6)
        {
            std::array<std::uint16_t, 6> quad{};
            for (std::size_t k = 0; k < quad.size(); ++k)
                quad[k] = static_cast<std::uint16_t>(indices[piece.indexStart + k] - first);
            piece.fills = tilesItsBox(projectionOf(*piece.command), plain + piece.vertexStart, quad);
        }
    }
}

bool Renderer::fillTriangleBuffers(const TriangleFlush& flush)
{
    // Batches over several textures draw from the slotted vertices: the plain ones go up only when a batch
    // reads them.
    bool plainRead = false;
    for (int i = 0; i <= flush.lastBatch && !plainRead; ++i)
    {
        const TriBatchToDraw& batch = _triBatchesToDraw[static_cast<std::size_t>(i)];
        plainRead = batch.plain || batch.textureCount < 2;
    }
    bool uploaded = (!plainRead || flush.mappedVertices != nullptr ||
                     _vertexBuffer->updateSubData(_verts.get(), flush.vertexBase * sizeof(TexturedVertex),
                                                  flush.filledVertex * sizeof(TexturedVertex))) &&
                    (flush.mappedIndices != nullptr ||
                     _indexBuffer->updateSubData(_indices.get(), flush.indexBase * sizeof(std::uint16_t),
                                                 flush.filledIndex * sizeof(std::uint16_t)));
    constexpr std::size_t slottedSize = sizeof(TextureSlotPrograms::SlottedVertex);
    uploaded = uploaded && (flush.slottedMapped != nullptr || flush.slottedHigh <= flush.slottedLow ||
                            _slottedVertexBufferPool[_bufferPairIndex]->updateSubData(
                                _slottedVerts.get() + flush.slottedLow,
                                (flush.vertexBase + flush.slottedLow) * slottedSize,
                                (flush.slottedHigh - flush.slottedLow) * slottedSize));
    if (!uploaded)
        logger.warning("batched triangles not drawn: the upload did not fit the buffers");
    return uploaded;
}

void Renderer::flushTriangleBatches(const TriangleFlush& flush)
{
    if (!beginRenderPass())
        return;
    backend::Buffer* bound = _vertexBuffer;
    _commandBuffer->setVertexBuffer(bound);
    _commandBuffer->setIndexBuffer(_indexBuffer);
    std::size_t nextPiece = 0;
    for (int i = 0; i <= flush.lastBatch; ++i)
    {
        // The batch's pieces go with its draw (they follow the batches' order).
        const std::size_t firstPiece = nextPiece;
        while (nextPiece < _drawnPieces.size() && _drawnPieces[nextPiece].batch == i)
            ++nextPiece;
        const TriBatchToDraw& batch = _triBatchesToDraw[static_cast<std::size_t>(i)];
        backend::PipelineDescriptor descriptor = batch.cmd->getPipelineDescriptor();
        backend::Buffer* vertices = _vertexBuffer;
        if (!batch.plain && batch.textureCount > 1)
        {
            descriptor.programState = _slotPrograms->slottedState(descriptor.programState,
                                                                  _batchTextures.data() + batch.firstTexture,
                                                                  static_cast<int>(batch.textureCount));
            vertices = _slottedVertexBufferPool[_bufferPairIndex].get();
        }
        if (batch.white)
        {
            if (backend::ProgramState* untextured = _slotPrograms->untexturedState(descriptor.programState))
                descriptor.programState = untextured;
        }
        if (batch.indicesToDraw <= 0 || descriptor.programState == nullptr)
            continue;
        if (batch.opaque)
            descriptor.blendDescriptor.blendEnabled = false;
        if (vertices != bound)
        {
            _commandBuffer->setVertexBuffer(vertices);
            bound = vertices;
        }
        _commandBuffer->updatePipelineState(_currentRenderTarget, descriptor);
        _commandBuffer->setProgramState(descriptor.programState);
        for (std::size_t p = firstPiece; p < nextPiece; ++p)
            _commandBuffer->addDrawnPiece(_drawnPieces[p].box, _drawnPieces[p].digest);
        // A batch of one opaque quad hides whatever lies under its box.
        if (nextPiece == firstPiece + 1 && _drawnPieces[firstPiece].fills)
            _commandBuffer->setCoveredBox(_drawnPieces[firstPiece].box);
        _commandBuffer->drawElements(backend::PrimitiveType::TRIANGLE, backend::IndexFormat::U_SHORT,
                                     static_cast<std::size_t>(batch.indicesToDraw),
                                     static_cast<std::size_t>(batch.offset) * sizeof(std::uint16_t));
        _drawnBatches += 1;
        _drawnVertices += static_cast<std::uint64_t>(batch.indicesToDraw);
    }
    _commandBuffer->endRenderPass();
}

bool Renderer::beginRenderPass()
{
    if (_commandBuffer == nullptr || _currentRenderTarget == nullptr)
        return false;
    _commandBuffer->beginRenderPass(_currentRenderTarget, _renderPassDescriptor);
    _commandBuffer->updateDepthStencilState(_depthStencilDescriptor);
    _commandBuffer->setStencilReferenceValue(_stencilReferenceValue);
    _commandBuffer->setViewport(_viewport.x, _viewport.y, _viewport.w, _viewport.h);
    _commandBuffer->setCullMode(_cullMode);
    _commandBuffer->setWinding(_winding);
    _commandBuffer->setScissorRect(_scissorState.isEnabled, _scissorState.rect.x, _scissorState.rect.y,
                                   _scissorState.rect.width, _scissorState.rect.height);
    return true;
}

void Renderer::drawCustomCommand(CustomCommand* command)
{
    if (command->getBeforeCallback())
        command->getBeforeCallback()();

    const bool elements = command->getDrawType() == CustomCommand::DrawType::ELEMENT;
    backend::ProgramState* programState = command->getPipelineDescriptor().programState;
    if (programState == nullptr || command->getVertexBuffer() == nullptr ||
        (elements && command->getIndexBuffer() == nullptr))
    {
        logger.warning("custom command skipped: it has no program state, vertex buffer or index buffer");
    }
    else if (beginRenderPass())
    {
        _commandBuffer->setVertexBuffer(command->getVertexBuffer());
        _commandBuffer->updatePipelineState(_currentRenderTarget, command->getPipelineDescriptor());
        _commandBuffer->setProgramState(programState);
        _commandBuffer->setLineWidth(command->getLineWidth());
        if (command->getDrawnBox() && _currentRenderTarget == _defaultRenderTarget.get() &&
            _commandBuffer->drawsDamageOnly())
            _commandBuffer->setDrawnBox(*command->getDrawnBox());
        std::size_t count = 0;
        if (elements)
        {
            count = command->getIndexDrawCount();
            _commandBuffer->setIndexBuffer(command->getIndexBuffer());
            _commandBuffer->drawElements(command->getPrimitiveType(), command->getIndexFormat(), count,
                                         command->getIndexDrawOffset(), command->isWireframe());
        }
        else
        {
            count = command->getVertexDrawCount();
            _commandBuffer->drawArrays(command->getPrimitiveType(), command->getVertexDrawStart(), count,
                                       command->isWireframe());
        }
        _drawnBatches += 1;
        _drawnVertices += count;
        _commandBuffer->endRenderPass();
    }

    if (command->getAfterCallback())
        command->getAfterCallback()();
}

// ---- Fixed-function state -------------------------------------------------------------------------------

namespace
{
void setFlag(DepthStencilFlags& flags, DepthStencilFlags bit, bool on)
{
    flags = on ? (flags | bit) : (flags & ~bit);
}

void setTargetFlag(backend::RenderTarget* target, TargetBufferFlags bit, bool on)
{
    if (target != nullptr)
    {
        const TargetBufferFlags flags = target->getTargetFlags();
        target->setTargetFlags(on ? (flags | bit) : (flags & ~bit));
    }
}
} // namespace

void Renderer::setDepthTest(bool enabled)
{
    setFlag(_depthStencilDescriptor.flags, DepthStencilFlags::DEPTH_TEST, enabled);
    setTargetFlag(_currentRenderTarget, TargetBufferFlags::DEPTH, enabled);
}

bool Renderer::getDepthTest() const
{
    return backend::hasFlag(_depthStencilDescriptor.flags, DepthStencilFlags::DEPTH_TEST);
}

void Renderer::setDepthWrite(bool enabled)
{
    setFlag(_depthStencilDescriptor.flags, DepthStencilFlags::DEPTH_WRITE, enabled);
}

bool Renderer::getDepthWrite() const
{
    return backend::hasFlag(_depthStencilDescriptor.flags, DepthStencilFlags::DEPTH_WRITE);
}

void Renderer::setDepthCompareFunction(CompareFunction function)
{
    _depthStencilDescriptor.depthCompareFunction = function;
}

CompareFunction Renderer::getDepthCompareFunction() const
{
    return _depthStencilDescriptor.depthCompareFunction;
}

void Renderer::setStencilTest(bool enabled)
{
    setFlag(_depthStencilDescriptor.flags, DepthStencilFlags::STENCIL_TEST, enabled);
    setTargetFlag(_currentRenderTarget, TargetBufferFlags::STENCIL, enabled);
}

bool Renderer::getStencilTest() const
{
    return backend::hasFlag(_depthStencilDescriptor.flags, DepthStencilFlags::STENCIL_TEST);
}

void Renderer::setStencilCompareFunction(CompareFunction function, unsigned int reference,
                                         unsigned int readMask)
{
    for (backend::StencilDescriptor* side :
         {&_depthStencilDescriptor.frontFaceStencil, &_depthStencilDescriptor.backFaceStencil})
    {
        side->stencilCompareFunction = function;
        side->readMask = readMask;
    }
    _stencilReferenceValue = reference;
}

void Renderer::setStencilOperation(StencilOperation stencilFailureOp, StencilOperation depthFailureOp,
                                   StencilOperation stencilDepthPassOp)
{
    for (backend::StencilDescriptor* side :
         {&_depthStencilDescriptor.frontFaceStencil, &_depthStencilDescriptor.backFaceStencil})
    {
        side->stencilFailureOperation = stencilFailureOp;
        side->depthFailureOperation = depthFailureOp;
        side->depthStencilPassOperation = stencilDepthPassOp;
    }
}

void Renderer::setStencilWriteMask(unsigned int mask)
{
    _depthStencilDescriptor.frontFaceStencil.writeMask = mask;
    _depthStencilDescriptor.backFaceStencil.writeMask = mask;
}

CompareFunction Renderer::getStencilCompareFunction() const
{
    return _depthStencilDescriptor.frontFaceStencil.stencilCompareFunction;
}

unsigned int Renderer::getStencilReadMask() const
{
    return _depthStencilDescriptor.frontFaceStencil.readMask;
}

unsigned int Renderer::getStencilWriteMask() const
{
    return _depthStencilDescriptor.frontFaceStencil.writeMask;
}

StencilOperation Renderer::getStencilFailureOperation() const
{
    return _depthStencilDescriptor.frontFaceStencil.stencilFailureOperation;
}

StencilOperation Renderer::getStencilPassDepthFailureOperation() const
{
    return _depthStencilDescriptor.frontFaceStencil.depthFailureOperation;
}

StencilOperation Renderer::getStencilDepthPassOperation() const
{
    return _depthStencilDescriptor.frontFaceStencil.depthStencilPassOperation;
}

void Renderer::setViewport(int x, int y, unsigned int w, unsigned int h)
{
    _viewport = {x, y, w, h};
}

void Renderer::setScissorRect(float x, float y, float width, float height)
{
    _scissorState.rect = {x, y, width, height};
}

backend::RenderTarget* Renderer::getOffscreenTarget()
{
    if (_offscreenRenderTarget == nullptr)
    {
        backend::Device* device = backend::Device::getInstance();
        KILN_CHECK_RETURN(device != nullptr, nullptr, logger, LogLevel::error,
                          "no device for an off-screen target");
        _offscreenRenderTarget = RefPtr<backend::RenderTarget>::adopt(device->newRenderTarget(
            TargetBufferFlags::COLOR0 | TargetBufferFlags::DEPTH_AND_STENCIL, nullptr, nullptr, nullptr));
    }
    return _offscreenRenderTarget.get();
}

void Renderer::pushStateBlock()
{
    const std::uint64_t word = (getDepthTest() ? 1u : 0u) | (getDepthWrite() ? 0x100u : 0u) |
                               (static_cast<std::uint64_t>(_cullMode) << 32);
    _stateBlockStack.push_back(word);
}

void Renderer::popStateBlock()
{
    KILN_CHECK_RETURN(!_stateBlockStack.empty(), , logger, "state restore without a saved state");
    const std::uint64_t word = _stateBlockStack.back();
    _stateBlockStack.pop_back();
    setDepthTest((word & 1u) != 0);
    setDepthWrite((word & 0x100u) != 0);
    setCullMode(static_cast<backend::CullMode>(word >> 32));
}

} // namespace kiln
