/*
 * Checks the rules and the texts behind the business screen directly on its context, with no scene
 * or layout. The first fixture buys, hires, upgrades and collects through the context, then reads
 * the coins and the business records to see what each call changed or refused. Waits are driven by
 * handing the calendar a server time, so no test sleeps. The second fixture builds contexts over
 * small JSON tables and calls their formatters, covering odd numbers and missing keys, and ends
 * with the services a context cannot do without. A context is built after the text table it reads,
 * so tests that load other texts make their own.
 */
#include "game/BusinessScene/Context.h"

#include "game/Game/Balance.h"
#include "game/Game/BusinessIncomeComponent.h"
#include "game/Game/BusinessManager.h"
#include "game/Game/BusinessState.h"
#include "game/Remote/RemoteCalendar.h"
#include "game/Settings/BusinessSettings.h"
#include "game/Settings/SettingsContext.h"
#include "game/Text/TextContext.h"
#include "tests/game/RefusedService.h"
#include "tests/game/Text/LocalizedTexts.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <memory>
#include <string>
#include <vector>

namespace Velmora::BusinessScene
{
namespace
{

// The server time each rules test starts from; later times are written as an offset from it.
constexpr double kNow = 2'000'000.0;

// Three rows: a free first business, then 1000 and 2000 coins; managers 500 more than the price.
Settings::BusinessSettings MakeTable()
{
    std::vector<Settings::BusinessItem> rows;
    // Row 1, for example, costs 1000, earns 600 and has a manager for 1500. The cast is needed
    // because an int that is not a constant may not narrow to unsigned inside braces.
    for (int i = 0; i < 3; ++i)
        rows.push_back(Settings::BusinessItem{i, "Business_" + std::to_string(i + 1), i * 1000,
                                              static_cast<unsigned int>(300 * (i + 1)), 1, 200,
                                              500 + 1000LL * i});
    return Settings::BusinessSettings(std::move(rows));
}

struct BusinessContextTest : ::testing::Test
{
    BusinessContextTest()
    {
        // The time arrives before the manager and the context are built, so every test starts with
        // a known clock.
        remote->OnTimeReceived(kNow);
        manager = std::make_shared<Game::BusinessManager>(MakeTable(), remote,
                                                          std::make_shared<Game::BusinessState>());
        income = std::make_unique<Game::BusinessIncomeComponent>(balance, manager);
        context = std::make_unique<Context>(remote, manager, balance, texts.context,
                                            std::weak_ptr<FullVersion::AdsContext>());
    }

    // Inside the fixture this name hides the coin type, which is why the tests write
    // Velmora::Coins for an amount.
    long long Coins() const { return RawCoins(balance->GetCoins()); }

    // The rules read no text; an empty table stands in for the game's.
    Testing::LocalizedTexts texts{"{}"};
    std::shared_ptr<RemoteCalendar> remote = std::make_shared<RemoteCalendar>();
    std::shared_ptr<Balance> balance = std::make_shared<Balance>(Velmora::Coins(1500));
    std::shared_ptr<Game::BusinessManager> manager;
    std::unique_ptr<Game::BusinessIncomeComponent> income;
    // Declared last and so destroyed first, before the income, the manager, the balance and the
    // calendar it was given.
    std::unique_ptr<Context> context;
};

TEST_F(BusinessContextTest, BuysInOrderOnceTheWaitIsOverAndThePriceCovered)
{
    EXPECT_EQ(context->GetCount(), 3);
    // An index just outside either end gives null rather than a failure.
    EXPECT_EQ(context->Get(-1), nullptr);
    EXPECT_EQ(context->Get(3), nullptr);

    // Not next in line.
    EXPECT_FALSE(context->ActivateBusiness(1));
    ASSERT_TRUE(context->ActivateBusiness(0));
    EXPECT_TRUE(context->Get(0)->isBought);
    EXPECT_EQ(Coins(), 1500);
    // Owned already.
    EXPECT_FALSE(context->ActivateBusiness(0));
    ASSERT_TRUE(context->ActivateBusiness(1));
    EXPECT_EQ(Coins(), 500);

    // Index 2 starts a half-hour wait on the server clock; the price is not covered either.
    balance->Add(Velmora::Coins(5000), false, false);
    EXPECT_FALSE(context->IsWaiting());
    ASSERT_TRUE(context->ActivateBusiness(2)) << "no wait after the second purchase";
    // 500 + 5000 - 2000 = 3500.
    EXPECT_EQ(Coins(), 3500);
}

TEST_F(BusinessContextTest, WaitRunsOnTheServerClockAndVideosShortenIt)
{
    // The wait starts with the purchase of index 2, so a fourth row is needed to have something to
    // wait for. At 10 coins each, money is never the reason for a refusal here.
    const auto table = []
    {
        std::vector<Settings::BusinessItem> rows;
        for (int i = 0; i < 4; ++i)
            rows.push_back(
                Settings::BusinessItem{i, "Business_" + std::to_string(i + 1), 10, 100, 1, 200, 50});
        return Settings::BusinessSettings(std::move(rows));
    }();
    manager = std::make_shared<Game::BusinessManager>(table, remote, std::make_shared<Game::BusinessState>());
    context = std::make_unique<Context>(remote, manager, balance, texts.context,
                                        std::weak_ptr<FullVersion::AdsContext>());
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(context->ActivateBusiness(i)) << i;
    // Buying index 2 set a wait of 1800 s.
    ASSERT_TRUE(context->Get(2)->isBought);
    EXPECT_TRUE(context->IsWaiting());
    EXPECT_EQ(context->GetWaitSeconds(), 1800u);
    EXPECT_FALSE(context->ActivateBusiness(3));

    // Resuming makes the server time unknown until the next answer arrives, and meanwhile the wait
    // must hold.
    remote->OnResumeApplication();
    EXPECT_TRUE(context->IsWaiting()) << "an unknown server time never ends a wait";
    EXPECT_FALSE(context->ActivateBusiness(3));
    remote->OnTimeReceived(kNow + 600);
    // 600 seconds have passed, so 1200 of the 1800 remain; one video takes off up to 1800, which
    // ends the wait.
    context->DecreaseAdsTime();
    EXPECT_FALSE(context->IsWaiting());
    EXPECT_TRUE(context->ActivateBusiness(3));
}

TEST_F(BusinessContextTest, ManagersUpgradesAndIncomeAreChecked)
{
    ASSERT_TRUE(context->ActivateBusiness(0));
    // These point at the manager's own records, so the level and timer read further down are the
    // current ones after each call.
    const Game::Business* first = context->Get(0);
    const Game::Business* second = context->Get(1);

    EXPECT_FALSE(context->ActivateManager(second)) << "not owned";
    EXPECT_FALSE(context->ActivateManager(nullptr));
    // A copy with equal contents at another address: the record is recognised by identity, not by
    // its values.
    Game::Business stranger = *first;
    EXPECT_FALSE(context->ActivateManager(&stranger)) << "another manager's record";
    ASSERT_TRUE(context->ActivateManager(first));
    EXPECT_EQ(Coins(), 1000);
    EXPECT_FALSE(context->ActivateManager(first)) << "hired once";
    EXPECT_EQ(Coins(), 1000);

    // Read before the upgrade, since the price may differ at the next level.
    const long long price = first->GetUpgradePrice();
    ASSERT_GT(price, 0);
    ASSERT_TRUE(context->UpgradeBusiness(0, false));
    EXPECT_EQ(Coins(), 1000 - price);
    EXPECT_EQ(first->level, 1);
    const long long afterPaid = Coins();
    // With true the upgrade is free: the level rises and the coins stay as they were.
    ASSERT_TRUE(context->UpgradeBusiness(0, true));
    EXPECT_EQ(Coins(), afterPaid);
    EXPECT_EQ(first->level, 2);

    balance->Add(Velmora::Coins(-Coins()), false, false);
    EXPECT_FALSE(context->UpgradeBusiness(0, false)) << "price not covered";
    EXPECT_FALSE(context->UpgradeBusiness(1, true)) << "not owned";
    EXPECT_FALSE(context->ConsumeReward(1));

    // Thirty days make a full cycle. The balance was emptied above, so any coins found afterwards
    // are the collected income, and the timer starts again from 0.
    manager->ManualSetBusinessTime(0, 30);
    ASSERT_TRUE(context->ConsumeReward(0));
    EXPECT_GT(Coins(), 0);
    EXPECT_EQ(first->timer, 0);
}

TEST_F(BusinessContextTest, PaidUpgradesStopAtLevel800)
{
    auto state = std::make_shared<Game::BusinessState>();
    // The state is filled in before the manager is made over it, which starts the first business
    // as owned at level 800 without 800 upgrades.
    state->bought[0] = true;
    state->levels[0] = 800;
    manager = std::make_shared<Game::BusinessManager>(MakeTable(), remote, state);
    context = std::make_unique<Context>(remote, manager, balance, texts.context,
                                        std::weak_ptr<FullVersion::AdsContext>());
    // A balance this large rules out the price as the reason for the refusal. Only the paid
    // upgrade stops at 800; the free one still goes through.
    balance->Add(Velmora::Coins(1'000'000'000'000LL), false, false);
    EXPECT_FALSE(context->UpgradeBusiness(0, false));
    EXPECT_TRUE(context->UpgradeBusiness(0, true));
}

TEST_F(BusinessContextTest, TheBusinessTutorialStageMakesTheFirstIncomeReady)
{
    // Only stage 1 gives a new business its 30 days at once; no stage or another stage leaves the
    // timer at 0. Each case buys the next business, because one can be bought only once and in
    // order.
    const std::pair<std::optional<int>, int> cases[] = {{std::nullopt, 0}, {2, 0}, {1, 30}};
    int index = 0;
    for (const auto& [stage, days] : cases)
    {
        // The stage is copied into the lambda, so the stored function does not depend on the loop
        // variable.
        context->tutorialStage = [stage = stage] { return stage; };
        ASSERT_TRUE(context->ActivateBusiness(index));
        EXPECT_EQ(context->Get(index)->timer, days) << index;
        // Pays for the next case's purchase.
        balance->Add(Velmora::Coins(5000), false, false);
        ++index;
    }
}

class BusinessTextsTest : public ::testing::Test
{
protected:
    // Small patterns with their own wording, so an expected text can be traced to its key:
    // "PerMonth" gives the part after the slash, and the two-word lists give singular and plural.
    Testing::LocalizedTexts texts{
        R"json({
  "Months": ["month", "months"], "Minutes": ["minute", "minutes"], "PluralNounFormat": "$0 $1",
  "CooldownFormat": "$(0:%02d):$(1:%02d):$(2:%02d)", "TimeFormat": "$0m $(1:%02d)s",
  "StatsFormat": "x$0", "Business.UpgradeHead": "Level $0", "PerMonth": "month",
  "BusinessNames": {
        "Business_1" : "Lemonade stand"}
})json"};
    std::shared_ptr<TextContext> text = texts.context;
    std::shared_ptr<RemoteCalendar> remote = std::make_shared<RemoteCalendar>();
    std::shared_ptr<Game::BusinessManager> manager =
        std::make_shared<Game::BusinessManager>(MakeTable(), remote, std::make_shared<Game::BusinessState>());
    std::shared_ptr<Balance> balance = std::make_shared<Balance>(Velmora::Coins(0));
};

TEST_F(BusinessTextsTest, FormattersRenderTheirPatterns)
{
    const Context context(remote, manager, balance, text, {});
    // The expected texts are put together from the game's own coins formatter, so this test checks
    // what is added around the amount and not how 1200 is written.
    const std::string coins = text->ResolveCoinsFormatter()(Coins(1200));
    EXPECT_EQ(context.coinsFormatter(Coins(1200)), coins);
    EXPECT_EQ(context.rewardFormatter(Coins(1200)), "+" + coins);
    EXPECT_EQ(context.coinsMonthFormatter(Coins(1200)), coins + "/month");
    EXPECT_EQ(context.progressFormatter(Coins(1200), Coins(1200)), coins + "/" + coins);

    // 3725 is 1 hour, 2 minutes and 5 seconds. 90000 shows that the hours run on past 24 instead
    // of starting a new day.
    const std::pair<int, const char*> cooldowns[] = {
        {0, "00:00:00"}, {3725, "01:02:05"}, {86399, "23:59:59"}, {90000, "25:00:00"}};
    for (const auto& [seconds, expected] : cooldowns)
        EXPECT_EQ(context.cooldownFormatter(seconds), expected) << seconds;
    // Fractions of a second are cut off, not rounded: 125.9 reads as 2m 05s and 59.99 does not
    // become a full minute.
    EXPECT_EQ(context.timeFormatter(125.9), "2m 05s");
    EXPECT_EQ(context.timeFormatter(59.99), "0m 59s");
    // Two decimals appear although the pattern holds only a plain place for the number, and a
    // small negative keeps its sign even when its digits round to zero.
    EXPECT_EQ(context.statsFormatter(1.5), "x1.50");
    EXPECT_EQ(context.statsFormatter(-0.004), "x-0.00");
    EXPECT_EQ(context.upgradeHeadFormatter(12), "Level 12");
    EXPECT_EQ(context.minuteFormatter(30), "-30 minutes");
    EXPECT_EQ(context.minuteFormatter(1), "-1 minute");
    EXPECT_EQ(context.monthFormatter(2), "2 months");

    Game::Business business;
    business.name = "Business_1";
    EXPECT_EQ(context.GetName(business), "Lemonade stand");
    // A name without an entry in the table is shown as it is.
    business.name = "Business_9";
    EXPECT_EQ(context.GetName(business), "Business_9");
}

// Monthly figures and prices as the game shows coins: whole coins, truncated toward zero as the rows
// truncate the income, abbreviated by the coins formatter; a price without its sign.
TEST_F(BusinessTextsTest, IncomesAndPricesReadInWholeCoins)
{
    text = texts.Load(R"({"StatsFormat": "$0/month", "Business.Price": "Price: $0"})");
    const Context context(remote, manager, balance, text, {});
    // Each row gives the income, its plain text and its text as a gain. A gain gets a plus unless
    // it is negative, so -2.5 reads -2 in both; 1999.9 is cut to 1999 and then to 1.99K, and a
    // value that is not a number counts as 0.
    const struct
    {
        double income;
        const char* shown;
        const char* gain;
    } incomes[] = {
        {51.35, "51/month", "+51/month"}, {1.35, "1/month", "+1/month"},
        {0.99, "0/month", "+0/month"},    {1999.9, "1.99K/month", "+1.99K/month"},
        {-2.5, "-2/month", "-2/month"},   {std::nan(""), "0/month", "+0/month"},
    };
    const auto coins = text->ResolveCoinsFormatter();
    for (const auto& [income, shown, gain] : incomes)
    {
        EXPECT_EQ(context.incomeFormatter(income), shown) << income;
        EXPECT_EQ(context.incomeGainFormatter(income), gain) << income;
    }
    // 1e300 does not fit in a long long, and converting it directly would be undefined, so the
    // formatter has to stop at the largest value.
    EXPECT_EQ(context.incomeFormatter(1e300), coins(Coins(LLONG_MAX)) + "/month") << "saturated";
    EXPECT_EQ(context.coinsPerMonthFormatter(Coins(50)), "50/month");
    // The price is shown without its sign. LLONG_MIN has no positive counterpart in the type, so
    // it reads as the largest value instead of overflowing.
    const std::pair<long long, std::string> prices[] = {{-3500, "Price: 3.5K"},
                                                        {3500, "Price: 3.5K"},
                                                        {0, "Price: 0"},
                                                        {LLONG_MIN, "Price: " + coins(Coins(LLONG_MAX))}};
    for (const auto& [price, expected] : prices)
        EXPECT_EQ(context.priceFormatter(Coins(price)), expected) << price;
}

TEST_F(BusinessTextsTest, MissingKeysFallBackWithoutFailing)
{
    text = texts.Load(R"({"PluralNounFormat": "$0 $1"})");
    const Context context(remote, manager, balance, text, {});
    // A missing pattern shows its own key, while a missing word, as in the next two checks, leaves
    // only the signs and spaces around it.
    EXPECT_EQ(context.cooldownFormatter(5), "CooldownFormat");
    EXPECT_EQ(context.coinsMonthFormatter(Coins(3)), text->ResolveCoinsFormatter()(Coins(3)) + "/");
    EXPECT_EQ(context.minuteFormatter(30), "-30 ");
    EXPECT_EQ(context.incomeFormatter(7.5), "StatsFormat");
    EXPECT_EQ(context.priceFormatter(Coins(-7)), "Business.Price");
    // The table of names is still there to be read, only with nothing in it.
    EXPECT_TRUE(context.businessNames->empty());
}

TEST_F(BusinessTextsTest, EachMissingRequiredServiceIsRefusedByName)
{
    struct Case
    {
        // The construction is wrapped in a function so that it runs inside ExpectRefused, where
        // the refusal can be checked, and not while the list of cases is built.
        std::function<void()> build;
        std::string service;
    };
    const std::vector<Case> cases{
        {[this] { (void)Context(remote, nullptr, balance, text, {}); }, "businesses"},
        {[this] { (void)Context(remote, manager, nullptr, text, {}); }, "balance"},
        {[this] { (void)Context(remote, manager, balance, nullptr, {}); }, "texts"},
    };
    for (const Case& c : cases)
        Testing::ExpectRefused(c.build, "BusinessScene", c.service);
    // Without a server clock the screen still works; a started wait never ends.
    const Context unclocked(nullptr, manager, balance, text, {});
    // With no calendar and no purchase there is no wait to report, and the businesses can still be
    // read.
    EXPECT_EQ(unclocked.GetWaitSeconds(), 0u);
    EXPECT_EQ(unclocked.GetCount(), 3);
}

} // namespace
} // namespace Velmora::BusinessScene
