/*
 * Builds the pause dialog and puts the speed controls on layouts that ask the node loader for
 * them. A press in the button group either sets the context's status or opens the dialog, whose
 * own buttons set the status in turn. The group hears of a change through the context's handler
 * list, while the dialog redraws itself after the changes it makes. The store button follows the
 * purchase processor instead. Listeners are attached in OnLoad, so the layout's nodes must exist
 * by then.
 */
#include "game/PauseDialog/DialogFactory.h"

#include <new>
#include <string>
#include <utility>

#include "base/Required.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/ui/Widget.h"
#include "framework/Kiln/AnimationComponent.h"
#include "framework/Kiln/NodeUtils.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/Kiln/Creation.h"
#include "game/KilnStudio/HandlerArguments.h"
#include "game/Scene/Dialogs.h"
#include "game/Scene/PresentableNode.h"
#include "game/Scene/Presenter.h"

namespace Velmora::PauseDialog
{

namespace
{

constexpr kiln::Logger logger{"PAUSE"};

using Loader = std::shared_ptr<QethGames::KilnStudio::NodeLoader>;

using QethGames::Kiln::Find;

} // namespace

// ---- DialogFactory --------------------------------------------------------------------------------------

DialogFactory::DialogFactory(std::shared_ptr<Context> context, Loader loader,
                             std::shared_ptr<Scene::Presenter> presenter)
    : context_(std::move(context)), loader_(std::move(loader)), presenter_(std::move(presenter))
{
}

// The loader keeps these handlers, so a strong capture of the loader itself would form a cycle.
// The weak captures are locked when a node is built; once the context is gone, a handler leaves
// its node without a component.
Loader DialogFactory::BindNodeLoader(const std::shared_ptr<Context>& context, const Loader& loader,
                                     const std::shared_ptr<Scene::Presenter>& presenter)
{
    if (!loader)
        return loader;
    loader->RegisterHandler(
        "PauseButtonGroup",
        [weakContext = std::weak_ptr<Context>(context), weakLoader = std::weak_ptr(loader),
         weakPresenter = std::weak_ptr<Scene::Presenter>(presenter)](kiln::Node* node, std::string_view,
                                                                     std::string_view)
        {
            std::shared_ptr<Context> locked = weakContext.lock();
            if (node == nullptr || !locked)
                return;
            // The factory copies the context before the call below moves it into the group. The
            // presenter may lock to null here; DialogFactory::Create then logs and opens nothing
            // on a press.
            auto factory = std::make_shared<DialogFactory>(locked, weakLoader.lock(), weakPresenter.lock());
            if (auto* group = PauseButtonGroupComponent::Create(
                    std::move(locked), PauseButtonGroupComponent::OpenDialog(std::move(factory))))
                (void)node->addComponent(group);
        });
    loader->RegisterHandler(
        "StoreSpeedupComponent",
        [weakContext = std::weak_ptr<Context>(context)](kiln::Node* node, std::string_view, std::string_view)
        {
            std::shared_ptr<Context> locked = weakContext.lock();
            if (node == nullptr || !locked)
                return;
            if (auto* speedUp = StoreSpeedupComponent::Create(std::move(locked)))
                (void)node->addComponent(speedUp);
        });
    return loader;
}

std::shared_ptr<QethGames::KilnStudio::NodeLoader>
DialogFactory::MakeLoader(Scene::DialogComponent* dialog) const
{
    return Scene::MakeDialogLoader(loader_, dialog, presenter_, kDialogName);
}

Scene::PresentableNode* DialogFactory::Create() const
{
    KILN_CHECK_RETURN(context_ != nullptr && presenter_ != nullptr, nullptr, logger,
                      "the pause dialog needs its context and the presenter");
    // The RefPtr keeps the component alive until the root takes it and releases it on the early
    // returns. It must exist before the layout loads, because the layout's loader is made from it.
    kiln::RefPtr<Scene::DialogComponent> dialog(
        Scene::DialogComponent::Create(presenter_, std::string(kDialogName)));
    KILN_CHECK_RETURN(dialog != nullptr, nullptr, logger, "the pause dialog could not be made");
    Scene::PresentableNode* root =
        Scene::LoadDialogLayout(presenter_, MakeLoader(dialog.get()), kLayout, nullptr);
    KILN_CHECK_RETURN(root != nullptr, nullptr, logger, "the pause dialog {} could not be loaded", kLayout);
    (void)root->addComponent(dialog.get());
    // Added before the load pass so that its OnLoad can attach the button listeners. If it can't
    // be made, the dialog still opens, without them.
    if (PauseDialogComponent* component = PauseDialogComponent::Create(context_))
        (void)root->addComponent(component);
    dialog->Show();
    QethGames::Kiln::RunLoadPass(root);
    return root;
}

// ---- PauseDialogComponent -------------------------------------------------------------------------------

PauseDialogComponent* PauseDialogComponent::Create(std::shared_ptr<Context> context)
{
    return Kiln::Initialized(new (std::nothrow) PauseDialogComponent(std::move(context)));
}

PauseDialogComponent::PauseDialogComponent(std::shared_ptr<Context> context) : context_(std::move(context)) {}

void PauseDialogComponent::OnLoad()
{
    kiln::Node* owner = getOwner();
    if (owner == nullptr)
        return;
    // The dialog's node owns this component, so a callback that runs holds a live component.
    if (auto* play = Find<kiln::ui::Widget>(owner, "ButtonPlay"))
        play->addClickEventListener(
            [this](kiln::Ref*)
            {
                context_->SetState(TimeStatus::Play);
                // This component is not a handler of the context, so it has to update its timeline
                // itself after a change.
                UpdateTimeline();
            });
    kiln::ui::Widget* pause = Find<kiln::ui::Widget>(owner, "ButtonPause");
    const Context::ActionAdsFactory& actionAds = context_->GetServices().actionAds;
    if (pause != nullptr && actionAds)
    {
        // The video may end after the dialog has closed, so the action holds the context and the
        // node's handle weakly and uses the raw owner pointer only after the handle shows the node
        // is still there.
        const auto alive = QethGames::Kiln::GetWeakReference(owner);
        kiln::Component* video =
            actionAds("ButtonPause",
                      [context = std::weak_ptr<Context>(context_), owner,
                       weak = std::weak_ptr<QethGames::Kiln::MasterComponent::WeakReferenceHandle>(alive)]
                      {
                          const std::shared_ptr<Context> locked = context.lock();
                          if (!locked)
                              return;
                          // Applied before the check on the node, so a watched video still pauses
                          // the game when the dialog has gone meanwhile.
                          locked->SetState(TimeStatus::Pause);
                          if (weak.expired())
                              return;
                          if (auto* self = QethGames::Kiln::GetComponent<PauseDialogComponent>(owner))
                              self->UpdateTimeline();
                      });
        if (video != nullptr)
            (void)pause->addComponent(video);
    }
    UpdateTimeline();
}

void PauseDialogComponent::UpdateTimeline()
{
    kiln::Node* owner = getOwner();
    if (owner == nullptr)
        return;
    KilnStudio::PlayAnimationRecursive(owner, context_->GetStatus() == TimeStatus::Pause ? "Play" : "Pause");
    QethGames::Kiln::RunLayoutPass(owner);
}

// ---- PauseButtonGroupComponent --------------------------------------------------------------------------

PauseButtonGroupComponent* PauseButtonGroupComponent::Create(std::shared_ptr<Context> context,
                                                             OpenDialog openDialog)
{
    return Kiln::Initialized(new (std::nothrow)
                                 PauseButtonGroupComponent(std::move(context), std::move(openDialog)));
}

// connection_ is declared before context_ and so is initialised first; it must copy the pointer,
// since the move into context_ empties the parameter.
PauseButtonGroupComponent::PauseButtonGroupComponent(std::shared_ptr<Context> context, OpenDialog openDialog)
    : connection_(context, this), context_(std::move(context)), openDialog_(std::move(openDialog))
{
}

void PauseButtonGroupComponent::OnLoad()
{
    kiln::Node* owner = getOwner();
    if (owner == nullptr)
        return;
    buttons_.clear();
    (void)QethGames::Kiln::FindNodes(owner, "Button", buttons_);
    // The index is the place in buttons_, counted even for a node that is not a widget, so later
    // buttons keep their status. Such a node gets no listener but is still scaled and animated by
    // Refresh.
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        if (auto* button = dynamic_cast<kiln::ui::Widget*>(buttons_[i]))
            button->addClickEventListener([this, index = static_cast<int>(i)](kiln::Ref*)
                                          { OnButton(index); });
    if (auto* disabled = Find<kiln::ui::Widget>(owner, "ButtonDisable"))
        disabled->addClickEventListener(
            [owner](kiln::Ref*)
            {
                if (kiln::Node* alert = QethGames::Kiln::FindNode(owner, "SpeedAlert"))
                    QethGames::Kiln::PlayAnimation(alert, "Play", false);
            });
    Refresh();
}

void PauseButtonGroupComponent::OnTimeStatusChanged(TimeStatus)
{
    // The argument is left aside: Refresh reads the status from the context, which must therefore
    // hold the new value before it tells its handlers.
    Refresh();
}

void PauseButtonGroupComponent::Refresh()
{
    const int status = static_cast<int>(context_->GetStatus());
    for (std::size_t i = 0; i < buttons_.size(); ++i)
    {
        kiln::Node* button = buttons_[i];
        const bool current = static_cast<int>(i) == status;
        button->setScale(current ? kCurrentScale : 1.0f);
        QethGames::Kiln::PlayAnimation(button, current ? "Disabled" : "Normal", false);
        if (current)
            current_ = status;
    }
    if (kiln::Node* owner = getOwner())
        QethGames::Kiln::RunLayoutPass(owner);
}

// From SpeedUp (2), index 1 switches to Play directly while index 0 opens the dialog; from Pause
// (0), index 1 opens it too. No Refresh follows SetState here, since it arrives through
// OnTimeStatusChanged.
void PauseButtonGroupComponent::OnButton(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= buttons_.size())
        return;
    if (index == current_)
    {
        QethGames::Kiln::PlayAnimation(buttons_[static_cast<std::size_t>(index)], "Disabled", false);
        return;
    }
    if (index == static_cast<int>(TimeStatus::SpeedUp))
    {
        context_->SetState(TimeStatus::SpeedUp);
        return;
    }
    if (index == static_cast<int>(TimeStatus::Play) && context_->GetStatus() == TimeStatus::SpeedUp)
    {
        context_->SetState(TimeStatus::Play);
        return;
    }
    if (openDialog_)
        (void)openDialog_.Create();
}

// ---- StoreSpeedupComponent ------------------------------------------------------------------------------

StoreSpeedupComponent::Impl::Impl(StoreSpeedupComponent& owner,
                                  std::shared_ptr<StoreScene::IPurchaseProcessor> processor)
    : owner_(owner), processor_(std::move(processor))
{
    // Without a processor nothing is registered. Otherwise the shared pointer kept here holds the
    // processor alive until the destructor has taken this handler off it.
    if (processor_)
        processor_->AddHandler(this);
}

StoreSpeedupComponent::Impl::~Impl()
{
    if (processor_)
        processor_->RemoveHandler(this);
}

StoreSpeedupComponent* StoreSpeedupComponent::Create(std::shared_ptr<Context> context)
{
    (void)Require(context, "PauseDialog", "context");
    return Kiln::Initialized(new (std::nothrow) StoreSpeedupComponent(std::move(context)));
}

// impl_ is declared before context_, so it reads the purchases before the move empties the
// parameter. The context is dereferenced here, ahead of init(), which is why Create requires it
// first.
StoreSpeedupComponent::StoreSpeedupComponent(std::shared_ptr<Context> context)
    : impl_(std::make_unique<Impl>(*this, context->GetServices().purchases)), context_(std::move(context))
{
}

StoreSpeedupComponent::~StoreSpeedupComponent() = default;

void StoreSpeedupComponent::onAdd()
{
    QethGames::Kiln::Component<StoreSpeedupComponent>::onAdd();
    kiln::Node* owner = getOwner();
    if (owner == nullptr)
        return;
    if (auto* widget = dynamic_cast<kiln::ui::Widget*>(owner))
        widget->setEnabled(false);
    owner->setVisible(false);
    // Covers purchases that were loaded before this node was made, without waiting for another
    // report from the processor.
    RefreshWhenReady();
}

void StoreSpeedupComponent::OnLoad()
{
    RefreshWhenReady();
}

void StoreSpeedupComponent::RefreshWhenReady()
{
    const std::shared_ptr<StoreScene::IPurchaseProcessor>& processor = impl_->GetProcessor();
    if (processor && processor->IsLoaded())
        Refresh();
}

// Works in one direction: it reveals the button and never hides it again. The purchase handler
// calls it without the IsLoaded gate. While the node has no parent, the button is shown but
// "ButtonDisable" is left for a later call.
void StoreSpeedupComponent::Refresh()
{
    kiln::Node* owner = getOwner();
    const std::shared_ptr<StoreScene::IPurchaseProcessor>& processor = impl_->GetProcessor();
    if (owner == nullptr || !processor || !processor->IsActive(Context::kSpeedUpItem))
        return;
    if (auto* widget = dynamic_cast<kiln::ui::Widget*>(owner))
        widget->setEnabled(true);
    owner->setVisible(true);
    kiln::Node* parent = owner->getParent();
    if (parent == nullptr)
        return;
    if (kiln::Node* disabled = QethGames::Kiln::FindNode(parent, "ButtonDisable"))
        disabled->setVisible(false);
    QethGames::Kiln::RunLayoutPass(parent);
}

} // namespace Velmora::PauseDialog
