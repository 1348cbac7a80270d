#pragma once

#include "base/HandlerList.h"
#include "base/HandlerRegistration.h"
#include "engine/base/Value.h"
#include "game/Game/IBalance.h"
#include "game/Quantities/Coins.h"
#include "game/Storage/State.h"

#include <memory>
#include <vector>

namespace QethGames::System
{
class ICalendar;
} // namespace QethGames::System

namespace Velmora
{
class RemoteCalendar;
class TextContext;
} // namespace Velmora

namespace Velmora::DepositScene
{

inline constexpr int kDepositCount = 4;
inline constexpr float kMaxDepositShare = 0.7f;

// Interest in percent and term in days of the deposit at an index; 0 outside 0 to 3.
int GetPercent(int index);
int GetTermDays(int index);

// The dialog's amount for a slider share in percent of the largest amount, truncated.
Coins GetAmountForPercent(float percent, Coins maximum);

struct Deposit
{
    Coins amount{0};
    // Server seconds at which the deposit may be collected; 0 for an empty deposit.
    double endTime = 0.0;
    double multiplier = 1.0;
};

enum class Status
{
    NoServerTime,
    Empty,
    Running,
    Done,
};

class IDepositHandler
{
public:
    virtual ~IDepositHandler() = default;
    virtual void OnDepositActivated(int index) = 0;
    virtual void OnDepositConsumed(int index) = 0;
    virtual void OnCoinsChanged() = 0;
};

// The saved record under "DepositKey": amounts and end times of the four deposits.
class State : public Storage::IState
{
public:
    static constexpr const char* kKey = "DepositKey";
    static constexpr const char* kCoinsKey = "DepositCoinsKey";
    static constexpr const char* kTimerKey = "DepositTimerKey";

    State();
    // From the dictionary under "DepositKey"; unreadable entries are 0, extra entries ignored.
    [[nodiscard]] static std::shared_ptr<State> Load(const kiln::ValueMap& dictionary);
    // Load for a dictionary value, an empty record for any other value.
    [[nodiscard]] static std::shared_ptr<State> FromValue(const kiln::Value& value);

    void Save(kiln::ValueMap& document) override;

    std::vector<long long> coins;
    std::vector<double> timers;
};

// The bank's four deposits of one play-through. Coins move through the balance, times come only from
// the server calendar, and the day arithmetic from the device calendar's local time.
class Context : public IBalanceHandler, public Storage::IStateHandler
{
public:
    enum class Refusal
    {
        None,
        BadIndex,
        NoServerTime,
        NotEmpty,
        NotDone,
        BadAmount,
    };

    Context(std::shared_ptr<QethGames::System::ICalendar> calendar,
            std::shared_ptr<RemoteCalendar> remoteCalendar, std::shared_ptr<IBalance> balance,
            std::shared_ptr<TextContext> text, std::shared_ptr<State> state);
    ~Context() override;
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    // 0.7 of the coins, in single precision, truncated.
    Coins GetMaxDeposit() const;
    // Starts an empty deposit on a known server time with 1 to GetMaxDeposit coins; refuses otherwise.
    Refusal ActivateDeposit(int index, Coins amount);
    // Pays out a done deposit (the payout saturates) and empties it; refuses otherwise.
    Refusal ConsumeDeposit(int index);

    std::shared_ptr<const Deposit> GetDeposit(int index) const;
    Status GetStatus(int index) const;
    // Seconds until a running deposit is done; 0 otherwise.
    double GetRemainingSeconds(int index) const;
    // Whether a deposit is ready to collect.
    bool HasDoneDeposit() const;
    const std::shared_ptr<RemoteCalendar>& GetRemoteCalendar() const { return remoteCalendar_; }
    const std::shared_ptr<TextContext>& GetTextContext() const { return text_; }

    void AddHandler(IDepositHandler* handler, int priority = 0) { handlers_.Add(handler, priority); }
    void RemoveHandler(IDepositHandler* handler) { handlers_.Remove(handler); }

    void OnBalanceChanged(IBalance& balance, bool handlerFlag) override;
    void SaveState() override;

private:
    bool IsValid(int index) const { return index >= 0 && index < kDepositCount; }

    HandlerRegistration<IBalance, IBalanceHandler> balanceRegistration_;
    HandlerList<IDepositHandler> handlers_;
    std::vector<std::shared_ptr<Deposit>> deposits_;
    std::shared_ptr<QethGames::System::ICalendar> calendar_;
    std::shared_ptr<RemoteCalendar> remoteCalendar_;
    std::shared_ptr<TextContext> text_;
    std::shared_ptr<IBalance> balance_;
    std::shared_ptr<State> state_;
    HandlerRegistration<Storage::IState, Storage::IStateHandler> stateRegistration_;
};

} // namespace Velmora::DepositScene
