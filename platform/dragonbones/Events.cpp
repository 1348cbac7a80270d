/*
 * Puts an event back to its blank state; the two pointers are dropped, not deleted.
 */
#include "platform/dragonbones/Events.h"

namespace dragonBones
{

void EventObject::_onClear()
{
    type.clear();
    name.clear();
    time = 0.0f;
    armature = nullptr;
    animationState = nullptr;
}

} // namespace dragonBones
