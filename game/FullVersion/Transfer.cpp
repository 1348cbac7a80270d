/*
 * Moves the player between scenes by driving the scene stack, closing dialogs first and building
 * scenes through the factory. A shared flag refuses the back action from the start of a GoOn
 * change until the stack reports it finished. Back, Reload and GoOnAfter leave that flag alone, so
 * during their changes only the stack's busy state can refuse a back action.
 */
#include "game/FullVersion/Transfer.h"

#include <utility>

#include "game/Scene/Presenter.h"
#include "game/Scene/Stack.h"

namespace Velmora::FullVersion
{

Transfer::Transfer(std::shared_ptr<Scene::Presenter> presenter, SceneFactory sceneFactory,
                   std::shared_ptr<Scene::Stack> stack, std::function<void()> backCallback)
    : presenter_(std::move(presenter), "transfer", "presenter"), sceneFactory_(std::move(sceneFactory)),
      stack_(std::move(stack), "transfer", "scene stack"), backCallback_(std::move(backCallback))
{
}

std::optional<Scene::Location> Transfer::GetLocation() const
{
    return stack_->GetLocation(0);
}

void Transfer::GoOn(Scene::Location location)
{
    presenter_->CloseAll();
    // Dialogs are closed even when the location is already on top.
    if (GetLocation() == location)
        return;

    // Held weakly because the stack may finish the change after this transfer is gone.
    std::weak_ptr<BackActionAllowed> allowed = backActionAllowed_;
    auto allow = [allowed](kiln::Node*)
    {
        if (std::shared_ptr<BackActionAllowed> flag = allowed.lock())
            flag->value = true;
    };
    if (stack_->Contains(location))
    {
        // Lowered before the stack is called; done afterwards, it would overwrite a completion
        // that ran at once and leave back refused.
        backActionAllowed_->value = false;
        stack_->PopTo(location, allow);
        return;
    }
    std::shared_ptr<Scene::Scene> scene = sceneFactory_ ? sceneFactory_(location) : nullptr;
    // A screen that is not built leaves the stack, and the back action, as they were.
    if (!scene)
        return;
    backActionAllowed_->value = false;
    stack_->PushByPriority(scene, allow);
}

void Transfer::Back()
{
    if (!backActionAllowed_->value || stack_->IsBusy())
        return;
    const std::optional<Scene::Location> top = GetLocation();
    if (top == Scene::Location::MainScene || top == Scene::Location::WinGameScene)
    {
        if (backCallback_)
        {
            // A copy: leaving may end the play-through that owns this transfer.
            const std::function<void()> back = backCallback_;
            back();
        }
        return;
    }
    // The last scene stays.
    if (stack_->GetSize() > 1)
        stack_->Pop(nullptr);
}

void Transfer::Reload()
{
    presenter_->ForceCloseAll();
    const std::optional<Scene::Location> top = GetLocation();
    if (!top || !sceneFactory_)
        return;
    // If the factory builds nothing, the current scene stays in place.
    if (std::shared_ptr<Scene::Scene> scene = sceneFactory_(*top))
        stack_->Replace(scene, nullptr);
}

void Transfer::GoOnAfter(Scene::Location anchor, Scene::Location location)
{
    if (!sceneFactory_)
        return;
    if (std::shared_ptr<Scene::Scene> scene = sceneFactory_(location))
        stack_->PopToAndPush(anchor, scene, nullptr);
}

} // namespace Velmora::FullVersion
