#pragma once

#include "framework/Kiln/Component.h"
#include "game/TriggerTutorial/Progress.h"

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
                              public QethGames::Kiln::ILoadable,
                              public IStageHandler
{
public:
    // Autoreleased; null when allocation or init fails.
    [[nodiscard]] static TutorialListComponent* Create(const std::shared_ptr<ITutorialContext>& context);
    ~TutorialListComponent() override;

    void OnLoad() override { Update(); }
    void OnStageStarted(Stage) override { Update(); }
    void OnStageFinished(Stage) override { Update(); }
    void OnStageCleared(Stage) override { Update(); }

private:
    explicit TutorialListComponent(std::shared_ptr<ITutorialContext> context);
    void Update();

    std::shared_ptr<ITutorialContext> context_;
    std::shared_ptr<Progress> progress_;
};

} // namespace Velmora::TriggerTutorial
