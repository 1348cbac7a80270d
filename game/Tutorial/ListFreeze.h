#pragma once

// The lists of the screens a tutorial guides: their scrolling is off while a stage of the tutorial runs,
// so the player cannot scroll away from the row it points at, and back on when none runs. Shared by the
// main and the triggered tutorials, each with its own progress and stage handler. Main thread only.

#include "base/Required.h"
#include "framework/Kiln/Component.h"
#include "game/Kiln/Creation.h"

#include <memory>
#include <new>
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
    ~ListFreeze() override { progress_->RemoveHandler(this); }
    ListFreeze(const ListFreeze&) = delete;
    ListFreeze& operator=(const ListFreeze&) = delete;

    void OnLoad() override { Refresh(); }
    void OnStageStarted(Stage) override { Refresh(); }
    void OnStageFinished(Stage) override { Refresh(); }
    void OnStageCleared(Stage) override { Refresh(); }

protected:
    // The progress is required (MissingService); the list keeps it while it lives.
    explicit ListFreeze(std::shared_ptr<Progress> progress)
        : progress_(std::move(progress), "Tutorial", "the tutorial's progress")
    {
        progress_->AddHandler(this, 0);
    }

    // Whether touches may scroll: no stage runs.
    bool IsFree() const { return !progress_->GetRunningStage(); }
    virtual void Refresh() = 0;

private:
    Required<Progress> progress_;
};

// A list's component, as each tutorial puts it on the lists of the screens it guides. Context has
// GetProgress. ScrollView: the component's owner is the scroll view (else a game list with one inside).
// RefreshOnEnter: it also follows the progress when the list is added after its layout loaded.
template <class Context, class Handler, class Stage, class Progress, bool ScrollView, bool RefreshOnEnter>
class FrozenListComponent
    : public QethGames::Kiln::Component<
          FrozenListComponent<Context, Handler, Stage, Progress, ScrollView, RefreshOnEnter>>,
      public ListFreeze<Handler, Stage, Progress>
{
public:
    // Autoreleased; null when allocation or init fails. The context is required
    // (MissingService).
    [[nodiscard]] static FrozenListComponent* Create(const std::shared_ptr<Context>& context)
    {
        Required<Context> required(context, "Tutorial", "the tutorial context");
        return Kiln::Initialized(new (std::nothrow) FrozenListComponent(std::move(required)));
    }

    void onEnter() override
    {
        if constexpr (RefreshOnEnter)
            Refresh();
        else
            QethGames::Kiln::Component<FrozenListComponent>::onEnter();
    }

private:
    explicit FrozenListComponent(Required<Context> context)
        : ListFreeze<Handler, Stage, Progress>(context->GetProgress()), context_(std::move(context))
    {
    }
    void Refresh() override { SetListTouch(this->getOwner(), ScrollView, this->IsFree()); }

    Required<Context> context_;
};

} // namespace Velmora::Tutorial
