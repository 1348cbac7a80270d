#include "engine/2d/ComponentContainer.h"

#include "engine/2d/Component.h"
#include "engine/2d/Node.h"

namespace kiln
{

ComponentContainer::~ComponentContainer() = default;

Component* ComponentContainer::get(std::string_view name) const
{
    auto found = _components.find(name);
    return found != _components.end() ? found->second.get() : nullptr;
}

bool ComponentContainer::add(Component* component)
{
    if (component == nullptr || _components.find(component->getName()) != _components.end())
    {
        return false;
    }
    _components.emplace(component->getName(), RefPtr<Component>(component));
    component->setOwner(_owner);
    component->onAdd();
    return true;
}

void ComponentContainer::detach(Map::iterator entry)
{
    RefPtr<Component> component = entry->second;
    _components.erase(entry);
    component->onRemove();
    component->setOwner(nullptr);
}

bool ComponentContainer::remove(std::string_view name)
{
    auto found = _components.find(name);
    if (found == _components.end())
    {
        return false;
    }
    detach(found);
    return true;
}

bool ComponentContainer::remove(Component* component)
{
    if (component == nullptr)
    {
        return false;
    }
    auto found = _components.find(component->getName());
    if (found == _components.end() || found->second.get() != component)
    {
        // Renamed after it was added: look for the object itself.
        found = _components.begin();
        while (found != _components.end() && found->second.get() != component)
        {
            ++found;
        }
        if (found == _components.end())
        {
            return false;
        }
    }
    detach(found);
    return true;
}

void ComponentContainer::removeAll()
{
    if (_components.empty())
    {
        return;
    }
    const std::vector<RefPtr<Component>> components = snapshot();
    _components.clear();
    for (const RefPtr<Component>& component : components)
    {
        component->onRemove();
        component->setOwner(nullptr);
    }
    _owner->unscheduleUpdate();
}

std::vector<RefPtr<Component>> ComponentContainer::snapshot() const
{
    std::vector<RefPtr<Component>> components;
    components.reserve(_components.size());
    for (const auto& entry : _components)
    {
        components.push_back(entry.second);
    }
    return components;
}

void ComponentContainer::visit(float delta)
{
    RefPtr<Node> owner(_owner);
    for (const RefPtr<Component>& component : snapshot())
    {
        if (component->getOwner() == _owner)
        {
            component->update(delta);
        }
    }
}

void ComponentContainer::onEnter()
{
    for (const RefPtr<Component>& component : snapshot())
    {
        if (component->getOwner() == _owner)
        {
            component->onEnter();
        }
    }
}

void ComponentContainer::onExit()
{
    for (const RefPtr<Component>& component : snapshot())
    {
        if (component->getOwner() == _owner)
        {
            component->onExit();
        }
    }
}

} // namespace kiln
