#pragma once

// The components the item inserter puts on the items screen's cells and dialogs. When their node enters
// the scene they find their buttons under it by markers and, while their own stage runs, listen once for
// the player's touch on them. Each holds the progress and nothing else of the tutorial. Main thread only.

#include "framework/Kiln/Component.h"
#include "game/Tutorial/MainTutorialStage.h"
#include "game/TutorialV3/WeakNode.h"

#include <functional>
#include <memory>

namespace Velmora::TutorialV3
{

class Progress;

// The stage value that names no stage, for cells of items no stage teaches.
inline constexpr Stage kNoStage = static_cast<Stage>(14);

// On an item cell: a pointer beside its activate button ("Tutorial", "ActivateButton"); while its stage
// runs, the first touch on the activate, not-activate ("NotActivateButton") or in-progress
// ("InProgressButton") button takes the pointer away.
class ItemTutorialComponent : public QethGames::Kiln::Component<ItemTutorialComponent>
{
public:
    // Autoreleased; null when allocation or init fails.
    [[nodiscard]] static ItemTutorialComponent* Create(std::shared_ptr<Progress> progress, Stage stage);

    void onEnter() override;

    // The pointer loaded on the last entry, while it lives (borrowed).
    kiln::Node* GetPointer() const { return pointer_.Get(); }

private:
    ItemTutorialComponent(std::shared_ptr<Progress> progress, Stage stage)
        : progress_(std::move(progress)), stage_(stage)
    {
    }

    WeakNode pointer_;
    std::shared_ptr<Progress> progress_;
    Stage stage_;
};

// On an item's dialog: while the tutorial is active the cancel button ("Tutorial", "CancelButton") is
// disabled with a grey outline on its label and a pointer shows at the accept button ("Tutorial",
// "AcceptButton"); while its stage runs, the release of a touch on the accept button calls the action
// with the dialog's node, once.
class ItemDialogTutorialComponent : public QethGames::Kiln::Component<ItemDialogTutorialComponent>
{
public:
    using Action = std::function<void(kiln::Node*)>;

    // Autoreleased; null when allocation or init fails.
    [[nodiscard]] static ItemDialogTutorialComponent* Create(std::shared_ptr<Progress> progress,
                                                             Action action, Stage stage);

    void onEnter() override;

private:
    ItemDialogTutorialComponent(std::shared_ptr<Progress> progress, Action action, Stage stage)
        : progress_(std::move(progress)), stage_(stage), action_(std::move(action))
    {
    }

    std::shared_ptr<Progress> progress_;
    Stage stage_;
    Action action_;
};

// On the education stage's cell: while its stage runs, the release of a touch on the speed-up button
// ("Tutorial", "SpeedupButton") calls the action and takes the cell's pointer away, once.
class ItemSpeedupDialogTutorialComponent
    : public QethGames::Kiln::Component<ItemSpeedupDialogTutorialComponent>
{
public:
    // Autoreleased; null when allocation or init fails.
    [[nodiscard]] static ItemSpeedupDialogTutorialComponent*
    Create(std::shared_ptr<Progress> progress, std::function<void()> action, Stage stage);

    void onEnter() override;

private:
    ItemSpeedupDialogTutorialComponent(std::shared_ptr<Progress> progress, std::function<void()> action,
                                       Stage stage)
        : progress_(std::move(progress)), stage_(stage), action_(std::move(action))
    {
    }

    std::shared_ptr<Progress> progress_;
    Stage stage_;
    std::function<void()> action_;
};

} // namespace Velmora::TutorialV3
