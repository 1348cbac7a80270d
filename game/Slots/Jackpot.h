#pragma once

// The staged progressive jackpot: each stage starts at its amount and falls after its number of counted
// spins; one percent of every payment the coin account reports makes it grow. Main thread only.

#include <memory>
#include <vector>

#include "base/HandlerList.h"
#include "game/Game/IBalance.h"

namespace Velmora::OLSlots
{

struct JackpotStage
{
    long long amount;
    int spins; // -1: never falls
};

// 2500 after 30 spins, 100000 and 1000000 after 10000, 100000000 after 1000000, then 100000000 never.
const std::vector<JackpotStage>& GetJackpotStages();

class IJackpotContextHandler
{
public:
    virtual ~IJackpotContextHandler() = default;
    virtual void OnJackpotChanged() = 0;
};

class JackpotContext
{
public:
    // A record that holds no amount (a fresh one) starts at its stage's amount; a stage outside the table
    // starts over at stage 0. A negative spin count reads as 0.
    JackpotContext(std::vector<JackpotStage> stages, long long amount, long long spins, int stage);

    bool IsDue() const;
    void CountSpin();
    // No notification: the label shows the growth at the next counted spin.
    void Add(long long coins);
    // The next stage's amount with no spins counted; the last stage stays. Notifies in any case.
    void NextStage();

    long long GetAmount() const { return amount_; }
    long long GetSpins() const { return spins_; }
    int GetStage() const { return stage_; }

    void AddHandler(IJackpotContextHandler* handler) { handlers_.Add(handler, 0); }
    void RemoveHandler(IJackpotContextHandler* handler) { handlers_.Remove(handler); }

private:
    void Notify();

    HandlerList<IJackpotContextHandler> handlers_;
    long long amount_;
    std::vector<JackpotStage> stages_;
    long long spins_;
    int stage_;
};

// Feeds the jackpot one percent of every payment the coin account reports.
class JackpotBalanceComponent : public IJackpotHandler
{
public:
    JackpotBalanceComponent(std::shared_ptr<IBalance> balance, std::shared_ptr<JackpotContext> jackpot);
    ~JackpotBalanceComponent() override;
    JackpotBalanceComponent(const JackpotBalanceComponent&) = delete;
    JackpotBalanceComponent& operator=(const JackpotBalanceComponent&) = delete;

    void OnPay(Coins amount) override;

private:
    std::shared_ptr<IBalance> balance_;
    std::shared_ptr<JackpotContext> jackpot_;
};

} // namespace Velmora::OLSlots
