#include "engine/2d/QuadPool.h"

namespace kiln
{

QuadPool& QuadPool::shared()
{
    // Never destroyed: sprites may outlive static destruction.
    static auto* pool = new QuadPool();
    return *pool;
}

TexturedQuad* QuadPool::acquire()
{
    const std::lock_guard lock(_mutex);
    ++_inUse;
    TexturedQuad* quad = nullptr;
    if (!_free.empty())
    {
        quad = _free.back();
        _free.pop_back();
    }
    else
    {
        if (_usedInLast == kBlockQuads)
        {
            _blocks.emplace_back(new TexturedQuad[kBlockQuads]);
            _usedInLast = 0;
        }
        quad = _blocks.back().get() + _usedInLast++;
    }
    *quad = TexturedQuad{};
    return quad;
}

void QuadPool::release(TexturedQuad* quad)
{
    if (quad == nullptr)
        return;
    const std::lock_guard lock(_mutex);
    --_inUse;
    _free.push_back(quad);
}

std::size_t QuadPool::inUse() const
{
    const std::lock_guard lock(_mutex);
    return _inUse;
}

std::size_t QuadPool::blockCount() const
{
    const std::lock_guard lock(_mutex);
    return _blocks.size();
}

} // namespace kiln
