#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <new>
#include <optional>
#include <type_traits>
#include <unordered_set>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Data.h"
#include "engine/base/RefPtr.h"
#include "engine/math/Mat4.h"
#include "engine/math/Rect.h"
#include "engine/renderer/RenderTypes.h"
#include "engine/renderer/ShareKeys.h"
#include "engine/renderer/TextureSlotPrograms.h"
#include "engine/renderer/VisitingCamera.h"
#include "engine/renderer/backend/Types.h"

namespace kiln
{

class CallbackCommand;
class CustomCommand;
class GroupCommand;
class GroupCommandManager;
class RenderCommand;
class TrianglesCommand;

namespace backend
{
class Buffer;
class CommandBuffer;
class DepthStencilState;
class RenderPipeline;
class RenderTarget;
} // namespace backend

// The commands of one render queue in five lists, visited in this order: negative global order, 3D
// opaque, 3D transparent, global order zero (2D), positive global order. Pointers are borrowed.
class RenderQueue
{
public:
    enum QUEUE_GROUP : int
    {
        GLOBALZ_NEG = 0,
        OPAQUE_3D = 1,
        TRANSPARENT_3D = 2,
        GLOBALZ_ZERO = 3,
        GLOBALZ_POS = 4,
        QUEUE_COUNT = 5,
    };

    // Appends to the list the command's global order, 3D and transparent flags choose.
    void push_back(RenderCommand* command)
    {
        ++_count;
        const float z = command->getGlobalOrder();
        if (z == 0.0f && !command->is3D()) [[likely]] // a 2D node's, as most are
        {
            _commands[GLOBALZ_ZERO].push_back(command);
            if (_zeroPlain)
                notePlain(*command);
        }
        else
            pushOther(command, z);
    }
    // Whether every command of the list of global order zero is triangles with their arrays, and the sums
    // of their counts, as the commands were when added: a render queues such a list without reading it.
    bool isZeroListPlain() const { return _zeroPlain; }
    std::uint64_t getZeroListVertexCount() const { return _zeroVertices; }
    std::uint64_t getZeroListIndexCount() const { return _zeroIndices; }
    // Commands in all lists.
    std::size_t size() const { return _count; }
    bool empty() const { return _count == 0; }
    // Stable: 3D transparent by depth, far first; negative and positive lists by global order.
    void sort();
    // Empties every list.
    void clear();
    const std::vector<RenderCommand*>& getSubQueue(QUEUE_GROUP group) const { return _commands[group]; }
    std::size_t getSubQueueSize(QUEUE_GROUP group) const { return _commands[group].size(); }

private:
    // The lists but the 2D one with global order zero.
    void pushOther(RenderCommand* command, float z);
    // Adds the command just added to the list of global order zero to its sums, or notes it is not plain.
    void notePlain(const RenderCommand& command)
    {
        if (command.getType() != RenderCommand::Type::TRIANGLES_COMMAND)
        {
            _zeroPlain = false;
            return;
        }
        const auto& triangles = static_cast<const TrianglesCommand&>(command);
        _zeroPlain = triangles.hasArrays();
        _zeroVertices += triangles.getVertexCount();
        _zeroIndices += triangles.getIndexCount();
    }

    std::vector<RenderCommand*> _commands[QUEUE_COUNT];
    std::size_t _count = 0; // in all lists
    bool _zeroPlain = true;
    std::uint64_t _zeroVertices = 0;
    std::uint64_t _zeroIndices = 0;
};

// The box (left, bottom, right, top) of the vertices in clip space after the divide; infinite when a
// vertex lies behind the eye or the projection is unknown.
std::array<float, 4> clipBoxOf(const std::optional<Mat4>& projection, const TexturedVertex* vertices,
                               std::size_t stride, std::uint32_t count);
// The same for vertices whose position is a point of the plane z = 0, `stride` bytes apart.
std::array<float, 4> clipBoxOf(const std::optional<Mat4>& projection, const Vec2* positions,
                               std::size_t stride, std::uint32_t count);

// The engine's one command-queue renderer, owned by the director. Nodes add commands during the visit;
// `render` sorts them, merges consecutive triangle commands of equal material into batches and turns
// everything into calls on the backend's command buffer. It also keeps the fixed-function state commands
// change while they are visited. Main thread only; `render` is not re-entrant.
class Renderer
{
public:
    // Vertices of one batching vertex buffer and of the staging array.
    static constexpr std::uint32_t VBO_SIZE = 65536;
    // 16-bit indices of one batching index buffer and of the staging array.
    static constexpr std::uint32_t INDEX_VBO_SIZE = 98304;
    static constexpr int BATCH_TRIAGCOMMAND_RESERVED_SIZE = 64;
    static constexpr int INITIAL_BATCH_CAPACITY = 500;

    struct Viewport
    {
        int x = 0;
        int y = 0;
        unsigned int w = 0;
        unsigned int h = 0;
    };
    struct ScissorRect
    {
        float x = 0.0f;
        float y = 0.0f;
        float width = 0.0f;
        float height = 0.0f;
    };

    Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    ~Renderer();

    // ---- Set-up and frame -------------------------------------------------------------------------------

    // Takes the device's command buffer, pipeline, depth-stencil state, default target and the first
    // batching buffers. Without a device it logs once and the renderer draws nothing.
    void init();
    void beginFrame();
    void endFrame();
    // Draws every queued command and empties the queues (the queues themselves stay).
    void render();
    void resetDrawCounters()
    {
        _drawnBatches = 0;
        _drawnVertices = 0;
        _trimmedQuads = 0;
    }
    // Draws made outside the renderer's own paths (a sky box) count here too.
    void addDrawnBatches(std::uint64_t count) { _drawnBatches += count; }
    void addDrawnVertices(std::uint64_t count) { _drawnVertices += count; }
    // Draw calls and vertices (indices for indexed draws) since the last reset.
    std::uint64_t getDrawnBatches() const { return _drawnBatches; }
    // The bytes of the vertex and index buffers the renderer keeps for the frames to come.
    std::size_t getBufferPoolBytes() const;
    std::uint64_t getDrawnVertices() const { return _drawnVertices; }
    // Sprite quads drawn over the box their texels show only, their clear margins left out, since the
    // last reset.
    std::uint64_t getTrimmedQuads() const { return _trimmedQuads; }
    bool isRendering() const { return _isRendering; }
    // While discarding, render drops the queued commands without running them (a frame not drawn).
    void setDiscarding(bool discarding) { _discarding = discarding; }
    // Between a begun frame and its end: only then does `render` reach the device.
    bool isInFrame() const { return _inFrame; }

    // Consecutive triangles of one program, blend and uniforms but different textures share one draw,
    // up to the device's fragment textures at a time (on by default). Off, every texture change starts
    // a draw.
    void setBatchesAcrossTextures(bool batches) { _batchesAcrossTextures = batches; }
    bool batchesAcrossTextures() const { return _batchesAcrossTextures; }
    // Vertices (slotted ones too) and indices are written straight into the batch's buffers where the
    // buffers give their memory (on by default); off, they are staged and copied in, as every other
    // backend's are.
    void setWritesBuffersInPlace(bool inPlace) { _writesBuffersInPlace = inPlace; }
    bool writesBuffersInPlace() const { return _writesBuffersInPlace; }
    // The programs such draws use (null before init).
    const TextureSlotPrograms* getTextureSlotPrograms() const { return _slotPrograms.get(); }

    // ---- Commands and groups ----------------------------------------------------------------------------

    // Queues the command (borrowed until `render`) into the queue on top of the group stack.
    void addCommand(RenderCommand* command)
    {
        if (command == nullptr) [[unlikely]]
            return refuseNullCommand();
        const int id = _commandGroupStack.back();
        RenderQueue& queue = _renderGroups[static_cast<std::size_t>(id)];
        if (queue.empty())
            _filledQueues.push_back(id);
        queue.push_back(command);
    }
    void pushGroup(int renderQueueID);
    // The root group (queue 0) is never popped.
    void popGroup();
    // A new empty queue; its id.
    int createRenderQueue();
    // The queue of that id, or null.
    const RenderQueue* getRenderQueue(int renderQueueID) const;

    // Pooled commands, reset; the renderer takes them back after running them.
    CallbackCommand* nextCallbackCommand();
    GroupCommand* nextGroupCommand();
    GroupCommandManager* getGroupManager() const { return _groupCommandManager.get(); }

    // Queues a callback that clears the given buffers of the current target.
    void clear(backend::TargetBufferFlags flags, const Color4F& color, float depth, unsigned int stencil,
               float globalOrder);
    const Color4F& getClearColor() const { return _clearColor; }
    backend::TargetBufferFlags getClearFlags() const { return _clearFlags; }

    // Whether a node of that size under that transform may be on screen.
    bool checkVisibility(const Mat4& transform, const Size& size)
    {
        const VisitingCamera* camera = VisitingCamera::getCurrent();
        // Within a pass what the test reads was kept when it started: no call for each node.
        const VisitingCamera::Pass* pass = camera != nullptr ? camera->getPass() : nullptr;
        if (pass == nullptr)
            return checkVisibilityOutsidePass(camera, transform, size);
        return !pass->culls ||
               boxMayShow(pass->visible, transform, size,
                          [pass](const Vec3& point) { return VisitingCamera::projectThrough(*pass, point); });
    }

    // ---- Fixed-function state ---------------------------------------------------------------------------

    void setDepthTest(bool enabled);
    bool getDepthTest() const;
    void setDepthWrite(bool enabled);
    bool getDepthWrite() const;
    void setDepthCompareFunction(backend::CompareFunction function);
    backend::CompareFunction getDepthCompareFunction() const;

    void setStencilTest(bool enabled);
    bool getStencilTest() const;
    void setStencilCompareFunction(backend::CompareFunction function, unsigned int reference,
                                   unsigned int readMask);
    void setStencilOperation(backend::StencilOperation stencilFailureOp,
                             backend::StencilOperation depthFailureOp,
                             backend::StencilOperation stencilDepthPassOp);
    void setStencilWriteMask(unsigned int mask);
    backend::CompareFunction getStencilCompareFunction() const;
    unsigned int getStencilReadMask() const;
    unsigned int getStencilWriteMask() const;
    backend::StencilOperation getStencilFailureOperation() const;
    backend::StencilOperation getStencilPassDepthFailureOperation() const;
    backend::StencilOperation getStencilDepthPassOperation() const;
    unsigned int getStencilReferenceValue() const { return _stencilReferenceValue; }

    void setCullMode(backend::CullMode mode) { _cullMode = mode; }
    backend::CullMode getCullMode() const { return _cullMode; }
    void setWinding(backend::Winding winding) { _winding = winding; }
    backend::Winding getWinding() const { return _winding; }

    void setViewport(int x, int y, unsigned int w, unsigned int h);
    const Viewport& getViewport() const { return _viewport; }

    // Every pass the renderer opens draws into the current target (borrowed; the default after init).
    void setRenderTarget(backend::RenderTarget* renderTarget) { _currentRenderTarget = renderTarget; }
    backend::RenderTarget* getRenderTarget() const { return _currentRenderTarget; }
    // Made on first use; owned by the renderer.
    backend::RenderTarget* getOffscreenTarget();

    void setScissorTest(bool enabled) { _scissorState.isEnabled = enabled; }
    bool getScissorTest() const { return _scissorState.isEnabled; }
    void setScissorRect(float x, float y, float width, float height);
    const ScissorRect& getScissorRect() const { return _scissorState.rect; }

    // The command buffer the frames are recorded into (null before init); for reading frames back.
    backend::CommandBuffer* getCommandBuffer() const { return _commandBuffer.get(); }

private:
    [[gnu::cold]] void refuseNullCommand();
    bool checkVisibilityOutsidePass(const VisitingCamera* camera, const Mat4& transform, const Size& size);
    // Whether the node's box, its centre projected to the screen, overlaps the visible rectangle.
    template <typename Project>
    static bool boxMayShow(Rect visible, const Mat4& transform, const Size& size, const Project& project)
    {
        const float hw = size.width / 2.0f;
        const float hh = size.height / 2.0f;
        Vec3 centre;
        transform.transformPoint(Vec3(hw, hh, 0.0f), &centre);
        const Vec2 screen = project(centre);

        const float* m = transform.m;
        const float ex = std::max(std::abs(m[0] * hw + m[4] * hh), std::abs(m[0] * hw - m[4] * hh));
        const float ey = std::max(std::abs(m[1] * hw + m[5] * hh), std::abs(m[1] * hw - m[5] * hh));
        visible.origin.x -= ex;
        visible.origin.y -= ey;
        visible.size.width += 2.0f * ex;
        visible.size.height += 2.0f * ey;
        return visible.containsPoint(screen);
    }

    struct TriBatchToDraw
    {
        TrianglesCommand* cmd = nullptr;
        std::int32_t indicesToDraw = 0;
        std::int32_t offset = 0;
        // Where its vertices start and, unless it draws with its command's own state (plain), its textures
        // (_batchTextures), one slot each.
        std::uint32_t firstVertex = 0;
        std::uint32_t firstTexture = 0;
        std::uint32_t textureCount = 0;
        bool plain = true;
        bool opaque = false; // drawn without blending: every pixel it covers is replaced (drawsOpaque)
        bool large = false;  // holds a command too large to pick its texture among slots
        bool white = false;  // its texels are white where sampled: drawn without the texture (samplesWhite)
        ShareKeys::Key key;  // cmd's, when cmd may share a draw over textures
    };
    struct ScissorState
    {
        ScissorRect rect;
        bool isEnabled = false;
    };

    void processRenderCommand(RenderCommand* command);
    void visitRenderQueue(int renderQueueID);
    void visitList(std::size_t queueIndex, RenderQueue::QUEUE_GROUP group);
    void processGroupCommand(GroupCommand* command);
    // Inline in the walk over a queue, which meets one for each sprite.
    [[gnu::always_inline]] inline void queueTriangles(TrianglesCommand* command);
    // Most commands: with their arrays, and room for them in the current pair after the totals queued (each
    // count at most its buffer's, so no sum wraps).
    static bool plainlyFits(const TrianglesCommand& command, std::uint32_t totalVertices,
                            std::uint32_t totalIndices)
    {
        const std::uint32_t vertexCount = command.getVertexCount();
        const std::uint32_t indexCount = command.getIndexCount();
        return vertexCount <= VBO_SIZE && indexCount <= INDEX_VBO_SIZE && command.hasArrays() &&
               totalVertices + vertexCount <= VBO_SIZE && totalIndices + indexCount <= INDEX_VBO_SIZE;
    }
    // queueTriangles of the commands from `from` on while they are triangles that plainly fit, the counts
    // kept in registers; the index of the first command it left.
    std::size_t queueTrianglesRun(const std::vector<RenderCommand*>& commands, std::size_t from);
    // Adds queued triangles to the counts of the pair and of the next flush.
    void countQueued(std::uint32_t vertexCount, std::uint32_t indexCount)
    {
        _queuedTotalVertexCount += vertexCount;
        _queuedTotalIndexCount += indexCount;
        _queuedVertexCount += vertexCount;
        _queuedIndexCount += indexCount;
    }
    // Queues the whole list of global order zero when the queue's sums say it is plain triangles that
    // fit the current pair; false, queuing nothing, otherwise.
    bool queuePlainList(const RenderQueue& queue);
    // The checks queueTriangles makes of a command that does not plainly fit, with their log lines, and the
    // flush to a further pair when the current one is full; false when the command is skipped.
    [[gnu::noinline]] bool makeRoomFor(TrianglesCommand* command);

    // Draws the queued triangles and empties the queue, in three stages: gather stages each queued
    // command's vertices and indices where its batch reads them and joins it to a batch; fill puts into
    // the buffers what gather staged apart; flush opens one pass and draws each batch. A stage hands the
    // next what it left in a TriangleFlush. Each stage stays out of line, so that a profile names it.
    void drawBatchedTriangles();
    struct TriangleFlush;
    [[gnu::noinline]] TriangleFlush gatherTriangles();
    // False when what was staged did not fit the buffers (logged): nothing is drawn.
    // Where the screen draws only what changed: each staged command's piece of its batch, its box on the
    // screen and the digest of what it draws (measured from what gather staged).
    [[gnu::noinline]] void measureDrawnPieces(const TriangleFlush& flush);
    [[gnu::noinline]] bool fillTriangleBuffers(const TriangleFlush& flush);
    [[gnu::noinline]] void flushTriangleBatches(const TriangleFlush& flush);
    // Gather's steps, inline in its walk over the queued commands.
    struct TriangleWalk;
    struct StagedTriangles;
    [[gnu::always_inline]] inline TriangleWalk startGather();
    // False, staging nothing, for a command that changed since it was queued or indexes past its vertices.
    [[gnu::always_inline]] inline bool stageTriangles(TriangleWalk& walk, const TrianglesCommand& command,
                                                      StagedTriangles& staged);
    // For a command of at least the walk's opaqueMinArea: whether it draws over white texels (then
    // without its texture) or opaque ones (then without blending), and else its trim to the box its
    // texels show.
    [[gnu::always_inline]] inline void
    inspectLargeTriangles(const TriangleWalk& walk, const TrianglesCommand& command, StagedTriangles& staged);
    // Joins the staged command to the current batch, or starts the next batch with it.
    [[gnu::always_inline]] inline void batchTriangles(TriangleWalk& walk, TrianglesCommand* command,
                                                      StagedTriangles& staged);
    [[gnu::always_inline]] inline void joinBatch(TriangleWalk& walk, TriBatchToDraw& batch,
                                                 TrianglesCommand* command, const ShareKeys::Key& key,
                                                 backend::TextureBackend* texture, std::uint32_t slot,
                                                 const StagedTriangles& staged);
    [[gnu::always_inline]] inline void startBatch(TriangleWalk& walk, TrianglesCommand* command,
                                                  const ShareKeys::Key& key, backend::TextureBackend* texture,
                                                  bool large, const StagedTriangles& staged);
    // Writes `count` vertices from `from` as slotted ones of that slot, from the flush's vertex `start` on.
    [[gnu::always_inline]] inline void writeSlotted(TriangleFlush& flush, std::uint32_t start,
                                                    std::uint32_t count, std::uint32_t slot,
                                                    const TexturedVertex* from);
    void drawCustomCommand(CustomCommand* command);
    // Opens a pass on the current target with the current state; false when there is nothing to draw on.
    bool beginRenderPass();
    void pushStateBlock();
    void popStateBlock();
    // Makes the next buffer pair current, creating it when the pool has none after the current one;
    // false when the device made none.
    bool nextBufferPair();
    bool createBufferPair();
    // The slotted vertex buffer of the current pair, made on first use; null when the device makes none.
    backend::Buffer* slottedVertexBuffer();
    // Where the command joins the current batch (its texture's slot), or -1 when it starts a new one.
    // A large command picks no texture among slots: that costs more per pixel than a draw of its own.
    [[gnu::always_inline]] inline int joinSlot(const TriBatchToDraw& batch, TrianglesCommand* command,
                                               const ShareKeys::Key& key, bool sameMaterial,
                                               backend::TextureBackend* texture, bool large);
    void clearNow(backend::TargetBufferFlags flags, const Color4F& color, float depth, unsigned int stencil);

    RefPtr<backend::RenderPipeline> _renderPipeline;
    Viewport _viewport;
    backend::CullMode _cullMode = backend::CullMode::NONE;
    backend::Winding _winding = backend::Winding::COUNTER_CLOCK_WISE;
    std::deque<int> _commandGroupStack;
    std::vector<RenderQueue> _renderGroups;
    // The queues given a command since the last render: only they are sorted and emptied (a scene keeps
    // a queue for every live group command, most of them unused in a frame).
    std::vector<int> _filledQueues;
    std::vector<bool> _visitingQueues; // per queue: being visited now (a group cannot contain itself)
    std::vector<TrianglesCommand*> _queuedTriangleCommands;
    // Pooled commands: all of them owned here, the free ones listed, the handed-out ones remembered so
    // that only they go back (commands of nodes are never pooled).
    std::vector<std::unique_ptr<CallbackCommand>> _callbackCommands;
    std::vector<CallbackCommand*> _freeCallbackCommands;
    std::vector<std::unique_ptr<GroupCommand>> _groupCommands;
    std::vector<GroupCommand*> _freeGroupCommands;
    std::unordered_set<const RenderCommand*> _pooledInUse;

    // Staging arrays are value-initialised as zero bytes (every member of their entries defaults to 0) from
    // calloc, which takes fresh pages as they are: a page costs memory only once a frame stages into it.
    template <typename T> static MallocPtr<T> makeStaging(std::size_t count)
    {
        static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);
        MallocPtr<T> block = allocateBlock<T>(count, true);
        if (!block)
            throw std::bad_alloc();
        return block;
    }

    MallocPtr<TexturedVertex> _verts;         // VBO_SIZE staging vertices
    MallocPtr<std::uint16_t> _indices;        // INDEX_VBO_SIZE staging indices
    backend::Buffer* _vertexBuffer = nullptr; // the current pair, from the pool
    backend::Buffer* _indexBuffer = nullptr;
    std::size_t _bufferPairIndex = 0;
    std::vector<RefPtr<backend::Buffer>> _vertexBufferPool;
    std::vector<RefPtr<backend::Buffer>> _indexBufferPool;

    RefPtr<backend::CommandBuffer> _commandBuffer;
    backend::RenderPassDescriptor _renderPassDescriptor;
    RefPtr<backend::DepthStencilState> _depthStencilState;
    backend::DepthStencilDescriptor _depthStencilDescriptor;

    std::vector<TriBatchToDraw> _triBatchesToDraw;
    std::vector<backend::TextureBackend*> _batchTextures; // borrowed from the queued commands' states
    // One staged command of a batch, while the screen draws only what changed (measureDrawnPieces).
    struct DrawnPiece
    {
        const TrianglesCommand* command = nullptr;
        int batch = 0;
        std::uint32_t vertexStart = 0;
        std::uint32_t vertexCount = 0;
        std::uint32_t indexStart = 0;
        std::uint32_t indexCount = 0;
        std::uint32_t slot = 0;
        std::array<float, 4> box{};
        std::uint64_t digest = 0;
        bool fills = false; // an opaque quad that writes every pixel of its box
    };
    std::vector<DrawnPiece> _drawnPieces;
    std::unique_ptr<TextureSlotPrograms> _slotPrograms; // made by init
    ShareKeys _shareKeys;
    MallocPtr<TextureSlotPrograms::SlottedVertex> _slottedVerts;   // VBO_SIZE, made on first use
    std::vector<RefPtr<backend::Buffer>> _slottedVertexBufferPool; // parallel to the pairs, on demand
    // A command joining a batch over several textures, staged here before its slotted vertices are written.
    static constexpr std::uint32_t kAsideVertices = 64;
    std::array<TexturedVertex, kAsideVertices> _asideVertices{};
    bool _batchesAcrossTextures = true;
    bool _writesBuffersInPlace = true;

    std::uint32_t _queuedTotalVertexCount = 0;
    std::uint32_t _queuedTotalIndexCount = 0;
    std::uint32_t _queuedVertexCount = 0;
    std::uint32_t _queuedIndexCount = 0;

    std::uint64_t _drawnBatches = 0;
    std::uint64_t _drawnVertices = 0;
    std::uint64_t _trimmedQuads = 0;
    bool _isRendering = false;
    bool _discarding = false;
    bool _inFrame = false;
    bool _batchingUnavailable = false; // no buffer pair could be made: triangles are dropped (logged once)

    RefPtr<GroupCommandManager> _groupCommandManager;

    unsigned int _stencilReferenceValue = 0;
    RefPtr<backend::RenderTarget> _defaultRenderTarget;
    backend::RenderTarget* _currentRenderTarget = nullptr;
    RefPtr<backend::RenderTarget> _offscreenRenderTarget;
    Color4F _clearColor{0.0f, 0.0f, 0.0f, 1.0f};
    backend::TargetBufferFlags _clearFlags = backend::TargetBufferFlags::NONE;
    ScissorState _scissorState;
    std::deque<std::uint64_t> _stateBlockStack;
};

} // namespace kiln
