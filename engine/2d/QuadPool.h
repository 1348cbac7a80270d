#pragma once

#include <cstddef>

#include "engine/base/BlockPool.h"
#include "engine/renderer/RenderTypes.h"
#include "engine/renderer/TrianglesCommand.h"

namespace kiln
{

// The pool sprites take their quads from (zeroed).
class QuadPool : public BlockPool<TexturedQuad>
{
public:
    static constexpr std::size_t kBlockQuads = kBlockItems;

    static QuadPool& shared();
};

// The pool sprites take their triangles commands from, so that the renderer walks them in sequence too.
class CommandPool : public BlockPool<TrianglesCommand>
{
public:
    static CommandPool& shared();
};

using PooledQuad = Pooled<QuadPool>;
using PooledCommand = Pooled<CommandPool>;

} // namespace kiln
