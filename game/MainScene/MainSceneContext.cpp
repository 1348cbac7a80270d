/*
 * Turns the play-through's model into the observable values the main screen binds to. The
 * constructor builds the value objects once, and the getters hand out handles to them, so labels
 * showing the same quantity follow one source. Income and profit are computed on reading: income
 * combines salary, subscription and investments, and profit subtracts the expenses from it. The
 * character's name and language are plain copies taken at construction and don't follow later
 * changes.
 */
#include "game/MainScene/MainSceneContext.h"

#include "game/DailyBonusScene/LayerFactory.h"
#include "game/FullVersion/GameState.h"
#include "game/FullVersion/PortraitValue.h"
#include "game/FullVersion/PremiumIsActiveValue.h"
#include "game/FullVersion/StoreContext.h"
#include "game/Game/Context.h"
#include "game/Game/IPremium.h"
#include "game/Game/Income.h"
#include "game/Game/ModelValues.h"
#include "game/MainScene/DepositValue.h"
#include "game/Utils/ValueDispatcherComposition.h"

#include <functional>
#include <limits>
#include <utility>

namespace Velmora::FullVersion
{

namespace
{

// A value computed from the model whose changes two sources announce.
template <class T> class ComposedValue : public Utils::ValueDispatcherComposition
{
public:
    // Either dispatcher can announce a change, but neither delivers the value; that comes from the
    // read function alone.
    ComposedValue(std::shared_ptr<QethGames::Utils::IValueDispatcher> first,
                  std::shared_ptr<QethGames::Utils::IValueDispatcher> second, std::function<T()> read)
        : ValueDispatcherComposition(std::move(first), std::move(second)), read_(std::move(read))
    {
    }

    // Nothing is cached, so a read between two notices still reflects the model's current state.
    T Get() const { return read_(); }

private:
    std::function<T()> read_;
};

// Subtracts without signed overflow, which is undefined behaviour in C++, by stopping at the
// nearest limit.
long long SaturatingSubtract(long long left, long long right)
{
    long long result = 0;
    // The builtin returns true when the exact result doesn't fit, so the negated test is the
    // ordinary case.
    if (!__builtin_sub_overflow(left, right, &result))
        return result;
    // The sign of the right operand tells the direction of the overflow: taking away a negative
    // number can only exceed the maximum, taking away a positive one only the minimum. The maximum
    // less -1 therefore stays the maximum, and the minimum less 1 stays the minimum.
    return right < 0 ? std::numeric_limits<long long>::max() : std::numeric_limits<long long>::min();
}

// Salary, doubled while the income subscription is active, plus the investments' monthly income.
std::function<Coins()> IncomeGetter(std::shared_ptr<Game::Income> income,
                                    std::shared_ptr<PremiumIsActiveValue> subscription)
{
    // The function shares ownership of both objects, so it stays usable for as long as a value
    // holds it.
    return [income = std::move(income), subscription = std::move(subscription)]
    {
        // Without an income model the result is zero, and the subscription isn't consulted.
        if (income == nullptr)
            return Coins(0);
        const long long salary = RawCoins(income->GetSalary());
        // Only the salary is doubled, so this has to come before the investments are added. A
        // salary of 1000 with 200 from investments gives 2200 with the subscription and 1200
        // without it.
        const long long paid = subscription->Get() ? SaturatingAdd(salary, salary) : salary;
        return Coins(SaturatingAdd(paid, RawCoins(income->GetInvestitionIncome())));
    };
}

std::shared_ptr<Store::IPremium> PremiumOf(const std::shared_ptr<StoreContext>& store)
{
    // A missing store gives a null premium, which the constructor hands to all three premium
    // values.
    return store != nullptr ? store->GetPremium() : nullptr;
}

std::string NameOf(const std::shared_ptr<CharacterInfo>& character)
{
    // A missing character gives an empty name rather than an error.
    return character != nullptr ? character->GetName() : std::string();
}

std::string NameLanguageOf(const std::shared_ptr<CharacterInfo>& character)
{
    return character != nullptr ? character->GetNameLanguage() : std::string();
}

// Opens the daily-bonus dialog's node through the launcher while it lives; no launcher, no node.
class DailyBonusNodeFactory
{
public:
    explicit DailyBonusNodeFactory(std::weak_ptr<DailyBonusScene::DailyBonusSceneLauncher> launcher)
        : launcher_(std::move(launcher))
    {
    }

    kiln::Node* Create() const
    {
        // The lock holds the launcher for the whole call, so it can't be destroyed while it is
        // creating the node.
        const std::shared_ptr<DailyBonusScene::DailyBonusSceneLauncher> launcher = launcher_.lock();
        return launcher != nullptr ? launcher->Create() : nullptr;
    }

private:
    // Held weakly so that copies of the node factory don't prolong the launcher's life.
    std::weak_ptr<DailyBonusScene::DailyBonusSceneLauncher> launcher_;
};

} // namespace

// The game context must not be null, because its parts are read here without a check. The store,
// the character and the deposits may be null.
MainSceneContext::MainSceneContext(
    const std::shared_ptr<Velmora::ApplicationContext>& applicationContext,
    const std::shared_ptr<Game::Context>& gameContext, const std::shared_ptr<StoreContext>& storeContext,
    const std::shared_ptr<CharacterInfo>& characterInfo,
    const std::shared_ptr<DailyChallenge::Context>& dailyChallenge,
    const std::shared_ptr<IdlePointerContext>& idlePointer,
    const std::shared_ptr<DepositScene::Context>& deposits, const std::weak_ptr<AdsContext>& ads,
    const std::shared_ptr<GameLoopExecutor>& gameLoopExecutor,
    const std::shared_ptr<DailyBonusScene::DailyBonusSceneLauncher>& dailyBonusLauncher)
    : MainScene::Context(applicationContext, gameContext,
                         NodeFactory(DailyBonusNodeFactory(dailyBonusLauncher)), gameLoopExecutor),
      inventory_{{{InventoryCategory::Marital, nullptr},
                  {InventoryCategory::Transport, nullptr},
                  {InventoryCategory::Food, nullptr},
                  {InventoryCategory::Accommodation, nullptr},
                  {InventoryCategory::Clothes, nullptr}}},
      balance_(std::make_shared<BalanceValue>(gameContext->balance)),
      health_(std::make_shared<Game::HealthValue>(gameContext->welfare)),
      happiness_(std::make_shared<Game::HappinessValue>(gameContext->welfare)),
      expenses_(std::make_shared<Game::ExpensesValue>(gameContext->expenses)),
      age_(std::make_shared<Game::AgeValue>(gameContext->lifeTime)),
      yearsLeft_(std::make_shared<Game::YearsLeftValue>(gameContext->lifeTime)),
      date_(std::make_shared<Game::DateValue>(gameContext->calendar)),
      portrait_(std::make_shared<PortraitValue>(characterInfo, gameContext->inventory, gameContext->lifeTime,
                                                gameContext->welfare, gameContext->findings)),
      name_(NameOf(characterInfo)), nameLanguage_(NameLanguageOf(characterInfo)),
      dailyChallenge_(dailyChallenge), dailyBonusLauncher_(dailyBonusLauncher), idlePointer_(idlePointer),
      ads_(ads)
{
    // The entries start with a category and no value; each value is built from its own entry's
    // category, so the two can't drift apart.
    for (InventoryEntry& entry : inventory_)
        entry.value = std::make_shared<Game::InventoryValue>(gameContext->inventory, entry.category);
    collection_ = std::make_shared<Game::CollectionValue>(gameContext->characters);
    // Used only as a source of change notices; the amount shown comes from the income function
    // below.
    const auto incomeAdapter =
        std::make_shared<Game::IncomeValue>(gameContext->income, gameContext->investments);

    const std::shared_ptr<Store::IPremium> premium = PremiumOf(storeContext);
    // One object decides the doubling, announces its changes to the income and backs the income
    // buff, so the amount and the buff agree.
    const auto incomeSubscription =
        std::make_shared<PremiumIsActiveValue>(premium, Store::IPremium::IncomeSubscription);
    const std::function<Coins()> income = IncomeGetter(gameContext->income, incomeSubscription);
    income_ = QethGames::Utils::Value<Coins>(
        std::make_shared<ComposedValue<Coins>>(incomeAdapter, incomeSubscription, income));
    incomeSubscription_ = QethGames::Utils::Value<bool>(incomeSubscription);
    welfareSubscription_ = QethGames::Utils::Value<bool>(
        std::make_shared<PremiumIsActiveValue>(premium, Store::IPremium::WelfareSubscription));
    immortality_ = QethGames::Utils::Value<bool>(
        std::make_shared<PremiumIsActiveValue>(premium, Store::IPremium::LifeForeverPremium));
    dailyBonusAvailable_ = DailyBonusScene::GetActiveValue(dailyBonusLauncher);
    // DepositValue can't be built without deposits, so in their absence deposit_ keeps its initial
    // value.
    if (deposits != nullptr)
        deposit_ = QethGames::Utils::Value<bool>(std::make_shared<DepositValue>(deposits));

    // Comes after income_ is set, because its dispatcher is the first source; a change of salary
    // or subscription thus reaches the profit too. The function captures the income function and
    // the expenses pointer instead of this, so it doesn't depend on the context's lifetime. An
    // income of 1200 with expenses of 1500 gives -300: a loss isn't cut off at zero.
    profit_ = QethGames::Utils::Value<Coins>(std::make_shared<ComposedValue<Coins>>(
        income_.GetDispatcher(), expenses_,
        [income, expenses = expenses_]
        { return Coins(SaturatingSubtract(RawCoins(income()), RawCoins(expenses->Get()))); }));
}

MainSceneContext::~MainSceneContext() = default;

QethGames::Utils::Value<HealthPoints> MainSceneContext::GetHealth() const
{
    // Each call wraps the same shared object instead of creating a new source; the similar getters
    // below do likewise.
    return QethGames::Utils::Value<HealthPoints>(health_);
}

QethGames::Utils::Value<HappinessPoints> MainSceneContext::GetHappiness() const
{
    return QethGames::Utils::Value<HappinessPoints>(happiness_);
}

QethGames::Utils::Value<std::pair<Coins, bool>> MainSceneContext::GetBalance() const
{
    return QethGames::Utils::Value<std::pair<Coins, bool>>(balance_);
}

QethGames::Utils::Value<Coins> MainSceneContext::GetExpenses() const
{
    return QethGames::Utils::Value<Coins>(expenses_);
}

QethGames::Utils::Value<int> MainSceneContext::GetAge() const
{
    return QethGames::Utils::Value<int>(age_);
}

QethGames::Utils::Value<int> MainSceneContext::GetYearsLeft() const
{
    return QethGames::Utils::Value<int>(yearsLeft_);
}

QethGames::Utils::Value<Date> MainSceneContext::GetDate() const
{
    return QethGames::Utils::Value<Date>(date_);
}

QethGames::Utils::Value<std::string_view>
MainSceneContext::GetInventoryImage(InventoryCategory category) const
{
    // Rejecting unknown categories here keeps the array index below in range; the caller gets a
    // constant empty image name.
    if (!IsValidInventoryCategory(category))
        return QethGames::Utils::Value<std::string_view>(std::string_view());
    // The category's number is the index, so the constructor has to list the entries in the order
    // of the enum's values.
    return QethGames::Utils::Value<std::string_view>(inventory_[static_cast<std::size_t>(category)].value);
}

QethGames::Utils::Value<std::string_view> MainSceneContext::GetCollectionImage() const
{
    return QethGames::Utils::Value<std::string_view>(collection_);
}

QethGames::Utils::Value<Portrait> MainSceneContext::GetPortrait() const
{
    return QethGames::Utils::Value<Portrait>(portrait_);
}

QethGames::Utils::Value<bool> MainSceneContext::IsPremiumActive(MainScene::BuffType type) const
{
    // The handles were built once in the constructor, so repeated calls for one buff follow the
    // same source.
    switch (type)
    {
    case MainScene::BuffType::Immortal:
        return immortality_;
    case MainScene::BuffType::Income:
        return incomeSubscription_;
    default:
        return welfareSubscription_;
    }
}

} // namespace Velmora::FullVersion
