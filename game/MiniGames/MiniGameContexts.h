#pragma once

// The play-through's sides of the mini-games: the money clicker's context, whose banked coins count as
// the clicker's mini-game income, and the card game's, whose coins carry the mini-game buff's bonus and
// count as the card game's income. Main thread only.

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "base/HandlerRegistration.h"
#include "base/Required.h"
#include "game/BalanceInfoScene/Statistics.h"
#include "game/FindGirl/Game.h"
#include "game/MiniGameInfoScene/ApplicationContext.h"
#include "game/RurirodeScene/Context.h"
#include "game/Settings/MiniGame.h"
#include "game/Slots/Bets.h"
#include "game/Slots/GameContext.h"

namespace Velmora
{
class TextContext;
}

namespace Velmora::Achievements
{
class Context;
}

namespace Velmora::Game
{
class Calendar;
class Context;
class Expenses;
class IEducation;
class Income;
class IWelfare;
} // namespace Velmora::Game

namespace Velmora::OLSlots
{
class ApplicationContext;
class JackpotBalanceComponent;
} // namespace Velmora::OLSlots

namespace Velmora::FullVersion
{

class StoreContext;

class RurirodeSceneContext : public RurirodeScene::Context
{
public:
    // The coins go through the achievements' statistics of the clicker when they are given. The model
    // record, when given, has the pending coins banked before the balance is written into it.
    RurirodeSceneContext(const std::shared_ptr<SettingsContext>& settings,
                         std::shared_ptr<QethGames::System::ICalendar> calendar,
                         const std::shared_ptr<IBalance>& balance, std::shared_ptr<Game::Loop> gameLoop,
                         std::shared_ptr<Game::IJob> jobModel, std::shared_ptr<MinigameState> minigameState,
                         const std::shared_ptr<QethGames::System::IScheduler>& scheduler,
                         const std::shared_ptr<Achievements::Context>& achievements,
                         std::shared_ptr<Storage::IState> modelRecord);
    ~RurirodeSceneContext() override;

private:
    // Runs before the model's own handler of its record, which copies the balance.
    class Banker : public Storage::IStateHandler
    {
    public:
        explicit Banker(RurirodeSceneContext& context) : context_(context) {}
        void SaveState() override { context_.BankPending(); }

    private:
        RurirodeSceneContext& context_;
    };

    std::shared_ptr<IBalance> decorator_;
    Banker banker_{*this};
    HandlerRegistration<Storage::IState, Storage::IStateHandler> bankerRegistration_;
};

// Which education earns a mini-game its bonus: only the slot machine's, "PremiumEducation1".
class MiniGameBuff
{
public:
    explicit MiniGameBuff(std::shared_ptr<Game::IEducation> education);

    // Whether the character has the mini-game's education; false for a mini-game without one.
    bool IsActive(MiniGame game) const;

private:
    std::array<std::optional<std::string>, kMiniGameCount> educations_;
    std::shared_ptr<Game::IEducation> education_;
};

// The slot machine's stake limits: a step of 5 % and a default of 10 % of the salary, at most the salary
// (twice the salary during a boost). Tell their handlers at every change of the coins or the income.
class SlotBetPolicy : public OLSlots::SalaryBetPolicy
{
public:
    SlotBetPolicy(std::shared_ptr<IBalance> balance, std::shared_ptr<Game::Income> income)
        : SalaryBetPolicy(std::move(balance), std::move(income), 1.0)
    {
    }
};

class SlotWinBetPolicy : public OLSlots::SalaryBetPolicy
{
public:
    SlotWinBetPolicy(std::shared_ptr<IBalance> balance, std::shared_ptr<Game::Income> income)
        : SalaryBetPolicy(std::move(balance), std::move(income), 2.0)
    {
    }
};

// A coin account that reports each gain above 100000 coins by its size class ("100k_500k", "500k_2M",
// "2M_10M", "10M_100M", "100M_INF"); everything goes to the inner account unchanged.
class SlotsBalanceReporter : public IBalance
{
public:
    using Report = std::function<void(std::string_view cohort)>;

    SlotsBalanceReporter(Report report, std::shared_ptr<IBalance> balance);

    // The size class of a gain, or none at 100000 and below.
    static std::optional<std::string_view> Cohort(long long amount);

    Coins GetCoins() const override;
    void Add(Coins amount, bool notifyPayHandlers, bool handlerFlag) override;
    void AddHandler(IBalanceHandler* handler) override;
    void RemoveHandler(IBalanceHandler* handler) override;
    void AddPayHandler(IJackpotHandler* handler) override;
    void RemovePayHandler(IJackpotHandler* handler) override;

private:
    Report report_;
    std::shared_ptr<IBalance> balance_;
};

// The slot machine's window on a play-through: every stake and win goes through the player's balance
// with the mini-game buff's 5 % on gains, counts as the slot machine's net coins and reports big wins;
// the bet policies follow the salary; the jackpot grows from the account's payments.
class SlotSceneContext : public OLSlots::GameContext
{
public:
    struct Parts
    {
        std::shared_ptr<QethGames::System::ICalendar> calendar;
        std::shared_ptr<IBalance> balance;
        std::shared_ptr<Game::Income> income;
        std::shared_ptr<Achievements::Context> achievements;
        std::shared_ptr<MiniGameBuff> buff;
        // The analytics' slot reports, each may be empty.
        SlotsBalanceReporter::Report reportWin;
        JackpotReport reportJackpot;
        // The monthly costs of the inventory and the educations (may be empty).
        std::shared_ptr<Game::Expenses> expenses;
    };

    SlotSceneContext(std::shared_ptr<OLSlots::ApplicationContext> application, Parts parts,
                     std::shared_ptr<MinigameState> record);
    ~SlotSceneContext() override;

    WinFormatter GetWinFormatter() const override { return winFormatter_; }
    std::shared_ptr<OLSlots::IBetPolicy> GetBetPolicy() const override { return betPolicy_; }
    std::shared_ptr<OLSlots::IBetPolicy> GetWinBetPolicy() const override { return winBetPolicy_; }
    void ShowMaxBetNotice() override;
    // The monthly costs of the owned inventory items and of the educations in progress.
    Coins GetMonthlyExpenses() const override;

private:
    WinFormatter winFormatter_;
    std::shared_ptr<SlotBetPolicy> betPolicy_;
    std::shared_ptr<SlotWinBetPolicy> winBetPolicy_;
    std::shared_ptr<Game::Expenses> expenses_;
    // Leaves the account before it goes.
    std::unique_ptr<OLSlots::JackpotBalanceComponent> jackpotBalance_;
};

class FindGirlSceneContext : public FindGirl::GameContext
{
public:
    // The play-through's parts, each of which may be null.
    struct Parts
    {
        std::shared_ptr<IBalance> balance;
        std::shared_ptr<Game::IWelfare> welfare;
        std::shared_ptr<Game::IFindings> findings;
        std::shared_ptr<Game::Calendar> calendar;
    };

    FindGirlSceneContext(const std::shared_ptr<TextContext>& text, Parts parts,
                         const std::shared_ptr<Achievements::Context>& achievements,
                         std::shared_ptr<MiniGameBuff> buff, std::shared_ptr<MinigameState> state);
    // The record's score follows the findings once more.
    ~FindGirlSceneContext() override;

    QethGames::Text::Formatter<Coins> GetCoinsFormatter() const override { return coins_; }
    std::shared_ptr<IBalance> GetBalance() const override { return balance_; }
    std::shared_ptr<Game::IFindings> GetFindings() const override { return findings_; }
    // A loss larger than the happiness leaves 0.17 and moves the calendar to the month's last day.
    void ChangeHappiness(int change) override;
    void AddCoins(int amount) override;
    void AddFinding() override;

private:
    void KeepScore();

    QethGames::Text::Formatter<Coins> coins_;
    std::shared_ptr<IBalance> balance_;
    std::shared_ptr<Game::IWelfare> welfare_;
    std::shared_ptr<Game::IFindings> findings_;
    std::shared_ptr<Game::Calendar> calendar_;
};

// The mini-game page's figures: each mini-game's net coins from the achievements' statistics, and the
// play-through's monthly money flows as the balance page lists them, read when asked.
class MiniGameInfoSceneContext : public MiniGameInfoScene::GameContext
{
public:
    // Refuses (MissingService) without the game. Without the achievements every mini-game reads 0;
    // without a store the income subscription is never active.
    MiniGameInfoSceneContext(std::shared_ptr<MiniGameInfoScene::ApplicationContext> application,
                             std::shared_ptr<Game::Context> game,
                             std::shared_ptr<Achievements::Context> achievements,
                             const std::shared_ptr<StoreContext>& store);

    MiniGameInfoScene::Statistics GetStatistics() const override;
    MiniGameInfoScene::Info GetInfo() const override;

private:
    std::shared_ptr<Achievements::Context> achievements_;
    Required<Game::Context> game_;
    // The salary multiplier: 2 while the income subscription is active.
    BalanceInfoScene::IncomeBuff subscription_;
};

} // namespace Velmora::FullVersion
