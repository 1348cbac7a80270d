/*
 * Checks how buffs change income and the decline of health and happiness, and how bonuses show in
 * balances and printed amounts. The manager adds its buffs to a base of one and gives the model
 * the resulting multiplier; each buff is a value that is read again on every request. Premium
 * subscriptions are such buffs, driven by a status object that the tests switch by hand. The last
 * tests cover two wrappers that need no game: one adds a bonus to a balance, the other prints it
 * after the amount.
 */
#include "game/FullVersion/BuffManager.h"
#include "game/FullVersion/BuffedBalance.h"
#include "game/FullVersion/BuffedValueFormatter.h"
#include "game/FullVersion/PremiumBuffSources.h"

#include "framework/Text/Formatter.h"
#include "game/Game/ApplicationContext.h"
#include "game/Game/Balance.h"
#include "game/Game/Context.h"
#include "game/Game/IPremium.h"
#include "game/Game/JobComponent.h"
#include "game/Game/LifeTime.h"
#include "game/Game/LifeTimeComponent.h"
#include "game/Game/Settings.h"
#include "game/Game/TurnPerformer.h"
#include "game/Game/WelfareComponent.h"
#include "game/Quantities/MakeValue.h"
#include "tests/game/Game/ModelCoreFixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

namespace Velmora::FullVersion
{
namespace
{

// Subscriptions are switched by editing the set directly. Handlers are ignored, so the tests pass
// only if the status is asked anew at each reading.
class FakePremium : public Store::IPremium
{
public:
    // The set compares std::string only, so the view has to be turned into a string for the
    // lookup.
    bool IsActive(std::string_view name) const override { return active.count(std::string(name)) > 0; }
    void AddHandler(Store::IPremiumHandler*) override {}
    void RemoveHandler(Store::IPremiumHandler*) override {}

    std::set<std::string> active;
};

class BuffManagerTest : public ::testing::Test
{
protected:
    // The members are built in the order in which they are declared, and each initialiser uses an
    // earlier one: the model, then the game, then the manager. Changing the order would break the
    // construction.
    std::shared_ptr<Game::ApplicationContext> model = Testing::MakeGameApplicationContext();
    std::shared_ptr<Game::Context> game =
        std::make_shared<Game::Context>(model, nullptr, model->GetSettings()->CreateState(Date{0, 0, 2020}));
    std::shared_ptr<BuffManager> buffs = std::make_shared<BuffManager>(game);
    std::shared_ptr<FakePremium> premium = std::make_shared<FakePremium>();
};

TEST_F(BuffManagerTest, WithoutBuffsEveryMultiplierIsOne)
{
    EXPECT_EQ(buffs->GetIncomeMultiplier(), 1.0);
    EXPECT_EQ(buffs->GetHealthMultiplier(), 1.0);
    EXPECT_EQ(buffs->GetHappinessMultiplier(), 1.0);
}

TEST_F(BuffManagerTest, ABuffIsReadAgainAtEveryComputationAndReachesTheModel)
{
    game->turnPerformer->Perform("Job1.1");
    const Coins salary = game->jobComponent->GetPay();
    // Twice a salary of zero would still be zero, so the checks below need a job that pays.
    ASSERT_GT(salary, Coins{0});
    double value = 1.0;
    // The lambda refers to the local variable, so changing it changes the buff without registering
    // it again. With the value at 1 the multiplier is 1 + 1 = 2.
    buffs->AddIncomeBuff(Game::MakeValue<double>([&value]() { return value; }));
    EXPECT_EQ(buffs->GetIncomeMultiplier(), 2.0);
    EXPECT_EQ(game->jobComponent->GetPay(), salary + salary);
    value = 0.0;
    EXPECT_EQ(buffs->GetIncomeMultiplier(), 1.0);
    EXPECT_EQ(game->jobComponent->GetPay(), salary);
}

TEST_F(BuffManagerTest, TheDeclineMultipliersStopAtZeroWhenSubscriptionsAddUp)
{
    // The plain losses are read before any subscription is added, as the base that each row is
    // multiplied against.
    const double health = game->welfareComponent->GetMonthlyLoss(Parameter::Type::Health);
    const double happiness = game->welfareComponent->GetMonthlyLoss(Parameter::Type::Happiness);
    ASSERT_GT(health, 0.0);
    AddPremiumBuffs(*buffs, premium);

    struct Case
    {
        std::set<std::string> active;
        double multiplier;
    };
    // Reductions are summed and not multiplied. Welfare takes 5/6 from both multipliers; the
    // health and happiness subscriptions take 1/4, each from its own, or the third row would be
    // 0.5. All three give 1 - 5/6 - 1/4, about -0.083, which is held at 0.
    const Case cases[] = {
        {{}, 1.0},
        {{Store::IPremium::WelfareSubscription}, 1.0 - 5.0 / 6.0},
        {{Store::IPremium::HealthSubscription, Store::IPremium::HappinessSubscription}, 0.75},
        {{Store::IPremium::WelfareSubscription, Store::IPremium::HealthSubscription,
          Store::IPremium::HappinessSubscription},
         0.0},
    };
    for (const Case& row : cases)
    {
        premium->active = row.active;
        EXPECT_DOUBLE_EQ(buffs->GetHealthMultiplier(), row.multiplier) << row.active.size();
        EXPECT_DOUBLE_EQ(buffs->GetHappinessMultiplier(), row.multiplier) << row.active.size();
        // The same multiplier must reach the model's monthly loss, not only the manager's getter.
        EXPECT_DOUBLE_EQ(game->welfareComponent->GetMonthlyLoss(Parameter::Type::Health),
                         health * row.multiplier);
        EXPECT_DOUBLE_EQ(game->welfareComponent->GetMonthlyLoss(Parameter::Type::Happiness),
                         happiness * row.multiplier);
    }

    // Both subscriptions at once leave health and happiness where they are, never raise them.
    game->welfareComponent->NextMonth();
    EXPECT_EQ(game->welfare->Get(Parameter::Type::Health).value, 100.0);

    buffs->AddHealthBuff(Game::MakeValue<double>([]() { return std::nan(""); }));
    // With all three subscriptions active the multiplier would be zero anyway. Clearing them
    // leaves the NaN as the only possible cause.
    premium->active.clear();
    EXPECT_EQ(buffs->GetHealthMultiplier(), 0.0) << "a buff reading NaN stops the decline";
}

TEST_F(BuffManagerTest, ThePremiumSourcesFollowThePremiumStatus)
{
    EXPECT_EQ(MakeIncomeSubscriptionBuff(premium).Get(), 0.0);
    EXPECT_EQ(MakeWelfareSubscriptionBuff(premium).Get(), 0.0);
    EXPECT_EQ(MakeHealthSubscriptionBuff(premium).Get(), 0.0);
    EXPECT_EQ(MakeHappinessSubscriptionBuff(premium).Get(), 0.0);
    EXPECT_FALSE(MakeImmortalityCheck(premium).Get());

    // The names are written out here and not taken from constants, so a changed subscription name
    // makes the test fail.
    premium->active = {"IncomeSubscription", "WelfareSubscription", "HealthSubscription",
                       "HappinessSubscription", "Immortal"};
    EXPECT_EQ(MakeIncomeSubscriptionBuff(premium).Get(), 1.0);
    // This is -5/6 as a double. The sources return the amount added to the multiplier, hence the
    // negative sign for a reduction.
    EXPECT_EQ(MakeWelfareSubscriptionBuff(premium).Get(), -0.8333333333333334);
    EXPECT_EQ(MakeHealthSubscriptionBuff(premium).Get(), -0.25);
    EXPECT_EQ(MakeHappinessSubscriptionBuff(premium).Get(), -0.25);
    EXPECT_TRUE(MakeImmortalityCheck(premium).Get());

    // Without a premium status every source reads its inactive answer.
    EXPECT_EQ(MakeIncomeSubscriptionBuff(nullptr).Get(), 0.0);
    EXPECT_FALSE(MakeImmortalityCheck(nullptr).Get());
}

TEST_F(BuffManagerTest, TheIncomeSubscriptionDoublesTheMultiplierAndImmortalityFreezesLife)
{
    AddPremiumBuffs(*buffs, premium);
    EXPECT_EQ(buffs->GetIncomeMultiplier(), 1.0);
    premium->active = {"IncomeSubscription"};
    EXPECT_EQ(buffs->GetIncomeMultiplier(), 2.0);

    const double life = game->lifeTime->GetLife().Get();
    game->lifeTimeComponent->NextMonth();
    const double afterMonth = game->lifeTime->GetLife().Get();
    // Life must fall in a month without immortality; otherwise the unchanged values below would
    // prove nothing.
    EXPECT_LT(afterMonth, life);
    const double health = game->welfare->Get(Parameter::Type::Health).value;
    // Added beside the income subscription, which stays active.
    premium->active.insert("Immortal");
    game->lifeTimeComponent->NextMonth();
    game->welfareComponent->NextMonth();
    EXPECT_EQ(game->lifeTime->GetLife().Get(), afterMonth);
    EXPECT_EQ(game->welfare->Get(Parameter::Type::Health).value, health);
}

TEST_F(BuffManagerTest, TheModelsGettersOutliveTheManager)
{
    buffs->AddHealthBuff(Game::MakeValue<double>([]() { return -0.5; }));
    // Read while the fixture still holds the manager, to compare with the same reading after it is
    // let go. The model's getters must therefore not depend on that pointer.
    const double halved = game->welfareComponent->GetMonthlyLoss(Parameter::Type::Health);
    buffs.reset();
    EXPECT_EQ(game->welfareComponent->GetMonthlyLoss(Parameter::Type::Health), halved);
}

TEST(BuffedBalanceTest, TheBonusIsAddedToEveryAmountAddedThroughIt)
{
    auto inner = std::make_shared<Balance>(Coins{1000});
    BuffedBalance buffed(inner, [](const Coins& amount)
                         { return amount > Coins{0} ? Coins{amount.Get() / 10} : Coins{0}; });
    // The bonus is a tenth, so 1000 + 500 + 50 = 1550. The withdrawal below earns no bonus and
    // gives 1550 - 200 = 1350.
    buffed.Add(Coins{500}, false, false);
    EXPECT_EQ(inner->GetCoins(), Coins{1550});
    EXPECT_EQ(buffed.GetCoins(), Coins{1550});
    buffed.Add(Coins{-200}, false, false);
    EXPECT_EQ(inner->GetCoins(), Coins{1350});

    // A bonus that would overflow the account stops at its largest count.
    BuffedBalance huge(inner, [](const Coins&) { return Coins{std::numeric_limits<long long>::max()}; });
    // The deposit of 10 and the largest possible bonus cannot be summed in a long long, so the
    // result has to be limited and must not wrap round to a negative balance.
    huge.Add(Coins{10}, false, false);
    EXPECT_EQ(inner->GetCoins(), Coins{std::numeric_limits<long long>::max()});
}

TEST(BuffedValueFormatterTest, TheBonusFollowsTheAmountWhenItIsAtLeastOneCoin)
{
    const auto plain = [](const Coins& amount) { return "<" + std::to_string(amount.Get()) + ">"; };
    struct Case
    {
        long long bonus;
        std::string expected;
    };
    // The bonus function ignores the amount and returns the row's figure. One coin is the smallest
    // bonus printed; zero and negative ones leave the plain text alone.
    const Case cases[] = {{0, "<1000>"}, {150, "<1000><150>"}, {1, "<1000><1>"}, {-5, "<1000>"}};
    for (const Case& row : cases)
    {
        const BuffedValueFormatter formatter(plain, [&row](const Coins&) { return Coins{row.bonus}; });
        EXPECT_EQ(formatter.Print(Coins{1000}), row.expected) << row.bonus;
        // The formatter must also work as a callable inside the general text formatter and give
        // the same text there.
        const QethGames::Text::Formatter<Coins> wrapped(formatter);
        EXPECT_EQ(wrapped(Coins{1000}), row.expected) << row.bonus;
    }
}

} // namespace
} // namespace Velmora::FullVersion
