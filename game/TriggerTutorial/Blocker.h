#pragma once

#include "game/Scene/BackAction.h"
#include "game/Tutorial/TouchBlocker.h"

#include <functional>
#include <memory>
#include <utility>

namespace Velmora::TriggerTutorial
{

// Swallows every touch on it while its touch handling is on, but hands a whole gesture that begins on
// its target to the target, and reports a tap completed on the target.
class Blocker : public Tutorial::TouchBlocker
{
public:
    // Autoreleased; null when init fails.
    [[nodiscard]] static Blocker* create();

    // A null target stops forwarding at once.
    void InsertTarget(kiln::ui::Widget* target, std::function<void()> onTap)
    {
        SetTargetAndTap(target, std::move(onTap));
    }
    kiln::ui::Widget* GetTarget() const { return Target(); }

private:
    Blocker() : TouchBlocker({}) {}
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
