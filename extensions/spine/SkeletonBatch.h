#pragma once

// The frame batch of skeleton triangles: vertices and indices for every skeleton drawn in a frame, and a
// pool of triangles commands that the engine's renderer merges by material. Everything is handed out
// from the front and taken back at once after each drawn frame (the director's "director_after_draw"),
// so drawing allocates nothing once the buffers have grown to the frame's need. One process-wide batch;
// main thread only.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/math/Mat4.h"
#include "engine/renderer/RenderTypes.h"
#include "engine/renderer/TrianglesCommand.h"
#include "engine/renderer/backend/ProgramState.h"
#include "platform/spine/Containers.h"

namespace kiln
{
class EventListenerCustom;
class Renderer;
class Texture2D;
} // namespace kiln

namespace spine
{

class SkeletonCommand : public kiln::TrianglesCommand
{
public:
    // Keeps its own state while it is for the same program and batch identity; otherwise takes a clone of
    // the requested one.
    void useProgramState(kiln::backend::ProgramState* requested);
    kiln::backend::ProgramState* getProgramState() const { return _programState.get(); }
    // The batch's storage moved: the vertex (and, when it lay there, index) pointers follow it.
    void moveVertices(const kiln::TexturedVertex* from, kiln::TexturedVertex* to);
    void moveIndices(const unsigned short* from, std::size_t usedIndices, unsigned short* to);

private:
    friend class SkeletonBatch;

    kiln::RefPtr<kiln::backend::ProgramState> _programState;
    kiln::backend::UniformLocation _mvpLocation;
    kiln::backend::UniformLocation _textureLocation;
    // The texture bound in the state: binding the same again is skipped (the state retains it).
    kiln::backend::TextureBackend* _boundTexture = nullptr;
};

class SkeletonBatch
{
public:
    static constexpr std::size_t kInitialCommands = 10000;

    static SkeletonBatch* getInstance();
    // Releases the batch (its listener, commands, program states and buffers); the next getInstance makes a
    // new one. For a director that goes away (tests, shutdown).
    static void destroyInstance();

    SkeletonBatch(const SkeletonBatch&) = delete;
    SkeletonBatch& operator=(const SkeletonBatch&) = delete;
    ~SkeletonBatch();

    // Room for `count` vertices after those used this frame (zeroed when new).
    kiln::TexturedVertex* allocateVertices(std::uint32_t count);
    // Gives the last `count` vertices back.
    void deallocateVertices(std::uint32_t count);
    // Room for `count` zeroed indices.
    unsigned short* allocateIndices(std::uint32_t count);
    // Fills the next pooled command and adds it to the renderer. A null program state uses the batch's
    // default (position, texture, colour).
    SkeletonCommand* addCommand(kiln::Renderer* renderer, float globalOrder, kiln::Texture2D* texture,
                                kiln::backend::ProgramState* programState, const kiln::BlendFunc& blendFunc,
                                const kiln::Triangles& triangles, const kiln::Mat4& transform,
                                std::uint32_t flags);

    std::size_t getCommandPoolSize() const { return _commandPool.size(); }
    std::uint32_t getCommandsUsed() const { return _nextFreeCommand; }
    std::uint32_t getVerticesUsed() const { return _numVertices; }
    std::size_t getIndicesUsed() const { return _indices.size(); }
    SkeletonCommand* getCommand(std::size_t index) const { return _commandPool[index].get(); }

private:
    SkeletonBatch();
    void reset();

    std::vector<std::unique_ptr<SkeletonCommand>> _commandPool;
    std::uint32_t _nextFreeCommand = 0;
    std::vector<kiln::TexturedVertex> _vertices;
    std::uint32_t _numVertices = 0;
    Vector<unsigned short> _indices;
    kiln::RefPtr<kiln::backend::ProgramState> _defaultProgramState;
    kiln::EventListenerCustom* _afterDrawListener = nullptr;
};

// Grows a batch's command pool by (size + 1) commands when every one is taken.
template <typename Command>
Command* nextPooledCommand(std::vector<std::unique_ptr<Command>>& pool, std::uint32_t& next)
{
    if (next >= pool.size())
    {
        const std::size_t grown = pool.size() * 2 + 1;
        pool.reserve(grown);
        while (pool.size() < grown)
            pool.push_back(std::make_unique<Command>());
    }
    return pool[next++].get();
}

// Room for `count` indices at the end of a batch's index list: grows to max(8, 1.75 x the need) and calls
// `moved` (old storage, used size, new storage) while both storages exist, when it moved.
template <typename Moved>
unsigned short* allocateBatchIndices(Vector<unsigned short>& indices, std::uint32_t count, Moved moved)
{
    const std::size_t size = indices.size();
    const std::size_t needed = size + count;
    if (indices.getCapacity() < needed)
    {
        Vector<unsigned short> grown;
        grown.ensureCapacity(std::max<std::size_t>(8, needed * 7 / 4));
        for (unsigned short index : indices)
            grown.add(index);
        if (indices.buffer() != nullptr)
            moved(indices.buffer(), size, grown.buffer());
        indices.swap(grown);
    }
    indices.setSize(needed, 0);
    return indices.buffer() + size;
}

} // namespace spine
