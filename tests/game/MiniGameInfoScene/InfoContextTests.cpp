// The mini-game page's context over a play-through: the monthly money flows (expenses, jobs at their
// salary doubled with the income subscription, the investments' income always last), the same list as the
// balance page's, and the six mini-games' net coins in their order.
#include "game/MiniGames/MiniGameContexts.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/Achievements/Achievements.h"
#include "game/BalanceInfoScene/BalanceInfoSceneContext.h"
#include "game/Game/Context.h"
#include "game/Game/IEducation.h"
#include "game/Game/IInventory.h"
#include "game/Game/IJob.h"
#include "game/Game/IPremium.h"
#include "game/Game/Investition.h"
#include "tests/game/Events/EventsTestSupport.h"
#include "tests/game/FullVersion/ScriptedStoreSupport.h"
#include "tests/game/Game/DomainTestSupport.h"
#include "tests/game/RefusedService.h"

namespace Velmora::MiniGameInfoScene
{
namespace
{

using Game::Testing::MakeEducation;
using Game::Testing::MakeItem;
using Game::Testing::MakeJob;

// A flow reduced to plain values, so that a whole summary can be compared and printed as one list.
struct Flow
{
    int category;
    std::string id;
    long long amount;

    // Comparing two vectors of flows with EXPECT_EQ needs this operator.
    bool operator==(const Flow&) const = default;
};

// Keeps the order of the entries, because the order is part of what is tested. Expenses come out
// negative and income positive.
std::vector<Flow> Flows(const std::vector<MonthlyFlow>& summary)
{
    std::vector<Flow> flows;
    for (const MonthlyFlow& entry : summary)
        flows.push_back({static_cast<int>(entry.category), entry.id, RawCoins(entry.amount)});
    return flows;
}

// GoogleTest finds this by the type's namespace and uses it in failure messages, for example (2,
// Food2, -300) instead of raw bytes.
void PrintTo(const Flow& flow, std::ostream* out)
{
    *out << "(" << flow.category << ", " << flow.id << ", " << flow.amount << ")";
}

// The order of the members matters: achievements are built from the fixture, and the context from
// the fixture, the achievements and the store, so each has to be declared after what it uses.
class MiniGameInfoContextTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Removes what the game starts with, so each summary holds only what the test itself puts
        // in.
        fixture.game->inventory->Clear();
        fixture.game->job->RemoveAll();
        fixture.game->education->RemoveUnfinished();
    }

    // Changes the store that the context already holds, so the same context must answer
    // differently afterwards.
    void Subscribe(bool on) { store->premium->Set(Store::IPremium::IncomeSubscription, on); }

    Events::Testing::GameFixture fixture;
    std::shared_ptr<Achievements::Context> achievements =
        std::make_shared<Achievements::Context>(fixture.settings, fixture.game, nullptr);
    std::shared_ptr<Testing::ScriptedStore> store = std::make_shared<Testing::ScriptedStore>();
    FullVersion::MiniGameInfoSceneContext context{nullptr, fixture.game, achievements, store};
};

TEST_F(MiniGameInfoContextTest, WithNothingHeldTheSummaryIsTheInvestmentsEntryAlone)
{
    // The investments' entry is there even at an amount of 0, and doubling the income of no job
    // adds no entry.
    for (const bool subscribed : {false, true})
    {
        SCOPED_TRACE(subscribed);
        Subscribe(subscribed);
        EXPECT_EQ(Flows(context.GetInfo().summary), (std::vector<Flow>{{10, "Investition", 0}}));
    }
}

TEST_F(MiniGameInfoContextTest, ExpensesThenJobsAtTheSubscriptionsRateThenTheInvestments)
{
    Game::Context& game = *fixture.game;
    // The jobs and expenses are set in mixed order, but the list must come out sorted by group:
    // inventory, education, jobs, then investments.
    game.inventory->Set(MakeItem("Food2", InventoryCategory::Food, 2, 300));
    game.education->Start(MakeEducation("Education2", 12, 2, 80));
    game.job->Set(MakeJob("Job1.1", Game::JobType::Main, 1, 1000));
    game.job->Set(MakeJob("AdditionalJob1.1", Game::JobType::Additional, 1, 500));
    // The last number is the monthly income and is what the summary counts: 40 + 60 = 100, in one
    // entry for both. The 5000 and 9000 don't appear in it.
    game.investments->Set(Game::InvestitionItem{"Invest1", Coins(5000), Coins(40)});
    game.investments->Set(Game::InvestitionItem{"Invest2", Coins(9000), Coins(60)});
    struct Case
    {
        bool subscribed;
        long long main;
        long long additional;
    };
    // The subscription's state is read at each call.
    for (const Case& c : {Case{true, 2000, 1000}, Case{false, 1000, 500}, Case{true, 2000, 1000}})
    {
        SCOPED_TRACE(c.subscribed);
        Subscribe(c.subscribed);
        // Only the two job rows change with the subscription, 1000 to 2000 and 500 to 1000. The
        // expenses and the investments' 100 stay as they are.
        const std::vector<Flow> expected{{2, "Food2", -300},
                                         {5, "Education2", -80},
                                         {7, "Job1.1", c.main},
                                         {7, "AdditionalJob1.1", c.additional},
                                         {10, "Investition", 100}};
        EXPECT_EQ(Flows(context.GetInfo().summary), expected);
    }
}

TEST_F(MiniGameInfoContextTest, TheSummaryIsTheBalancePagesListAndTheStatisticsAreGetStatistics)
{
    Game::Context& game = *fixture.game;
    game.inventory->Set(MakeItem("Home3", InventoryCategory::Accommodation, 3, 1200));
    // 16,777,217 is 2^24 + 1, the first whole number a float can't hold. An amount that passed
    // through a float would come back as 16,777,216.
    game.job->Set(MakeJob("Job2.1", Game::JobType::Main, 2, 16'777'217));
    game.investments->Set(Game::InvestitionItem{"Invest1", Coins(5000), Coins(75)});
    (*achievements->GetStatistics())[0].second = Coins(-1500);
    (*achievements->GetStatistics())[4].second = Coins(250);
    // Built on the same game, achievements and store, so the two pages can differ only in how they
    // put their lists together.
    const FullVersion::BalanceInfoSceneContext balance(nullptr, fixture.game, achievements, store);
    for (const bool subscribed : {false, true})
    {
        SCOPED_TRACE(subscribed);
        Subscribe(subscribed);
        const Info info = context.GetInfo();
        EXPECT_EQ(Flows(info.summary), Flows(balance.GetStatistics().items));
        // Whole coins, never through a float.
        ASSERT_EQ(info.summary.size(), 3u);
        // Index 1 is the job, between the accommodation's expense and the investments. The size
        // was asserted just before, so the index is valid.
        EXPECT_EQ(RawCoins(info.summary[1].amount), subscribed ? 33'554'434 : 16'777'217);

        const Statistics statistics = context.GetStatistics();
        for (std::size_t i = 0; i < statistics.size(); ++i)
        {
            // The position in the array and the category must agree, so entry i can be found by
            // its category's number.
            EXPECT_EQ(info.statistics[i].category, static_cast<SummaryCategory>(i));
            EXPECT_EQ(info.statistics[i].category, statistics[i].category);
            EXPECT_EQ(info.statistics[i].value, statistics[i].value) << i;
        }
        // A loss stays negative. The entries left untouched, such as index 5, read 0.
        EXPECT_EQ(info.statistics[0].value, Coins(-1500));
        EXPECT_EQ(info.statistics[4].value, Coins(250));
        EXPECT_EQ(info.statistics[5].value, Coins(0));
    }
}

TEST_F(MiniGameInfoContextTest, TheGameIsRequiredAndTheAchievementsAndTheStoreMayBeMissing)
{
    // The game is refused on construction, and the refusal has to name both the page and the
    // absent service.
    Testing::ExpectRefused(
        [this] { (void)FullVersion::MiniGameInfoSceneContext(nullptr, nullptr, achievements, store); },
        "MiniGameInfoScene", "game");
    fixture.game->job->Set(MakeJob("Job1.1", Game::JobType::Main, 1, 1000));
    const FullVersion::MiniGameInfoSceneContext bare(nullptr, fixture.game, nullptr, nullptr);
    const Info info = bare.GetInfo();
    // With no store there is no subscription to ask about, so the job counts at its plain 1000.
    EXPECT_EQ(Flows(info.summary), (std::vector<Flow>{{7, "Job1.1", 1000}, {10, "Investition", 0}}));
    // Without achievements the statistics still hold every category in its place, each at 0, so
    // the page needs no special case.
    for (std::size_t i = 0; i < info.statistics.size(); ++i)
    {
        EXPECT_EQ(info.statistics[i].category, static_cast<SummaryCategory>(i));
        EXPECT_EQ(info.statistics[i].value, Coins(0));
    }
}

} // namespace
} // namespace Velmora::MiniGameInfoScene
