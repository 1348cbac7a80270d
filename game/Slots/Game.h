#pragma once

// The slot machine of a play-through: the bet, the last spin's line, the cashback of losing spins and the
// boost. The screen spins, shows the line, finishes the spin when the reels stop and clears the spinning
// when its win presentation ends; result triggers (the jackpot, the double win) may take a line over and
// settle it later. Main thread only.

#include <memory>
#include <utility>
#include <vector>

#include "base/HandlerList.h"
#include "game/Slots/Outcome.h"

namespace Velmora::TutorialV3
{
class ITutorialContext;
}

namespace Velmora::OLSlots
{

class GameContext;

class IGameHandler
{
public:
    virtual ~IGameHandler() = default;
    virtual void OnBoostChanged(bool active) { (void)active; }
    virtual void OnSpin() {}
    virtual void OnResult(const Line& line) { (void)line; }
    virtual void OnWin(long long amount) { (void)amount; }
    virtual void OnCashbackChanged() {}
    // Never called by the game; the bet controller re-selects its stake.
    virtual void OnSelectChip() {}
};

class ITriggerHandler
{
public:
    virtual ~ITriggerHandler() = default;
    // False takes the line over: the trigger settles it later.
    virtual bool Trigger(const Line& line) = 0;
};

class Game
{
public:
    // The tutorial's stage that makes the first boosted spin the winning one.
    static constexpr int kSlotsTutorialStage = 8;

    Game(std::shared_ptr<GameContext> context, std::shared_ptr<NewLineGenerator> lineGenerator,
         std::vector<Line> boostLines, std::shared_ptr<TutorialV3::ITutorialContext> tutorial = nullptr);

    // For a tutorial composed after the game; null for none.
    void SetTutorial(std::shared_ptr<TutorialV3::ITutorialContext> tutorial)
    {
        tutorial_ = std::move(tutorial);
    }

    void AddHandler(IGameHandler* handler, int priority = 0) { handlers_.Add(handler, priority); }
    void RemoveHandler(IGameHandler* handler) { handlers_.Remove(handler); }
    void AddTrigger(ITriggerHandler* trigger) { triggers_.push_back(trigger); }
    void RemoveTrigger(ITriggerHandler* trigger);

    // Ignored while a spin runs.
    void SetBet(long long bet);
    // The stake of the spin starting now, paid by the bet controller when told of the spin.
    void SetStake(long long bet) { bet_ = bet; }
    // Starts a spin and chooses its line.
    const Line& Spin();
    // Settles the spin once the reels have stopped: cashback for a losing line, then the triggers, then
    // the payment.
    void FinishSpin();
    // Pays the line, doubled or not.
    void OnDialogAction(bool doubled);
    void CollectJackpot();
    void SetBoost(int spins);
    void CollectCashback();
    void ResetCashback();
    // For a new build of the slot screen.
    void Reset();
    void ClearSpinning() { spinning_ = false; }

    const Line& GetLine() const { return line_; }
    long long GetBet() const { return bet_; }
    long long GetCashback() const { return cashback_; }
    long long GetWin() const { return win_; }
    bool IsBoostActive() const { return boostActive_; }
    bool IsSpinning() const { return spinning_; }
    long long GetJackpot() const;
    int GetBoostSpins() const;
    bool IsTutorialActive() const;
    int GetDeckPosition() const;
    const std::shared_ptr<NewLineGenerator>& GetLineGenerator() const { return lineGenerator_; }
    const std::shared_ptr<GameContext>& GetContext() const { return context_; }

private:
    Line ChooseLine();
    void EndBoostIfSpent();
    template <class F> void Notify(F&& function) { handlers_.Notify(std::forward<F>(function)); }

    HandlerList<IGameHandler> handlers_;
    std::vector<ITriggerHandler*> triggers_;
    std::vector<Line> boostLines_;
    std::shared_ptr<NewLineGenerator> lineGenerator_;
    long long bet_ = 1;
    long long cashback_ = 0;
    long long win_ = 0;
    Line line_;
    std::shared_ptr<GameContext> context_;
    std::shared_ptr<TutorialV3::ITutorialContext> tutorial_;
    bool boostActive_ = false;
    bool spinning_ = false;
};

} // namespace Velmora::OLSlots
