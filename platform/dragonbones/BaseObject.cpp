#include "platform/dragonbones/BaseObject.h"

#include <unordered_map>
#include <vector>

namespace dragonBones
{

namespace
{
using Pools = std::unordered_map<std::size_t, std::vector<std::unique_ptr<BaseObject>>>;

Pools& pools()
{
    static Pools all;
    return all;
}
} // namespace

void BaseObject::returnToPool()
{
    if (_pooled)
        return; // returned twice: keep one entry
    _onClear();
    _pooled = true;
    pools()[getClassTypeIndex()].emplace_back(this);
}

std::unique_ptr<BaseObject> BaseObject::takePooled(std::size_t typeIndex)
{
    auto found = pools().find(typeIndex);
    if (found == pools().end() || found->second.empty())
        return nullptr;
    std::unique_ptr<BaseObject> object = std::move(found->second.back());
    found->second.pop_back();
    object->_pooled = false;
    return object;
}

void BaseObject::clearPool()
{
    // Moved out first: a destructor that returns objects of its own finds empty pools.
    Pools all = std::move(pools());
    pools().clear();
}

std::size_t BaseObject::pooledCount(std::size_t typeIndex)
{
    auto found = pools().find(typeIndex);
    return found == pools().end() ? 0 : found->second.size();
}

} // namespace dragonBones
