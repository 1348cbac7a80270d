#pragma once

namespace Velmora::Kiln
{

// The engine's two-phase creation for an object just allocated without throwing: null stays null; the
// object is initialised and autoreleased, or released (and null returned) when its init fails.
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

} // namespace Velmora::Kiln
