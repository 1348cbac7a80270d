#pragma once

// The engine's two-phase creation for the toolkit's components and nodes: allocated without throwing,
// constructed, initialised and put into the autorelease pool. Classes with private constructors either
// allocate themselves and hand the object to `Initialized`, or name `Creation` as a friend.

#include <new>
#include <utility>

namespace Velmora::Kiln
{

// For an object just allocated without throwing: null stays null; the object is initialised and
// autoreleased, or released (and null returned) when its init fails.
template <class T> [[nodiscard]] T* Initialized(T* made)
{
    if (made == nullptr)
        return nullptr;
    if (!made->init())
    {
        made->release();
        return nullptr;
    }
    made->autorelease();
    return made;
}

struct Creation
{
    // Autoreleased; null when allocation or `init` fails (the object is then released).
    template <class T, class... Args> [[nodiscard]] static T* Make(Args&&... args)
    {
        return Initialized(new (std::nothrow) T(std::forward<Args>(args)...));
    }
};

} // namespace Velmora::Kiln
