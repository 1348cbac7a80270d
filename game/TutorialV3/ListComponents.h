#pragma once

// The items screen's lists while the main tutorial is active: their scrolling is off while a stage runs,
// so the player cannot scroll away from the row the tutorial points at, and back on when none runs.

#include "framework/Kiln/Component.h"
#include "game/TutorialV3/Progress.h"

#include <memory>

namespace Velmora::TutorialV3
{

class ITutorialContext;

// Shared by both components: follows the progress from its load until it goes.
class ListFreeze : public QethGames::Kiln::ILoadable, public IStageHandler
{
public:
    ~ListFreeze() override;
    ListFreeze(const ListFreeze&) = delete;
    ListFreeze& operator=(const ListFreeze&) = delete;

    void OnLoad() override { Refresh(); }
    void OnStageStarted(Stage) override { Refresh(); }
    void OnStageFinished(Stage) override { Refresh(); }
    void OnStageCleared(Stage) override { Refresh(); }

protected:
    explicit ListFreeze(const std::shared_ptr<ITutorialContext>& context);
    // Whether touches may scroll: no stage runs.
    bool IsFree() const;
    virtual void Refresh() = 0;

private:
    std::shared_ptr<ITutorialContext> context_;
    std::shared_ptr<Progress> progress_;
};

// On a game list: switches the touch of the scroll view inside it.
class TutorialListComponent : public QethGames::Kiln::Component<TutorialListComponent>, public ListFreeze
{
public:
    // Autoreleased; null when allocation or init fails.
    [[nodiscard]] static TutorialListComponent* Create(const std::shared_ptr<ITutorialContext>& context);

    // Also when the list is added after its layout loaded.
    void onEnter() override { Refresh(); }

private:
    explicit TutorialListComponent(const std::shared_ptr<ITutorialContext>& context) : ListFreeze(context) {}
    void Refresh() override;
};

// On an engine scroll view (or any widget): switches its own touch.
class TutorialScrollViewComponent : public QethGames::Kiln::Component<TutorialScrollViewComponent>,
                                    public ListFreeze
{
public:
    // Autoreleased; null when allocation or init fails.
    [[nodiscard]] static TutorialScrollViewComponent*
    Create(const std::shared_ptr<ITutorialContext>& context);

    void onEnter() override { Refresh(); }

private:
    explicit TutorialScrollViewComponent(const std::shared_ptr<ITutorialContext>& context)
        : ListFreeze(context)
    {
    }
    void Refresh() override;
};

} // namespace Velmora::TutorialV3
