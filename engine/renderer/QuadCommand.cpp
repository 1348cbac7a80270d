/*
 * Draws an array of quads as triangles whose indices come from one array shared by the whole
 * process. init drops an oversized count to zero, grows the shared array when this command has not
 * yet covered that many indices, and passes the borrowed vertices on to TrianglesCommand::init. A
 * growth moves the replaced array into the command that caused it, so pointers already queued stay
 * usable.
 */
#include "engine/renderer/QuadCommand.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace
{
constexpr kiln::Logger logger{"RENDERER"};
} // namespace

namespace kiln
{

namespace
{
// The index array every quad command shares (process-wide, main thread only).
struct SharedQuadIndices
{
    std::uint16_t* indices = nullptr;
    int capacity = -1;
};

SharedQuadIndices& shared()
{
    static SharedQuadIndices indices;
    return indices;
}

// Owns the array that no command has retired yet, so it goes at exit.
std::unique_ptr<std::uint16_t[]>& sharedOwner()
{
    static std::unique_ptr<std::uint16_t[]> owner;
    return owner;
}
} // namespace

int QuadCommand::getSharedIndexCapacity()
{
    return shared().capacity;
}

void QuadCommand::init(float globalOrder, backend::TextureBackend* texture, const BlendFunc& blendType,
                       TexturedQuad* quads, std::uint32_t quadCount, const Mat4& modelViewTransform,
                       std::uint32_t flags)
{
    if (quadCount > kMaxQuads)
    {
        logger.warning("a quad command of {} quads refused: at most {} share one index array", quadCount,
                       kMaxQuads);
        quadCount = 0;
    }
    // The refusal above keeps this at 10922 * 6 = 65532 or less.
    const int indexCount = static_cast<int>(quadCount) * 6;
    // _indexSize starts at -1, so even a first init with no quads gets a non-null index array.
    if (_indexSize < indexCount)
        growSharedIndices(indexCount);

    Triangles triangles;
    triangles.verts = quadCount > 0 ? &quads->tl : nullptr;
    triangles.indices = shared().indices;
    triangles.vertCount = quadCount * 4;
    triangles.indexCount = quadCount * 6;
    TrianglesCommand::init(globalOrder, texture, blendType, triangles, modelViewTransform, flags);
}

void QuadCommand::growSharedIndices(int indexCount)
{
    SharedQuadIndices& current = shared();
    if (current.capacity == -1)
        indexCount = std::max(indexCount, 2048);

    if (indexCount > current.capacity)
    {
        // A first growth gives 2048 * 1.25 = 2560. The cap cannot cut below the request, which is
        // at most 65532.
        indexCount = std::min(static_cast<int>(indexCount * 1.25), kMaxSharedIndices);
        // The old array stays valid for the commands queued against it until this command goes.
        if (sharedOwner() != nullptr)
            _retiredIndices.push_back(std::move(sharedOwner()));
        sharedOwner() = std::make_unique<std::uint16_t[]>(static_cast<std::size_t>(indexCount));
        current.indices = sharedOwner().get();
        current.capacity = indexCount;
    }

    // Only whole quads are written: 2560 / 6 is 426, and the last four entries go unused.
    for (int quad = 0; quad < current.capacity / 6; ++quad)
    {
        // The highest base is 10921 * 4 = 43684, so base + 3 still fits 16 bits.
        const auto base = static_cast<std::uint16_t>(quad * 4);
        std::uint16_t* six = current.indices + quad * 6;
        six[0] = base;
        six[1] = static_cast<std::uint16_t>(base + 1);
        six[2] = static_cast<std::uint16_t>(base + 2);
        six[3] = static_cast<std::uint16_t>(base + 3);
        six[4] = static_cast<std::uint16_t>(base + 2);
        six[5] = static_cast<std::uint16_t>(base + 1);
    }
    _indexSize = indexCount;
}

} // namespace kiln
