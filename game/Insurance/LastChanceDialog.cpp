/*
 * Turns a life that has run out into a timed question and passes the answer back through
 * callbacks. The factory builds a loader that makes PrNode the frame's root, loads frame and
 * content, sets the callbacks and then shows the dialog. From then on PrNode polls the calendar
 * and waits for a button, and its answered_ flag keeps out a second press. The dialogs of one
 * factory share a counter that keeps the tutorials' layer hidden until the last of them lets go.
 * SetCallbacks has to come before Show.
 */
#include "game/Insurance/LastChanceDialog.h"

#include <new>
#include <utility>
#include <vector>

#include "engine/2d/ProgressTimer.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/ui/Widget.h"
#include "framework/Kiln/AnimationComponent.h"
#include "framework/Kiln/NodeUtils.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "framework/System/Calendar.h"
#include "game/Ads/IRewardedVideo.h"
#include "game/Game/IWelfare.h"
#include "game/Game/LifeTime.h"
#include "game/Kiln/Creation.h"
#include "game/MainScene/ProgressBars.h"
#include "game/Scene/Dialogs.h"
#include "game/Scene/Presenter.h"
#include "game/SceneContext/SceneContext.h"
#include "game/TriggerTutorial/Progress.h"

namespace Velmora::Insurance
{

namespace
{

constexpr kiln::Logger logger{"INSURANCE"};

constexpr double kRestoredPoints = 10.0;
constexpr int kAddedYears = 5;

// A function that runs its inner one at most once, whichever copy is called.
std::function<void()> Once(std::function<void()> inner)
{
    // The flag is shared by the copies of the returned function, so a call through one silences
    // the others.
    return [inner = std::move(inner), called = std::make_shared<bool>(false)]
    {
        if (*called || !inner)
            return;
        *called = true;
        // The flag is already set here, so an inner function that leads back to this one does not
        // run twice.
        inner();
    };
}

// Full and green again, as the load left it: a countdown shown anew does not keep the colour of the old one.
void RefillRing(MainScene::MultiColorRadialProgressBar& timer)
{
    const std::vector<kiln::ProgressTimer*>& rings = timer.GetRings();
    for (std::size_t i = 0; i < rings.size(); ++i)
    {
        if (rings[i] == nullptr)
            continue;
        // An action still running could go on changing the opacity set below, so it is stopped
        // first.
        rings[i]->stopAllActions();
        rings[i]->setOpacity(i == MainScene::MultiColorRadialProgressBar::Green ? 255 : 0);
    }
    for (kiln::ui::Widget* label : timer.GetLabels())
    {
        label->stopAllActions();
        label->setOpacity(255);
    }
}

} // namespace

CallType ToCallType(Parameter::Type type)
{
    switch (type)
    {
    case Parameter::Type::Health:
        return CallType::Health;
    case Parameter::Type::Happiness:
        return CallType::Happiness;
    default:
        return CallType::Age;
    }
}

// ---- BackActionHandler ----------------------------------------------------------------------------------

BackActionHandler::BackActionHandler(std::shared_ptr<Scene::BackActionDispatcher> first,
                                     std::shared_ptr<Scene::BackActionDispatcher> second)
    : first_(std::move(first)), second_(std::move(second))
{
    if (first_)
        first_->Add(this);
    // One dispatcher passed twice gets the handler a single time; the destructor makes the same
    // test, so each Add has its Remove.
    if (second_ && second_ != first_)
        second_->Add(this);
}

BackActionHandler::~BackActionHandler()
{
    if (first_)
        first_->Remove(this);
    if (second_ && second_ != first_)
        second_->Remove(this);
}

// ---- TutorialOverlayHold --------------------------------------------------------------------------------

void TutorialOverlayHold::Take()
{
    kiln::Node* overlay = overlay_.Get();
    // The holder is counted even when the layer is gone, so that Take and Give stay paired. Only
    // the first holder records the visibility: a second would record the hidden state left by the
    // first.
    if (holders_++ > 0 || overlay == nullptr)
        return;
    wasVisible_ = overlay->isVisible();
    overlay->setVisible(false);
}

void TutorialOverlayHold::Give()
{
    // With two dialogs open the count goes 2, 1, 0, and the layer comes back only at 0. A Give
    // without a Take leaves the count at 0.
    if (holders_ == 0 || --holders_ > 0)
        return;
    if (kiln::Node* overlay = overlay_.Get())
        overlay->setVisible(wasVisible_);
}

// ---- PrNode ---------------------------------------------------------------------------------------------

PrNode* PrNode::Create(Services services)
{
    return Kiln::Initialized(new (std::nothrow) PrNode(std::move(services)));
}

PrNode::PrNode(Services services)
    : services_(std::move(services)),
      backAction_(std::make_shared<BackActionHandler>(services_.backActions, services_.sceneBackActions))
{
}

void PrNode::SetCallbacks(CallType type, std::function<void()> onDecline, std::function<void()> close,
                          std::function<void()> onAccept)
{
    type_ = type;
    // Decline and close are limited to one run because several paths reach them; onAccept_ has a
    // single call site, the video's callback.
    onDecline_ = Once(std::move(onDecline));
    close_ = Once(std::move(close));
    onAccept_ = std::move(onAccept);
}

void PrNode::Show()
{
    if (!shown_)
    {
        shown_ = true;
        // The buttons and the bar are looked up once, by name, in the tree below this node; one
        // that is absent or of another type is skipped.
        if (auto* accept = dynamic_cast<kiln::ui::Widget*>(QethGames::Kiln::FindNode(this, "AcceptButton")))
            accept->addClickEventListener([this](kiln::Ref*) { Accept(); });
        if (auto* decline = dynamic_cast<kiln::ui::Widget*>(QethGames::Kiln::FindNode(this, "DeclineButton")))
            decline->addClickEventListener([this](kiln::Ref*) { Decline(); });
        timer_ =
            dynamic_cast<MainScene::MultiColorRadialProgressBar*>(QethGames::Kiln::FindNode(this, "Timer"));
    }
    else if (answered_)
        return;
    else if (timer_ != nullptr)
    {
        // Shown again after another dialog covered it (a second parameter at 0): its ten seconds start anew.
        RefillRing(*timer_);
    }
    HideTutorialOverlay();
    start_ = services_.calendar ? services_.calendar->Now() : 0;
    // Each tick reads the calendar anew, so a late or lost tick does not stretch the countdown.
    schedule([this](float delta) { UpdateTimer(delta); }, kTick, std::string(kSchedule));
    if (timer_ != nullptr)
        timer_->SetValue(false, 100.0f);
    QethGames::Kiln::PlayAnimation(this, "Open", false);
}

void PrNode::Hide(std::function<void()> onHidden)
{
    StopTimer();
    RestoreTutorialOverlay();
    Scene::PlayThen(this, "Close", std::move(onHidden));
}

void PrNode::onExit()
{
    // Hide may have given the layer back already; holdsOverlay_ then makes this call do nothing.
    RestoreTutorialOverlay();
    Scene::PresentableNode::onExit();
}

void PrNode::HideTutorialOverlay()
{
    if (holdsOverlay_ || !services_.tutorialOverlay)
        return;
    holdsOverlay_ = true;
    services_.tutorialOverlay->Take();
}

void PrNode::RestoreTutorialOverlay()
{
    if (!holdsOverlay_)
        return;
    holdsOverlay_ = false;
    services_.tutorialOverlay->Give();
}

void PrNode::StopTimer()
{
    unschedule(std::string(kSchedule));
}

void PrNode::FinishRunningStage()
{
    if (services_.triggerProgress)
        if (const auto running = services_.triggerProgress->GetRunningStage())
            services_.triggerProgress->SetFinishState(*running);
}

void PrNode::EndGame()
{
    answered_ = true;
    if (onDecline_)
        onDecline_();
}

void PrNode::UpdateTimer(float /*delta*/)
{
    // Without a calendar start_ is 0 and the present is taken as 0 + 10 + 1 = 11, so remaining is
    // -1 and the first tick ends the countdown.
    const long long now = services_.calendar ? services_.calendar->Now() : start_ + kSeconds + 1;
    const long long remaining = start_ + kSeconds - now;
    // With start_ at 100, a present of 103 leaves 7 and the bar shows 70; at 110 it shows 0, and
    // at 111 the countdown has run out.
    if (remaining >= 0)
    {
        if (timer_ != nullptr)
            timer_->SetValue(true, static_cast<float>(remaining * 10));
        return;
    }
    StopTimer();
    FinishRunningStage();
    // Closing may drop the last hold on this node while EndGame still needs its members; keep
    // holds it until the method returns.
    const kiln::RefPtr<PrNode> keep(this);
    if (close_)
        close_();
    EndGame();
}

void PrNode::Accept()
{
    if (answered_)
        return;
    // Set before the video starts: a second press of either button is ignored while it plays, and
    // with the timer stopped the countdown cannot end the game meanwhile.
    answered_ = true;
    StopTimer();
    const std::shared_ptr<Ads::IRewardedVideo> video = services_.video.lock();
    if (!video)
    {
        // Nothing can save the life without its video: the accept ends the game, as a decline would.
        logger.warning("no rewarded video for the last chance: the game ends");
        FinishRunningStage();
        const kiln::RefPtr<PrNode> keep(this);
        if (close_)
            close_();
        if (onDecline_)
            onDecline_();
        return;
    }
    // The callback holds a reference to the node, so the node outlives a dialog removed while the
    // video plays. The reward comes before onAccept_, so that the model resumes with it already
    // applied, and the close comes last.
    video->Show(std::string(kPlacement),
                [keep = kiln::RefPtr<PrNode>(this)](bool granted)
                {
                    PrNode* node = keep.get();
                    // An unwatched video restores nothing, yet the game goes on: the model offers the
                    // last chance again at the next change that leaves the value at 0 or below.
                    if (granted)
                        node->GrantReward();
                    if (node->onAccept_)
                        node->onAccept_();
                    if (node->close_)
                        node->close_();
                });
}

// The call type alone decides the reward. If the service for it is absent none is given, and the
// accept still goes on to resume and close.
void PrNode::GrantReward()
{
    if (type_ == CallType::Age)
    {
        if (services_.lifeTime)
            services_.lifeTime->AddLife(kAddedYears);
        return;
    }
    if (services_.welfare)
    {
        const Parameter::Type parameter =
            type_ == CallType::Health ? Parameter::Type::Health : Parameter::Type::Happiness;
        services_.welfare->Add(Parameter{parameter, kRestoredPoints});
    }
}

void PrNode::Decline()
{
    if (answered_)
        return;
    FinishRunningStage();
    EndGame();
}

// ---- LastChanceDialogFactory ----------------------------------------------------------------------------

LastChanceDialogFactory::LastChanceDialogFactory(
    const std::shared_ptr<SceneContext>& scenes, const std::shared_ptr<Ads::IRewardedVideo>& video,
    const std::shared_ptr<Game::IWelfare>& welfare, const std::shared_ptr<Game::LifeTime>& lifeTime,
    const std::shared_ptr<QethGames::System::ICalendar>& calendar,
    const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader,
    const std::shared_ptr<TriggerTutorial::Progress>& triggerProgress)
    : loader_(loader), hasLoader_(loader != nullptr), scenes_(scenes), video_(video), welfare_(welfare),
      lifeTime_(lifeTime), calendar_(calendar), triggerProgress_(triggerProgress)
{
}

std::shared_ptr<QethGames::KilnStudio::NodeLoader> LastChanceDialogFactory::MakeLoader() const
{
    const std::shared_ptr<SceneContext> scenes = scenes_.lock();
    const std::shared_ptr<QethGames::KilnStudio::NodeLoader> base = loader_.lock();
    // hasLoader_ tells two empty pointers apart: a factory made without a loader goes on with a
    // fresh one, while one whose loader has since been destroyed gives up.
    if (scenes == nullptr || (base == nullptr && hasLoader_))
        return nullptr;
    return LoaderOver(*scenes, base);
}

std::shared_ptr<QethGames::KilnStudio::NodeLoader>
LastChanceDialogFactory::LoaderOver(const SceneContext& scenes,
                                    const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& base) const
{
    // Read at each call, so a weakly held service that has gone since the factory was made arrives
    // as null; the video stays weak and is locked only at the accept.
    Services services;
    services.video = video_;
    services.welfare = welfare_.lock();
    services.lifeTime = lifeTime_.lock();
    services.calendar = calendar_;
    services.backActions = scenes.backActionDispatcher;
    services.sceneBackActions = scenes.sceneBackActionDispatcher;
    services.triggerProgress = triggerProgress_.lock();
    // Made once and kept, because the dialogs must share one counter: with a hold each, a second
    // dialog would record the layer as hidden and could restore that.
    if (overlayHold_ == nullptr)
        overlayHold_ = std::make_shared<TutorialOverlayHold>(scenes.tutorialLayer.get());
    services.tutorialOverlay = overlayHold_;
    // The base loader is copied, so that the names registered below stay out of the one the rest
    // of the game uses.
    auto loader = base ? std::make_shared<QethGames::KilnStudio::NodeLoader>(*base)
                       : std::make_shared<QethGames::KilnStudio::NodeLoader>();
    loader->RegisterFactory<MainScene::MultiColorRadialProgressBar>("MultiColorRadialProgressBar");
    struct PrNodeMaker
    {
        Services services;
        kiln::Node* Create() const { return PrNode::Create(services); }
    };
    // Create casts the loaded frame to PrNode, which relies on this name yielding one.
    loader->RegisterFactory("PresentableNode",
                            QethGames::KilnStudio::Context::NodeFactory(PrNodeMaker{std::move(services)}));
    return loader;
}

kiln::Node* LastChanceDialogFactory::Create(int cause, std::function<void()> finish,
                                            std::function<void()> resume)
{
    // Wrapped at once, so the failure paths and the frame share one guard and finish runs a single
    // time whichever of them calls it.
    const std::function<void()> onDecline = Once(std::move(finish));
    // Both are held weakly (see the members) and may be gone with the application's scenes.
    const std::shared_ptr<SceneContext> scenes = scenes_.lock();
    const std::shared_ptr<QethGames::KilnStudio::NodeLoader> base = loader_.lock();
    if (scenes == nullptr || scenes->presenter->GetLayer() == nullptr || (base == nullptr && hasLoader_))
    {
        // A life left pending with no way to answer would freeze the game: it ends now.
        logger.warning("the last-chance dialog could not be shown: the game ends");
        onDecline();
        return nullptr;
    }
    const std::shared_ptr<Scene::Presenter>& presenter = scenes->presenter;
    kiln::RefPtr<Scene::DialogComponent> dialog(Scene::DialogComponent::Create(presenter, "InsuranceDialog"));
    const std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader = LoaderOver(*scenes, base);
    if (dialog)
        Scene::DialogContext::BindNodeLoader(dialog.get(), loader);
    // A null dialog leaves frame null and a null frame leaves content null, so one test below
    // catches all three failures.
    auto* frame = dialog ? dynamic_cast<PrNode*>(
                               loader->Create(kFrame, kiln::Vec2(presenter->GetLayer()->getContentSize())))
                         : nullptr;
    kiln::Node* content = frame != nullptr ? loader->Create(kContent) : nullptr;
    if (frame == nullptr || content == nullptr)
    {
        // A life left pending with no way to answer would freeze the game: it ends now.
        logger.warning("the last-chance dialog could not be shown: the game ends");
        onDecline();
        return nullptr;
    }
    const CallType type = cause == 0 ? CallType::Health : cause == 1 ? CallType::Happiness : CallType::Age;
    Scene::DialogComponent* component = dialog.get();
    const auto alive = QethGames::Kiln::GetWeakReference(frame);
    frame->SetCallbacks(
        type, onDecline,
        [component, weak = std::weak_ptr<QethGames::Kiln::MasterComponent::WeakReferenceHandle>(alive)]
        {
            // The component is captured as a bare pointer; the weak handle tells whether the frame
            // it is attached to still exists.
            if (!weak.expired())
                component->Close();
        },
        std::move(resume));
    frame->addComponent(component);
    content->setAnchorPoint(kiln::Vec2(0.5f, 0.5f));
    content->setNormalizedPosition(kiln::Vec2(0.5f, 0.5f));
    if (kiln::Node* anchor = QethGames::Kiln::FindNode(frame, "Anchor"))
        anchor->addChild(content);
    else
        frame->addChild(content);
    // Shown last: the first Show looks up the buttons and the bar and later ones do not, so the
    // content has to be in the tree by now.
    component->Show();
    return frame;
}

} // namespace Velmora::Insurance
