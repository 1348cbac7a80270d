/*
 * Takes a spin from the choice of its line to its payment. Spin picks the line and uses up a
 * boosted spin, FinishSpin books cashback and offers the line to the triggers, and OnDialogAction
 * pays it, at once or later if a trigger took it over. CollectJackpot pays the jackpot instead.
 * The context holds the boost and jackpot counters and the generator the deck. Settlement lowers
 * spinning_ only for a line with multiplier 0; after a win it stays up until ClearSpinning or
 * Reset.
 */
#include "game/Slots/Game.h"

#include <algorithm>
#include <utility>

#include "game/Game/IBalance.h"
#include "game/Quantities/Coins.h"
#include "game/Slots/GameContext.h"
#include "game/Tutorial/IMainTutorialContext.h"

namespace Velmora::OLSlots
{

namespace
{

// Clamps instead of overflowing: to the minimum when the signs differ, otherwise to the maximum.
long long SaturatingProduct(long long a, long long b)
{
    long long product = 0;
    if (__builtin_mul_overflow(a, b, &product))
        return (a < 0) != (b < 0) ? std::numeric_limits<long long>::min()
                                  : std::numeric_limits<long long>::max();
    return product;
}

} // namespace

Game::Game(std::shared_ptr<GameContext> context, std::shared_ptr<NewLineGenerator> lineGenerator,
           std::vector<Line> boostLines, std::shared_ptr<TutorialV3::ITutorialContext> tutorial)
    : boostLines_(std::move(boostLines)), lineGenerator_(std::move(lineGenerator)),
      context_(std::move(context)), tutorial_(std::move(tutorial)),
      boostActive_(context_ != nullptr && context_->GetBoostCount() > 0)
{
}

void Game::RemoveTrigger(ITriggerHandler* trigger)
{
    triggers_.erase(std::remove(triggers_.begin(), triggers_.end(), trigger), triggers_.end());
}

void Game::SetBet(long long bet)
{
    if (!spinning_)
        bet_ = bet;
}

const Line& Game::Spin()
{
    // Raised before the handlers run, so a SetBet made from OnSpin is ignored while SetStake still
    // works.
    spinning_ = true;
    Notify([](IGameHandler* handler) { handler->OnSpin(); });
    line_ = ChooseLine();
    // Used up only after the choice, because ChooseLine needs the count that still includes this
    // spin.
    if (context_ != nullptr)
        context_->ConsumeBoostSpin();
    return line_;
}

// The boost count runs down, and the spin at which it equals the win step wins. With 5 spins and
// win step 3 the counts are 5, 4, 3, 2, 1: the third spin wins and the others are forced losses,
// unless a jackpot is due.
Line Game::ChooseLine()
{
    if (context_ == nullptr || lineGenerator_ == nullptr)
        return MakeLosingLine();
    // A due jackpot returns before the spin is counted, so the count stays at the due value until
    // the jackpot is collected.
    if (context_->IsJackpotDue())
        return NewLineGenerator::JackpotLine();
    context_->CountJackpotSpin();
    const int boost = context_->GetBoostCount();
    const int winStep = context_->GetWinStep();
    if (winStep == 0)
        return lineGenerator_->NextLine(false);
    if (boost == winStep && !boostLines_.empty())
    {
        // The truncated draw is 0 to 5 and passes for 0 and 5, a third of even draws. It is made
        // only from 25 counted boosted spins on.
        if (context_->GetX2Count() >= 25 && static_cast<int>(6.0 * lineGenerator_->NextUniform()) % 5 == 0)
        {
            context_->ResetX2Count();
            return boostLines_.back();
        }
        const std::size_t n = boostLines_.size();
        // With three lines the draw times 2 truncates to 0 or 1, so the last line comes only from
        // the branch above.
        const auto index =
            static_cast<std::size_t>(lineGenerator_->NextUniform() * static_cast<double>(n - 1));
        return boostLines_[std::min(index, n - 1)];
    }
    if (boost >= 1)
        return lineGenerator_->NextLine(true);
    return lineGenerator_->NextLine(false);
}

void Game::FinishSpin()
{
    if (line_ == nullptr)
        return;
    if (line_->GetMultiplier() == 0)
    {
        // A tenth of the bet, truncated: 55 gives 5 and 9 gives 0.
        cashback_ += TruncateToInt64(static_cast<double>(bet_) * 0.1);
        Notify([](IGameHandler* handler) { handler->OnCashbackChanged(); });
    }
    // A trigger may remove itself while it takes the line: the list is walked from a copy.
    const std::vector<ITriggerHandler*> triggers = triggers_;
    for (ITriggerHandler* trigger : triggers)
        if (!trigger->Trigger(line_))
            return;
    OnDialogAction(false);
}

void Game::OnDialogAction(bool doubled)
{
    if (line_ == nullptr)
        return;
    win_ = SaturatingProduct(SaturatingProduct(doubled ? 2 : 1, line_->GetMultiplier()), bet_);
    if (context_ != nullptr && context_->GetBalance() != nullptr && win_ != 0)
        context_->GetBalance()->Add(Coins(win_), true, true);
    // Local copies keep both notifications on this result even if a handler changes line_ or win_
    // meanwhile.
    const Line line = line_;
    const long long win = win_;
    Notify([&line](IGameHandler* handler) { handler->OnResult(line); });
    Notify([win](IGameHandler* handler) { handler->OnWin(win); });
    EndBoostIfSpent();
    if (line->GetMultiplier() == 0)
        spinning_ = false;
}

void Game::CollectJackpot()
{
    if (context_ == nullptr)
        return;
    // The coins and the jackpot's next stage go into one save.
    Storage::GrantAndSave(
        [this]
        {
            // Read before OnJackpotCollected, which moves the jackpot on to its next stage.
            const long long amount = context_->GetJackpot();
            if (context_->GetBalance() != nullptr)
                context_->GetBalance()->Add(Coins(amount), false, true);
            const Line line = line_;
            Notify([&line](IGameHandler* handler) { handler->OnResult(line); });
            Notify([amount](IGameHandler* handler) { handler->OnWin(amount); });
            EndBoostIfSpent();
            context_->OnJackpotCollected();
        },
        context_->GetSaveNow());
}

// The count reaches 0 already in Spin, but the flag falls only at settlement, so the last boosted
// spin counts as boosted until its line is settled.
void Game::EndBoostIfSpent()
{
    if (boostActive_ && (context_ == nullptr || context_->GetBoostCount() < 1))
    {
        boostActive_ = false;
        Notify([](IGameHandler* handler) { handler->OnBoostChanged(false); });
    }
}

void Game::SetBoost(int spins)
{
    if (context_ == nullptr || spins < 1)
        return;
    const bool tutorialWins = tutorial_ != nullptr &&
                              tutorial_->IsStageRunning(static_cast<TutorialV3::Stage>(kSlotsTutorialStage));
    // Counted from the end: a win step equal to spins makes the first spin win, 1 the last. A draw
    // of 0.5 with 5 spins gives 2 + 1 = 3, the third spin.
    const int winStep =
        tutorialWins
            ? spins
            : std::min(spins, static_cast<int>(
                                  lineGenerator_ != nullptr ? lineGenerator_->NextUniform() * spins : 0.0) +
                                  1);
    context_->StartBoost(spins, winStep);
    boostActive_ = true;
    Notify([](IGameHandler* handler) { handler->OnBoostChanged(true); });
}

void Game::CollectCashback()
{
    const bool paid = context_ != nullptr && context_->GetBalance() != nullptr && cashback_ != 0;
    // Written at once only when coins were paid.
    Storage::GrantAndSave(
        [this, paid]
        {
            if (paid)
                context_->GetBalance()->Add(Coins(cashback_), true, false);
            cashback_ = 0;
            Notify([](IGameHandler* handler) { handler->OnCashbackChanged(); });
        },
        paid ? context_->GetSaveNow() : Storage::SaveNow());
}

void Game::ResetCashback()
{
    cashback_ = 0;
    Notify([](IGameHandler* handler) { handler->OnCashbackChanged(); });
}

void Game::Reset()
{
    ResetCashback();
    boostActive_ = context_ != nullptr && context_->GetBoostCount() > 0;
    spinning_ = false;
    if (lineGenerator_ != nullptr)
        lineGenerator_->Reset();
}

long long Game::GetJackpot() const
{
    return context_ != nullptr ? context_->GetJackpot() : 0;
}

int Game::GetBoostSpins() const
{
    return context_ != nullptr ? context_->GetBoostCount() : 0;
}

bool Game::IsTutorialActive() const
{
    return tutorial_ != nullptr && tutorial_->IsActive();
}

int Game::GetDeckPosition() const
{
    return lineGenerator_ != nullptr ? lineGenerator_->GetDeckPosition() : 0;
}

} // namespace Velmora::OLSlots
