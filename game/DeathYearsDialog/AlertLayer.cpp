/*
 * Shows a warning over the main scene and holds the game paused while it is open. A report from
 * the context's trigger fills the message and, a second later, opens the warning; the close
 * button, a watched video or leaving the scene closes it. The factory loads the layout and owns
 * the controller whose paused flag the warning and the "ResumeGameTimer" button share, so that the
 * pause is given back once. The main scene's panel component builds the factory, centres the
 * layout in its owner and ties the factory's life to it.
 */
#include "game/DeathYearsDialog/AlertLayer.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "framework/Kiln/AnimationComponent.h"
#include "framework/Kiln/NodeUtils.h"
#include "framework/KilnStudio/ExtendedWidget.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/Ads/AdsContext.h"
#include "game/Text/TextContext.h"

namespace Velmora::DeathYearsDialog
{

namespace
{
constexpr kiln::Logger logger{"DEATHYEARS"};
} // namespace

// ---- The warning ----------------------------------------------------------------------------------------

DeathYearsMessageComponent* DeathYearsMessageComponent::Create(std::shared_ptr<Context> context,
                                                               GamePause pause,
                                                               std::weak_ptr<PouseController> controller)
{
    return Kiln::Creation::Make<DeathYearsMessageComponent>(std::move(context), std::move(pause),
                                                            std::move(controller));
}

DeathYearsMessageComponent::DeathYearsMessageComponent(std::shared_ptr<Context> context, GamePause pause,
                                                       std::weak_ptr<PouseController> controller)
    : controller_(std::move(controller)), context_(std::move(context)), pause_(std::move(pause))
{
    // The trigger is handed a bare pointer to this component, so the destructor has to take it
    // back under the same null checks.
    if (context_ != nullptr && context_->GetTrigger() != nullptr)
        context_->GetTrigger()->AddHandler(this, 0);
}

DeathYearsMessageComponent::~DeathYearsMessageComponent()
{
    if (context_ != nullptr && context_->GetTrigger() != nullptr)
        context_->GetTrigger()->RemoveHandler(this);
}

// Wires the buttons found under the owner and then hides it, so the loaded layout stays unseen
// until Open. A button missing from the layout, or one that is not a widget, is skipped.
void DeathYearsMessageComponent::OnLoad()
{
    kiln::Node* owner = getOwner();
    if (owner == nullptr)
        return;
    if (auto* close = dynamic_cast<kiln::ui::Widget*>(QethGames::Kiln::FindNode(owner, "CloseButton")))
        close->addClickEventListener([this](kiln::Ref*) { Close(); });
    if (auto* video = dynamic_cast<kiln::ui::Widget*>(QethGames::Kiln::FindNode(owner, "VideoButton")))
        video->addClickEventListener([this](kiln::Ref*) { ActivateAds(); });
    owner->setVisible(false);
}

void DeathYearsMessageComponent::onEnter()
{
    QethGames::Kiln::Component<DeathYearsMessageComponent>::onEnter();
    kiln::Node* owner = getOwner();
    // Takes up an opening that came due while the node was off the running scene; the one-second
    // delay starts afresh from the moment of entering.
    if (pending_ && owner != nullptr)
        owner->scheduleOnce([this](float) { Open(); }, 1.0f, kOpenKey);
}

void DeathYearsMessageComponent::onExit()
{
    QethGames::Kiln::Component<DeathYearsMessageComponent>::onExit();
    // Leaving the scene with the warning open would otherwise keep the game paused with no button
    // left to resume it.
    Close();
}

// The message is set before the delay starts, so the text is in place when the warning appears. A
// layout without "MessageLabel" still opens.
void DeathYearsMessageComponent::OnReport(int index)
{
    kiln::Node* owner = getOwner();
    if (owner == nullptr || context_ == nullptr)
        return;
    if (auto* label = dynamic_cast<kiln::ui::Text*>(QethGames::Kiln::FindNode(owner, "MessageLabel")))
        label->setString(context_->GetDescription(index));
    owner->scheduleOnce([this](float) { Open(); }, 1.0f, kOpenKey);
}

// Does nothing once the factory, and with it the controller, is gone, or while the paused flag is
// already set; the pause callback therefore runs once per opening.
void DeathYearsMessageComponent::Open()
{
    kiln::Node* owner = getOwner();
    const std::shared_ptr<PouseController> controller = controller_.lock();
    if (owner == nullptr || controller == nullptr || controller->paused)
        return;
    // Off the running scene the opening is only remembered, without pausing the game; onEnter
    // schedules it again.
    if (!owner->isRunning())
    {
        pending_ = true;
        return;
    }
    pending_ = false;
    // The flag goes up before the callback runs, so a call to Open from within it would return at
    // the check above.
    controller->paused = true;
    owner->setVisible(true);
    if (pause_.pause)
        pause_.pause();
    QethGames::Kiln::PlayAnimation(owner, "Open", false);
}

// Works in two independent halves: the pause is returned only if the flag is still set, and the
// node is hidden only if it is visible. Calling it again, or on a warning never opened, is
// therefore harmless.
void DeathYearsMessageComponent::Close()
{
    // The close button's own handler may have given the pause back already; the warning still hides.
    const std::shared_ptr<PouseController> controller = controller_.lock();
    if (controller != nullptr && controller->paused)
    {
        // Cleared before resuming, so that neither "ResumeGameTimer" nor a second Close resumes
        // the game again.
        controller->paused = false;
        if (pause_.resume)
            pause_.resume();
    }
    kiln::Node* owner = getOwner();
    if (owner == nullptr || !owner->isVisible())
        return;
    // The animation's callback holds the owner as a bare pointer; this handle tells it whether the
    // node still exists by the time the animation ends.
    const std::shared_ptr<QethGames::Kiln::MasterComponent::WeakReferenceHandle> alive =
        QethGames::Kiln::GetWeakReference(owner);
    // The node stays visible until "Close" has played through, since hiding it at once would cut
    // the animation off.
    QethGames::Kiln::PlayAnimationWithCallback(owner, "Close",
                                               [owner, weak = std::weak_ptr(alive)]
                                               {
                                                   if (!weak.expired())
                                                       owner->setVisible(false);
                                               });
}

// Builds the reward first and hands it over with the placement; the warning stays open, and the
// game paused, until the reward's callback closes it.
void DeathYearsMessageComponent::ActivateAds()
{
    // A non-null ads pointer also proves that context_ is set, which is why context_ is used below
    // without another check.
    const std::shared_ptr<FullVersion::AdsContext> ads = context_ ? context_->GetAdsContext() : nullptr;
    kiln::Node* owner = getOwner();
    if (ads == nullptr || owner == nullptr)
    {
        logger.warningOnce("no rewarded video to give six more months");
        return;
    }
    // The reward is granted once, even when it arrives after the warning has gone; closing only while
    // the warning still exists.
    const std::weak_ptr<QethGames::Kiln::MasterComponent::WeakReferenceHandle> alive =
        QethGames::Kiln::GetWeakReference(owner);
    std::function<void()> reward = context_->CreateVideoReward(
        [this, alive]
        {
            if (!alive.expired())
                Close();
        });
    // The advertising's rewarded action: a watched video runs the reward, then its interstitial cooldown.
    ads->ActionActivateAds(kVideoPlacement, std::move(reward));
}

// ---- Its factory ----------------------------------------------------------------------------------------

DeathAlertDialogFactory::DeathAlertDialogFactory(
    std::shared_ptr<Context> context, std::shared_ptr<TextContext> text, GamePause pause,
    const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader)
    : loader_(loader != nullptr ? std::make_shared<QethGames::KilnStudio::NodeLoader>(*loader)
                                : std::make_shared<QethGames::KilnStudio::NodeLoader>()),
      controller_(std::make_shared<PouseController>())
{
    (void)BindNodeLoader(context, text, pause, loader_);
}

// Adds the warning's three handlers to the given loader and returns that same loader, or null for
// null. The handlers copy the context, texts and pause callbacks, so these outlive the factory if
// the loader does.
std::shared_ptr<QethGames::KilnStudio::NodeLoader>
DeathAlertDialogFactory::BindNodeLoader(const std::shared_ptr<Context>& context,
                                        const std::shared_ptr<TextContext>& text, const GamePause& pause,
                                        std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader) const
{
    if (loader == nullptr)
        return loader;
    // Held weakly, so the handlers do not prolong the controller's life: once the factory is
    // destroyed, components made through this loader no longer open.
    const std::weak_ptr<PouseController> controller = controller_;
    loader->RegisterHandler("DeathYearsMessageComponent",
                            [context, pause, controller](kiln::Node* node, std::string_view, std::string_view)
                            {
                                if (auto* component =
                                        DeathYearsMessageComponent::Create(context, pause, controller))
                                    (void)node->addComponent(component);
                            });
    loader->RegisterHandler<kiln::ui::Text>("SixMonthLabel",
                                            [text](kiln::ui::Text* label, std::string_view, std::string_view)
                                            {
                                                if (text == nullptr)
                                                    return;
                                                const QethGames::Text::Formatter<int> months =
                                                    text->ResolvePluralNounFormatter(text->GetMonthsNoun());
                                                // With no formatter for the noun, the label keeps
                                                // the text from its layout.
                                                if (months)
                                                    label->setString(months(kVideoMonths));
                                            });
    loader->RegisterHandler<kiln::ui::Widget>(
        "ResumeGameTimer",
        [resume = pause.resume, controller](kiln::ui::Widget* widget, std::string_view, std::string_view)
        {
            // Shares the flag with DeathYearsMessageComponent::Close. Whichever of the two runs
            // first clears it and resumes; the other finds it false and leaves the game's timer
            // alone.
            QethGames::KilnStudio::AddReleaseHandler(widget,
                                                     [resume, controller]
                                                     {
                                                         const std::shared_ptr<PouseController> held =
                                                             controller.lock();
                                                         if (held == nullptr || !held->paused)
                                                             return;
                                                         held->paused = false;
                                                         if (resume)
                                                             resume();
                                                     });
        });
    return loader;
}

// Returns null when the layout does not load. The caller has to keep this factory alive along with
// the node, or the warning cannot open.
kiln::Node* DeathAlertDialogFactory::Create() const
{
    kiln::Node* node = loader_->Create(kAlertLayout);
    if (node != nullptr)
        QethGames::Kiln::PlayAnimation(node, "Closed", false);
    return node;
}

} // namespace Velmora::DeathYearsDialog

namespace Velmora::MainScene
{

DeathYearsAlertComponent* DeathYearsAlertComponent::Create(const Sources& sources)
{
    return Kiln::Creation::Make<DeathYearsAlertComponent>(sources);
}

DeathYearsAlertComponent::DeathYearsAlertComponent(const Sources& sources)
    : factory_(MakeFactory(sources)), loader_(sources.loader)
{
}

// Each call makes a new context and a new controller, so warnings from different factories do not
// share a paused flag.
std::shared_ptr<DeathYearsDialog::DeathAlertDialogFactory>
DeathYearsAlertComponent::MakeFactory(const Sources& sources)
{
    auto context = std::make_shared<DeathYearsDialog::Context>(sources.ads, sources.lifeTime, sources.text,
                                                               sources.actionFactory, sources.flags);
    return std::make_shared<DeathYearsDialog::DeathAlertDialogFactory>(std::move(context), sources.text,
                                                                       sources.pause, sources.loader);
}

// Null without a source loader, although the factory itself could start from an empty one.
std::shared_ptr<const QethGames::KilnStudio::NodeLoader>
DeathYearsAlertComponent::MakeLoader(const Sources& sources)
{
    if (sources.loader == nullptr)
        return nullptr;
    const std::shared_ptr<DeathYearsDialog::DeathAlertDialogFactory> factory = MakeFactory(sources);
    // The aliasing constructor points at the loader but owns the factory, so the controller lives
    // as long as the caller holds the result. Returning GetLoader() alone would let it expire
    // here.
    return std::shared_ptr<const QethGames::KilnStudio::NodeLoader>(factory, factory->GetLoader().get());
}

// Attaches the warning when the panel component joins its node; if the layout does not load, the
// panel simply stays without one. Keeping the factory with the alert matters because the message
// component holds the controller only weakly.
void DeathYearsAlertComponent::onAdd()
{
    QethGames::Kiln::Component<DeathYearsAlertComponent>::onAdd();
    kiln::Node* owner = getOwner();
    kiln::Node* alert = factory_ != nullptr ? factory_->Create() : nullptr;
    if (owner == nullptr || alert == nullptr)
        return;
    owner->addChild(alert);
    alert->setAnchorPoint(kiln::Vec2(0.5f, 0.5f));
    // The position is a fraction of the parent's size, so with the centred anchor the alert sits
    // in the middle of the panel: at (500, 300) in a 1000 by 600 owner.
    alert->setNormalizedPosition(kiln::Vec2(0.5f, 0.5f));
    // The layer lives with the panel, and the factory with it.
    QethGames::Kiln::KeepAlive(alert, factory_);
}

// The sources are asked for each time a "DeathYearsAlertPanel" node is built, not at binding, so a
// panel gets the services current at that moment. An empty function or a null loader registers
// nothing.
void DeathYearsAlertComponent::BindNodeLoader(
    std::function<Sources()> sources, const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader)
{
    if (loader == nullptr || !sources)
        return;
    loader->RegisterHandler(
        "DeathYearsAlertPanel",
        [sources = std::move(sources)](kiln::Node* node, std::string_view, std::string_view)
        {
            if (auto* component = Create(sources()))
                (void)node->addComponent(component);
        });
}

} // namespace Velmora::MainScene
