// The money clicker's screen: the factory's registrations, the components that show the game manager and
// the button that feeds it touches. Components hold the manager shared and their nodes borrowed (found
// below their own node at load); the video flow holds the manager weakly, so a reward that arrives after
// the play-through has gone does nothing.

#include "game/RurirodeScene/LayerFactory.h"

#include <cmath>
#include <new>
#include <optional>
#include <string>
#include <utility>

#include "base/Required.h"
#include "engine/2d/ActionEase.h"
#include "engine/2d/ActionInstant.h"
#include "engine/2d/ActionInterval.h"
#include "engine/2d/ParticleSystem.h"
#include "engine/2d/PropertyActions.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Log.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "framework/Kiln/AnimationComponent.h"
#include "framework/Kiln/NodeUtils.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "framework/Utils/Randomizer.h"
#include "game/Ads/AdsContext.h"
#include "game/Ads/IRewardedVideo.h"
#include "game/Game/IJob.h"
#include "game/Kiln/Creation.h"
#include "game/Kiln/FormatterComponent.h"
#include "game/Kiln/Marker.h"
#include "game/KilnStudio/HandlerArguments.h"
#include "game/RurirodeScene/Context.h"
#include "game/Scene/Dialogs.h"
#include "game/Scene/Presenter.h"
#include "game/Text/TextContext.h"
#include "game/Vibration/Vibration.h"

namespace Velmora::RurirodeScene
{

namespace
{

constexpr kiln::Logger logger{"CLICKER"};
constexpr const char* kTimersKey = "AdsCDUpdate";
// The countdowns change once a second; polling them about three times a second keeps the labels at
// most a third of a second behind.
constexpr float kTimersInterval = 0.33f;
constexpr int kBurstCoins = 10;

// A formatter over a plain function, attached to its label by the layout's handler.
template <class Arg> struct Printer
{
    std::string Print(Arg value) const { return function(value); }
    std::function<std::string(Arg)> function;
};

// One half of a pair with SetInto: the handler made here attaches a formatter for Arg to the
// label, and SetInto later finds it by that same type. The type registered under a name therefore
// has to match the type of the value that is set.
template <class Arg> auto Formatting(std::function<std::string(Arg)> function)
{
    return Kiln::AttachingFormatter(QethGames::Text::Formatter<Arg>(Printer<Arg>{std::move(function)}));
}

template <class Arg> void SetInto(kiln::Node* label, Arg value)
{
    // A label that has no formatter for exactly this type keeps its text.
    if (auto* formatter = Kiln::FormatterComponent<Arg>::Of(label))
        formatter->Set(value);
}

constexpr std::string_view kFeature = "RurirodeScene";

// Lets a Create that returned null pass straight through, so the handlers need no check of their
// own. The component is returned whether or not it was attached.
template <class T> T* Attached(kiln::Node* node, T* component)
{
    if (node != nullptr && component != nullptr)
        (void)node->addComponent(component);
    return component;
}

// A node's position is given in the space of its parent, so it is the parent that converts it; a
// node without a parent already stands in the outermost space. The node must not be null.
kiln::Vec2 WorldPosition(kiln::Node* node)
{
    kiln::Node* parent = node->getParent();
    return parent != nullptr ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

} // namespace

// ---- Factory ----------------------------------------------------------------------------------------------

LayerFactory::LayerFactory(std::shared_ptr<Context> context, const std::shared_ptr<TextContext>& text,
                           std::weak_ptr<FullVersion::AdsContext> ads,
                           std::shared_ptr<Vibration::IVibration> vibration,
                           std::shared_ptr<Scene::Presenter> presenter,
                           const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader)
    : loader_(loader != nullptr ? std::make_shared<QethGames::KilnStudio::NodeLoader>(*loader)
                                : std::make_shared<QethGames::KilnStudio::NodeLoader>()),
      presenter_(std::move(presenter)), context_(std::move(context))
{
    // The members are passed for the presenter and the context because the parameters were moved
    // from above. The registrations go into the factory's own copy of the loader, not into the
    // caller's.
    BindNodeLoader(loader_, context_, text, std::move(ads), std::move(vibration), presenter_);
}

// Ties the names used in the layout to code. The handlers run later, while a layout is loaded, so
// each one captures what its component will need; a missing play-through or missing texts stop the
// binding before the first registration.
void LayerFactory::BindNodeLoader(const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader,
                                  const std::shared_ptr<Context>& context,
                                  const std::shared_ptr<TextContext>& text,
                                  std::weak_ptr<FullVersion::AdsContext> ads,
                                  std::shared_ptr<Vibration::IVibration> vibration,
                                  const std::shared_ptr<Scene::Presenter>& presenter)
{
    const Context& clicker = Require(context, kFeature, "play-through");
    const TextContext& texts = Require(text, kFeature, "texts");
    // The component handlers capture this shared pointer, so the loader keeps the manager alive
    // for as long as it holds them.
    const std::shared_ptr<GameManager> manager = clicker.GetManager();
    loader->RegisterHandler("EnergyBarComponent",
                            [manager](kiln::Node* node, std::string_view, std::string_view)
                            { (void)Attached(node, EnergyBarComponent::Create(manager)); });
    loader->RegisterHandler("RurirodeComponent",
                            [manager](kiln::Node* node, std::string_view, std::string_view)
                            { (void)Attached(node, RurirodeComponent::Create(manager)); });
    const std::function<std::string(Coins)> coins = texts.ResolveCoinsFormatter();
    loader->RegisterHandler("CoinsFormat", Formatting<Coins>(coins));
    // Registered for double, which is why UpdateTimers casts its whole seconds before setting
    // them.
    loader->RegisterHandler("TimeFormatter", Formatting<double>(
                                                 [time = texts.ResolveTimeFormatter()](double seconds)
                                                 {
                                                     // A countdown that does not run (-1) shows nothing.
                                                     if (!(seconds >= 0.0))
                                                         return std::string();
                                                     // The negated comparison above also catches a value
                                                     // that is not a number, so the time formatter
                                                     // receives only 0 or more.
                                                     return time(seconds);
                                                 }));
    loader->RegisterHandler("IncomeFormat",
                            Formatting<Coins>([coins](Coins amount) { return "x" + coins(amount); }));
    // The offer is stored in a handler of the very loader it refers to. It holds that loader
    // weakly, as AskForVideo's lock shows; a shared pointer would make the loader keep itself
    // alive.
    loader->RegisterHandler<kiln::ui::Widget>(
        "VideorewardBtn",
        [offer = VideoOffer{presenter, loader, manager, std::move(ads)}](kiln::ui::Widget* button,
                                                                         std::string_view, std::string_view)
        {
            button->setTouchEnabled(true);
            button->addClickEventListener([offer](kiln::Ref*) { AskForVideo(offer); });
        });
    loader->RegisterHandler("MoneyEmitter",
                            [manager, vibration](kiln::Node* node, std::string_view, std::string_view)
                            { (void)Attached(node, MoneyEmitter2::Create(manager, vibration)); });
    // This component follows the job and the game loop and does without the manager, so it is the
    // one registration here that works from the context's other models.
    loader->RegisterHandler("JobValueListener", [job = clicker.GetJobModel(), loop = clicker.GetGameLoop()](
                                                    kiln::Node* node, std::string_view, std::string_view)
                            { (void)Attached(node, JobListener::Create(job, loop)); });
    // A button made this way has no manager yet; RurirodeComponent::OnLoad hands it over to the
    // one named PanelTouch.
    loader->RegisterFactory<RurirodeButton>("RurirodeButton");
}

kiln::Node* LayerFactory::Create() const
{
    // Without a presenter or a layer the size stays the default one and the layout is still
    // loaded.
    const Scene::PresentableNode* layer = presenter_ != nullptr ? presenter_->GetLayer() : nullptr;
    const kiln::Size size = layer != nullptr ? layer->getContentSize() : kiln::Size();
    // A fresh child per screen, so nothing one screen binds stays for the next.
    const QethGames::KilnStudio::NodeLoader loader(*loader_);
    kiln::Node* root = loader.Create(kLayout, kiln::Vec2(size.width, size.height));
    KILN_CHECK_RETURN(root != nullptr, nullptr, logger, "the money clicker {} could not be loaded", kLayout);
    // The pass runs once the whole tree is there, since the handlers may have changed texts and
    // sizes while it was loading.
    QethGames::Kiln::RunLayoutPass(root);
    return root;
}

std::shared_ptr<QethGames::KilnStudio::NodeLoader> LayerFactory::MakeDialogLoader() const
{
    return Scene::ConfirmDialogFactory(presenter_, loader_, std::string(kDialogLayout)).MakeLoader();
}

// Runs in three steps that may lie far apart: the confirm dialog, the video, and the reward. Each
// step takes its weak pointers anew, so neither an open dialog nor a running video keeps the
// manager alive.
void LayerFactory::AskForVideo(const VideoOffer& offer)
{
    const std::shared_ptr<GameManager> manager = offer.manager.lock();
    const std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader = offer.loader.lock();
    // While a reward is running no dialog opens, so a tap then cannot lead to a second video.
    if (manager == nullptr || loader == nullptr || offer.presenter == nullptr || manager->IsRewardActive())
        return;
    const Scene::ConfirmDialogFactory dialogs(offer.presenter, loader, std::string(kDialogLayout));
    (void)dialogs.Create("", "",
                         [ads = offer.ads, weak = offer.manager](std::optional<bool> answer)
                         {
                             // A dialog closed without an answer counts as a no.
                             if (!answer.value_or(false))
                                 return;
                             // Looked up only after the yes, so the dialog appears even when there
                             // is no video to show; in that case the answer leads to a warning and
                             // no reward.
                             const std::shared_ptr<FullVersion::AdsContext> locked = ads.lock();
                             const std::shared_ptr<Ads::IRewardedVideo> video =
                                 locked != nullptr ? locked->GetRewardedVideo() : nullptr;
                             if (video == nullptr)
                             {
                                 logger.warningOnce("no rewarded video for the clicker's reward");
                                 return;
                             }
                             // The reward starts on the video's reward only, once.
                             auto granted = std::make_shared<bool>(false);
                             // The flag is shared because the callback may be copied, and every
                             // copy has to see that the reward was already given.
                             video->Show(std::string(kVideoPlacement),
                                         [weak, granted](bool rewarded)
                                         {
                                             const std::shared_ptr<GameManager> current = weak.lock();
                                             // The flag is set only when the reward really starts:
                                             // a call with false leaves it clear, so a later call
                                             // with true still counts.
                                             if (!rewarded || *granted || current == nullptr)
                                                 return;
                                             *granted = true;
                                             current->SetReward(true);
                                         });
                         });
}

// ---- Observers --------------------------------------------------------------------------------------------

ManagerObserver::ManagerObserver(std::shared_ptr<GameManager> manager) : manager_(std::move(manager))
{
    // The manager is heard from construction on, before the component has an owner or has found
    // its nodes. The callbacks below therefore have to cope with both being null.
    if (manager_ != nullptr)
        manager_->AddHandler(this, 0);
}

ManagerObserver::~ManagerObserver()
{
    // The manager's list holds a bare pointer to this observer, so it must be taken out before the
    // observer goes. The shared manager_ guarantees that the list still exists at this point.
    if (manager_ != nullptr)
        manager_->RemoveHandler(this);
}

// ---- Main component ---------------------------------------------------------------------------------------

RurirodeComponent* RurirodeComponent::Create(std::shared_ptr<GameManager> manager)
{
    // A component without a manager is never made, which is why the methods below use Manager()
    // without checking it.
    if (manager == nullptr)
        return nullptr;
    return Kiln::Initialized(new (std::nothrow) RurirodeComponent(std::move(manager)));
}

// Gathers the nodes, wires the two buttons and shows the first values. A node that the layout
// lacks stays null, and the code that uses it skips that part.
void RurirodeComponent::OnLoad()
{
    kiln::Node* owner = getOwner();
    sessionValue_ = QethGames::Kiln::FindNode(owner, "SessionValText");
    plus_ = QethGames::Kiln::FindNode(owner, "TextPlus");
    cooldown_ = QethGames::Kiln::FindNode(owner, "CooldownLabel");
    energyTimer_ = QethGames::Kiln::FindNode(owner, "EnergyTimerLabel");
    energyTimerPanel_ = QethGames::Kiln::FindNode(owner, "PanelEnergyTimer");
    touch_ = QethGames::Kiln::FindNode(owner, "PanelTouch");
    // The listener finds the component again through its owner at the time of the tap instead of
    // capturing this, so a component that has been removed by then is not called.
    if (auto* take = dynamic_cast<kiln::ui::Widget*>(QethGames::Kiln::FindNode(owner, "ButtonTake")))
        take->addClickEventListener(
            [owner, manager = Manager()](kiln::Ref*)
            {
                // With nothing earned the tap banks nothing: it points at the bag that earns the coins.
                if (manager->GetPendingCoins() < 1)
                    if (auto* self = QethGames::Kiln::GetComponent<RurirodeComponent>(owner))
                        self->PointAtTheBag();
                manager->Bank();
            });
    // Remembered before the first nudge, because PointAtTheBag scales from this value and returns
    // to it.
    if (touch_ != nullptr)
        bagScale_ = touch_->getScale();
    // Any node named PanelTouch can be nudged, but only a RurirodeButton can feed presses to the
    // manager.
    if (auto* button = dynamic_cast<RurirodeButton*>(touch_))
        button->SetManager(Manager());
    UpdateView();
    UpdateTimers();
    // UpdateTimers has already run once above; otherwise the labels would wait for the first
    // interval to show a value.
    owner->schedule([this](float) { UpdateTimers(); }, kTimersInterval, kTimersKey);
    QethGames::Kiln::RunLayoutPass(owner);
}

void RurirodeComponent::onExit()
{
    if (Manager()->GetPendingCoins() >= 1)
        PlayCoinBurst();
    // Leaving the screen banks what is still pending, so coins that were earned but not taken
    // reach the balance and the save.
    Manager()->Bank();
}

void RurirodeComponent::OnPendingChanged(bool banked)
{
    if (banked)
        PlayCoinBurst();
    UpdateView();
}

void RurirodeComponent::OnRewardChanged()
{
    UpdateView();
    // The countdown is set at once here, so a reward that has just started does not show the old
    // value until the next poll.
    UpdateTimers();
}

void RurirodeComponent::OnEnergyChanged()
{
    UpdateView();
}

// Reads everything from the manager again rather than taking the change as an argument, so it can
// be called after any event and more than once. With a click value of 2 and a running multiplier
// of 5, plus_ is given 10.
void RurirodeComponent::UpdateView()
{
    kiln::Node* owner = getOwner();
    if (owner == nullptr)
        return;
    Velmora::KilnStudio::PlayAnimationRecursive(owner,
                                                Manager()->IsRewardActive() ? "Bab_Active" : "Bab_Normal");
    SetInto(plus_, Coins(Manager()->GetClickValue()));
    SetInto(sessionValue_, Coins(Manager()->GetPendingCoins()));
    // The number may have become wider or narrower, so the nodes around it are laid out again.
    if (sessionValue_ != nullptr)
        QethGames::Kiln::RunLayoutPass(sessionValue_->getParent());
    // The panel follows the delay, not the energy. ConsumeEnergy sets the delay before it
    // notifies, so the panel is already shown by the event that reports the empty bar.
    if (energyTimerPanel_ != nullptr)
        energyTimerPanel_->setVisible(Manager()->GetEnergyRestoreSecondsLeft() > 0);
}

void RurirodeComponent::UpdateTimers()
{
    // A countdown that is not running is passed on as -1, which TimeFormatter turns into an empty
    // text.
    SetInto(cooldown_, static_cast<double>(Manager()->GetRewardSecondsLeft()));
    SetInto(energyTimer_, static_cast<double>(Manager()->GetEnergyRestoreSecondsLeft()));
}

void RurirodeComponent::PointAtTheBag()
{
    if (touch_ == nullptr)
        return;
    ++nudges_;
    // A nudge still running is stopped and the scale put back first; otherwise quick taps would
    // leave several nudges pulling at the same scale.
    touch_->stopActionByTag(kNudgeTag);
    touch_->setScale(bagScale_);
    kiln::Vector<kiln::FiniteTimeAction*> pulses;
    for (unsigned pulse = 0; pulse < kPulses; ++pulse)
    {
        // One pulse grows for 40 percent of its time and shrinks back for 60 percent. A bag at
        // scale 0.8 goes to 0.92 and ends at 0.8 again, so the last pulse leaves it as it was
        // found.
        pulses.pushBack(kiln::ScaleTo::create(kPulseSeconds * 0.4f, bagScale_ * 1.15f));
        pulses.pushBack(kiln::ScaleTo::create(kPulseSeconds * 0.6f, bagScale_));
    }
    kiln::Action* nudge = kiln::Sequence::create(pulses);
    if (nudge == nullptr)
        return;
    nudge->setTag(kNudgeTag);
    touch_->runAction(nudge);
}

// Throws coins out around the start marker and gathers them at the stop marker. It only draws: the
// amount banked has no influence on the number of coins.
void RurirodeComponent::PlayCoinBurst()
{
    kiln::Node* owner = getOwner();
    if (owner == nullptr)
        return;
    kiln::Node* root = QethGames::Kiln::GetRoot(owner);
    kiln::Node* start = Kiln::FindMarkedNode(root, {"MoneyParticle", "StartTarget"});
    kiln::Node* stop = Kiln::FindMarkedNode(root, {"MoneyParticle", "StopTarget"});
    if (start == nullptr || stop == nullptr)
        return;
    ++bursts_;
    // The coins become children of the root, so both ends are brought into the root's space,
    // wherever the markers hang in the tree.
    const kiln::Vec2 from = root->convertToNodeSpace(WorldPosition(start));
    const kiln::Vec2 to = root->convertToNodeSpace(WorldPosition(stop));
    QethGames::Utils::UniformDefaultRandomizer random(0.0, 1.0);
    for (int i = 0; i < kBurstCoins; ++i)
    {
        kiln::Sprite* coin = kiln::Sprite::createWithSpriteFrameName("money_no_bg.png");
        if (coin == nullptr)
        {
            logger.warningOnce("the coin burst has no \"money_no_bg.png\"");
            return;
        }
        coin->setAnchorPoint(kiln::Vec2(0.5f, 0.5f));
        coin->setPosition(from);
        root->addChild(coin);
        const double r1 = random.Next();
        const double r2 = random.Next();
        const double r3 = random.Next();
        // The square root spreads the coins evenly over the disc; without it they would crowd
        // around the centre. The radius reaches up to twice the coin's width: with a width of 40
        // and r1 at 0.25 the coin flies 0.5 * 40 * 2 = 40 units.
        const float length = static_cast<float>(std::sqrt(r1)) * coin->getContentSize().width * 2.0f;
        const float angle = static_cast<float>(2.0 * r2 * 3.1415);
        // The scatter is a relative move and the flight after it an absolute one, so the coins
        // part in different directions and still meet at one point. The first takes 0.3 to 0.4
        // seconds, so they arrive slightly apart, and each then removes itself.
        const kiln::Vec2 scatter(length * std::cos(angle), length * std::sin(angle));
        (void)coin->runAction(kiln::Sequence::create(
            kiln::EaseIn::create(kiln::MoveBy::create(static_cast<float>(0.3 + 0.1 * r3), scatter), 0.2f),
            kiln::EaseOut::create(kiln::MoveTo::create(0.7f, to), 0.2f), kiln::RemoveSelf::create()));
    }
}

// ---- Energy bar -------------------------------------------------------------------------------------------

EnergyBarComponent* EnergyBarComponent::Create(std::shared_ptr<GameManager> manager)
{
    if (manager == nullptr)
        return nullptr;
    return Kiln::Initialized(new (std::nothrow) EnergyBarComponent(std::move(manager)));
}

void EnergyBarComponent::OnLoad()
{
    // A Slider node of another type gives null just as a missing one does, and Update then does
    // nothing.
    slider_ = dynamic_cast<kiln::ui::LoadingBar*>(QethGames::Kiln::FindNode(getOwner(), "Slider"));
    if (slider_ != nullptr)
        slider_->setScale9Enabled(true);
    Update();
}

void EnergyBarComponent::Update()
{
    // The bar takes percent: 75 of 150 energy is a fraction of 0.5 and sets 50.
    if (slider_ != nullptr)
        slider_->setPercent(Manager()->GetEnergyFraction() * 100.0f);
}

// ---- Bills ------------------------------------------------------------------------------------------------

MoneyEmitter2* MoneyEmitter2::Create(std::shared_ptr<GameManager> manager,
                                     std::shared_ptr<Vibration::IVibration> vibration)
{
    if (manager == nullptr)
        return nullptr;
    return Kiln::Initialized(new (std::nothrow) MoneyEmitter2(std::move(manager), std::move(vibration)));
}

void MoneyEmitter2::OnLoad()
{
    particle_ = dynamic_cast<kiln::ParticleSystem*>(QethGames::Kiln::FindNode(getOwner(), "Particle"));
    // Emission is held back until the first press; OnClick resumes it.
    if (particle_ != nullptr)
        particle_->pauseEmissions();
}

void MoneyEmitter2::OnClick(bool pressed)
{
    // Stored before Emit is called, because Emit goes by it: a press sends its first bill at once,
    // while a release makes the same call return without one.
    pressed_ = pressed;
    if (particle_ != nullptr)
    {
        if (pressed)
            particle_->resumeEmissions();
        else
            particle_->pauseEmissions();
    }
    Emit();
}

void MoneyEmitter2::Emit()
{
    if (!pressed_)
        return;
    kiln::Node* owner = getOwner();
    // Source and target are searched from the root of the tree, as they need not lie below the
    // emitter's own node. They are looked up for each bill, so no pointer to them is kept between
    // bills.
    kiln::Node* source =
        owner != nullptr ? QethGames::Kiln::FindNode(QethGames::Kiln::GetRoot(owner), "BabloNode") : nullptr;
    kiln::Node* target = owner != nullptr
                             ? QethGames::Kiln::FindNode(QethGames::Kiln::GetRoot(owner), "MoneyEmitter")
                             : nullptr;
    if (source == nullptr || target == nullptr || source->getParent() == nullptr)
        return;
    kiln::Sprite* bill = kiln::Sprite::createWithSpriteFrameName("bm_Bill.png");
    if (bill == nullptr)
    {
        logger.warningOnce("the clicker has no \"bm_Bill.png\"");
        return;
    }
    kiln::Node* parent = source->getParent();
    bill->setScale(0.7f);
    // The bill becomes a sibling of the source, so the source's position can be used without
    // conversion. The order of -1 places it behind siblings of a higher order, among them a source
    // with the default order.
    bill->setPosition(source->getPosition());
    parent->addChild(bill, -1);
    // Static, so the sequence of numbers goes on from bill to bill and is shared between emitters.
    static QethGames::Utils::UniformDefaultRandomizer random(0.0, 1.0);
    // The landing point is spread over the width of the target: with a width of 200 and a random
    // value of 0.25 the bill lands 50 to the right of the target's position. It is then converted,
    // because the bill moves in the space of the source's parent.
    const kiln::Vec2 world =
        WorldPosition(target) +
        kiln::Vec2(static_cast<float>(random.Next()) * target->getContentSize().width, 0.0f);
    const kiln::Vec2 destination = parent->convertToNodeSpace(world);
    (void)bill->runAction(kiln::MoveTo::create(0.5f, destination));
    (void)bill->runAction(kiln::ScaleTo::create(0.5f, 0.1f));
    (void)bill->runAction(kiln::Sequence::create(kiln::DelayTime::create(0.51f), kiln::RemoveSelf::create()));
    // Moving and shrinking run side by side for 0.5 seconds; the removal waits 0.51 so that both
    // have finished. The count and the vibration come last, so a bill that could not be made
    // causes neither.
    ++bills_;
    if (vibration_ != nullptr)
        vibration_->Vibrate();
}

// ---- Job listener -----------------------------------------------------------------------------------------

JobListener* JobListener::Create(std::shared_ptr<Game::IJob> job, std::shared_ptr<Game::Loop> loop)
{
    return Kiln::Initialized(new (std::nothrow) JobListener(std::move(job), std::move(loop)));
}

JobListener::JobListener(std::shared_ptr<Game::IJob> job, std::shared_ptr<Game::Loop> loop)
    : job_(std::move(job)), loop_(std::move(loop))
{
    // The loop stores a bare pointer, which the destructor takes out again; holding the loop
    // shared keeps it there until then.
    if (loop_ != nullptr)
        loop_->AddHandler(this, 1);
}

JobListener::~JobListener()
{
    if (loop_ != nullptr)
        loop_->RemoveHandler(this);
}

void JobListener::OnLoad()
{
    // Notes whether there was still experience to gain when the screen was loaded. A job that was
    // already finished then, or no job at all, never plays the animation.
    jobRunning_ = job_ != nullptr && job_->GetExperienceLeft() > 0;
}

void JobListener::OnNextMonth()
{
    if (!jobRunning_ || job_ == nullptr || job_->GetExperienceLeft() > 0)
        return;
    // Cleared before the animation starts, so the months that follow do not play it again.
    jobRunning_ = false;
    QethGames::Kiln::PlayAnimation(getOwner(), "JobDoneAnim", false);
}

// ---- Button -----------------------------------------------------------------------------------------------

RurirodeButton* RurirodeButton::create()
{
    return Kiln::Initialized(new (std::nothrow) RurirodeButton());
}

bool RurirodeButton::init()
{
    if (!kiln::ui::Widget::init())
        return false;
    setTouchEnabled(true);
    // Touches on the button stay with it and are not passed on to the widgets above it in the
    // tree.
    setPropagateTouchEvents(false);
    return true;
}

bool RurirodeButton::onTouchBegan(kiln::Touch* touch, kiln::Event* event)
{
    // The widget decides first whether the touch is its own; a press it turns down never reaches
    // the manager.
    const bool accepted = kiln::ui::Widget::onTouchBegan(touch, event);
    if (accepted && manager_ != nullptr)
        manager_->SetClick(true);
    return accepted;
}

void RurirodeButton::onTouchMoved(kiln::Touch* touch, kiln::Event* event)
{
    kiln::ui::Widget::onTouchMoved(touch, event);
    // Every move repeats the press. When the empty bar has cut a press off, a finger still held
    // down takes it up again with its first move after the refill. Each repeat also adds the small
    // press mark to the hold time and notifies the handlers.
    if (manager_ != nullptr)
        manager_->SetClick(true);
}

void RurirodeButton::onTouchEnded(kiln::Touch* touch, kiln::Event* event)
{
    kiln::ui::Widget::onTouchEnded(touch, event);
    if (manager_ != nullptr)
        manager_->SetClick(false);
}

void RurirodeButton::onTouchCancelled(kiln::Touch* touch, kiln::Event* event)
{
    kiln::ui::Widget::onTouchCancelled(touch, event);
    // A cancelled touch is treated like a release and pays its click as well. Without this call
    // pressed_ would stay set and the frame tick would go on paying batches with no finger on the
    // button.
    if (manager_ != nullptr)
        manager_->SetClick(false);
}

} // namespace Velmora::RurirodeScene
