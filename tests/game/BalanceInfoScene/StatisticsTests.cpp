/*
 * Checks the figures behind the balance section, from the plain sums up to the game state they are
 * drawn from. Statistics adds the positive items to the first summary row and the negative ones to
 * the second, and leaves the other rows as given. The text tests run the section's formatters over
 * a small set of localized strings, including keys that are absent. The last test builds the real
 * context over a game fixture and fake premium store, then changes inventory, jobs and premium in
 * turn and asks for new statistics after each step.
 */
#include "game/BalanceInfoScene/Statistics.h"

#include "game/Achievements/Achievements.h"
#include "game/BalanceInfoScene/BalanceInfoSceneContext.h"
#include "game/FullVersion/StoreContext.h"
#include "game/Game/IInventory.h"
#include "game/Game/IJob.h"
#include "game/Game/IPremium.h"
#include "tests/game/Events/EventsTestSupport.h"
#include "tests/game/Game/DomainTestSupport.h"
#include "tests/game/RefusedService.h"
#include "tests/game/Text/LocalizedTexts.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace Velmora::BalanceInfoScene
{
namespace
{

TEST(BalanceInfoStatistics, SumsPositiveAndNegativeEntriesIntoTheFirstTwoRows)
{
    std::array<SummaryItem, kSummaryCount> summary;
    // The sum is added to what the row already holds: 5 + 1000 = 1005. The expenses start from
    // nothing and reach -150 - 40 = -190.
    summary[0].amount = Coins(5);
    summary[4] = {SummaryCategory::Slots, Coins(-30)};
    const Statistics statistics(summary, {{ItemCategory::Job, "Job1.1", Coins(1000)},
                                          {ItemCategory::Food, "Food2", Coins(-150)},
                                          {ItemCategory::Investition, "Investition", Coins(0)},
                                          {ItemCategory::Transport, "Transport1", Coins(-40)}});
    EXPECT_EQ(statistics.summary[0].amount, Coins(1005));
    EXPECT_EQ(statistics.summary[1].amount, Coins(-190));
    EXPECT_EQ(statistics.summary[4].amount, Coins(-30));
    // The zero entry stays in the list; leaving it out is up to the panels that show it.
    EXPECT_EQ(statistics.items.size(), 4u);
}

TEST(BalanceInfoStatistics, SummaryNamesAndNodes)
{
    // The node name cannot be derived from the category's name: StockMarket lives in ExchangeItem
    // and SpinWheel in SpinsItem, while Rurirode has no suffix at all.
    const std::tuple<SummaryCategory, const char*, const char*> cases[] = {
        {SummaryCategory::Income, "Income", "IncomeItem"},
        {SummaryCategory::Expences, "Expences", "ExpencesItem"},
        {SummaryCategory::StockMarket, "StockMarket", "ExchangeItem"},
        {SummaryCategory::SpinWheel, "SpinWheel", "SpinsItem"},
        {SummaryCategory::Rurirode, "Rurirode", "Rurirode"}};
    for (const auto& [category, name, node] : cases)
    {
        EXPECT_EQ(ToString(category), name);
        EXPECT_EQ(GetSummaryNode(category), node);
    }
    // A value without a name gives an empty string instead of failing.
    EXPECT_EQ(ToString(static_cast<SummaryCategory>(8)), "");
}

TEST(BalanceInfoTexts, SignedCoinsTitlesAndCategoryNames)
{
    // The two literals join into one JSON object. Casino and the id "Nope" are left out of it on
    // purpose, to test missing keys.
    const Velmora::Testing::LocalizedTexts texts(
        R"({"ItemsTitles": {"Job1.1": "Courier"},)"
        R"( "SummaryCategory": {"Income": "Earned", "Slots": "Slot machine"}})");
    const ApplicationContext application(texts.context);
    const auto coins = texts.context->ResolveCoinsFormatter();
    // Only the plus is added by this formatter. The minus already comes from the coins formatter,
    // so a negative amount passes through unchanged, and zero gets no sign.
    EXPECT_EQ(application.signedCoinsFormatter(Coins(1200)), "+" + coins(Coins(1200)));
    EXPECT_EQ(application.signedCoinsFormatter(Coins(0)), coins(Coins(0)));
    EXPECT_EQ(application.signedCoinsFormatter(Coins(-5)), coins(Coins(-5)));
    EXPECT_EQ(application.itemTitleFormatter("Job1.1"), "Courier");
    // A missing title or category reads as empty text, so the raw key never appears on screen.
    EXPECT_EQ(application.itemTitleFormatter("Nope"), "");
    EXPECT_EQ(application.summaryCategoryFormatter(SummaryCategory::Income), "Earned");
    EXPECT_EQ(application.summaryCategoryFormatter(SummaryCategory::Slots), "Slot machine");
    EXPECT_EQ(application.summaryCategoryFormatter(SummaryCategory::Casino), "");
}

TEST(BalanceInfoTexts, TheTextsAreRefusedWhenMissing)
{
    Velmora::Testing::ExpectRefused([] { (void)ApplicationContext(nullptr); }, "BalanceInfoScene", "texts");
}

// Handlers are ignored, so a change to the active set is noticed only by code that asks IsActive
// again.
class FakePremium : public Store::IPremium
{
public:
    // The set stores std::string, so the view is copied into one for the lookup.
    bool IsActive(std::string_view name) const override { return active.count(std::string(name)) > 0; }
    void AddHandler(Store::IPremiumHandler*) override {}
    void RemoveHandler(Store::IPremiumHandler*) override {}
    std::set<std::string> active;
};

// Replaces only the premium source. The member is public so that a test can switch a subscription
// on after the context has been built.
class FakeStore : public FullVersion::StoreContext
{
public:
    std::shared_ptr<Store::IPremium> GetPremium() const override { return premium; }
    std::shared_ptr<FakePremium> premium = std::make_shared<FakePremium>();
};

TEST(BalanceInfoSceneContext, ListsExpensesJobsAndInvestmentsWithTheMiniGames)
{
    Events::Testing::GameFixture fixture;
    auto& game = *fixture.game;
    const auto achievements =
        std::make_shared<Achievements::Context>(fixture.settings, fixture.game, nullptr);
    const auto store = std::make_shared<FakeStore>();
    const FullVersion::BalanceInfoSceneContext context(nullptr, fixture.game, achievements, store);

    // Removes whatever the fixture starts with. What is left is the investment entry, which is
    // listed even when there is nothing else.
    game.inventory->Clear();
    game.job->RemoveAll();
    const Statistics bare = context.GetStatistics();
    ASSERT_EQ(bare.items.size(), 1u);
    EXPECT_EQ(bare.items[0].category, ItemCategory::Investition);
    EXPECT_EQ(bare.items[0].id, "Investition");
    EXPECT_EQ(bare.summary[0].amount, Coins(0));
    EXPECT_EQ(bare.summary[1].amount, Coins(0));

    game.inventory->Set(Game::Testing::MakeItem("Food2", InventoryCategory::Food, 2, 150));
    game.job->Set(Game::Testing::MakeJob("Job1.1", Game::JobType::Main, 1, 1000));
    // 16,777,217 is 2^24 + 1, the first whole number a float cannot hold; a detour through float
    // would turn it into 16,777,216.
    game.job->Set(Game::Testing::MakeJob("AdditionalJob1.1", Game::JobType::Additional, 1, 16'777'217));
    (*achievements->GetStatistics())[1].second = Coins(-75);
    // The same context is asked again and reads the game as it is now. Items come as expenses
    // first, then jobs in the order they were set, then the investment, and the 150 of the food is
    // entered as -150.
    const Statistics plain = context.GetStatistics();
    ASSERT_EQ(plain.items.size(), 4u);
    EXPECT_EQ(plain.items[0].id, "Food2");
    EXPECT_EQ(plain.items[0].amount, Coins(-150));
    EXPECT_EQ(plain.items[1].id, "Job1.1");
    EXPECT_EQ(plain.items[1].amount, Coins(1000));
    EXPECT_EQ(plain.items[2].amount, Coins(16'777'217)) << "exact beyond a float's integers";
    // The second entry of the achievements' statistics ends up in summary row 3, behind the two
    // sum rows.
    EXPECT_EQ(plain.summary[3].amount, Coins(-75));
    EXPECT_EQ(context.GetIncomeBuff().multiplier(), 1.0f);

    // No new context is needed: the subscription is looked up on the next call and doubles the job
    // incomes, 1000 becoming 2000.
    store->premium->active.insert(Store::IPremium::IncomeSubscription);
    const Statistics doubled = context.GetStatistics();
    EXPECT_EQ(doubled.items[1].amount, Coins(2000));
    // This is 2^25 + 2, which again lies between two floats, so the doubling has to be done in
    // whole numbers as well.
    EXPECT_EQ(doubled.items[2].amount, Coins(33'554'434));
    EXPECT_TRUE(context.GetIncomeBuff().active.Get());
    EXPECT_EQ(context.GetIncomeBuff().multiplier(), 2.0f);
}

} // namespace
} // namespace Velmora::BalanceInfoScene
