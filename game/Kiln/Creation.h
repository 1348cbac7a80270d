#pragma once

// The engine's two-phase creation for the toolkit's components and nodes: allocated without throwing,
// constructed, initialised and put into the autorelease pool. Classes with private constructors name
// `Creation` as a friend.

#include <new>
#include <utility>

namespace Velmora::Kiln
{

struct Creation
{
    // Autoreleased; null when allocation or `init` fails (the object is then released).
    template <class T, class... Args> [[nodiscard]] static T* Make(Args&&... args)
    {
        T* object = new (std::nothrow) T(std::forward<Args>(args)...);
        if (object == nullptr)
            return nullptr;
        if (!object->init())
        {
            object->release();
            return nullptr;
        }
        object->autorelease();
        return object;
    }
};

} // namespace Velmora::Kiln
