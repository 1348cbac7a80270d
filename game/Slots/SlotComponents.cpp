/*
 * Connects the slot screen's widgets and dialogs to the game, the bets and the ads.
 * AttachRewardedButton and OfferInterstitial are the shared ways to an advertisement, and
 * SetAnimated is the shared way to count a label up. The bet panel redraws from the bet controller
 * on notifications and once a second. The triggers sit in the game while their component is on a
 * node and answer false for a line they have taken over, typically by opening a dialog. The dialog
 * components read their amounts from the game once, at load, and then wait for a press.
 */
#include "game/Slots/SlotComponents.h"

#include <algorithm>
#include <new>
#include <optional>
#include <utility>

#include "engine/2d/ActionInstant.h"
#include "engine/2d/ActionInterval.h"
#include "engine/2d/PropertyActions.h"
#include "engine/base/Log.h"
#include "engine/ui/Text.h"
#include "framework/Kiln/AnimationComponent.h"
#include "framework/Kiln/NodeUtils.h"
#include "game/Ads/AdsContext.h"
#include "game/Ads/IInterstitial.h"
#include "game/Ads/IRewardedVideo.h"
#include "game/Kiln/Creation.h"
#include "game/Kiln/FormatterComponent.h"
#include "game/Scene/Presenter.h"
#include "game/Slots/ApplicationContext.h"
#include "game/Slots/GameContext.h"

namespace Velmora::OLSlots
{

namespace
{

constexpr kiln::Logger logger{"SLOTS"};

using QethGames::Kiln::Find;
using QethGames::Kiln::SetText;

// A label that carries a coin formatter gets the amount through it, and another label gets the
// bare digits.
void ShowCoins(kiln::ui::Text* label, long long amount)
{
    if (auto* formatter = Kiln::FormatterComponent<Coins>::Of(label))
        formatter->Set(Coins(amount));
    else if (label != nullptr)
        label->setString(std::to_string(amount));
}

std::string Signed(const GameContext& context, long long amount)
{
    const ApplicationContext* application = context.GetApplicationContext().get();
    if (application != nullptr && application->signedCoinsFormatter)
        return application->signedCoinsFormatter(Coins(amount));
    // Zero carries no sign: 250 reads "+250", 0 reads "0" and -5 reads "-5".
    return amount >= 1 ? "+" + std::to_string(amount) : std::to_string(amount);
}

// The result dialog on the owner: accepted, then closed; nothing without one.
void AcceptDialog(kiln::Node* owner)
{
    auto* dialog = QethGames::Kiln::GetComponent<Scene::DialogComponent>(owner);
    if (dialog == nullptr)
        return;
    // The result is reported before the close, while the dialog is still open to pass it on. A
    // dialog without a bool result is just closed.
    if (auto* result = dynamic_cast<Scene::DialogComponentWithResult<bool>*>(dialog))
        result->Report(true);
    dialog->Close();
}

} // namespace

// Each press looks the video up again through the weak ads pointer, so the button neither keeps
// the ads alive nor holds on to an old video. The action runs at most once per press, and not at
// all when the video reports no reward or the button has gone by then.
void AttachRewardedButton(kiln::ui::Widget* button, const std::weak_ptr<FullVersion::AdsContext>& ads,
                          std::string_view placement, std::function<void()> action)
{
    if (button == nullptr)
        return;
    // Taken from the button and not from its owner, because the action may use nodes that go away
    // together with the button.
    const std::weak_ptr<QethGames::Kiln::MasterComponent::WeakReferenceHandle> alive =
        QethGames::Kiln::GetWeakReference(button);
    // The placement is copied into a string, since the view passed in may not last until the
    // press.
    button->addClickEventListener(
        [ads, where = std::string(placement), action = std::move(action), alive](kiln::Ref*)
        {
            // The ads are optional and the play-through's, which may be gone.
            std::shared_ptr<Ads::IRewardedVideo> video;
            if (const std::shared_ptr<FullVersion::AdsContext> locked = ads.lock())
                video = locked->GetRewardedVideo();
            if (video == nullptr)
            {
                logger.warningOnce("no rewarded video for {}", where);
                return;
            }
            // One flag per press, held by a shared pointer so that copies of the callback see the
            // same value. A second reward report from the same showing is ignored, while a new
            // press starts with a fresh flag.
            auto granted = std::make_shared<bool>(false);
            video->Show(where,
                        [action, alive, granted](bool rewarded)
                        {
                            // The video may end long after the press, so the button is checked
                            // here and not when the video starts.
                            if (!rewarded || *granted || alive.expired())
                                return;
                            *granted = true;
                            if (action)
                                action();
                        });
        });
}

void OfferInterstitial(const std::weak_ptr<FullVersion::AdsContext>& ads)
{
    // The ads are optional and the play-through's, which may be gone.
    const std::shared_ptr<FullVersion::AdsContext> locked = ads.lock();
    if (locked == nullptr)
        return;
    // The advertisement is skipped when none is ready, so a caller can go on at once and needs no
    // answer.
    if (const std::shared_ptr<Ads::IInterstitial> interstitial = locked->GetInterstitial())
        if (interstitial->IsAvailable())
            interstitial->Show({});
}

// ---- Counting label
// -------------------------------------------------------------------------------------------

template <> void SetAnimated<Coins>(Coins value, kiln::ui::Text* label)
{
    if (label == nullptr)
        return;
    // Counts the label from a first part up to the full value in at most five steps, one for each
    // unit of a small value: 3 shows 1, 2, 3. Negative values count the same way, downwards.
    const long long raw = value.Get();
    // The magnitude in 64 bits: the lowest value has none, and counts as the most steps.
    const long long magnitude =
        raw == std::numeric_limits<long long>::min() ? 5 : std::min(std::abs(raw), 5LL);
    // Zero still takes one step, which writes "0" and avoids a division by zero below.
    const long long steps = magnitude == 0 ? 1 : magnitude;
    kiln::Vector<kiln::FiniteTimeAction*> actions;
    for (long long k = 1; k <= steps; ++k)
    {
        // Each step grows the label for a tenth of a second and then snaps it back with the new
        // number, so five steps take half a second.
        actions.pushBack(kiln::ScaleTo::create(0.1f, 1.1f));
        // Quotient and remainder are scaled apart because raw * k could overflow for large
        // amounts. For 12 in five steps the quotient is 2 and the remainder 2, which shows 2, 4,
        // 7, 9 and 12; the last step gives exactly raw.
        const long long shown = raw / steps * k + raw % steps * k / steps;
        actions.pushBack(kiln::CallFunc::create(
            [label, shown]
            {
                label->setScale(1.0f);
                ShowCoins(label, shown);
            }));
    }
    // A count still running would write its own numbers between the new ones.
    label->stopAllActions();
    (void)label->runAction(kiln::Sequence::create(actions));
}

// ---- Bet panel
// ------------------------------------------------------------------------------------------------

BetPanel* BetPanel::create(std::shared_ptr<BetController> bets, std::shared_ptr<Game> game,
                           std::shared_ptr<Blocker> blocker)
{
    return Kiln::Initialized(new (std::nothrow)
                                 BetPanel(std::move(bets), std::move(game), std::move(blocker)));
}

BetPanel::BetPanel(std::shared_ptr<BetController> bets, std::shared_ptr<Game> game,
                   std::shared_ptr<Blocker> blocker)
    : bets_(std::move(bets)), game_(std::move(game)), blocker_(std::move(blocker))
{
}

BetPanel::~BetPanel() = default;

bool BetPanel::init()
{
    // The three helpers are required here because the listeners and the timer use them unchecked.
    // The registrations come after the checks, so a refused panel is not registered.
    if (!kiln::ui::Widget::init() || bets_ == nullptr || game_ == nullptr || blocker_ == nullptr)
        return false;
    betRegistration_ = HandlerRegistration<BetController, IBetHanlder>(bets_, this);
    gameRegistration_ = HandlerRegistration<Game, IGameHandler>(game_, this);
    return true;
}

void BetPanel::OnLoad()
{
    // The lookups may leave null pointers, and later uses check them, so a layout may lack some of
    // these nodes. They have to come before Refresh, which writes to the label and the minus
    // button.
    betLabel_ = Find<kiln::ui::Text>(this, "BetLabel");
    winLabel_ = Find<kiln::ui::Text>(this, "WinLabel");
    minusButton_ = Find<kiln::ui::Widget>(this, "MinusBtn");
    plusButton_ = Find<kiln::ui::Widget>(this, "PlusBtn");
    maxBetButton_ = Find<kiln::ui::Widget>(this, "MaxBet");
    if (plusButton_ != nullptr)
        plusButton_->addClickEventListener(
            [this](kiln::Ref*)
            {
                // The blocker is asked at each press and not once at load, because it can change
                // while the panel is up.
                if (blocker_->IsActive())
                    return;
                bets_->IncreaseBet();
                // Raising the bet makes room to lower it again, so a minus button that was off
                // comes back on.
                if (minusButton_ != nullptr && !minusButton_->isEnabled())
                    minusButton_->setEnabled(true);
            });
    if (minusButton_ != nullptr)
        minusButton_->addClickEventListener(
            [this](kiln::Ref*)
            {
                if (!blocker_->IsActive())
                    bets_->DecreaseBet();
            });
    if (maxBetButton_ != nullptr)
        maxBetButton_->addClickEventListener(
            [this](kiln::Ref*)
            {
                if (!blocker_->IsActive())
                    bets_->SetMaxBet();
            });
    Refresh(true);
    PlayBoost(game_->IsBoostActive());
    if (winLabel_ != nullptr)
        winLabel_->setString("0");
    // A steady check beside the notifications, so that the label also follows changes that were
    // not announced. It pauses while the blocker is active or the reels run, which keeps the shown
    // bet still during a spin.
    schedule(
        [this](float)
        {
            if (blocker_->IsActive() || game_->IsSpinning())
                return;
            (void)bets_->CheckAffordable();
            // Follows CheckAffordable, so that the label shows the bet as that call leaves it.
            ShowBet();
        },
        1.0f, kUpdateKey);
}

void BetPanel::ShowBet()
{
    ShowCoins(betLabel_, bets_->GetBet());
}

void BetPanel::Refresh(bool first)
{
    // Redraws the bet label and the minus button from the controller. The first call, from OnLoad,
    // differs in one point: without an available bet it writes "0", while later calls leave the
    // last bet on the label.
    if (bets_->HasAvailableBet())
    {
        // During a spin the label keeps its text, though the minus button is still updated.
        if (!game_->IsSpinning())
            ShowBet();
        // 1 is the lowest bet the button leads to: it is on at 2 and off at 1.
        if (minusButton_ != nullptr)
            minusButton_->setEnabled(bets_->GetBet() > 1);
        return;
    }
    if (minusButton_ != nullptr)
        minusButton_->setEnabled(false);
    if (first && betLabel_ != nullptr)
        betLabel_->setString("0");
}

void BetPanel::PlayBoost(bool active)
{
    // The tutorial holds the panel's animation, so changes of the boost are not shown while it
    // runs.
    if (!game_->IsTutorialActive())
        QethGames::Kiln::PlayAnimation(this, active ? "Boost" : "Hide", true);
}

void BetPanel::OnBetChanged(const BetController&)
{
    Refresh(false);
}

void BetPanel::OnAvailabilityChanged(const BetController&)
{
    Refresh(false);
}

void BetPanel::OnBoostChanged(bool active)
{
    PlayBoost(active);
}

void BetPanel::OnResult(const Line&)
{
    Refresh(false);
}

void BetPanel::OnWin(long long amount)
{
    if (winLabel_ == nullptr)
        return;
    if (amount < 1)
    {
        // The running count is stopped first; its remaining steps would write over the "0".
        winLabel_->stopAllActions();
        winLabel_->setString("0");
        return;
    }
    // The count runs on the label itself, and a new win replaces one still counting.
    SetAnimated(Coins(amount), winLabel_);
}

// ---- Jackpot
// --------------------------------------------------------------------------------------------------

JackpotTrigger* JackpotTrigger::Create(std::shared_ptr<Game> game, std::function<void()> open)
{
    return Kiln::Initialized(new (std::nothrow) JackpotTrigger(std::move(game), std::move(open)));
}

JackpotTrigger::JackpotTrigger(std::shared_ptr<Game> game, std::function<void()> open)
    : game_(std::move(game)), open_(std::move(open))
{
}

void JackpotTrigger::onAdd()
{
    // The trigger is known to the game just while the component is on a node. The game keeps a raw
    // pointer, so onRemove has to take it out again, and both need a game to be set.
    Component::onAdd();
    game_->AddTrigger(this);
}

void JackpotTrigger::onRemove()
{
    game_->RemoveTrigger(this);
    Component::onRemove();
}

bool JackpotTrigger::Trigger(const Line& line)
{
    // True lets a missing line or a line without a full row of jackpots pass to whatever comes
    // next.
    if (line == nullptr || !line->IsAll(SlotSymbol::Jackpot))
        return true;
    if (open_)
        open_();
    // The line counts as taken over even when there is no open function to call.
    return false;
}

JackpotComponent* JackpotComponent::Create(std::shared_ptr<GameContext> context,
                                           std::shared_ptr<Scene::Presenter> presenter,
                                           std::shared_ptr<Game> game)
{
    return Kiln::Initialized(new (std::nothrow)
                                 JackpotComponent(std::move(context), std::move(presenter), std::move(game)));
}

JackpotComponent::JackpotComponent(std::shared_ptr<GameContext> context,
                                   std::shared_ptr<Scene::Presenter> presenter, std::shared_ptr<Game> game)
    : context_(std::move(context)), presenter_(std::move(presenter)), game_(std::move(game))
{
}

void JackpotComponent::OnLoad()
{
    kiln::Node* owner = getOwner();
    // The listener captures the owner and not this, since accepting closes the dialog that holds
    // the component.
    if (auto* button = Find<kiln::ui::Widget>(owner, "Button"))
        button->addClickEventListener([owner](kiln::Ref*) { AcceptDialog(owner); });
    // Read once: a jackpot that changes while the dialog is open does not change this text.
    SetText(owner, "CoinsText", Signed(*context_, game_->GetJackpot()));
}

JackpotTextComponent* JackpotTextComponent::Create(std::shared_ptr<JackpotContext> jackpot)
{
    return Kiln::Initialized(new (std::nothrow) JackpotTextComponent(std::move(jackpot)));
}

JackpotTextComponent::JackpotTextComponent(std::shared_ptr<JackpotContext> jackpot)
    : jackpot_(std::move(jackpot))
{
    // Registered from construction to destruction, not just while on a node. That is why Refresh
    // checks for an owner, and the shared pointer keeps the context alive for the removal in the
    // destructor.
    if (jackpot_ != nullptr)
        jackpot_->AddHandler(this);
}

JackpotTextComponent::~JackpotTextComponent()
{
    if (jackpot_ != nullptr)
        jackpot_->RemoveHandler(this);
}

void JackpotTextComponent::Refresh()
{
    kiln::Node* owner = getOwner();
    if (owner == nullptr)
        return;
    // The amount is written through a coin formatter on "JackpotText". With another kind of
    // formatter, or none, the text stays as it is.
    if (auto* formatter =
            Kiln::Details::FormatterComponent::Of(QethGames::Kiln::FindNode(owner, "JackpotText")))
        if (auto* coins = dynamic_cast<Kiln::FormatterComponent<Coins>*>(formatter))
            coins->Set(Coins(jackpot_->GetAmount()));
    // The new amount may be wider or narrower than the old one, so the layout is run after the
    // text is set.
    QethGames::Kiln::RunLayoutPass(owner);
}

// ---- Double win
// -----------------------------------------------------------------------------------------------

WinX2TriggerComponent* WinX2TriggerComponent::Create(FullVersion::Required<GameContext> context,
                                                     std::shared_ptr<Game> game,
                                                     std::shared_ptr<FullVersion::AdsContext> ads,
                                                     std::function<bool()> offer)
{
    return Kiln::Initialized(new (std::nothrow) WinX2TriggerComponent(std::move(context), std::move(game),
                                                                      std::move(ads), std::move(offer)));
}

// Members are initialized in the order of their declaration, so balance_ has to be declared before
// context_: it reads the parameter that context_ then moves from.
WinX2TriggerComponent::WinX2TriggerComponent(FullVersion::Required<GameContext> context,
                                             std::shared_ptr<Game> game,
                                             std::shared_ptr<FullVersion::AdsContext> ads,
                                             std::function<bool()> offer)
    : ads_(std::move(ads)), balance_(context->GetBalance()), context_(std::move(context)),
      game_(std::move(game)), offer_(std::move(offer))
{
}

void WinX2TriggerComponent::onAdd()
{
    // Same pairing as in JackpotTrigger: the game holds a raw pointer between onAdd and onRemove.
    Component::onAdd();
    game_->AddTrigger(this);
}

void WinX2TriggerComponent::onRemove()
{
    game_->RemoveTrigger(this);
    Component::onRemove();
}

bool WinX2TriggerComponent::Trigger(const Line& line)
{
    // A line without a winning multiplier has nothing to double.
    if (line == nullptr || line->GetMultiplier() < 1)
        return true;
    // Offers the doubling for wins within a band around the highest bet. Both bounds belong to the
    // band: a win of exactly kLowFactor or kHighFactor times the limit is still offered.
    const long long win = game_->GetBet() * line->GetMultiplier();
    const std::shared_ptr<IBetPolicy> policy = context_->GetBetPolicy();
    // Without a policy the limit is 0, and the check below then refuses the offer instead of
    // letting a band of zero width decide.
    const long long limit = policy != nullptr ? policy->GetMaxBet() : 0;
    if (limit < 1 || win < kLowFactor * limit || win > kHighFactor * limit)
        return true;
    // The line is taken over just when the offer function exists and says it made the offer; a
    // refusal lets the line go on.
    return !(offer_ && offer_());
}

X2DialogComponent* X2DialogComponent::Create(std::shared_ptr<GameContext> context, std::shared_ptr<Game> game,
                                             std::shared_ptr<FullVersion::AdsContext> ads,
                                             std::shared_ptr<Scene::Presenter> presenter)
{
    return Kiln::Initialized(new (std::nothrow) X2DialogComponent(std::move(context), std::move(game),
                                                                  std::move(ads), std::move(presenter)));
}

X2DialogComponent::X2DialogComponent(std::shared_ptr<GameContext> context, std::shared_ptr<Game> game,
                                     std::shared_ptr<FullVersion::AdsContext> ads,
                                     std::shared_ptr<Scene::Presenter> presenter)
    : context_(std::move(context)), ads_(std::move(ads)), presenter_(std::move(presenter)),
      game_(std::move(game))
{
}

void X2DialogComponent::OnLoad()
{
    kiln::Node* owner = getOwner();
    const Line& line = game_->GetLine();
    // Computes the win as WinX2TriggerComponent does, from the bet and the multiplier, so the
    // dialog and the trigger agree. Without a line the win is 0.
    const long long win = line != nullptr ? game_->GetBet() * line->GetMultiplier() : 0;
    SetText(owner, "CoinsText", Signed(*context_, win));
    // "CoinsText" has the win and "PriceLabel" the doubled one: with the plain fallback a bet of
    // 10 and a multiplier of 5 give "+50" and "+100".
    SetText(owner, "PriceLabel", Signed(*context_, 2 * win));
    // The reward merely accepts the dialog; the result true tells whoever opened it, and no coins
    // are paid here.
    AttachRewardedButton(Find<kiln::ui::Widget>(owner, "Button"), ads_, kX2Placement,
                         [owner] { AcceptDialog(owner); });
}

// ---- Cashback
// -------------------------------------------------------------------------------------------------

SlotCashbackComponent* SlotCashbackComponent::Create(std::shared_ptr<GameContext> context,
                                                     std::shared_ptr<Game> game,
                                                     std::shared_ptr<FullVersion::AdsContext> ads,
                                                     std::shared_ptr<Scene::Presenter> presenter,
                                                     bool closing, std::function<void()> closeAction)
{
    return Kiln::Initialized(new (std::nothrow) SlotCashbackComponent(std::move(context), std::move(game),
                                                                      std::move(ads), std::move(presenter),
                                                                      closing, std::move(closeAction)));
}

SlotCashbackComponent::SlotCashbackComponent(std::shared_ptr<GameContext> context, std::shared_ptr<Game> game,
                                             std::shared_ptr<FullVersion::AdsContext> ads,
                                             std::shared_ptr<Scene::Presenter> presenter, bool closing,
                                             std::function<void()> closeAction)
    : context_(std::move(context)), ads_(std::move(ads)), closeAction_(std::move(closeAction)),
      presenter_(std::move(presenter)), closing_(closing), game_(std::move(game))
{
}

void SlotCashbackComponent::OnLoad()
{
    kiln::Node* owner = getOwner();
    // The amount is read here, before either button can change it.
    SetText(owner, "CoinsText", Signed(*context_, game_->GetCashback()));
    // Everything a press needs is copied: the press may close the dialog that owns this component.
    const auto finish = [presenter = std::weak_ptr<Scene::Presenter>(presenter_),
                         ads = std::weak_ptr<FullVersion::AdsContext>(ads_),
                         leave = closing_ ? closeAction_ : std::function<void()>()](bool collected)
    {
        // The dialogs close first, so that the interstitial and the leave function do not run
        // beneath an open one. If the presenter is gone, the later steps still run.
        if (const std::shared_ptr<Scene::Presenter> locked = presenter.lock())
            locked->CloseAll();
        // A player who watched the video for the cashback is spared a second advertisement.
        if (!collected)
            OfferInterstitial(ads);
        // Set just when the dialog was opened on the way out of the slots; otherwise finish ends
        // with the dialogs closed.
        if (leave)
            leave();
    };
    AttachRewardedButton(Find<kiln::ui::Widget>(owner, "Button"), ads_, kCashbackPlacement,
                         [game = std::weak_ptr<Game>(game_), finish]
                         {
                             // The cashback is collected before finish, because the leave function
                             // may end the game. If the game is gone already, nothing is collected
                             // and the dialogs still close.
                             if (const std::shared_ptr<Game> locked = game.lock())
                                 locked->CollectCashback();
                             finish(true);
                         });
    // Closing forgoes the cashback: it is not collected, and an interstitial is offered instead.
    if (auto* close = Find<kiln::ui::Widget>(owner, "CloseButton"))
        close->addClickEventListener([finish](kiln::Ref*) { finish(false); });
}

} // namespace Velmora::OLSlots
