#pragma once

// Presentable nodes and a stack layer whose animations the tests end by hand, handlers that write what
// they are told into a shared log, and a running scene to put them in.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "game/Kiln/Creation.h"
#include "game/Kiln/StackLayer.h"
#include "game/Scene/Presenter.h"
#include "game/Scene/Stack.h"
#include "tests/engine/ui/UITestSupport.h"

namespace Velmora::Scene::testing
{

using Log = std::vector<std::string>;

// Writes "<name> Show" and "<name> Hide" into the log; a closing waits until the test ends it.
class ManualPresentable : public PresentableNode
{
public:
    static ManualPresentable* Create(std::string name, Log& log)
    {
        return Kiln::Initialized(new (std::nothrow) ManualPresentable(std::move(name), log));
    }

    void Show() override
    {
        log_.push_back(getName() + " Show");
        // An opening replaces a running closing, which then never ends.
        pending_ = nullptr;
    }
    void Hide(std::function<void()> onHidden) override
    {
        log_.push_back(getName() + " Hide");
        pending_ = std::move(onHidden);
    }

    bool IsClosing() const { return static_cast<bool>(pending_); }
    // Ends the running closing.
    void EndClosing()
    {
        auto pending = std::move(pending_);
        pending_ = nullptr;
        if (pending)
            pending();
    }

private:
    ManualPresentable(std::string name, Log& log) : log_(log) { setName(name); }

    Log& log_;
    std::function<void()> pending_;
};

// Writes "opened B<A" and "closed B>A" ("-" for none).
class DialogLog : public IDialogHandler
{
public:
    explicit DialogLog(Log& log, std::string prefix = "") : log_(log), prefix_(std::move(prefix)) {}

    void OnDialogOpened(DialogComponent* dialog, DialogComponent* previousTop) override
    {
        log_.push_back(prefix_ + "opened " + NameOf(dialog) + "<" + NameOf(previousTop));
    }
    void OnDialogClosed(DialogComponent* dialog, DialogComponent* newTop) override
    {
        log_.push_back(prefix_ + "closed " + NameOf(dialog) + ">" + NameOf(newTop));
    }

    static std::string NameOf(const DialogComponent* dialog)
    {
        return dialog ? dialog->GetDialogName() : "-";
    }

private:
    Log& log_;
    std::string prefix_;
};

// Writes "started A>B" and "finished A>B" with the scenes' locations ("-" for none).
class TransferLog : public ITransferHandler
{
public:
    explicit TransferLog(Log& log) : log_(log) {}

    void OnTransferStarted(const std::shared_ptr<Scene>& previousTop,
                           const std::shared_ptr<Scene>& newTop) override
    {
        log_.push_back("started " + NameOf(previousTop) + ">" + NameOf(newTop));
    }
    void OnTransferFinished(const std::shared_ptr<Scene>& previousTop,
                            const std::shared_ptr<Scene>& newTop) override
    {
        log_.push_back("finished " + NameOf(previousTop) + ">" + NameOf(newTop));
    }

    static std::string NameOf(const std::shared_ptr<Scene>& scene)
    {
        return scene ? ToString(scene->location) : "-";
    }

private:
    Log& log_;
};

// A stack layer that puts the new content into itself and writes "Push", "Pop" or "Idle" into the log; a
// push or a pop waits until the test ends it.
class ManualStackLayer : public Kiln::StackLayer
{
public:
    static ManualStackLayer* Create(Log& log)
    {
        return Kiln::Initialized(new (std::nothrow) ManualStackLayer(log));
    }

    void Animate(Animation animation, kiln::Node* newNode, kiln::Node* oldNode) override
    {
        log_.push_back(ToString(animation));
        if (oldNode != nullptr && animation == Animation::Idle)
            oldNode->removeFromParent();
        if (newNode != nullptr && newNode->getParent() != this)
            addChild(newNode);
        if (animation == Animation::Idle)
            OnAnimationFinished();
    }

private:
    explicit ManualStackLayer(Log& log) : log_(log) {}

    Log& log_;
};

// A running scene with the test's layers in it.
class SceneTest : public kiln::testing::UITest
{
protected:
    // Keeps the node alive for the test (recycled nodes leave their parents).
    template <class T> T* Hold(T* node)
    {
        held_.emplace_back(node);
        return node;
    }

    Log log;

private:
    std::vector<kiln::RefPtr<kiln::Node>> held_;
};

} // namespace Velmora::Scene::testing
