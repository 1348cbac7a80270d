#pragma once

// The component that owns the script of one tutorial layer and plays it every frame, as the main and the
// triggered tutorials share it: it takes the next script from the manager when a switch was asked for and
// the current one has run out, or at once on a restart (deferred to the end of the tick when asked for
// from inside it). It is the manager's handler (ManagerHandler) and its script's (StepHandler), added and
// removed through the member functions each tutorial names: Add(handler, order) and Remove(handler) of the
// manager and of the script. Main thread only.

#include "framework/Kiln/Component.h"
#include "framework/Kiln/NodeUtils.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/Kiln/Creation.h"

#include <memory>
#include <new>
#include <string_view>
#include <utility>

namespace kiln
{
class Node;
}

namespace Velmora::Tutorial
{

template <class Derived, class Manager, class Script, class ManagerHandler, class StepHandler,
          auto AddToManager, auto RemoveFromManager, auto AddToScript, auto RemoveFromScript>
class ScriptComponent : public QethGames::Kiln::Component<Derived>, public ManagerHandler, public StepHandler
{
public:
    ~ScriptComponent() override
    {
        DropScript();
        (manager_.get()->*RemoveFromManager)(this);
    }

    // Autoreleased; null without a manager or when init fails.
    [[nodiscard]] static Derived* Create(std::shared_ptr<Manager> manager)
    {
        if (!manager)
            return nullptr;
        return Kiln::Initialized(new (std::nothrow) Derived(std::move(manager)));
    }
    // Binds "ScriptManagerComponent" on the loader: a node gets the component of the context's script
    // manager (Context has GetScriptManager). The context is held weakly, as the screens own the tutorial
    // through their factories; none is added once it is gone.
    template <class Context>
    static void BindOn(QethGames::KilnStudio::NodeLoader& loader, const std::shared_ptr<Context>& context)
    {
        loader.RegisterHandler(
            "ScriptManagerComponent",
            [weak = std::weak_ptr<Context>(context)](kiln::Node* node, std::string_view, std::string_view)
            {
                const auto locked = weak.lock();
                if (!locked)
                    return;
                if (Derived* component = Create(locked->GetScriptManager()))
                    (void)node->addComponent(component);
            });
    }
    // The component of the first descendant of root with the name, or null.
    static Derived* Find(kiln::Node* root, std::string_view name)
    {
        if (root == nullptr)
            return nullptr;
        return QethGames::Kiln::GetComponent<Derived>(QethGames::Kiln::FindNode(root, name));
    }

    void update(float dt) override
    {
        if (!script_)
            return;
        updating_ = true;
        script_->Update(dt);
        updating_ = false;
        if (restartPending_ || (switch_ && script_ && script_->IsEmpty()))
            SwapScript();
    }

    Script* GetScript() const { return script_.get(); }
    bool IsSwitchRequested() const { return switch_; }

protected:
    explicit ScriptComponent(std::shared_ptr<Manager> manager) : manager_(std::move(manager))
    {
        (manager_.get()->*AddToManager)(this, 0);
    }

    // Whether a script that goes now was cut short (its layer then has leftovers to clear).
    virtual bool IsCut() const { return false; }
    virtual void ClearLeftovers() {}

    void RequestSwitch() { switch_ = true; }
    // A restart asked for from inside the script's own tick waits until the tick is over: the script
    // cannot go while one of its steps runs.
    void RequestRestart()
    {
        if (updating_)
            restartPending_ = true;
        else
            SwapScript();
    }
    // Drops the script and takes the manager's next one for the owner.
    void SwapScript()
    {
        const bool cut = script_ != nullptr && IsCut();
        DropScript();
        if (cut)
            ClearLeftovers();
        restartPending_ = false;
        script_ = manager_->CreateScript(this->getOwner());
        if (script_)
            (script_.get()->*AddToScript)(this, 0);
        switch_ = false;
    }
    void DropScript()
    {
        if (!script_)
            return;
        (script_.get()->*RemoveFromScript)(this);
        script_.reset();
    }

    const std::shared_ptr<Manager>& GetManager() const { return manager_; }

private:
    std::shared_ptr<Manager> manager_;
    std::unique_ptr<Script> script_;
    bool switch_ = false;
    bool updating_ = false;
    bool restartPending_ = false;
};

} // namespace Velmora::Tutorial
