#pragma once

// The lists of the screens a tutorial guides: their scrolling is off while a stage of the tutorial runs,
// so the player cannot scroll away from the row it points at, and back on when none runs. Shared by the
// main and the triggered tutorials, each with its own progress and stage handler. Main thread only.

#include "framework/Kiln/Component.h"

#include <memory>
#include <utility>

namespace kiln
{
class Node;
}

namespace Velmora::Tutorial
{

// The touch of the scroll view a game list scrolls (its owner a `Kiln::List`), or of the widget itself
// (`scrollView`); nothing for any other node.
void SetListTouch(kiln::Node* owner, bool scrollView, bool enabled);

// Follows the progress from its load until it goes: `Progress` has GetRunningStage and the handler list of
// `Handler`, whose three stage notifications take a `Stage`.
template <class Handler, class Stage, class Progress>
class ListFreeze : public QethGames::Kiln::ILoadable, public Handler
{
public:
    ~ListFreeze() override
    {
        if (progress_)
            progress_->RemoveHandler(this);
    }
    ListFreeze(const ListFreeze&) = delete;
    ListFreeze& operator=(const ListFreeze&) = delete;

    void OnLoad() override { Refresh(); }
    void OnStageStarted(Stage) override { Refresh(); }
    void OnStageFinished(Stage) override { Refresh(); }
    void OnStageCleared(Stage) override { Refresh(); }

protected:
    explicit ListFreeze(std::shared_ptr<Progress> progress) : progress_(std::move(progress))
    {
        if (progress_)
            progress_->AddHandler(this, 0);
    }

    // Whether touches may scroll: no stage runs.
    bool IsFree() const { return !progress_ || !progress_->GetRunningStage(); }
    virtual void Refresh() = 0;

private:
    std::shared_ptr<Progress> progress_;
};

} // namespace Velmora::Tutorial
