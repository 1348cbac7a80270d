#pragma once

// The items screen's lists while the main tutorial is active: their scrolling is off while a stage runs,
// so the player cannot scroll away from the row the tutorial points at, and back on when none runs.

#include "framework/Kiln/Component.h"
#include "game/Tutorial/ListFreeze.h"
#include "game/TutorialV3/Progress.h"

#include <memory>

namespace Velmora::TutorialV3
{

class ITutorialContext;

using ListFreeze = Tutorial::ListFreeze<IStageHandler, Stage, Progress>;

// On a game list: switches the touch of the scroll view inside it.
class TutorialListComponent : public QethGames::Kiln::Component<TutorialListComponent>, public ListFreeze
{
public:
    // Autoreleased; null when allocation or init fails.
    [[nodiscard]] static TutorialListComponent* Create(const std::shared_ptr<ITutorialContext>& context);

    // Also when the list is added after its layout loaded.
    void onEnter() override { Refresh(); }

private:
    explicit TutorialListComponent(const std::shared_ptr<ITutorialContext>& context);
    void Refresh() override;

    std::shared_ptr<ITutorialContext> context_;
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
    explicit TutorialScrollViewComponent(const std::shared_ptr<ITutorialContext>& context);
    void Refresh() override;

    std::shared_ptr<ITutorialContext> context_;
};

} // namespace Velmora::TutorialV3
