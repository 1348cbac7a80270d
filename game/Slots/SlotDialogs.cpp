/*
 * Decides which spun lines open a dialog, then builds the double-win, jackpot and cashback dialogs
 * and passes the player's answer back to the game. The two triggers register with the game while
 * attached to a node; they answer false once they have taken a line over and true otherwise. The
 * double-win and jackpot dialogs share the session's awaitingResult flag, raised before the dialog
 * is built and lowered by the result callback, or by a fallback when nothing could be opened. The
 * cashback dialog leaves that flag alone and lets its buttons do the work.
 */
#include "game/Slots/SlotDialogs.h"

#include <new>
#include <optional>
#include <string>
#include <utility>

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "framework/Kiln/NodeUtils.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/Ads/IInterstitial.h"
#include "game/Ads/IRewardedVideo.h"
#include "game/Kiln/Creation.h"
#include "game/Scene/Dialogs.h"
#include "game/Scene/PresentableNode.h"
#include "game/Scene/Presenter.h"
#include "game/Slots/Bets.h"
#include "game/Slots/SlotScreen.h"

namespace Velmora::OLSlots
{

namespace
{

constexpr kiln::Logger logger{"SLOTS"};

using ResultDialog = Scene::DialogComponentWithResult<bool>;

// Amounts of 1 or more with a plus sign.
std::string Signed(const Session& session, long long amount)
{
    // Without a coin formatter in the session the plain digits are used: 1500 becomes "+1500", 0
    // stays "0" and -20 stays "-20".
    const std::string text = session.coins ? session.coins(amount) : std::to_string(amount);
    return amount >= 1 ? "+" + text : text;
}

void SetText(kiln::Node* root, std::string_view name, const std::string& text)
{
    // A missing node, or one that is not a text, fails the cast and the label is skipped.
    if (auto* label = dynamic_cast<kiln::ui::Text*>(QethGames::Kiln::FindNode(root, name)))
        label->setString(text);
}

// Accepts the dialog on the root and closes it.
void Accept(kiln::Node* root)
{
    if (auto* dialog =
            dynamic_cast<ResultDialog*>(QethGames::Kiln::GetComponent<Scene::DialogComponent>(root)))
    {
        // Report comes before Close, so the answer is already given when the dialog goes away.
        dialog->Report(true);
        dialog->Close();
    }
}

// The result dialog's layout on a loader of its own, shown with its result callback; null when it cannot
// be shown (nothing is then reported).
Scene::PresentableNode* OpenResultDialog(const std::shared_ptr<Scene::Presenter>& presenter,
                                         const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader,
                                         std::string_view name, std::string_view layout,
                                         ResultDialog::ResultCallback result)
{
    // Holds the dialog until the root has taken it as a component; an early return below drops
    // this reference again.
    kiln::RefPtr<ResultDialog> dialog(ResultDialog::Create(presenter, std::string(name)));
    KILN_CHECK_RETURN(dialog != nullptr, nullptr, logger, "the slot dialog {} could not be made", name);
    // The binder captures the dialog by reference, so it is valid only during this call.
    Scene::PresentableNode* root =
        Scene::LoadDialogLayout(presenter, loader, layout,
                                [&](const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& child)
                                { Scene::DialogContext::BindNodeLoader(dialog.get(), child); });
    KILN_CHECK_RETURN(root != nullptr, nullptr, logger, "the slot dialog {} could not be loaded", layout);
    (void)root->addComponent(dialog.get());
    // Reached only after both checks: on a null return the callback never runs, and the caller
    // must lower the flag and settle the game itself. It is set before Show so that no answer can
    // come without a receiver.
    dialog->SetResultCallback(std::move(result));
    dialog->Show();
    return root;
}

// An interstitial when one may be shown now.
void OfferInterstitial(const std::weak_ptr<Ads::IInterstitial>& weak)
{
    if (const std::shared_ptr<Ads::IInterstitial> interstitial = weak.lock())
        if (interstitial->IsAvailable())
            interstitial->Show({});
}

} // namespace

// ---- Triggers -------------------------------------------------------------------------------------------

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
    Component::onAdd();
    // Needs no null check, because init() answers false without a game. The game is handed a plain
    // pointer, which onRemove has to take back.
    game_->AddTrigger(this);
}

void JackpotTrigger::onRemove()
{
    game_->RemoveTrigger(this);
    Component::onRemove();
}

bool JackpotTrigger::Trigger(const Line& line)
{
    if (line == nullptr || !line->IsAll(SlotSymbol::Jackpot))
        return true;
    if (open_)
        open_();
    return false;
}

WinX2TriggerComponent* WinX2TriggerComponent::Create(std::shared_ptr<Session> session,
                                                     std::function<bool()> offer)
{
    return Kiln::Initialized(new (std::nothrow) WinX2TriggerComponent(std::move(session), std::move(offer)));
}

WinX2TriggerComponent::WinX2TriggerComponent(std::shared_ptr<Session> session, std::function<bool()> offer)
    : session_(std::move(session)), offer_(std::move(offer))
{
}

bool WinX2TriggerComponent::init()
{
    // onAdd, onRemove and Trigger dereference both pointers without checking them again.
    return session_ != nullptr && session_->game != nullptr;
}

void WinX2TriggerComponent::onAdd()
{
    Component::onAdd();
    session_->game->AddTrigger(this);
}

void WinX2TriggerComponent::onRemove()
{
    session_->game->RemoveTrigger(this);
    Component::onRemove();
}

bool WinX2TriggerComponent::Trigger(const Line& line)
{
    // A missing line or one that pays nothing is passed on.
    if (line == nullptr || line->GetMultiplier() < 1)
        return true;
    const long long win = session_->game->GetBet() * line->GetMultiplier();
    const long long limit = session_->betPolicy != nullptr ? session_->betPolicy->GetMaxBet() : 0;
    // A missing bet policy gives a limit of 0 and so no offer. With a limit of 100 and factors 3
    // and 10, wins from 300 to 1000 qualify: a bet of 50 at multiplier 6 makes 300 and is offered,
    // at multiplier 5 it makes 250 and is not.
    if (limit < 1 || win < kLowFactor * limit || win > kHighFactor * limit)
        return true;
    // The line counts as taken only if the offer reports an opened dialog; with no offer, or a
    // failed one, the answer is true.
    return !(offer_ && offer_());
}

// ---- Dialogs --------------------------------------------------------------------------------------------

SlotDialogs::SlotDialogs(std::shared_ptr<Session> session, std::shared_ptr<Scene::Presenter> presenter,
                         std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader,
                         std::function<void()> leave)
    : session_(std::move(session)), presenter_(std::move(presenter)), loader_(std::move(loader)),
      leave_(std::move(leave))
{
}

bool SlotDialogs::CreateWinX2Dialog() const
{
    const std::shared_ptr<Game> game = session_->game;
    *session_->awaitingResult = true;
    Scene::PresentableNode* root = OpenResultDialog(
        presenter_, loader_, "SlotWinX2Dialog", kX2Layout,
        [game, awaiting = session_->awaitingResult,
         ads = std::weak_ptr<Ads::IInterstitial>(session_->interstitial)](std::optional<bool> result)
        {
            *awaiting = false;
            // A dialog closed without an answer counts as declined. The interstitial follows only
            // a refusal, since accepting already took a rewarded video.
            const bool accepted = result.value_or(false);
            game->OnDialogAction(accepted);
            if (!accepted)
                OfferInterstitial(ads);
        });
    if (root == nullptr)
    {
        *session_->awaitingResult = false;
        // No callback will come, so the win is settled here as declined, after the flag has been
        // lowered as in the callback.
        game->OnDialogAction(false);
        return false;
    }
    const Line& line = game->GetLine();
    // A bet of 20 at multiplier 50 gives 1000, so the labels show 1000 and 2000; without a line
    // both amounts are 0.
    const long long win = line != nullptr ? game->GetBet() * line->GetMultiplier() : 0;
    SetText(root, "CoinsText", Signed(*session_, win));
    SetText(root, "PriceLabel", Signed(*session_, 2 * win));
    if (auto* button = dynamic_cast<kiln::ui::Widget*>(QethGames::Kiln::FindNode(root, "Button")))
        button->addClickEventListener(
            [video = session_->rewardedVideo, root](kiln::Ref*)
            {
                if (video == nullptr)
                {
                    logger.warningOnce("no rewarded video for the double win");
                    return;
                }
                // The video can outlast the dialog, and root is a plain pointer, so its reward is
                // honoured only while this handle has not expired.
                const std::weak_ptr<QethGames::Kiln::MasterComponent::WeakReferenceHandle> alive =
                    QethGames::Kiln::GetWeakReference(root);
                video->Show(std::string(kX2Placement),
                            [root, alive](bool rewarded)
                            {
                                if (rewarded && !alive.expired())
                                    Accept(root);
                            });
            });
    return true;
}

bool SlotDialogs::CreateJackpotDialog() const
{
    const std::shared_ptr<Game> game = session_->game;
    *session_->awaitingResult = true;
    // The answer is ignored: the jackpot is collected however the dialog ends, provided the game
    // still exists. The callback holds the game weakly and does not prolong its life.
    Scene::PresentableNode* root = OpenResultDialog(
        presenter_, loader_, "SlotJackpotDialog", kJackpotLayout,
        [weak = std::weak_ptr<Game>(game), awaiting = session_->awaitingResult](std::optional<bool>)
        {
            *awaiting = false;
            if (const std::shared_ptr<Game> locked = weak.lock())
                locked->CollectJackpot();
        });
    if (root == nullptr)
    {
        *session_->awaitingResult = false;
        // The jackpot is paid even when its dialog cannot be shown.
        game->CollectJackpot();
        return false;
    }
    SetText(root, "CoinsText", Signed(*session_, game->GetJackpot()));
    if (auto* button = dynamic_cast<kiln::ui::Widget*>(QethGames::Kiln::FindNode(root, "Button")))
        button->addClickEventListener([root](kiln::Ref*) { Accept(root); });
    return true;
}

// Returns whether the dialog was shown. On failure nothing is collected and the leave action does
// not run, so the caller has to handle that case.
bool SlotDialogs::CreateCashbackDialog(bool closing) const
{
    kiln::RefPtr<Scene::DialogComponent> dialog(
        Scene::DialogComponent::Create(presenter_, "SlotCashbackDialog"));
    KILN_CHECK_RETURN(dialog != nullptr, false, logger, "the slot cashback dialog could not be made");
    const std::shared_ptr<Game> game = session_->game;
    // Stays empty when the player is not leaving, which makes the last step of finish do nothing.
    const std::function<void()> leave = closing ? leave_ : std::function<void()>();
    const std::weak_ptr<Scene::Presenter> presenter = presenter_;
    // "CloseButton" offers an interstitial first; both ways close every dialog, then leave when closing.
    const auto finish = [presenter, leave](bool collected, const std::weak_ptr<Ads::IInterstitial>& ads)
    {
        // Dialogs close first, then the interstitial is offered if nothing was collected, and
        // leaving comes last.
        if (const std::shared_ptr<Scene::Presenter> locked = presenter.lock())
            locked->CloseAll();
        if (!collected)
            OfferInterstitial(ads);
        if (leave)
            leave();
    };
    const std::weak_ptr<Ads::IInterstitial> ads = session_->interstitial;
    Scene::PresentableNode* root = Scene::LoadDialogLayout(
        presenter_, loader_, kCashbackLayout,
        [&](const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& child)
        {
            Scene::DialogContext::BindNodeLoader(dialog.get(), child);
            child->RegisterHandler<kiln::ui::Widget>(
                "CloseButton", [finish, ads](kiln::ui::Widget* button, std::string_view, std::string_view)
                { button->addClickEventListener([finish, ads](kiln::Ref*) { finish(false, ads); }); });
        });
    KILN_CHECK_RETURN(root != nullptr, false, logger, "the slot dialog {} could not be loaded",
                      kCashbackLayout);
    (void)root->addComponent(dialog.get());
    SetText(root, "CoinsText", Signed(*session_, game->GetCashback()));
    if (auto* button = dynamic_cast<kiln::ui::Widget*>(QethGames::Kiln::FindNode(root, "Button")))
        button->addClickEventListener(
            [video = session_->rewardedVideo, weak = std::weak_ptr<Game>(game), finish, ads](kiln::Ref*)
            {
                if (video == nullptr)
                {
                    logger.warningOnce("no rewarded video for the cashback");
                    return;
                }
                video->Show(std::string(kCashbackPlacement),
                            [weak, finish, ads](bool rewarded)
                            {
                                // A video without a reward leaves the dialog open, so the button
                                // can be pressed again. The cashback is collected before finish,
                                // which closes the dialogs and may leave the game.
                                const std::shared_ptr<Game> locked = weak.lock();
                                if (!rewarded || locked == nullptr)
                                    return;
                                locked->CollectCashback();
                                finish(true, ads);
                            });
            });
    // Shown last, once the label and both buttons are ready.
    dialog->Show();
    return true;
}

} // namespace Velmora::OLSlots
