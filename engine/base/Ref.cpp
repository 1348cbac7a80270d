#include "engine/base/Ref.h"

#include "engine/base/AutoreleasePool.h"

#include <atomic>
#include <vector>

namespace kiln
{

namespace
{
// Objects may be constructed off the main thread (loader threads), so ids come from an atomic counter.
std::atomic<std::uint32_t> objectCounter{0};

// A release chain (an object whose destructor releases the next, and so on) is unwound iteratively once it
// nests this deep, so that a long chain cannot exhaust the stack.
constexpr int MAX_DESTRUCTION_DEPTH = 128;
thread_local int destructionDepth = 0;
thread_local std::vector<Ref*>* deferredDestructions = nullptr;
} // namespace

Ref::Ref() : _referenceCount(1), _id(objectCounter.fetch_add(1, std::memory_order_relaxed) + 1) {}

Ref::~Ref() = default;

void Ref::retain()
{
    ++_referenceCount;
}

void Ref::release()
{
    --_referenceCount;
    if (_referenceCount != 0)
        return;

    if (destructionDepth >= MAX_DESTRUCTION_DEPTH)
    {
        if (deferredDestructions == nullptr)
            deferredDestructions = new std::vector<Ref*>();
        deferredDestructions->push_back(this);
        return;
    }

    ++destructionDepth;
    delete this;
    --destructionDepth;

    if (destructionDepth == 0 && deferredDestructions != nullptr)
    {
        // Each deletion may defer more; keep going until the chain is gone.
        while (!deferredDestructions->empty())
        {
            Ref* next = deferredDestructions->back();
            deferredDestructions->pop_back();
            ++destructionDepth;
            delete next;
            --destructionDepth;
        }
        delete deferredDestructions;
        deferredDestructions = nullptr;
    }
}

Ref* Ref::autorelease()
{
    PoolManager::getInstance()->getCurrentPool()->addObject(this);
    return this;
}

unsigned int Ref::getReferenceCount() const
{
    return static_cast<unsigned int>(_referenceCount);
}

} // namespace kiln
