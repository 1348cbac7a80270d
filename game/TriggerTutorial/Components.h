#pragma once

#include "framework/Kiln/Component.h"
#include "game/TriggerTutorial/Progress.h"
#include "game/Tutorial/ListFreeze.h"

#include <functional>
#include <memory>

namespace Velmora::TriggerTutorial
{

class ITutorialContext;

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
class TutorialListComponent : public QethGames::Kiln::Component<TutorialListComponent>,
                              public Tutorial::ListFreeze<IStageHandler, Stage, Progress>
{
public:
    // Autoreleased; null when allocation or init fails.
    [[nodiscard]] static TutorialListComponent* Create(const std::shared_ptr<ITutorialContext>& context);

private:
    explicit TutorialListComponent(std::shared_ptr<ITutorialContext> context);
    void Refresh() override;

    std::shared_ptr<ITutorialContext> context_;
};

} // namespace Velmora::TriggerTutorial
