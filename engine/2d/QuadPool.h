#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/renderer/RenderTypes.h"

namespace kiln
{

// Quads kept side by side in blocks that never move, handed out in the order they are asked for, so
// that sprites made one after the other have their quads one after the other and a walk over them reads
// memory in sequence. A freed quad is the next one handed out.
class QuadPool
{
public:
    static constexpr std::size_t kBlockQuads = 512;

    // The pool sprites take their quads from.
    static QuadPool& shared();

    // A zeroed quad, valid until released.
    TexturedQuad* acquire();
    void release(TexturedQuad* quad);

    // Quads handed out and not released; blocks allocated.
    std::size_t inUse() const;
    std::size_t blockCount() const;

private:
    mutable std::mutex _mutex;
    std::vector<std::unique_ptr<TexturedQuad[]>> _blocks;
    std::size_t _usedInLast = kBlockQuads; // quads taken from the last block
    std::vector<TexturedQuad*> _free;
    std::size_t _inUse = 0;
};

// A quad of the shared pool, owned for the holder's life.
class PooledQuad
{
public:
    PooledQuad() : _quad(QuadPool::shared().acquire()) {}
    ~PooledQuad() { QuadPool::shared().release(_quad); }
    PooledQuad(const PooledQuad&) = delete;
    PooledQuad& operator=(const PooledQuad&) = delete;

    TexturedQuad& get() const { return *_quad; }

private:
    TexturedQuad* _quad;
};

} // namespace kiln
