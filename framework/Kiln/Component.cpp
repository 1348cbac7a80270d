/*
 * Runs the load and layout passes over a node tree, using a master component per node that lists
 * the node's loadable and layout components. Framework components join that list when added to a
 * node and leave it when removed, and the passes find the master through the node's user object.
 * Loading goes from the children to the node and then to its listed components. Layout goes the
 * other way, from components to node to children, unless one of the layouts asks for the children
 * earlier.
 */
#include "framework/Kiln/Component.h"

#include <algorithm>
#include <new>
#include <typeinfo>
#include <unordered_map>
#include <utility>

namespace QethGames::Kiln
{

namespace
{

// Walks the child array in place by index, holding the current child: a pass may add or remove
// children without leaving a dangling pointer.
template <class Visit> void ForEachChild(kiln::Node* node, Visit visit)
{
    const auto& children = node->getChildren();
    // The size is read again on each turn, so children appended during the pass are visited too.
    for (std::size_t i = 0; i < children.size(); ++i)
    {
        kiln::RefPtr<kiln::Node> child(children.at(i));
        visit(child.get());
    }
}

template <class Entry, class Call> void ForEachEntry(const std::vector<Entry>& entries, Call call)
{
    for (std::size_t i = 0; i < entries.size(); ++i)
    {
        // The entry is copied because the call may add components and move the vector's storage.
        // The reference keeps the component alive even if the call removes it from its node.
        const Entry entry = entries[i];
        kiln::RefPtr<kiln::Component> hold(entry.component);
        call(entry.part);
    }
}

template <class Entry> void RemoveFirst(std::vector<Entry>& entries, const kiln::Component* component)
{
    auto found = std::find_if(entries.begin(), entries.end(),
                              [component](const Entry& entry) { return entry.component == component; });
    if (found != entries.end())
        entries.erase(found);
}

// Whether a class loads and lays out, found once per class: a cross-cast that fails searches the whole
// class graph, comparing type names as strings, and nearly every node and component fails one.
struct Interfaces
{
    bool loadable = false;
    bool layout = false;
};

// The object must not be null; both callers check first. The map is keyed by the object's dynamic
// type, and nodes and components each have their own map, one per template instance.
template <class Base> Interfaces InterfacesOf(Base* object)
{
    static std::unordered_map<const std::type_info*, Interfaces> known;
    const std::type_info* type = &typeid(*object);
    if (auto found = known.find(type); found != known.end())
        return found->second;
    const Interfaces interfaces{dynamic_cast<ILoadable*>(object) != nullptr,
                                dynamic_cast<ILayout*>(object) != nullptr};
    known.emplace(type, interfaces);
    return interfaces;
}

template <class Base> ILoadable* AsLoadable(Base* object)
{
    // The cast is still needed to get the interface pointer; the cached answer only spares the
    // casts that would fail.
    return object != nullptr && InterfacesOf(object).loadable ? dynamic_cast<ILoadable*>(object) : nullptr;
}

template <class Base> ILayout* AsLayout(Base* object)
{
    return object != nullptr && InterfacesOf(object).layout ? dynamic_cast<ILayout*>(object) : nullptr;
}

} // namespace

// ---- Framework base -------------------------------------------------------------------------------------

namespace Details
{

BaseComponent::~BaseComponent() = default;

void BaseComponent::onAdd()
{
    kiln::Component::onAdd();
    MasterComponent* master = MasterComponent::GetOrCreate(getOwner());
    if (master == nullptr)
        return;
    // Passes call a node's components in the order they were added here. master_ then remembers
    // the list joined, so onRemove leaves that same one without asking the owner.
    master->Add(this);
    if (master != master_.get())
        master_.reset(master);
}

void BaseComponent::onRemove()
{
    kiln::Component::onRemove();
    if (master_ != nullptr)
    {
        master_->Remove(this);
        master_ = nullptr;
    }
}

} // namespace Details

// ---- Master component -----------------------------------------------------------------------------------

MasterComponent* MasterComponent::create()
{
    auto* master = new (std::nothrow) MasterComponent();
    if (master == nullptr)
        return nullptr;
    static_assert(keepsBaseUpdate<MasterComponent>());
    master->setTakesUpdates(false);
    if (!master->init())
    {
        delete master;
        return nullptr;
    }
    master->autorelease();
    return master;
}

// Finds the master by component key, not by user object. Null for a null node, or when the master
// cannot be made or the node refuses it.
MasterComponent* MasterComponent::GetOrCreate(kiln::Node* node)
{
    if (node == nullptr)
        return nullptr;
    if (auto* found = dynamic_cast<MasterComponent*>(node->getComponent(Key())); found != nullptr)
        return found;
    MasterComponent* master = create();
    if (master == nullptr || !node->addComponent(master))
        return nullptr;
    // This is what lets Of, and so the passes, find the master. It takes the place of any user
    // object set before; setting another one later hides the master from the passes, although this
    // method still finds it by key.
    node->setUserObject(master);
    return master;
}

MasterComponent* MasterComponent::Of(const kiln::Node* node)
{
    // Only a master counts: any other user object leaves the node to the plain walk.
    return dynamic_cast<MasterComponent*>(const_cast<kiln::Node*>(node)->getUserObject());
}

MasterComponent::~MasterComponent()
{
    layouts_.clear();
    loadables_.clear();
    // Releases the kept objects newest first, so that one may rely on those handed over before it.
    while (!keepAlive_.empty())
        keepAlive_.pop_back();
}

// A component may land in both lists, in one or in neither, depending on the interfaces its class
// implements.
void MasterComponent::Add(kiln::Component* component)
{
    if (component == nullptr)
        return;
    if (auto* loadable = AsLoadable(component); loadable != nullptr)
        loadables_.push_back({component, loadable});
    if (auto* layout = AsLayout(component); layout != nullptr)
        layouts_.push_back({component, layout});
}

void MasterComponent::Remove(kiln::Component* component)
{
    RemoveFirst(loadables_, component);
    RemoveFirst(layouts_, component);
}

void MasterComponent::OnLoad()
{
    ForEachEntry(loadables_, [](ILoadable* loadable) { loadable->OnLoad(); });
}

// With one box layout on the node, that layout asks for the children, they are laid out and
// childrenLaidOut_ becomes true, so the step at the end skips them. A second layout on the same
// node finds them done as well.
void MasterComponent::Layout()
{
    // A layout called below may remove this component from its node; the reference keeps the
    // members valid until the end.
    kiln::RefPtr<MasterComponent> hold(this);
    // Only the outermost call ends the pass; a nested one leaves inLayout_ set for the caller
    // still running.
    const bool outer = !inLayout_;
    inLayout_ = true;
    childrenLaidOut_ = false;
    ForEachEntry(layouts_, [](ILayout* layout) { (void)layout->Layout(); });
    // Read after the component layouts, since one of them may have detached the master.
    kiln::Node* owner = getOwner();
    if (owner != nullptr)
    {
        if (auto* layout = AsLayout(owner); layout != nullptr)
            (void)layout->Layout();
        if (!childrenLaidOut_)
            LayoutChildren();
    }
    if (outer)
        inLayout_ = false;
}

void MasterComponent::LayoutChildren()
{
    // Within the node's pass the children are laid out once, by whichever step asks first.
    if (inLayout_ && childrenLaidOut_)
        return;
    // Set before the visit, so a child that asks for this node's children during the pass returns
    // at once instead of recursing. Outside a pass the flag is not consulted and each call lays
    // the children out.
    childrenLaidOut_ = true;
    if (kiln::Node* owner = getOwner(); owner != nullptr)
        ForEachChild(owner, [](kiln::Node* child) { RunLayoutPass(child); });
}

void MasterComponent::KeepAlive(std::shared_ptr<void> object)
{
    keepAlive_.push_back(std::move(object));
}

// The handle is made on the first request and shared by all later ones.
std::shared_ptr<MasterComponent::WeakReferenceHandle> MasterComponent::GetWeakReference()
{
    if (weakReference_ == nullptr)
        weakReference_ = std::make_shared<WeakReferenceHandle>();
    return weakReference_;
}

// ---- Passes ---------------------------------------------------------------------------------------------

void RunLoadPass(kiln::Node* node)
{
    if (node == nullptr)
        return;
    // Children come first, so a node's OnLoad finds its subtree loaded.
    ForEachChild(node, [](kiln::Node* child) { RunLoadPass(child); });
    if (auto* loadable = AsLoadable(node); loadable != nullptr)
        loadable->OnLoad();
    // Looked up after the node's own OnLoad, so a master that call brought into being is included.
    if (MasterComponent* master = MasterComponent::Of(node); master != nullptr)
        master->OnLoad();
}

void RunLayoutPass(kiln::Node* node)
{
    if (node == nullptr)
        return;
    // The master's pass already covers the node itself and its children, hence the return; the
    // steps below serve nodes without one.
    if (MasterComponent* master = MasterComponent::Of(node); master != nullptr)
    {
        master->Layout();
        return;
    }
    if (auto* layout = AsLayout(node); layout != nullptr)
        (void)layout->Layout();
    ForEachChild(node, [](kiln::Node* child) { RunLayoutPass(child); });
}

// For layouts that need final child sizes before they measure. With a master, repeated calls
// within one pass do the work once; without one, each call does it again.
void LayoutChildren(kiln::Node* node)
{
    if (node == nullptr)
        return;
    if (MasterComponent* master = MasterComponent::Of(node); master != nullptr)
    {
        master->LayoutChildren();
        return;
    }
    ForEachChild(node, [](kiln::Node* child) { RunLayoutPass(child); });
}

// The object lives until the node's master is destroyed. If no master can be made, this call's
// reference is dropped on return.
void KeepAlive(kiln::Node* node, std::shared_ptr<void> object)
{
    if (MasterComponent* master = MasterComponent::GetOrCreate(node); master != nullptr)
        master->KeepAlive(std::move(object));
}

std::shared_ptr<MasterComponent::WeakReferenceHandle> GetWeakReference(kiln::Node* node)
{
    MasterComponent* master = MasterComponent::GetOrCreate(node);
    return master != nullptr ? master->GetWeakReference() : nullptr;
}

} // namespace QethGames::Kiln
