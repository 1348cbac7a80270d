#pragma once

#include <functional>
#include <memory>

#include "base/Required.h"
#include "framework/Utils/Factory.h"
#include "game/FullVersion/ITransfer.h"

namespace Velmora::Scene
{
class Presenter;
class Stack;
struct Scene;
} // namespace Velmora::Scene

namespace Velmora::FullVersion
{

// The transfer over the scene stack and the dialog presenter. The back action is refused while a
// change it started is still running.
class Transfer : public ITransfer
{
public:
    using SceneFactory = QethGames::Utils::Factory<std::shared_ptr<Scene::Scene>, Scene::Location>;

    struct BackActionAllowed
    {
        bool value = true;
    };

    // The back callback (may be empty) is what back does on the main and the victory screens. The
    // presenter and the stack are required, refused with MissingService naming them.
    Transfer(std::shared_ptr<Scene::Presenter> presenter, SceneFactory sceneFactory,
             std::shared_ptr<Scene::Stack> stack, std::function<void()> backCallback);

    std::optional<Scene::Location> GetLocation() const override;
    void GoOn(Scene::Location location) override;
    void Back() override;
    void Reload() override;
    void GoOnAfter(Scene::Location anchor, Scene::Location location) override;

    bool IsBackActionAllowed() const { return backActionAllowed_->value; }

private:
    Required<Scene::Presenter> presenter_;
    SceneFactory sceneFactory_;
    Required<Scene::Stack> stack_;
    std::function<void()> backCallback_;
    std::shared_ptr<BackActionAllowed> backActionAllowed_ = std::make_shared<BackActionAllowed>();
};

} // namespace Velmora::FullVersion
