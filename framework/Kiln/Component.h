#pragma once

// Framework components on engine nodes, and the two passes they take part in.
//
// Every node with framework components has one master component, which is also the node's user object.
// It lists the node's components that can load (`ILoadable`) or lay out (`ILayout`) in the order they
// were attached; the load pass runs children before parents, the layout pass parents before children.
// The node owns its components and its master; a framework component holds one more reference on the
// master while it is attached, and the lists hold none. Main thread only.

#include <memory>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/2d/Component.h"
#include "engine/2d/Node.h"
#include "engine/base/RefPtr.h"

namespace QethGames::Kiln
{

class ILoadable
{
public:
    virtual ~ILoadable() = default;
    virtual void OnLoad() = 0;
};

class ILayout
{
public:
    virtual ~ILayout() = default;
    // The passes ignore the result.
    virtual bool Layout() = 0;
};

// The key of T: its mangled run-time type name, one distinct name per type in the process.
template <class T> class Named
{
public:
    static std::string_view Key() { return typeid(T).name(); }
};

class MasterComponent;

namespace Details
{

// Registers the component with its owner's master component while it is attached.
class BaseComponent : public kiln::Component
{
public:
    ~BaseComponent() override;

    void onAdd() override;
    void onRemove() override;

    // The owner's master component while attached, otherwise null (borrowed).
    MasterComponent* GetMaster() const { return master_.get(); }

protected:
    BaseComponent() = default;

private:
    kiln::RefPtr<MasterComponent> master_;
};

} // namespace Details

// The base of a framework component of type T, named with T's key.
template <class T> class Component : public Details::BaseComponent, public Named<T>
{
protected:
    Component() { setName(Named<T>::Key()); }
};

class MasterComponent : public kiln::Component, public Named<MasterComponent>
{
public:
    // Has no data: callers keep a weak pointer to tell whether the master (and so the node) still exists.
    struct WeakReferenceHandle
    {
    };

    // Autoreleased; null when init fails.
    [[nodiscard]] static MasterComponent* create();
    // The node's master, created, attached and made its user object when absent (borrowed; null only
    // when creation fails or the node is null).
    static MasterComponent* GetOrCreate(kiln::Node* node);
    // The node's user object when it is a master component, otherwise null (borrowed).
    static MasterComponent* Of(const kiln::Node* node);

    // Releases the kept objects, the last added first, and then the weak-reference handle.
    ~MasterComponent() override;

    // List maintenance for the framework base; null is ignored.
    void Add(kiln::Component* component);
    void Remove(kiln::Component* component);

    void OnLoad();
    void Layout();
    void LayoutChildren();

    void KeepAlive(std::shared_ptr<void> object);
    [[nodiscard]] std::shared_ptr<WeakReferenceHandle> GetWeakReference();

    void SetSkipInBoxLayout() { skipInBoxLayout_ = true; }
    bool IsSkippedInBoxLayout() const { return skipInBoxLayout_; }

private:
    template <class I> struct Entry
    {
        kiln::Component* component;
        I* part;
    };

    MasterComponent() { setName(Key()); }

    // Destroyed last, so weak references expire after the kept objects are gone.
    std::shared_ptr<WeakReferenceHandle> weakReference_;
    std::vector<std::shared_ptr<void>> keepAlive_;
    std::vector<Entry<ILoadable>> loadables_;
    std::vector<Entry<ILayout>> layouts_;
    bool skipInBoxLayout_ = false;
    // Set while the node's layout runs; the children are then laid out at most once.
    bool inLayout_ = false;
    bool childrenLaidOut_ = false;
};

// ---- Passes ---------------------------------------------------------------------------------------------

// OnLoad on every loadable node and component of the subtree, children first; node must not be null.
void RunLoadPass(kiln::Node* node);
// Layout on every layout-capable node and component of the subtree, parents first; null does nothing.
void RunLayoutPass(kiln::Node* node);
// Lays out the node's children now, so that the node's master does not lay them out again; within the
// node's own layout a second call does nothing.
void LayoutChildren(kiln::Node* node);

void KeepAlive(kiln::Node* node, std::shared_ptr<void> object);
[[nodiscard]] std::shared_ptr<MasterComponent::WeakReferenceHandle> GetWeakReference(kiln::Node* node);

// The component of type T on the node, or null (borrowed).
template <class T> T* GetComponent(const kiln::Node* node)
{
    return node != nullptr ? dynamic_cast<T*>(node->getComponent(Named<T>::Key())) : nullptr;
}

} // namespace QethGames::Kiln
