#pragma once

#include <string>
#include <string_view>
#include <type_traits>

#include "engine/base/Ref.h"

namespace kiln
{

class Node;

// A named behaviour attached to a node. The owner's component container holds one reference while it
// is attached; the component does not retain its owner. Callbacks over a life on a running node:
// setOwner(node), onAdd, onEnter, update every frame, onExit (onEnter again on re-entry), onRemove,
// setOwner(null). Main thread only.
class Component : public Ref
{
public:
    [[nodiscard]] static Component* create();

    virtual bool init() { return true; }
    // Stored only; the container never consults it.
    virtual void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    // The container's key is the name at the time of adding; renaming does not re-key it.
    virtual void setName(std::string_view name) { _name = name; }
    const std::string& getName() const { return _name; }
    virtual void setOwner(Node* owner) { _owner = owner; }
    Node* getOwner() const { return _owner; }

    virtual void update(float delta);
    // False for a component whose update does nothing: its owner's per-frame visit leaves it out. Read when
    // the component is added.
    bool takesUpdates() const { return _takesUpdates; }
    virtual bool deserialize(void* data);
    virtual void onEnter() {}
    virtual void onExit() {}
    virtual void onAdd() {}
    virtual void onRemove() {}

protected:
    Component() = default;
    // Told by the factory of a class that keeps the base update, whose object is of that class exactly.
    void setTakesUpdates(bool takes) { _takesUpdates = takes; }
    // Whether T keeps the base update (for a factory's static_assert before it says the object takes none).
    template <class T> static constexpr bool keepsBaseUpdate()
    {
        return std::is_same_v<decltype(&T::update), void (Component::*)(float)>;
    }

    Node* _owner = nullptr;
    std::string _name;
    bool _enabled = true;
    bool _takesUpdates = true;
};

} // namespace kiln
