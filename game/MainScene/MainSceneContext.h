#pragma once

#include "game/MainScene/Context.h"
#include "game/Quantities/Coins.h"

#include <array>
#include <memory>
#include <string>

namespace Velmora
{
class BalanceValue;
} // namespace Velmora

namespace Velmora::Game
{
class AgeValue;
class CollectionValue;
class DateValue;
class ExpensesValue;
class HappinessValue;
class HealthValue;
class InventoryValue;
class YearsLeftValue;
} // namespace Velmora::Game

namespace Velmora::DepositScene
{
class Context;
} // namespace Velmora::DepositScene

namespace Velmora::DailyBonusScene
{
class DailyBonusSceneLauncher;
} // namespace Velmora::DailyBonusScene

namespace Velmora::FullVersion
{

class CharacterInfo;
class PortraitValue;
class StoreContext;

// The main screen's window on one play-through. Every value reads the game model (or the premium status)
// anew at each read and notifies for its own source only: the income follows the jobs, the investments and
// the income subscription, the profit follows those and the expenses. Main thread only.
//
// Features that land later are empty here: without a store context nothing premium is active, and the
// daily bonus reads false (the daily-bonus layer factory makes no node); the deposit badge follows the
// deposits when given them.
class MainSceneContext : public MainScene::Context
{
public:
    MainSceneContext(const std::shared_ptr<Velmora::ApplicationContext>& applicationContext,
                     const std::shared_ptr<Game::Context>& gameContext,
                     const std::shared_ptr<StoreContext>& storeContext,
                     const std::shared_ptr<CharacterInfo>& characterInfo,
                     const std::shared_ptr<DailyChallenge::Context>& dailyChallenge,
                     const std::shared_ptr<IdlePointerContext>& idlePointer,
                     const std::shared_ptr<DepositScene::Context>& deposits,
                     const std::weak_ptr<AdsContext>& ads,
                     const std::shared_ptr<GameLoopExecutor>& gameLoopExecutor,
                     const std::shared_ptr<DailyBonusScene::DailyBonusSceneLauncher>& dailyBonusLauncher);
    ~MainSceneContext() override;

    QethGames::Utils::Value<HealthPoints> GetHealth() const override;
    QethGames::Utils::Value<HappinessPoints> GetHappiness() const override;
    QethGames::Utils::Value<std::pair<Coins, bool>> GetBalance() const override;
    QethGames::Utils::Value<Coins> GetIncome() const override { return income_; }
    QethGames::Utils::Value<Coins> GetExpenses() const override;
    QethGames::Utils::Value<Coins> GetProfit() const override { return profit_; }
    QethGames::Utils::Value<int> GetAge() const override;
    QethGames::Utils::Value<int> GetYearsLeft() const override;
    QethGames::Utils::Value<Date> GetDate() const override;
    std::string_view GetName() const override { return name_; }
    std::string_view GetNameLanguage() const override { return nameLanguage_; }
    // A category outside the five gives a constant empty image.
    QethGames::Utils::Value<std::string_view> GetInventoryImage(InventoryCategory category) const override;
    QethGames::Utils::Value<std::string_view> GetCollectionImage() const override;
    QethGames::Utils::Value<Portrait> GetPortrait() const override;
    QethGames::Utils::Value<bool> IsPremiumActive(MainScene::BuffType type) const override;
    QethGames::Utils::Value<bool> IsDailyBonusAvailable() const override { return dailyBonusAvailable_; }
    QethGames::Utils::Value<bool> HasDeposit() const override { return deposit_; }
    std::shared_ptr<DailyChallenge::Context> GetDailyChallenge() const override { return dailyChallenge_; }
    std::shared_ptr<IdlePointerContext> GetIdlePointer() const override { return idlePointer_; }
    std::weak_ptr<AdsContext> GetAds() const override { return ads_; }

private:
    struct InventoryEntry
    {
        InventoryCategory category = InventoryCategory::Marital;
        std::shared_ptr<Game::InventoryValue> value;
    };

    std::array<InventoryEntry, 5> inventory_;
    std::shared_ptr<Game::CollectionValue> collection_;
    std::shared_ptr<BalanceValue> balance_;
    std::shared_ptr<Game::HealthValue> health_;
    std::shared_ptr<Game::HappinessValue> happiness_;
    std::shared_ptr<Game::ExpensesValue> expenses_;
    std::shared_ptr<Game::AgeValue> age_;
    std::shared_ptr<Game::YearsLeftValue> yearsLeft_;
    std::shared_ptr<Game::DateValue> date_;
    std::shared_ptr<PortraitValue> portrait_;
    std::string name_;
    std::string nameLanguage_;
    QethGames::Utils::Value<Coins> income_;
    QethGames::Utils::Value<bool> incomeSubscription_;
    QethGames::Utils::Value<bool> welfareSubscription_;
    QethGames::Utils::Value<bool> deposit_{false};
    QethGames::Utils::Value<bool> immortality_;
    QethGames::Utils::Value<Coins> profit_;
    QethGames::Utils::Value<bool> dailyBonusAvailable_{false};
    std::shared_ptr<DailyChallenge::Context> dailyChallenge_;
    std::shared_ptr<DailyBonusScene::DailyBonusSceneLauncher> dailyBonusLauncher_;
    std::shared_ptr<IdlePointerContext> idlePointer_;
    std::weak_ptr<AdsContext> ads_;
};

} // namespace Velmora::FullVersion
