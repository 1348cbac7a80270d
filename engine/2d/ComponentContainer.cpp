/*
 * Keeps a node's components in one vector and passes enter, exit, update and removal calls on to
 * them. Adding and removing change the vector first and call the component afterwards, so a
 * callback sees the finished change. The enter, exit and update loops compare each component's
 * owner with the node before the call, because detaching sets the owner to null. A running count
 * of the components that take updates lets the per-frame visit return early.
 */
#include "engine/2d/ComponentContainer.h"

#include <algorithm>
#include <array>
#include <vector>

#include "engine/2d/Component.h"
#include "engine/2d/Node.h"

namespace kiln
{

// The components attached when a dispatch loop starts, each retained until it ends. Up to eight (nearly
// every node) are held on the stack, so entering, leaving and updating a node allocates nothing.
class ComponentContainer::Snapshot
{
public:
    explicit Snapshot(const Entries& components) : _size(components.size())
    {
        if (_size > _inline.size())
            _more.reserve(_size);
        std::size_t i = 0;
        for (const Entry& entry : components)
        {
            // Past eight, all of them go into the vector, so begin and end span one contiguous
            // block: nine components leave the inline array unused.
            if (_size <= _inline.size())
                _inline[i++] = entry.component;
            else
                _more.push_back(entry.component);
        }
    }

    const RefPtr<Component>* begin() const { return _size <= _inline.size() ? _inline.data() : _more.data(); }
    const RefPtr<Component>* end() const { return begin() + _size; }

private:
    std::array<RefPtr<Component>, 8> _inline;
    std::vector<RefPtr<Component>> _more;
    std::size_t _size;
};

ComponentContainer::~ComponentContainer() = default;

namespace
{

template <class Entries> auto findName(Entries& entries, std::string_view name)
{
    return std::find_if(entries.begin(), entries.end(),
                        [name](const auto& entry) { return entry.name == name; });
}

} // namespace

Component* ComponentContainer::get(std::string_view name) const
{
    auto found = findName(_components, name);
    return found != _components.end() ? found->component.get() : nullptr;
}

bool ComponentContainer::add(Component* component)
{
    if (component == nullptr || findName(_components, component->getName()) != _components.end())
    {
        return false;
    }
    // Listed before onAdd runs, so that callback can already find or remove the component through
    // the container.
    _components.push_back(
        Entry{component->getName(), RefPtr<Component>(component), component->takesUpdates()});
    _updating += component->takesUpdates() ? 1 : 0;
    component->setOwner(_owner);
    component->onAdd();
    return true;
}

// Shared end of both remove overloads. The local reference keeps the component alive through its
// last two calls, after erase has dropped the container's own. The erase also invalidates the
// entry, so its updates flag is read first.
void ComponentContainer::detach(Entries::iterator entry)
{
    RefPtr<Component> component = entry->component;
    _updating -= entry->updates ? 1 : 0;
    _components.erase(entry);
    component->onRemove();
    component->setOwner(nullptr);
}

bool ComponentContainer::remove(std::string_view name)
{
    auto found = findName(_components, name);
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
    auto found = findName(_components, component->getName());
    // Another component may hold this name as its key, so a match by name counts only if it is the
    // same object.
    if (found == _components.end() || found->component.get() != component)
    {
        // Renamed after it was added: look for the object itself.
        found = std::find_if(_components.begin(), _components.end(),
                             [component](const Entry& entry) { return entry.component.get() == component; });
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
    const Snapshot components(_components);
    // Emptied before the callbacks, so a remove call made from an onRemove finds nothing of the
    // old list.
    _components.clear();
    _updating = 0;
    for (const RefPtr<Component>& component : components)
    {
        component->onRemove();
        component->setOwner(nullptr);
    }
    _owner->unscheduleUpdate();
}

void ComponentContainer::visit(float delta)
{
    if (_updating == 0)
        return;
    // An update may drop the last other reference to the node, which owns this container; this one
    // holds both until the visit returns.
    RefPtr<Node> owner(_owner);
    if (_components.size() == 1)
    {
        // Most nodes hold one: the snapshot of it, without the snapshot's array.
        const RefPtr<Component> component = _components.front().component;
        if (component->getOwner() == _owner)
            component->update(delta);
        return;
    }
    // A component added during the loop is not in the snapshot, so its first update comes with the
    // next visit.
    for (const RefPtr<Component>& component : Snapshot(_components))
    {
        if (component->getOwner() == _owner)
        {
            component->update(delta);
        }
    }
}

void ComponentContainer::onEnter()
{
    for (const RefPtr<Component>& component : Snapshot(_components))
    {
        if (component->getOwner() == _owner)
        {
            component->onEnter();
        }
    }
}

void ComponentContainer::onExit()
{
    for (const RefPtr<Component>& component : Snapshot(_components))
    {
        if (component->getOwner() == _owner)
        {
            component->onExit();
        }
    }
}

} // namespace kiln
