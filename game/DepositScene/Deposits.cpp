/*
 * Runs four fixed-term deposits: coins leave the balance on activation and come back with interest
 * once the server time reaches the stored end. The live deposits are built from the saved record
 * at construction and copied back into it by SaveState, so between the two the record can lag
 * behind. An end time of 0 marks an empty deposit throughout, and status, payout and activation
 * all rest on it. Handlers hear of activations, payouts and balance changes.
 */
#include "game/DepositScene/Deposits.h"

#include "framework/System/Calendar.h"
#include "game/Remote/RemoteCalendar.h"
#include "game/Storage/Storage.h"

#include <algorithm>
#include <array>

namespace Velmora::DepositScene
{

namespace
{

// Both tables share the deposit's index: index 2 pays 100 percent after 5 days.
constexpr std::array<int, kDepositCount> kPercents{20, 50, 100, 200};
constexpr std::array<int, kDepositCount> kTerms{1, 3, 5, 7};

bool IsVector(const kiln::Value& value)
{
    return (value.getType() & kiln::Value::KindMask) == kiln::Value::Vector;
}

// Fills only the slots `out` already has, so the caller must size it first. A value that is not a
// vector leaves `out` untouched, a short vector leaves the remaining slots as they were, and an
// unreadable element becomes zero.
template <class T, class Reader>
void ReadEntries(const kiln::ValueMap& dictionary, const char* key, std::vector<T>& out, Reader reader)
{
    const kiln::Value& value = Storage::Get(dictionary, key);
    if (!IsVector(value))
        return;
    const kiln::ValueVector& elements = value.asValueVector();
    for (std::size_t i = 0; i < elements.size() && i < out.size(); ++i)
        out[i] = reader(elements[i]).value_or(T{});
}

} // namespace

int GetPercent(int index)
{
    return index >= 0 && index < kDepositCount ? kPercents[static_cast<std::size_t>(index)] : 0;
}

int GetTermDays(int index)
{
    return index >= 0 && index < kDepositCount ? kTerms[static_cast<std::size_t>(index)] : 0;
}

// Shares outside 0 to 100 are clamped first. For example, 12.5 percent of 999 is 124.875, which
// gives 124.
Coins GetAmountForPercent(float percent, Coins maximum)
{
    const double share = std::clamp(static_cast<double>(percent), 0.0, 100.0) / 100.0;
    return Coins(TruncateToInt64(share * static_cast<double>(RawCoins(maximum))));
}

// The sizes set here are what lets Load store anything, since ReadEntries never grows a vector.
State::State() : coins(kDepositCount, 0), timers(kDepositCount, 0.0) {}

std::shared_ptr<State> State::Load(const kiln::ValueMap& dictionary)
{
    auto state = std::make_shared<State>();
    ReadEntries(dictionary, kCoinsKey, state->coins,
                [](const kiln::Value& value) { return Storage::Read<long long>(value); });
    ReadEntries(dictionary, kTimerKey, state->timers,
                [](const kiln::Value& value) { return Storage::ReadDouble(value); });
    return state;
}

std::shared_ptr<State> State::FromValue(const kiln::Value& value)
{
    if ((value.getType() & kiln::Value::KindMask) == kiln::Value::Map)
        return Load(value.asValueMap());
    return std::make_shared<State>();
}

// Writes the vectors as they stand; the live deposits reach them through Context::SaveState. Other
// keys of the document are left alone.
void State::Save(kiln::ValueMap& document)
{
    kiln::ValueVector savedCoins;
    for (const long long amount : coins)
        savedCoins.push_back(Storage::Write<long long>(amount));
    kiln::ValueVector savedTimers;
    for (const double time : timers)
        savedTimers.emplace_back(time);
    document[kCoinsKey] = std::move(savedCoins);
    document[kTimerKey] = std::move(savedTimers);
}

// Members initialise in declaration order, not in the order written: `balanceRegistration_` comes
// first and copies `balance` before it is moved into `balance_`, and `stateRegistration_` comes
// last because it needs the finished `state_`. Reordering the declarations can break either.
Context::Context(std::shared_ptr<QethGames::System::ICalendar> calendar,
                 std::shared_ptr<RemoteCalendar> remoteCalendar, std::shared_ptr<IBalance> balance,
                 std::shared_ptr<TextContext> text, std::shared_ptr<State> state)
    : balanceRegistration_(balance, this), calendar_(std::move(calendar)),
      remoteCalendar_(std::move(remoteCalendar)), text_(std::move(text)), balance_(std::move(balance)),
      state_(state != nullptr ? std::move(state) : std::make_shared<State>()),
      stateRegistration_(state_, this, 0)
{
    for (int index = 0; index < kDepositCount; ++index)
    {
        auto deposit = std::make_shared<Deposit>();
        const auto slot = static_cast<std::size_t>(index);
        deposit->amount = Coins(slot < state_->coins.size() ? state_->coins[slot] : 0);
        deposit->endTime = slot < state_->timers.size() ? state_->timers[slot] : 0.0;
        // The multiplier is not saved but follows from the index, so a change to the percent table
        // also applies to deposits already running. At index 0, 20 percent gives about 1.2.
        deposit->multiplier = 1.0 + static_cast<double>(static_cast<float>(GetPercent(index)) / 100.0f);
        deposits_.push_back(std::move(deposit));
    }
}

// `balanceRegistration_` is declared first and would be destroyed last, after the handler list
// that OnBalanceChanged uses. Releasing both here ends them while all members still exist.
Context::~Context()
{
    stateRegistration_.Release();
    balanceRegistration_.Release();
}

Coins Context::GetMaxDeposit() const
{
    if (balance_ == nullptr)
        return Coins(0);
    const long long coins = RawCoins(balance_->GetCoins());
    if (coins <= 0)
        return Coins(0);
    // Single precision holds whole numbers exactly only up to 16777216, so for larger balances the
    // limit is approximate. 101 coins allow 70; a single coin gives 0.7, truncated to 0, so no
    // deposit can be started with it.
    const float share = static_cast<float>(coins) * kMaxDepositShare;
    return Coins(TruncateToInt64(static_cast<double>(share)));
}

Context::Refusal Context::ActivateDeposit(int index, Coins amount)
{
    if (!IsValid(index))
        return Refusal::BadIndex;
    // A time of 0 counts as unknown even when the calendar says it is synchronized, because an end
    // time computed from it would be meaningless.
    if (remoteCalendar_ == nullptr || !remoteCalendar_->synchronized || remoteCalendar_->GetTime() == 0)
        return Refusal::NoServerTime;
    Deposit& deposit = *deposits_[static_cast<std::size_t>(index)];
    if (deposit.endTime != 0.0)
        return Refusal::NotEmpty;
    // GetMaxDeposit is 0 without a balance, so amounts of 1 or more fail there too. Past this
    // check the amount is positive, and negating it for the debit cannot overflow.
    if (RawCoins(amount) < 1 || RawCoins(amount) > RawCoins(GetMaxDeposit()) || balance_ == nullptr)
        return Refusal::BadAmount;

    balance_->Add(Coins(-RawCoins(amount)), false, false);
    // Capping the time at half the signed range keeps the conversion valid and leaves room to add
    // the term.
    const auto now = static_cast<long long>(
        std::min<unsigned long long>(remoteCalendar_->GetTime(), std::numeric_limits<long long>::max() / 2));
    // Fallback without a device calendar: the term in blocks of 86400 seconds, so 3 days add
    // 259200. With a calendar, the days are added to the local time instead.
    long long end = now + static_cast<long long>(GetTermDays(index)) * 86400;
    if (calendar_ != nullptr)
    {
        const auto local = calendar_->GetLocalTime(now);
        end =
            calendar_->Add(local, QethGames::System::MakeDuration(QethGames::System::Day, GetTermDays(index)))
                .seconds;
    }
    deposit.endTime = static_cast<double>(end);
    deposit.amount = amount;
    handlers_.Notify([index](IDepositHandler* handler) { handler->OnDepositActivated(index); });
    return Refusal::None;
}

Context::Refusal Context::ConsumeDeposit(int index)
{
    if (!IsValid(index))
        return Refusal::BadIndex;
    // Tested apart from NotDone so the caller can tell a missing server time from a deposit that
    // is still running or empty.
    if (GetStatus(index) == Status::NoServerTime)
        return Refusal::NoServerTime;
    if (GetStatus(index) != Status::Done)
        return Refusal::NotDone;
    Deposit& deposit = *deposits_[static_cast<std::size_t>(index)];
    // Interest is truncated to whole coins: 7 coins at 50 percent make 10.5 and pay 10.
    const Coins payout(TruncateToInt64(deposit.multiplier * static_cast<double>(RawCoins(deposit.amount))));
    // Emptied before the coins are added, so a nested call during the payout finds nothing to
    // collect. The amount stays until the next activation, so OnDepositConsumed handlers can still
    // read it.
    deposit.endTime = 0.0;
    if (balance_ != nullptr)
        balance_->Add(payout, true, false);
    handlers_.Notify([index](IDepositHandler* handler) { handler->OnDepositConsumed(index); });
    return Refusal::None;
}

// Shares the live deposit, not a snapshot: a holder sees later activations and payouts. Null for
// an invalid index.
std::shared_ptr<const Deposit> Context::GetDeposit(int index) const
{
    return IsValid(index) ? deposits_[static_cast<std::size_t>(index)] : nullptr;
}

// The server time is checked first, so without it even an empty or invalid index gives
// NoServerTime. With it, an invalid index reads as Empty.
Status Context::GetStatus(int index) const
{
    if (remoteCalendar_ == nullptr || !remoteCalendar_->synchronized)
        return Status::NoServerTime;
    if (!IsValid(index) || deposits_[static_cast<std::size_t>(index)]->endTime == 0.0)
        return Status::Empty;
    // The end second itself counts as done: with an end of 1000, time 999 is Running and 1000 is
    // Done.
    return GetRemainingSeconds(index) > 0.0 ? Status::Running : Status::Done;
}

double Context::GetRemainingSeconds(int index) const
{
    if (!IsValid(index) || remoteCalendar_ == nullptr)
        return 0.0;
    const double endTime = deposits_[static_cast<std::size_t>(index)]->endTime;
    if (endTime == 0.0)
        return 0.0;
    // The time is converted to double before subtracting, so a passed end gives a negative number,
    // which becomes 0, rather than an unsigned wraparound.
    return std::max(endTime - static_cast<double>(remoteCalendar_->GetTime()), 0.0);
}

// False while the server time is unknown, since no deposit then has the status Done.
bool Context::HasDoneDeposit() const
{
    for (int index = 0; index < kDepositCount; ++index)
        if (GetStatus(index) == Status::Done)
            return true;
    return false;
}

// The largest allowed deposit depends on the coins, so each balance change is passed on for
// handlers to refresh what they show.
void Context::OnBalanceChanged(IBalance& /*balance*/, bool /*handlerFlag*/)
{
    handlers_.Notify([](IDepositHandler* handler) { handler->OnCoinsChanged(); });
}

// The record's vectors are public and may have been resized, so each slot is checked before
// writing.
void Context::SaveState()
{
    for (std::size_t i = 0; i < deposits_.size(); ++i)
    {
        if (i < state_->coins.size())
            state_->coins[i] = RawCoins(deposits_[i]->amount);
        if (i < state_->timers.size())
            state_->timers[i] = deposits_[i]->endTime;
    }
}

} // namespace Velmora::DepositScene
