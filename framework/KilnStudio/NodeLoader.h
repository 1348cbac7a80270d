#pragma once

// Loads layout files into node trees whose classes come from factories registered by class name, whose
// nodes run the handlers named in their custom property text, and whose timelines become animation
// components; then the load pass runs, and the `Create` operations run the layout pass.
//
// A loader's registrations live in its context; a child loader's context falls back to its parent's.
// Reader registrations in the engine's object factory are process-wide: the first registration of a
// reader name wins and serves every later loader. Main thread only.

#include <concepts>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/2d/Node.h"
#include "engine/base/Log.h"
#include "engine/base/ObjectFactory.h"
#include "framework/Kiln/INodeLoader.h"
#include "framework/KilnStudio/Context.h"

namespace QethGames::KilnStudio
{

// A factory object of T's standard creation (allocate, construct, init, autorelease; null when init fails).
template <class T> struct StandardCreation
{
    kiln::Node* Create() const { return T::create(); }
};

class NodeLoader : public Kiln::INodeLoader
{
public:
    // The reader of a name, made whenever the object factory asks for it (a `kiln::Ref` the factory
    // does not release; the caller keeps it alive).
    using ReaderCreator = kiln::ObjectFactory::InstanceFunc;

    // A fresh loader with the base factories ("Node", "Sprite", "Button", "Layout", ...). The first one
    // of the process empties the engine's object factory before registering, so that its readers win.
    NodeLoader();
    // A child loader: registers nothing, and finds every name it lacks through `parent`.
    explicit NodeLoader(const NodeLoader& parent);
    NodeLoader& operator=(const NodeLoader&) = delete;
    ~NodeLoader() override = default;

    // The node class of `name`: the factory goes into this loader's context (replacing an earlier one);
    // the reader of "<name>Reader" is registered once per process.
    void RegisterFactory(std::string_view name, Context::NodeFactory factory);
    // T's standard creation (T::create).
    template <class T> void RegisterFactory(std::string_view name)
    {
        RegisterFactory(name, Context::NodeFactory(StandardCreation<T>()));
    }
    // As RegisterFactory, with the caller's reader registered for "<name>Reader" unless one already is.
    void RegisterFactoryWithReader(std::string_view name, Context::NodeFactory factory, ReaderCreator reader);

    void RegisterHandler(std::string_view name, Context::Handler handler);
    // A handler of T nodes: named on a node that is not a T, it is skipped (logged).
    template <class T, class F>
    requires std::invocable<F&, T*, std::string_view, std::string_view>
    void RegisterHandler(std::string_view name, F handler)
    {
        RegisterHandler(name, TypedHandler<T>(std::move(handler)));
    }
    // The handler the typed RegisterHandler registers.
    template <class T, class F>
    requires std::invocable<F&, T*, std::string_view, std::string_view>
    [[nodiscard]] static Context::Handler TypedHandler(F handler)
    {
        return [handler = std::move(handler)](kiln::Node* node, std::string_view handlerName,
                                              std::string_view argument) mutable
        {
            T* typed = dynamic_cast<T*>(node);
            KILN_CHECK_RETURN(typed != nullptr, , "LOADER: handler \"{}\" skipped: node \"{}\" is not a {}",
                              handlerName, node != nullptr ? node->getName() : std::string(),
                              typeid(T).name());
            handler(typed, handlerName, argument);
        };
    }

    // The handler names a load with this loader runs: its own and its parents', sorted, each once.
    [[nodiscard]] std::vector<std::string> HandlerNames() const { return context_->HandlerNames(); }

    // The tree of the file with its load pass run, autoreleased; null (logged) for a missing or empty
    // file or one the engine builds nothing from. The loading stack and the widgets' layout switch are
    // as they were afterwards, also when a factory or handler throws.
    [[nodiscard]] kiln::Node* Load(std::string_view path) const;

    [[nodiscard]] kiln::Node* Create(std::string_view path, kiln::Vec2 size) const override;
    [[nodiscard]] kiln::Node* Create(std::string_view path, float width) const override;
    [[nodiscard]] kiln::Node* Create(std::string_view path) const override;

    // A file root whose class has a table reader never runs its handlers; a loader that runs them
    // anyway (after the tree is built) serves layouts whose root widget carries its own component.
    // Child loaders made from this one inherit the choice.
    void RunRootHandlers(bool run) { runRootHandlers_ = run; }

private:
    std::shared_ptr<Context> context_;
    bool runRootHandlers_ = false;
};

} // namespace QethGames::KilnStudio
