#pragma once

#include "engine/ui/Widget.h"
#include "game/Scene/BackAction.h"
#include "game/TriggerTutorial/NodeHandle.h"

#include <functional>
#include <memory>

namespace Velmora::TriggerTutorial
{

// Swallows every touch on it while its touch handling is on, but hands a whole gesture that begins on
// its target to the target, and reports a tap completed on the target.
class Blocker : public kiln::ui::Widget
{
public:
    // Autoreleased; null when init fails.
    [[nodiscard]] static Blocker* create();

    bool init() override;
    // A null target stops forwarding at once.
    void InsertTarget(kiln::ui::Widget* target, std::function<void()> onTap);
    kiln::ui::Widget* GetTarget() const { return target_.Get(); }

    bool onTouchBegan(kiln::Touch* touch, kiln::Event* event) override;
    void onTouchMoved(kiln::Touch* touch, kiln::Event* event) override;
    void onTouchEnded(kiln::Touch* touch, kiln::Event* event) override;
    void onTouchCancelled(kiln::Touch* touch, kiln::Event* event) override;

private:
    Blocker() = default;

    NodeHandle<kiln::ui::Widget> target_;
    bool forwarding_ = false;
    std::function<void()> onTap_;
};

// Swallows back actions while blocked; asked first by both back-action dispatchers it joins.
class BackActionHandler : public Scene::IBackActionHandler
{
public:
    BackActionHandler(std::shared_ptr<Scene::BackActionDispatcher> dispatcher,
                      std::shared_ptr<Scene::BackActionDispatcher> nested);
    ~BackActionHandler() override;
    BackActionHandler(const BackActionHandler&) = delete;
    BackActionHandler& operator=(const BackActionHandler&) = delete;

    bool HandleBackAction() override { return blocked; }

    bool blocked = false;

private:
    std::shared_ptr<Scene::BackActionDispatcher> dispatcher_;
    std::shared_ptr<Scene::BackActionDispatcher> nested_;
};

} // namespace Velmora::TriggerTutorial
