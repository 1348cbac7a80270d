#include "engine/2d/QuadPool.h"

namespace kiln
{

// Neither is ever destroyed: sprites may outlive static destruction.

QuadPool& QuadPool::shared()
{
    static auto* pool = new QuadPool();
    return *pool;
}

CommandPool& CommandPool::shared()
{
    static auto* pool = new CommandPool();
    return *pool;
}

} // namespace kiln
