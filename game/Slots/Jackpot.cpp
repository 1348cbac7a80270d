/*
 * Tracks the jackpot's stage, amount and counted spins, and feeds it from the coin account's
 * payments. Spins bring a stage to its due count, payments raise only the amount, and NextStage
 * drops the growth and starts from the next table amount.
 */
#include "game/Slots/Jackpot.h"

#include <limits>
#include <utility>

#include "game/Quantities/Coins.h"

namespace Velmora::OLSlots
{

const std::vector<JackpotStage>& GetJackpotStages()
{
    static const std::vector<JackpotStage> stages = {
        {2500, 30}, {100000, 10000}, {1000000, 10000}, {100000000, 1000000}, {100000000, -1},
    };
    return stages;
}

JackpotContext::JackpotContext(std::vector<JackpotStage> stages, long long amount, long long spins, int stage)
    : amount_(amount), stages_(std::move(stages)), spins_(spins < 0 ? 0 : spins), stage_(stage)
{
    // A stage outside the table also clears the stored amount, so the next test fills in stage
    // 0's. An empty table leaves it at 0, and IsDue answers false.
    if (stage_ < 0 || static_cast<std::size_t>(stage_) >= stages_.size())
    {
        stage_ = 0;
        spins_ = 0;
        amount_ = 0;
    }
    if (amount_ <= 0 && !stages_.empty())
        amount_ = stages_[static_cast<std::size_t>(stage_)].amount;
}

// Equality suffices because the game stops counting once the jackpot is due. The last stage's -1
// never matches, as the count is never negative.
bool JackpotContext::IsDue() const
{
    return stage_ >= 0 && static_cast<std::size_t>(stage_) < stages_.size() &&
           spins_ == stages_[static_cast<std::size_t>(stage_)].spins;
}

void JackpotContext::CountSpin()
{
    if (spins_ < std::numeric_limits<long long>::max())
        ++spins_;
    Notify();
}

void JackpotContext::Add(long long coins)
{
    // Tests the room left before adding, so the sum stops at the maximum instead of overflowing.
    amount_ = coins > 0 && amount_ > std::numeric_limits<long long>::max() - coins
                  ? std::numeric_limits<long long>::max()
                  : amount_ + coins;
}

void JackpotContext::NextStage()
{
    if (static_cast<std::size_t>(stage_) + 1 < stages_.size())
    {
        ++stage_;
        amount_ = stages_[static_cast<std::size_t>(stage_)].amount;
        spins_ = 0;
    }
    Notify();
}

void JackpotContext::Notify()
{
    handlers_.Notify([](IJackpotContextHandler* handler) { handler->OnJackpotChanged(); });
}

JackpotBalanceComponent::JackpotBalanceComponent(std::shared_ptr<IBalance> balance,
                                                 std::shared_ptr<JackpotContext> jackpot)
    : balance_(std::move(balance)), jackpot_(std::move(jackpot))
{
    // The balance gets a plain pointer to this object, so the destructor must take it back.
    if (balance_ != nullptr)
        balance_->AddPayHandler(this);
}

JackpotBalanceComponent::~JackpotBalanceComponent()
{
    if (balance_ != nullptr)
        balance_->RemovePayHandler(this);
}

void JackpotBalanceComponent::OnPay(Coins amount)
{
    // Payments arrive as negative amounts: -250 gives 2.5, truncated to 2. Less than 100 coins
    // adds nothing, and a positive amount gives a negative growth that is dropped.
    const long long growth = TruncateToInt64(static_cast<double>(amount.Get()) * -0.01);
    if (growth >= 1 && jackpot_ != nullptr)
        jackpot_->Add(growth);
}

} // namespace Velmora::OLSlots
