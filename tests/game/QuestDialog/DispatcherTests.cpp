/*
 * Checks how changes of job, owned items and garage turn into quest flags and into calls on the
 * dispatcher's observers. Building the Context already evaluates the quests once, and the recorder
 * is registered after that, so it holds only what later events caused. A test that wants a
 * starting state sets it before Open, while one that wants notifications acts after it.
 */
#include "QuestTestSupport.h"
#include "game/Game/Garage.h"

#include <gtest/gtest.h>

#include <vector>

namespace Velmora::QuestDialog
{
namespace
{

struct QuestRecorder : IQuestHandler
{
    std::vector<std::string> changed;
    int garage = 0;
    std::vector<std::string> win;
    std::vector<std::string> consumed;
    // When set, the recorder unregisters itself from inside its first quest change, after noting
    // the id. Null, the default, keeps it registered.
    QuestDispatcher* leaveFrom = nullptr;

    void OnQuestChange(std::shared_ptr<IQuest> quest) override
    {
        changed.push_back(quest->GetId());
        if (leaveFrom != nullptr)
            leaveFrom->RemoveHandler(this);
    }
    void OnGarageChange() override { ++garage; }
    void OnQuestWinChange(std::shared_ptr<IQuest> quest) override { win.push_back(quest->GetId()); }
    void OnQuestConsumed(const IQuest& quest) override { consumed.push_back(quest.GetId()); }
};

struct DispatcherFixture : ::testing::Test, Testing::QuestGame
{
    std::unique_ptr<Context> quests;
    QuestRecorder recorder;

    void Open()
    {
        quests = std::make_unique<Context>(tables, texts, game, predicates, std::make_shared<State>());
        quests->dispatcher->AddHandler(&recorder);
    }
    void TearDown() override
    {
        // The recorder is destroyed before the Context, being declared after it, so it is taken
        // out first. In the test where it has already left, this is a second removal, which the
        // dispatcher has to accept. The pointer is null if a test never called Open.
        if (quests != nullptr)
            quests->dispatcher->RemoveHandler(&recorder);
    }
    bool Achieved(std::string_view id) const { return quests->FindQuest(id)->IsAchieved(); }
    bool Available(std::string_view id) const { return quests->FindQuest(id)->IsAvailable(); }
};

TEST_F(DispatcherFixture, TheFirstEvaluationAchievesWhatTheCurrentJobHasPassed)
{
    // The job is taken before the Context exists, so the flags below come from the evaluation
    // during construction. That is also why the recorder stays empty.
    TakeJob("Job2.4");
    Open();
    EXPECT_TRUE(Achieved("Quest1"));
    EXPECT_TRUE(Achieved("Quest12"));
    EXPECT_TRUE(Achieved("Quest14"));
    EXPECT_FALSE(Achieved("Quest17"));
    EXPECT_FALSE(Achieved("Quest48"));
    // Garage and win quests are available from the start.
    EXPECT_TRUE(Available("Quest.GarageAll"));
    EXPECT_TRUE(Available("Quest.GarageUpgradeAll"));
    EXPECT_TRUE(recorder.changed.empty());
    EXPECT_EQ(recorder.garage, 0);
}

TEST_F(DispatcherFixture, AnEventReachesOnlyQuestsOfItsCategoryAndNeverClearsAFlag)
{
    Open();
    Own("Food4");
    EXPECT_TRUE(Achieved("Quest2"));
    EXPECT_TRUE(Achieved("Quest16"));
    EXPECT_TRUE(Achieved("Quest19"));
    EXPECT_FALSE(Achieved("Quest34"));
    // Own raises a food event, so a quest with a target of another category must not show up among
    // the changes. The check after the loop makes sure that there was something to go through.
    for (const std::string& id : recorder.changed)
    {
        const auto quest = quests->FindQuest(id);
        EXPECT_EQ(tables->library->GetCategory(quest->GetTarget()), ItemCategory::Food) << id;
    }
    EXPECT_FALSE(recorder.changed.empty());

    // With all food removed again, Quest19 must stay achieved and available: later events can
    // raise a flag but not lower it.
    Own("Food1");
    game->inventory->Remove(InventoryCategory::Food);
    EXPECT_TRUE(Achieved("Quest19"));
    EXPECT_TRUE(Available("Quest19"));
}

TEST_F(DispatcherFixture, TheLastJobAchievesTheJobWinQuest)
{
    Open();
    TakeJob("Job7.9");
    EXPECT_TRUE(Achieved("Quest48"));
    EXPECT_TRUE(Achieved("Quest44"));
    // Passing the last job says nothing about the cars, so the other win quest stays open.
    EXPECT_FALSE(Achieved("Quest.GarageUpgradeAll"));
    EXPECT_NE(std::find(recorder.win.begin(), recorder.win.end(), "Quest48"), recorder.win.end());
}

TEST_F(DispatcherFixture, GarageQuestsFollowTheCars)
{
    Open();
    const auto& cars = game->garage->GetItems();
    // With a single car, owning one would mean owning all, and the check that Quest.GarageAll is
    // still open would fail.
    ASSERT_GE(cars.size(), 2u);
    game->garage->Set(cars[0].id, 1);
    EXPECT_TRUE(Achieved("Quest.GarageOne"));
    EXPECT_FALSE(Achieved("Quest.GarageAll"));
    EXPECT_FALSE(Achieved("Quest.GarageUpgrade"));
    EXPECT_GE(recorder.garage, 1);
    // The garage win quest and the job win quest are told at every garage event.
    EXPECT_NE(std::find(recorder.win.begin(), recorder.win.end(), "Quest.GarageUpgradeAll"),
              recorder.win.end());
    EXPECT_NE(std::find(recorder.win.begin(), recorder.win.end(), "Quest48"), recorder.win.end());
    EXPECT_FALSE(Achieved("Quest48"));

    // Level 1 means owned and level 2 upgraded: one car at 2 is enough for Quest.GarageUpgrade,
    // but Quest.GarageUpgradeAll needs every car there.
    game->garage->Set(cars[0].id, 2);
    EXPECT_TRUE(Achieved("Quest.GarageUpgrade"));
    // The reference points at the garage's own items, so the loop walks a copy that Set cannot
    // change under it. The first car, at 2 by now, is set to 1 as well.
    for (const Game::GarageItem& car : std::vector<Game::GarageItem>(cars))
        game->garage->Set(car.id, 1);
    EXPECT_TRUE(Achieved("Quest.GarageAll"));
    EXPECT_FALSE(Achieved("Quest.GarageUpgradeAll"));
    for (const Game::GarageItem& car : std::vector<Game::GarageItem>(cars))
        game->garage->Set(car.id, 2);
    EXPECT_TRUE(Achieved("Quest.GarageUpgradeAll"));
}

TEST_F(DispatcherFixture, ConsumedRelaysOnceAndUnknownIdsAreSilent)
{
    Open();
    // The dispatcher is called directly, without a Consume, so only the relay is tested: the known
    // id arrives once and the unknown one is dropped.
    quests->dispatcher->OnQuestConsumed("Quest.GarageAll");
    quests->dispatcher->OnQuestConsumed("NoSuchQuest");
    EXPECT_EQ(recorder.consumed, (std::vector<std::string>{"Quest.GarageAll"}));
}

TEST_F(DispatcherFixture, AnObserverLeavingDuringANotificationIsNotCalledAgain)
{
    Open();
    QuestRecorder after;
    // The recorder was registered first and leaves at its first change. The second observer must
    // still get the remaining changes of the same event, so a removal in the middle of a round may
    // neither stop it nor skip others.
    recorder.leaveFrom = quests->dispatcher.get();
    quests->dispatcher->AddHandler(&after);
    Own("Food4");
    EXPECT_EQ(recorder.changed.size(), 1u);
    EXPECT_GT(after.changed.size(), 1u);
    // This observer is a local of the test, while the dispatcher lives on in the fixture until
    // later.
    quests->dispatcher->RemoveHandler(&after);
}

} // namespace
} // namespace Velmora::QuestDialog
