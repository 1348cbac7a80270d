/*
 * Creates a plain component in two steps and gives the base callbacks that do nothing or report
 * success.
 */
#include "engine/2d/Component.h"

namespace kiln
{

Component* Component::create()
{
    auto* component = new Component();
    if (!component->init())
    {
        delete component;
        return nullptr;
    }
    component->autorelease();
    return component;
}

void Component::update(float) {}

bool Component::deserialize(void*)
{
    return true;
}

} // namespace kiln
