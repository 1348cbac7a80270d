#pragma once

#include "framework/Kiln/Component.h"
#include "game/TriggerTutorial/ITutorialContext.h"
#include "game/TriggerTutorial/Progress.h"
#include "game/Tutorial/ListFreeze.h"

#include <functional>
#include <memory>

namespace Velmora::TriggerTutorial
{

// Runs its action on every tap released on its widget, from the time the widget enters the scene.
class ControlTutorialComponent : public QethGames::Kiln::Component<ControlTutorialComponent>
{
public:
    // Autoreleased; null when allocation or init fails.
    [[nodiscard]] static ControlTutorialComponent* Create(std::function<void()> action);

    void onEnter() override;

private:
    explicit ControlTutorialComponent(std::function<void()> action) : action_(std::move(action)) {}

    std::function<void()> action_;
};

// Freezes the scrolling of its list while a triggered-tutorial stage runs.
using TutorialListComponent =
    Tutorial::FrozenListComponent<ITutorialContext, IStageHandler, Stage, Progress, false, false>;

} // namespace Velmora::TriggerTutorial
