#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/2d/Component.h"
#include "engine/base/RefPtr.h"

namespace kiln
{

class Node;

// The components of one node, keyed by the name each had when it was added; one reference held per
// component. The dispatch loops walk a snapshot, so a component may add or remove components (itself
// included) from its callbacks; one removed meanwhile is not called again. Components are dispatched in
// the order they were added. Main thread only.
class ComponentContainer
{
public:
    // The owner is not retained: the node owns the container.
    explicit ComponentContainer(Node* owner) : _owner(owner) {}
    ~ComponentContainer();
    ComponentContainer(const ComponentContainer&) = delete;
    ComponentContainer& operator=(const ComponentContainer&) = delete;

    // Borrowed; null when absent.
    Component* get(std::string_view name) const;
    // False when the name is taken (the component is then neither retained nor told anything).
    bool add(Component* component);
    bool remove(std::string_view name);
    // Removes exactly this object, under whatever key it was added; false when it is not attached here.
    bool remove(Component* component);
    // Removes every component, then unschedules the owner's per-frame update (nothing when empty).
    void removeAll();
    bool isEmpty() const { return _components.empty(); }
    std::size_t size() const { return _components.size(); }

    // update(delta) on every component, the owner kept alive meanwhile; nothing when none takes updates.
    void visit(float delta);
    void onEnter();
    void onExit();

private:
    // A node holds a few components: a list searched in order beats hashing their long names.
    struct Entry
    {
        std::string name;
        RefPtr<Component> component;
        bool updates = true; // takesUpdates() when added
    };
    using Entries = std::vector<Entry>;
    class Snapshot;

    void detach(Entries::iterator entry);

    Entries _components;
    std::size_t _updating = 0; // the components that take updates
    Node* _owner;
};

} // namespace kiln
