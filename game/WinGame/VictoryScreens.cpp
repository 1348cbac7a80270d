/*
 * Leads the player from the won game to the win dialog. DialogFactory shows the win-game dialog
 * over the current scene; its button moves on to the victory plot, where VictoryPlotComponent
 * steps through the messages and offers to punish or forgive, and Forgive or Next goes on to the
 * win screen. The dialog and the plot reach the transfer through weak pointers, swallow the back
 * action while shown and report their steps to the victory Context. RegisterVictoryScreens ties
 * these screens to their locations.
 */
#include "game/WinGame/VictoryScreens.h"

#include <new>
#include <utility>

#include "engine/2d/ActionInterval.h"
#include "engine/2d/PropertyActions.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "framework/Kiln/AnimationComponent.h"
#include "framework/Kiln/NodeUtils.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/Application/ApplicationContext.h"
#include "game/FullVersion/ITransfer.h"
#include "game/Kiln/Creation.h"
#include "game/Scene/Dialogs.h"
#include "game/Scene/Presenter.h"
#include "game/SceneContext/SceneContext.h"
#include "game/Text/Localization.h"
#include "game/Text/TextContext.h"
#include "game/WinGame/Victory.h"
#include "game/WinGame/WinDialog.h"

namespace Velmora::WinGame
{

namespace
{

constexpr kiln::Logger logger{"WINGAME"};

constexpr float kFadeIn = 0.1f;

// The steps of the victory path as the analytics count them.
enum EndGameStep : int
{
    kDialogShown = 1,
    kFirstConfirm = 2,
    kSecondConfirm = 3,
    kPunished = 4,
    kForgiven = 5,
};

using Loader = QethGames::KilnStudio::NodeLoader;

// A missing node or one that is not a widget makes the cast null, and the action is dropped: a
// layout without some button still works, only without that button.
void OnClick(kiln::Node* node, std::function<void()> action)
{
    if (auto* button = dynamic_cast<kiln::ui::Widget*>(node))
        button->addClickEventListener([action = std::move(action)](kiln::Ref*) { action(); });
}

using QethGames::Kiln::SetVisible;

} // namespace

// ---- BackActionHandler ----------------------------------------------------------------------------------

BackActionHandler::BackActionHandler(std::shared_ptr<Scene::BackActionDispatcher> dispatcher)
    : registration_(std::move(dispatcher), this)
{
}

BackActionHandler::~BackActionHandler() = default;

bool BackActionHandler::HandleBackAction()
{
    // The callback runs whether or not the action is consumed; the return value alone tells the
    // dispatcher if it was handled here.
    if (callback)
        callback();
    return consume;
}

// ---- DialogFactory --------------------------------------------------------------------------------------

DialogFactory::DialogFactory(std::shared_ptr<Context> victory, const SceneContext& scenes,
                             std::weak_ptr<FullVersion::ITransfer> transfer, std::shared_ptr<Loader> loader)
    : loader_(std::move(loader)), presenter_(scenes.presenter), backActions_(scenes.backActionDispatcher),
      transfer_(std::move(transfer)), victory_(std::move(victory))
{
}

kiln::Node* DialogFactory::Create() const
{
    // The presenter's layer is checked along with the presenter because its content size becomes
    // the size of the dialog's layer below.
    KILN_CHECK_RETURN(loader_ != nullptr && presenter_ != nullptr && presenter_->GetLayer() != nullptr,
                      nullptr, logger, "the win-game dialog has no presenter to show it");
    // The reference keeps the component alive while the layouts load, before a node owns it, and
    // lets go of it on an early return.
    const kiln::RefPtr<Scene::DialogComponent> dialog(
        Scene::DialogComponent::Create(presenter_, "WinGameDialog"));
    if (dialog == nullptr)
        return nullptr;
    // The dialog is bound on a copy, so the shared loader does not keep a registration pointing to
    // this one dialog. Binding comes before the two Create calls, since the names are resolved
    // while a layout loads.
    auto child = std::make_shared<Loader>(*loader_);
    Scene::DialogContext::BindNodeLoader(dialog.get(), child);
    kiln::Node* layer = child->Create(kLayer, kiln::Vec2(presenter_->GetLayer()->getContentSize()));
    kiln::Node* panel = child->Create(kDialog);
    if (layer == nullptr || panel == nullptr)
    {
        logger.warning("the win-game dialog is not shown: {} or {} gives no node", kLayer, kDialog);
        return layer;
    }
    // While the dialog lives, the platform's back action is swallowed.
    auto backAction = std::make_shared<BackActionHandler>(backActions_);
    backAction->consume = true;
    // Ties the handler to the layer's life; the local pointer alone would end with this function,
    // and the back action would no longer be held.
    QethGames::Kiln::KeepAlive(layer, backAction);
    OnClick(QethGames::Kiln::FindNode(panel, "ContinueButton"),
            [transfer = transfer_]
            {
                if (const std::shared_ptr<FullVersion::ITransfer> locked = transfer.lock())
                    locked->GoOn(Scene::Location::VictoryPlotScene);
            });
    (void)layer->addComponent(dialog.get());
    // A layout without an "Anchor" takes the panel directly on the layer.
    kiln::Node* anchor = QethGames::Kiln::FindNode(layer, "Anchor");
    if (anchor == nullptr)
        anchor = layer;
    // The panel's middle goes to the middle of its parent, whatever the size of either.
    panel->setAnchorPoint(kiln::Vec2(0.5f, 0.5f));
    panel->setPositionNormalized(kiln::Vec2(0.5f, 0.5f));
    anchor->addChild(panel);
    dialog->Show();
    // The step is reported only at this point, so a dialog that failed to load does not count as
    // shown.
    if (victory_ != nullptr)
        victory_->ReportEndGameStep(kDialogShown);
    return layer;
}

// ---- VictoryPlotComponent -------------------------------------------------------------------------------

VictoryPlotComponent* VictoryPlotComponent::Create(std::shared_ptr<Context> victory,
                                                   std::shared_ptr<Text::Localization> localization,
                                                   std::weak_ptr<FullVersion::ITransfer> transfer,
                                                   std::shared_ptr<Scene::BackActionDispatcher> backActions)
{
    return Kiln::Initialized(new (std::nothrow) VictoryPlotComponent(
        std::move(victory), std::move(localization), std::move(transfer), std::move(backActions)));
}

VictoryPlotComponent::VictoryPlotComponent(std::shared_ptr<Context> victory,
                                           std::shared_ptr<Text::Localization> localization,
                                           std::weak_ptr<FullVersion::ITransfer> transfer,
                                           std::shared_ptr<Scene::BackActionDispatcher> backActions)
    : localization_(std::move(localization), "WinGame", "localization"), transfer_(std::move(transfer)),
      victory_(std::move(victory)), backAction_(std::make_shared<BackActionHandler>(std::move(backActions)))
{
}

// Readies the scene when the component joins its node: starts the opening animation, binds the
// four buttons, looks up the nodes that later steps show or hide, and puts up the first message.
// The nodes are kept as plain pointers into the owner's tree.
void VictoryPlotComponent::onAdd()
{
    Component::onAdd();
    kiln::Node* owner = getOwner();
    // Set here and not in the constructor, as onRemove clears it again; the handler itself lives
    // as long as the component.
    backAction_->consume = true;
    if (owner == nullptr)
        return;
    QethGames::Kiln::PlayAnimation(owner, "PreStart", false);
    // The handlers hold the component weakly: the node may outlive neither.
    const std::shared_ptr<QethGames::Kiln::MasterComponent::WeakReferenceHandle> handle =
        QethGames::Kiln::GetWeakReference(owner);
    // Wraps a member function for a button. The weak handle is tested before this is touched, so a
    // click that arrives after the handle has expired does nothing.
    auto guarded = [weak = std::weak_ptr(handle), this](void (VictoryPlotComponent::*step)())
    {
        return [weak, this, step]
        {
            if (!weak.expired())
                (this->*step)();
        };
    };
    confirm_ = QethGames::Kiln::FindNode(owner, "ConfirmButton");
    OnClick(confirm_, guarded(&VictoryPlotComponent::Confirm));
    OnClick(QethGames::Kiln::FindNode(owner, "PunishButton"), guarded(&VictoryPlotComponent::Punish));
    OnClick(QethGames::Kiln::FindNode(owner, "ForgiveButton"), guarded(&VictoryPlotComponent::Forgive));
    OnClick(QethGames::Kiln::FindNode(owner, "NextButton"), guarded(&VictoryPlotComponent::Next));
    smile_ = QethGames::Kiln::FindNode(owner, "tutor_sramp_smile");
    red_ = QethGames::Kiln::FindNode(owner, "tutor_sramp_red");
    punishPanel_ = QethGames::Kiln::FindNode(owner, "PunishPanel");
    buttonsPanel_ = QethGames::Kiln::FindNode(owner, "ButtonsPanel");
    messageLayout_ = QethGames::Kiln::FindNode(owner, "MessageLayout");
    // The text is searched for under "MessageLayout" only, so a node of the same name elsewhere in
    // the scene is not picked up. Without that layout there is no message node, and ShowMessage
    // does nothing.
    message_ = messageLayout_ != nullptr ? QethGames::Kiln::FindNode(messageLayout_, "TextMessage") : nullptr;
    ShowMessage("WinPlot.2.1");
    FadeInMessage();
}

void VictoryPlotComponent::onRemove()
{
    Component::onRemove();
    // The handler may still be registered after the removal; from now on it lets the back action
    // through.
    backAction_->consume = false;
}

// Advances the plot by one message for each press of the confirm button. The first press shows
// "WinPlot.2.2" and reports step 2; the second shows "WinPlot.2.3", reports step 3 and replaces
// the button with the choice between punishing and forgiving. Further calls change nothing but the
// counter.
void VictoryPlotComponent::Confirm()
{
    kiln::Node* owner = getOwner();
    switch (step_)
    {
    case 0:
        QethGames::Kiln::PlayAnimation(owner, "CharacterStart", false);
        ShowMessage("WinPlot.2.2");
        FadeInMessage();
        if (victory_ != nullptr)
            victory_->ReportEndGameStep(kFirstConfirm);
        break;
    case 1:
        SetVisible(red_, false);
        SetVisible(smile_, true);
        ShowMessage("WinPlot.2.3");
        QethGames::Kiln::PlayAnimation(owner, "MoveCharacter", false);
        // The confirm button goes as the choice appears, so the player can move on only by
        // choosing.
        SetVisible(confirm_, false);
        SetVisible(buttonsPanel_, true);
        if (victory_ != nullptr)
            victory_->ReportEndGameStep(kSecondConfirm);
        break;
    default:
        break;
    }
    ++step_;
}

// Unlike Forgive, this stays in the scene: the choice gives way to the punish panel, and Next
// opens the win dialog afterwards.
void VictoryPlotComponent::Punish()
{
    QethGames::Kiln::PlayAnimation(getOwner(), "Punish", false);
    SetVisible(buttonsPanel_, false);
    SetVisible(punishPanel_, true);
    if (victory_ != nullptr)
        victory_->ReportEndGameStep(kPunished);
}

void VictoryPlotComponent::Forgive()
{
    OpenWinDialog();
    if (victory_ != nullptr)
        victory_->ReportEndGameStep(kForgiven);
}

void VictoryPlotComponent::Next()
{
    // Reports no step of its own; the choice that led here has already been counted.
    OpenWinDialog();
}

void VictoryPlotComponent::OpenWinDialog()
{
    // Does nothing once the play-through's transfer has gone.
    if (const std::shared_ptr<FullVersion::ITransfer> transfer = transfer_.lock())
        transfer->GoOnAfter(Scene::Location::StartScene, Scene::Location::WinGameScene);
}

void VictoryPlotComponent::ShowMessage(const char* key)
{
    // The cast also gives null for a null node, so a missing message and a node of another type
    // are both left alone.
    auto* text = dynamic_cast<kiln::ui::Text*>(message_);
    if (text == nullptr)
        return;
    // A key without a translation clears the text, so the previous message does not stay on screen
    // under the new step.
    text->setString(std::string(localization_->Find(key).value_or("")));
}

void VictoryPlotComponent::FadeInMessage()
{
    if (messageLayout_ != nullptr)
        messageLayout_->runAction(kiln::Sequence::create(kiln::FadeIn::create(kFadeIn), nullptr));
}

// ---- LayerFactory ---------------------------------------------------------------------------------------

LayerFactory::LayerFactory(std::shared_ptr<Context> victory, const SceneContext& scenes,
                           std::weak_ptr<FullVersion::ITransfer> transfer, std::shared_ptr<Loader> loader)
    : loader_(std::move(loader)), backActions_(scenes.backActionDispatcher), transfer_(std::move(transfer)),
      victory_(std::move(victory))
{
    // The texts are looked up once, at construction, and each layer made later gets the same
    // localization.
    const Velmora::ApplicationContext& services =
        Require(scenes.applicationContext, "WinGame", "application services");
    localization_ = Require(services.text, "WinGame", "texts").GetLocalization();
}

kiln::Node* LayerFactory::Create(const kiln::Vec2& size) const
{
    if (loader_ == nullptr)
        return nullptr;
    const Loader child(*loader_);
    kiln::Node* root = child.Create(kLayout, size);
    if (root == nullptr)
        return nullptr;
    // If the component cannot be made, the layout is still returned, but its buttons have no
    // handlers and the plot does not advance.
    if (VictoryPlotComponent* plot =
            VictoryPlotComponent::Create(victory_, localization_, transfer_, backActions_))
        (void)root->addComponent(plot);
    return root;
}

} // namespace Velmora::WinGame

namespace Velmora::FullVersion
{

// Registers the win screen in any case, and the plot screen only with a victory. The returned
// factory is not a screen: its dialog opens through the presenter over whatever is shown, so the
// caller has to keep it and call it.
std::shared_ptr<WinGame::DialogFactory>
RegisterVictoryScreens(const std::shared_ptr<WinGame::Context>& victory,
                       const std::shared_ptr<SceneContext>& scenes, const std::weak_ptr<ITransfer>& transfer,
                       const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader,
                       IScreenRegistrar& screens)
{
    screens.Register(Scene::Location::WinGameScene,
                     VictoryLayerEntry(std::make_shared<WinDialog::LayerFactory>(scenes, loader)));
    // This comes after the first registration on purpose: without a victory the win dialog must
    // still be reachable. The scene context is dereferenced only below, so it must not be null
    // once there is a victory.
    if (victory == nullptr)
        return nullptr;
    screens.Register(
        Scene::Location::VictoryPlotScene,
        VictoryLayerEntry(std::make_shared<WinGame::LayerFactory>(victory, *scenes, transfer, loader)));
    return std::make_shared<WinGame::DialogFactory>(victory, *scenes, transfer, loader);
}

} // namespace Velmora::FullVersion
