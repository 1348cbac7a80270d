#pragma once

// The stake on the slot machine: a coin amount moved in salary-based steps between 1 coin and the active
// policy's maximum, never above the coins held; paid when a spin starts. Main thread only.

#include <memory>

#include "base/HandlerList.h"
#include "game/Game/IBalance.h"
#include "game/Game/Income.h"
#include "game/Slots/Game.h"

namespace Velmora::OLSlots
{

class IBetPolicy;
class BetController;

class IPolicyHandler
{
public:
    virtual ~IPolicyHandler() = default;
    virtual void OnPolicyChanged(const IBetPolicy& policy) = 0;
};

class IBetPolicy
{
public:
    virtual ~IBetPolicy() = default;
    virtual long long GetStep() const = 0;
    virtual long long GetDefaultBet() const = 0;
    virtual long long GetMaxBet() const = 0;
    virtual void AddHandler(IPolicyHandler* handler) = 0;
    virtual void RemoveHandler(IPolicyHandler* handler) = 0;
};

class IBetHanlder
{
public:
    virtual ~IBetHanlder() = default;
    virtual void OnBetChanged(const BetController& controller) = 0;
    virtual void OnAvailabilityChanged(const BetController& controller) = 0;
};

// Step 5% and default 10% of the salary; maximum the salary (times `maxFactor`: 2 during a boost). Tells
// its handlers whenever the coin account or the income changes.
class SalaryBetPolicy : public IBetPolicy, public IBalanceHandler, public Velmora::Game::IIncomeHandler
{
public:
    SalaryBetPolicy(std::shared_ptr<IBalance> balance, std::shared_ptr<Velmora::Game::Income> income,
                    double maxFactor);
    ~SalaryBetPolicy() override;
    SalaryBetPolicy(const SalaryBetPolicy&) = delete;
    SalaryBetPolicy& operator=(const SalaryBetPolicy&) = delete;

    long long GetStep() const override;
    long long GetDefaultBet() const override;
    long long GetMaxBet() const override;
    void AddHandler(IPolicyHandler* handler) override { handlers_.Add(handler, 0); }
    void RemoveHandler(IPolicyHandler* handler) override { handlers_.Remove(handler); }

    void OnBalanceChanged(IBalance& balance, bool handlerFlag) override;
    void OnIncomeChanged() override;
    void Check();

private:
    long long Salary() const;

    HandlerList<IPolicyHandler> handlers_;
    std::shared_ptr<IBalance> balance_;
    std::shared_ptr<Velmora::Game::Income> income_;
    double maxFactor_;
};

class BetController : public IGameHandler, public IBalanceHandler, public IPolicyHandler
{
public:
    using MaxBetNotice = std::function<void()>;

    BetController(std::shared_ptr<Game> game, std::shared_ptr<IBalance> balance,
                  std::shared_ptr<IBetPolicy> betPolicy, std::shared_ptr<IBetPolicy> winBetPolicy,
                  MaxBetNotice maxBetNotice = nullptr);
    ~BetController() override;
    BetController(const BetController&) = delete;
    BetController& operator=(const BetController&) = delete;

    void AddHandler(IBetHanlder* handler, int priority = 0) { handlers_.Add(handler, priority); }
    void RemoveHandler(IBetHanlder* handler) { handlers_.Remove(handler); }

    void ResetBet();
    void IncreaseBet();
    void DecreaseBet();
    void SetMaxBet();
    // The coins held; a stake above them is lowered to what may be staked.
    long long CheckAffordable();
    bool HasAvailableBet() const { return maxBet_ > 0; }
    long long GetBet() const { return bet_; }
    long long GetMaxBetAvailable() const { return maxBet_; }

    void OnBoostChanged(bool active) override;
    // Lowers a stake above the coins held, hands the stake to the game and pays it.
    void OnSpin() override;
    void OnResult(const Line& line) override;
    void OnSelectChip() override { DoSelectChip(); }
    void OnBalanceChanged(IBalance& balance, bool handlerFlag) override;
    void OnPolicyChanged(const IBetPolicy& policy) override;

private:
    const IBetPolicy& Policy() const;
    void CheckAvailabilityChanged();
    void DoSelectChip();
    long long Coins() const;

    std::shared_ptr<IBalance> balance_;
    std::shared_ptr<Game> game_;
    std::shared_ptr<IBetPolicy> betPolicy_;
    std::shared_ptr<IBetPolicy> winBetPolicy_;
    HandlerList<IBetHanlder> handlers_;
    long long bet_ = 0;
    long long maxBet_ = 0;
    MaxBetNotice maxBetNotice_;
};

} // namespace Velmora::OLSlots
