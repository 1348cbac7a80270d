/*
 * Lets tests drive main scene code without a running game model. A test calls Change on one of the
 * public stores, which writes the new value and then notifies, and the getters wrap those same
 * stores for the code under test. The stores are independent of each other, so a test sets up each
 * figure it needs, even those a real game would derive.
 */
#pragma once

// A stand-in main scene context over stored values the tests change: each value notifies for its own
// store only.

#include <array>
#include <memory>
#include <string>
#include <utility>

#include "game/Application/ApplicationContext.h"
#include "game/DailyChallenge/Context.h"
#include "game/FullVersion/IdlePointerContext.h"
#include "game/MainScene/Context.h"
#include "game/Utils/ValueDispatcher.h"

namespace Velmora::MainScene::Testing
{

// Shared, so the test's member and the values handed out by the getters refer to one store.
template <class T> using Stored = std::shared_ptr<Utils::SharedValue<T>>;
template <class T> Stored<T> Store(T initial)
{
    return std::make_shared<Utils::SharedValue<T>>(std::move(initial));
}
// T is deduced from both arguments and must agree, so a health store takes HealthPoints(80.9) and
// not a bare 80.9. The value is written before the notification, so a handler that reads the store
// at once finds the new one. Assigning to the store's value directly changes it without telling
// anyone.
template <class T> void Change(const Stored<T>& stored, T value)
{
    stored->value = std::move(value);
    stored->Notify();
}

// The main screen's context over stored values; every value notifies for its own store only.
class FakeContext : public Context
{
public:
    explicit FakeContext(const std::shared_ptr<ApplicationContext>& application,
                         const std::shared_ptr<Game::Context>& game = nullptr)
        : Context(application, game, NodeFactory(), nullptr)
    {
        // The arrays start out as null pointers. Each slot gets a store of its own here, so
        // changing one category or buff leaves the others alone.
        for (auto& image : inventory)
            image = Store(std::string());
        for (auto& premium : premiums)
            premium = Store(false);
    }

    QethGames::Utils::Value<HealthPoints> GetHealth() const override { return health; }
    QethGames::Utils::Value<HappinessPoints> GetHappiness() const override { return happiness; }
    QethGames::Utils::Value<std::pair<Coins, bool>> GetBalance() const override { return balance; }
    QethGames::Utils::Value<Coins> GetIncome() const override { return income; }
    QethGames::Utils::Value<Coins> GetExpenses() const override { return expenses; }
    QethGames::Utils::Value<Coins> GetProfit() const override { return profit; }
    QethGames::Utils::Value<int> GetAge() const override { return age; }
    QethGames::Utils::Value<int> GetYearsLeft() const override { return yearsLeft; }
    QethGames::Utils::Value<Date> GetDate() const override { return date; }
    // A view into the member string, with no notification behind it: set the name before the
    // screen reads it, and don't keep the view across a change.
    std::string_view GetName() const override { return name; }
    std::string_view GetNameLanguage() const override { return language; }
    QethGames::Utils::Value<std::string_view> GetInventoryImage(InventoryCategory category) const override
    {
        // The cast to an unsigned type makes a negative category a huge index, so the one
        // comparison below rejects both ends. Such a category reads as an empty view with no store
        // behind it.
        const auto index = static_cast<std::size_t>(category);
        return index < inventory.size() ? QethGames::Utils::Value<std::string_view>(inventory[index])
                                        : QethGames::Utils::Value<std::string_view>(std::string_view());
    }
    QethGames::Utils::Value<std::string_view> GetCollectionImage() const override { return collection; }
    QethGames::Utils::Value<Portrait> GetPortrait() const override { return portrait; }
    QethGames::Utils::Value<bool> IsPremiumActive(BuffType type) const override
    {
        const auto index = static_cast<std::size_t>(type);
        // Unlike the inventory, a type out of range falls back to the first slot: type 3 reads
        // premiums[0].
        return premiums[index < premiums.size() ? index : 0];
    }
    QethGames::Utils::Value<bool> IsDailyBonusAvailable() const override { return dailyBonus; }
    QethGames::Utils::Value<bool> HasDeposit() const override { return deposit; }
    std::shared_ptr<DailyChallenge::Context> GetDailyChallenge() const override { return challenge; }
    std::shared_ptr<FullVersion::IdlePointerContext> GetIdlePointer() const override { return idle; }
    // An empty weak pointer, so locking it yields null.
    std::weak_ptr<FullVersion::AdsContext> GetAds() const override { return {}; }

    Stored<HealthPoints> health = Store(HealthPoints(100.0));
    Stored<HappinessPoints> happiness = Store(HappinessPoints(100.0));
    Stored<std::pair<Coins, bool>> balance = Store(std::pair{Coins(1000), false});
    Stored<Coins> income = Store(Coins(300));
    Stored<Coins> expenses = Store(Coins(120));
    // Matches 300 - 120 at the start but is not computed: changing income or expenses leaves it at
    // 180.
    Stored<Coins> profit = Store(Coins(180));
    Stored<int> age = Store(30);
    Stored<int> yearsLeft = Store(45);
    // The fields count from zero, so this is shown as Jan 1, 2020, and Date{0, 1, 2019} as Feb 1,
    // 2020.
    Stored<Date> date = Store(Date{0, 0, 2019});
    std::string name = "Ann";
    std::string language = "en";
    // Indexed by InventoryCategory and filled by the constructor; an empty string means the slot
    // has no item.
    std::array<Stored<std::string>, kInventoryCategoryCount> inventory;
    Stored<std::string> collection = Store(std::string());
    Stored<Portrait> portrait = Store(Portrait{});
    std::array<Stored<bool>, 3> premiums;
    Stored<bool> dailyBonus = Store(false);
    Stored<bool> deposit = Store(false);
    // Null unless a test assigns one, as is idle.
    std::shared_ptr<DailyChallenge::Context> challenge;
    std::shared_ptr<FullVersion::IdlePointerContext> idle;
};

// A daily challenge whose state the test sets.
class FakeChallenge : public DailyChallenge::Context
{
public:
    QethGames::Utils::Value<DailyChallenge::ChallengeState> GetChallengeStateValue() const override
    {
        return state;
    }
    Stored<DailyChallenge::ChallengeState> state = Store(DailyChallenge::ChallengeState::Idle);
};

} // namespace Velmora::MainScene::Testing
