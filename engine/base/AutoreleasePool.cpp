/*
 * Defers releases of reference-counted objects: addObject() records one owed release and clear()
 * pays it. The manager keeps the pools on a stack whose top is the current one. A pool's
 * destructor pops whatever is on top, so pools must be destroyed in the reverse order of their
 * creation.
 */
#include "engine/base/AutoreleasePool.h"

#include <algorithm>

namespace kiln
{

namespace
{
PoolManager* poolManagerInstance = nullptr;
}

AutoreleasePool::AutoreleasePool(std::string name) : _name(std::move(name))
{
    _managedObjects.reserve(150);
    PoolManager::getInstance()->push(this);
}

// Does not push itself: getInstance() pushes the default pool, and a second push would leave it on
// the stack twice.
AutoreleasePool::AutoreleasePool(DefaultTag, std::string name) : _name(std::move(name))
{
    _managedObjects.reserve(150);
}

AutoreleasePool::~AutoreleasePool()
{
    // Objects autoreleased while the last drain runs would otherwise never be released.
    while (!_managedObjects.empty())
        clear();
    // Tests the pointer directly, since getInstance() would create a manager just to pop from it.
    if (poolManagerInstance != nullptr)
        poolManagerInstance->pop();
}

void AutoreleasePool::addObject(Ref* object)
{
    _managedObjects.push_back(object);
}

void AutoreleasePool::clear()
{
    std::vector<Ref*> releasings;
    // The swap lets a release add objects to this pool without invalidating the loop's iterators.
    releasings.swap(_managedObjects);
    for (Ref* object : releasings)
        object->release();
    // Keep the storage for the next frame unless the releases autoreleased objects again.
    if (_managedObjects.empty())
    {
        releasings.clear();
        _managedObjects.swap(releasings);
    }
}

bool AutoreleasePool::contains(const Ref* object) const
{
    return std::find(_managedObjects.begin(), _managedObjects.end(), object) != _managedObjects.end();
}

PoolManager* PoolManager::getInstance()
{
    if (poolManagerInstance == nullptr)
    {
        poolManagerInstance = new PoolManager();
        auto* pool = new AutoreleasePool(AutoreleasePool::DefaultTag{}, "kiln autorelease pool");
        poolManagerInstance->push(pool);
    }
    return poolManagerInstance;
}

void PoolManager::destroyInstance()
{
    if (poolManagerInstance == nullptr)
        return;
    PoolManager* manager = poolManagerInstance;
    // Each pool's destructor pops the stack through poolManagerInstance, which is what ends this
    // loop, so the pointer must stay set until the loop is done.
    while (!manager->_releasePoolStack.empty())
        delete manager->_releasePoolStack.back();
    poolManagerInstance = nullptr;
    delete manager;
}

PoolManager::PoolManager()
{
    _releasePoolStack.reserve(10);
}

PoolManager::~PoolManager() = default;

AutoreleasePool* PoolManager::getCurrentPool() const
{
    return _releasePoolStack.back();
}

bool PoolManager::isObjectInPools(const Ref* object) const
{
    for (const AutoreleasePool* pool : _releasePoolStack)
        if (pool->contains(object))
            return true;
    return false;
}

void PoolManager::push(AutoreleasePool* pool)
{
    _releasePoolStack.push_back(pool);
}

void PoolManager::pop()
{
    if (!_releasePoolStack.empty())
        _releasePoolStack.pop_back();
}

} // namespace kiln
