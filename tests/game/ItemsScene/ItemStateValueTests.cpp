// The states of the items screen's rows over a model that moves: ownership, the held jobs' demand,
// requirements, educations, investments and the career ladder.
#include "game/Game/Calendar.h"
#include "game/Game/Experience.h"
#include "game/Game/IEducation.h"
#include "game/Game/IInventory.h"
#include "game/Game/TurnPerformer.h"
#include "game/ItemsScene/ItemStateValue.h"
#include "game/ItemsScene/JobStateValue.h"
#include "tests/game/FullVersion/CompositionTestSupport.h"
#include "tests/game/FullVersion/SceneContextTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Velmora::FullVersion
{
namespace
{

using ItemsScene::State;

// Rows built here read the live services of one model, so a test moves the model and reads the
// same row again without rebuilding it. googletest constructs a new fixture object per test, so no
// purchase or job carries over.
class ItemStateValueTest : public ::testing::Test
{
protected:
    // Built on the predicates of the same model, which is how a later SetCoins reaches rows that
    // already exist.
    QethGames::Utils::Value<bool> Requirements(std::string_view id, ItemCategory category) const
    {
        return play.game->settings->CreateRequirements(id, category, *play.predicates);
    }

    // The id has to name an inventory item of the model's settings, because the entry is
    // dereferenced for its category and for the state object.
    std::shared_ptr<ItemStateValue> InventoryRow(std::string_view id) const
    {
        const Game::InventoryItem* item = play.game->settings->FindInventoryItem(id);
        EXPECT_NE(item, nullptr) << id;
        // The settings hold the category as their own type; the cast relies on both numberings
        // agreeing, or the row would get another category's requirements.
        const auto category = static_cast<ItemCategory>(item->category);
        return std::make_shared<ItemStateValue>(
            std::make_unique<ItemStateValue::InventoryItemState>(*item, play.game->inventory, play.game->job),
            Requirements(id, category));
    }

    // Jobs are looked up through FindJob, not among the inventory items, so the category is fixed
    // here instead of being read from the entry.
    std::shared_ptr<JobStateValue> JobRow(std::string_view id) const
    {
        const Game::JobItem* job = play.game->settings->FindJob(id);
        EXPECT_NE(job, nullptr) << id;
        return std::make_shared<JobStateValue>(
            std::make_unique<JobStateValue::JobItemState2>(*job, play.game->job),
            Requirements(id, ItemCategory::Job));
    }

    Testing::PlayThroughModel play;
};

// Ownership is weighed before the held job's demand: an owned item is Active at any level, while
// an unowned one below the demanded level is Unsuitable.
TEST_F(ItemStateValueTest, InventoryRowsFollowOwnershipAndWhatTheHeldJobsDemand)
{
    const auto food1 = InventoryRow("Food1");
    const auto food2 = InventoryRow("Food2");
    EXPECT_EQ(food1->Get(), State::Available);

    // The second job of the ladder demands food of level 2.
    play.TakeJob("Job1.2");
    EXPECT_EQ(food1->Get(), State::Unsuitable);
    EXPECT_EQ(food2->Get(), State::Available);

    play.game->turnPerformer->Perform("Food1");
    EXPECT_EQ(food1->Get(), State::Active) << "owned below the demand stays active";
    // Food holds one item at a time, so this purchase displaces Food1. No longer owned and still
    // below level 2, Food1 falls from Active to Unsuitable.
    play.game->turnPerformer->Perform("Food2");
    EXPECT_EQ(food2->Get(), State::Active);
    EXPECT_EQ(food1->Get(), State::Unsuitable);
}

TEST_F(ItemStateValueTest, ARowListensToItsRequirementsOnlyWhileTheyDecideItsState)
{
    const auto food2 = InventoryRow("Food2"); // 150 a month
    const auto clothes = InventoryRow("Clothes1");
    // The counter sits on the row and not on its requirements, so it sees what the row itself
    // passes on.
    Testing::NotificationCounter counter;
    food2->AddHandler(&counter);
    EXPECT_EQ(food2->Get(), State::Available);
    EXPECT_TRUE(food2->IsFollowingRequirements());

    // 100 coins do not cover the 150 a month, so the requirements turn false and the row goes from
    // Available to Locked.
    play.SetCoins(100);
    EXPECT_EQ(food2->Get(), State::Locked);
    EXPECT_EQ(counter.count, 1) << "the row changes on the requirements' own notification";
    play.SetCoins(1000);
    EXPECT_EQ(food2->Get(), State::Available);

    play.game->turnPerformer->Perform("Food2");
    EXPECT_EQ(food2->Get(), State::Active);
    EXPECT_FALSE(food2->IsFollowingRequirements());
    // The count is taken as a base here, so the later checks do not depend on how many
    // notifications a purchase sends.
    const int afterPurchase = counter.count;
    // 50 coins would lock the row if it were not owned; the unchanged count shows that it has
    // stopped listening.
    play.SetCoins(50);
    EXPECT_EQ(counter.count, afterPurchase) << "an owned item does not follow the coins";

    // The coins still stand at 50 from the step above, so the sold item comes back as Locked and
    // not as Available. Losing the item and listening to the requirements again make one
    // notification together.
    play.game->inventory->Remove(InventoryCategory::Food); // sold
    EXPECT_EQ(food2->Get(), State::Locked);
    EXPECT_TRUE(food2->IsFollowingRequirements());
    EXPECT_EQ(counter.count, afterPurchase + 1);
    play.SetCoins(1000);
    EXPECT_EQ(food2->Get(), State::Available);
    EXPECT_EQ(counter.count, afterPurchase + 2);

    // Buying in another category does not reach the row.
    play.game->turnPerformer->Perform("Clothes1");
    EXPECT_EQ(clothes->Get(), State::Active);
    EXPECT_EQ(counter.count, afterPurchase + 2);
    // Locals are destroyed in reverse order, the counter before the row, so the row has to let go
    // of the counter's address first.
    food2->RemoveHandler(&counter);
}

TEST_F(ItemStateValueTest, EducationsInvestmentsAndWelfareItems)
{
    const auto education = std::make_shared<ItemStateValue>(
        std::make_unique<ItemStateValue::EducationItemState>("Education1", play.game->education),
        Requirements("Education1", ItemCategory::Education));
    const auto investment = std::make_shared<ItemStateValue>(
        std::make_unique<ItemStateValue::InvestitionState>("Invest1", play.game->investments),
        Requirements("Invest1", ItemCategory::Investition));
    // Built from requirements alone, with no ownership or progress behind it, so buying power
    // decides between Available and Locked.
    const auto health = std::make_shared<ItemStateValue>(Requirements("Health2", ItemCategory::Health));
    Testing::NotificationCounter counter;
    education->AddHandler(&counter);

    EXPECT_EQ(education->Get(), State::Available);
    play.game->turnPerformer->Perform("Education1");
    EXPECT_EQ(education->Get(), State::InProgress);
    EXPECT_EQ(counter.count, 1);
    // Three units of progress finish this course, which moves the row from InProgress to Active.
    play.game->education->AddProgress("Education1", 3);
    EXPECT_EQ(education->Get(), State::Active) << "a finished course is graduated, though it keeps its entry";
    // A lower bound: one notification came from the start of the course, and finishing it may send
    // more than one.
    EXPECT_GE(counter.count, 2);
    education->RemoveHandler(&counter);

    EXPECT_EQ(investment->Get(), State::Available);
    play.game->turnPerformer->Perform("Invest1");
    EXPECT_EQ(investment->Get(), State::Active);

    EXPECT_EQ(health->Get(), State::Available);
    play.SetCoins(24); // the item costs 25
    EXPECT_EQ(health->Get(), State::Locked);
}

TEST_F(ItemStateValueTest, JobRowsFollowTheCareerLadder)
{
    // The expected vectors below follow this order position by position; rows[1] is Job1.2, the
    // row under closest watch.
    const std::vector<std::string> ids = {"Job1.1", "Job1.2", "AdditionalJob1.1", "Job2.1"};
    std::vector<std::shared_ptr<JobStateValue>> rows;
    for (const std::string& id : ids)
        rows.push_back(JobRow(id));
    // Reads the rows at the time of the call, so repeated calls give fresh snapshots of the same
    // four rows.
    const auto states = [&rows]
    {
        std::vector<State> result;
        for (const auto& row : rows)
            result.push_back(row->Get());
        return result;
    };
    Testing::NotificationCounter counter;
    rows[1]->AddHandler(&counter);

    using enum State;
    EXPECT_EQ(states(), (std::vector<State>{Available, Unsuitable, Unsuitable, Unsuitable})) << "no job held";

    // The held job turns Active and the one after it InProgress, while jobs further on stay
    // Unsuitable. The single notification is Job1.2 leaving Unsuitable.
    play.TakeJob("Job1.1");
    EXPECT_EQ(states(), (std::vector<State>{Active, InProgress, Unsuitable, Unsuitable}));
    EXPECT_EQ(counter.count, 1);

    play.game->experience->Add("Job1.1", 2); // enough months from the next day on, but no food of level 2
    play.game->calendar->NextDay();
    // With the experience gathered the row is no longer InProgress, but the missing food still
    // keeps it from being Available.
    EXPECT_EQ(rows[1]->Get(), Locked);
    play.game->turnPerformer->Perform("Food2");
    EXPECT_EQ(rows[1]->Get(), Available);

    // The window moves one step: Job1.1 is left behind as Locked, and the additional job becomes
    // the next one, InProgress.
    play.TakeJob("Job1.2");
    EXPECT_EQ(states(), (std::vector<State>{Locked, Active, InProgress, Unsuitable}));
    rows[1]->RemoveHandler(&counter);
}

TEST_F(ItemStateValueTest, AfterTheLastJobOfTheTableTheFirstJobIsNextUnlessItIsTheLastOfTheLadder)
{
    // Past the end of the table the search for the next job wraps to Job1.1, which is why that row
    // is Available while Job1.2 stays Locked.
    play.TakeJob("Job2.1"); // the last row of the table
    EXPECT_EQ(JobRow("Job1.1")->Get(), State::Available);
    EXPECT_EQ(JobRow("Job1.2")->Get(), State::Locked);

    // A second model whose last table row differs in its id alone, so the changed result below
    // comes from that id. The tables have to be altered before the model is built from them.
    Testing::PlayThroughModel ladder([](Settings::Balance& balance) { balance.Jobs.back().Id = "Job7.9"; });
    ladder.TakeJob("Job7.9");
    const Game::JobItem* first = ladder.game->settings->FindJob("Job1.1");
    ASSERT_NE(first, nullptr);
    // Requirements fixed at true rule out one reason for Locked: what remains is the career
    // itself, which offers no next job after the last of the ladder.
    const JobStateValue row(std::make_unique<JobStateValue::JobItemState2>(*first, ladder.game->job),
                            QethGames::Utils::Value<bool>(true));
    EXPECT_EQ(row.Get(), State::Locked);
}

} // namespace
} // namespace Velmora::FullVersion
