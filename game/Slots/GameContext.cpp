/*
 * Keeps working copies of the slot counters between the mini-game record and the game. The
 * constructor loads them and refills the boost allowance if the cooldown is over; the game then
 * changes only the copies, and SaveState writes them back. A counter added here must be both
 * loaded and written back, or it is lost with the context.
 */
#include "game/Slots/GameContext.h"

#include <cmath>
#include <utility>

#include "framework/System/Calendar.h"
#include "game/FullVersion/MinigameState.h"
#include "game/Quantities/Coins.h"
#include "game/Slots/Jackpot.h"

namespace Velmora::OLSlots
{

// A null record is replaced by a fresh one, so record_ can be used without a check. The body must
// create jackpot_, which SaveState reads unconditionally.
GameContext::GameContext(std::shared_ptr<QethGames::System::ICalendar> calendar,
                         std::shared_ptr<FullVersion::MinigameState> record,
                         std::shared_ptr<IBalance> balance, JackpotReport onJackpot,
                         std::shared_ptr<ApplicationContext> application, WinFormatter winFormatter)
    : calendar_(std::move(calendar)),
      record_(record != nullptr ? std::move(record) : std::make_shared<FullVersion::MinigameState>()),
      balance_(std::move(balance)), onJackpot_(std::move(onJackpot)), application_(std::move(application)),
      winFormatter_(std::move(winFormatter)), registration_(record_, this)
{
    slotBoostCount_ = record_->slotBoostCount;
    slotWinStep_ = record_->slotWinStep;
    slotAdsCount_ = record_->slotAdsCount;
    x2Count_ = record_->x2Count;
    slotCooldownTime_ = record_->slotCooldownTime;
    jackpot_ = std::make_shared<JackpotContext>(GetJackpotStages(), record_->jackpot3Balance,
                                                record_->jackpot3Spins, record_->jackpot3Index);
    // The only place the allowance refills: a cooldown that ends while this context lives takes
    // effect when the next one is built.
    if (calendar_ != nullptr && calendar_->Now() >= CooldownEnd())
        slotAdsCount_ = kBoostsPerCooldown;
}

GameContext::~GameContext()
{
    SaveState();
}

void GameContext::SaveState()
{
    record_->slotBoostCount = slotBoostCount_;
    record_->slotWinStep = slotWinStep_;
    record_->slotAdsCount = slotAdsCount_;
    record_->x2Count = x2Count_;
    record_->slotCooldownTime = slotCooldownTime_;
    record_->jackpot3Balance = jackpot_->GetAmount();
    record_->jackpot3Spins = jackpot_->GetSpins();
    record_->jackpot3Index = jackpot_->GetStage();
}

// Twelve hours after the last boost started; a negative stored time counts as 0. It uses calendar_
// unchecked, so callers test it for null first.
long long GameContext::CooldownEnd() const
{
    const long long start = TruncateToInt64(slotCooldownTime_ > 0.0 ? slotCooldownTime_ : 0.0);
    const QethGames::System::DateTime last = calendar_->GetDateTime(start, true);
    return calendar_->Add(last, QethGames::System::MakeDuration(QethGames::System::Hour, kCooldownHours))
        .seconds;
}

double GameContext::GetCooldownLeft() const
{
    if (calendar_ == nullptr)
        return 0.0;
    const long long left = CooldownEnd() - calendar_->Now();
    return left > 0 ? static_cast<double>(left) : 0.0;
}

// Replaces what is left of a running boost. Each start also restarts the cooldown: boosts at 10:00
// and 15:00 put its end at 03:00.
void GameContext::StartBoost(int spins, int winStep)
{
    slotBoostCount_ = spins;
    slotWinStep_ = winStep;
    --slotAdsCount_;
    if (calendar_ != nullptr)
        slotCooldownTime_ = static_cast<double>(calendar_->Now());
}

// Besides using up the spin, it adds to the count that ChooseLine compares with 25. That count
// runs on across boosts until ResetX2Count.
void GameContext::ConsumeBoostSpin()
{
    if (slotBoostCount_ < 1)
        return;
    --slotBoostCount_;
    ++x2Count_;
}

bool GameContext::IsJackpotDue() const
{
    return jackpot_->IsDue();
}

void GameContext::CountJackpotSpin()
{
    jackpot_->CountSpin();
}

long long GameContext::GetJackpot() const
{
    return jackpot_->GetAmount();
}

void GameContext::OnJackpotCollected()
{
    // The report has to come first, since NextStage replaces the amount won.
    if (onJackpot_)
        onJackpot_(jackpot_->GetAmount());
    jackpot_->NextStage();
}

} // namespace Velmora::OLSlots
