#pragma once

#include "engine/base/Ref.h"

#include <string>
#include <vector>

namespace kiln
{

// Each entry stands for one release the pool owes; the pool does not retain.
class AutoreleasePool
{
public:
    // Pushes itself on the pool stack (creating the manager and its default pool first if needed).
    explicit AutoreleasePool(std::string name);
    // Drains, then pops the top entry of the pool stack.
    ~AutoreleasePool();
    AutoreleasePool(const AutoreleasePool&) = delete;
    AutoreleasePool& operator=(const AutoreleasePool&) = delete;

    void addObject(Ref* object);
    // Releases every entry once, oldest first. Objects autoreleased meanwhile wait for the next drain.
    void clear();
    bool contains(const Ref* object) const;
    std::size_t size() const { return _managedObjects.size(); }
    const std::string& getName() const { return _name; }

private:
    friend class PoolManager;
    struct DefaultTag
    {
    };
    AutoreleasePool(DefaultTag, std::string name);

    std::string _name;
    std::vector<Ref*> _managedObjects;
};

class PoolManager
{
public:
    static PoolManager* getInstance();
    // Destroys the pools top first (each drains), then the manager.
    static void destroyInstance();

    AutoreleasePool* getCurrentPool() const;
    bool isObjectInPools(const Ref* object) const;

private:
    friend class AutoreleasePool;
    PoolManager();
    ~PoolManager();
    void push(AutoreleasePool* pool);
    void pop();

    std::vector<AutoreleasePool*> _releasePoolStack;
};

} // namespace kiln
