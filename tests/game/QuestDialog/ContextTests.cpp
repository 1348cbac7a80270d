/*
 * Checks that a Context builds its quest lists from the test tables, then pays, sorts and refuses
 * as it should. The record of collected quests is shared by pointer: a test may fill it before the
 * Context is built, the Context reads and completes it, and the test then looks at the same record
 * for the result. Seeding therefore has to come before Open. One test also sends the record
 * through a saved document and back, to show that the flags outlive the session.
 */
#include "QuestTestSupport.h"
#include "engine/base/Log.h"
#include "game/Game/IBalance.h"
#include "tests/game/Game/RefusalChecks.h"
#include "tests/game/Text/LocalizedTexts.h"

#include <gtest/gtest.h>

#include <vector>

namespace Velmora::QuestDialog
{
namespace
{

struct ChangeCounter : QethGames::Utils::IValueHandler
{
    int calls = 0;
    void OnValueChanged() override { ++calls; }
};

struct ContextFixture : ::testing::Test, Testing::QuestGame
{
    std::shared_ptr<State> record = std::make_shared<State>();
    // Called by the test itself and not during set-up, so that a test can first put collected
    // quests into the record.
    std::unique_ptr<Context> Open()
    {
        return std::make_unique<Context>(tables, texts, game, predicates, record);
    }
};

TEST_F(ContextFixture, ANewGameBuildsEveryQuestAndRecordsThemUncollected)
{
    const auto quests = Open();
    EXPECT_EQ(quests->quests.size(), 47u);
    ASSERT_EQ(quests->garageQuests.size(), 4u);
    EXPECT_EQ(quests->garageQuests.back()->GetId(), "Quest48");
    ASSERT_EQ(quests->winQuests.size(), 1u);
    EXPECT_EQ(quests->winQuests.front()->GetId(), "Quest.GarageUpgradeAll");
    // One entry for each quest of the three lists: 47 regular, 4 garage and 1 win make 52.
    EXPECT_EQ(record->completed.size(), 52u);
    for (const auto& [id, consumed] : record->completed)
        EXPECT_FALSE(consumed) << id;
    // The list a quest sits in and its kind are separate things: Quest48 closes the garage list,
    // yet its kind is Win.
    EXPECT_EQ(quests->FindQuest("Quest48")->GetKind(), QuestKind::Win);
    EXPECT_EQ(quests->FindQuest("Nothing"), nullptr);
}

TEST_F(ContextFixture, TargetGroups)
{
    const auto quests = Open();
    // Quest ids and item ids are both accepted. Job7.9 and Job7.4 share group 13 while Job1.2
    // gives 7, so the part before the dot decides between these rows.
    const std::vector<std::pair<std::string_view, int>> cases = {
        {"Job7.9", 13}, {"Quest.GarageUpgradeAll", 15},
        {"Food12", 2},  {"Quest.GarageOne", 0},
        {"Job1.2", 7},  {"Education1", 5},
        {"Job7.4", 13}, {"Transport15", 1}};
    for (const auto& [id, group] : cases)
        EXPECT_EQ(quests->GetLocation(id), group) << id;
}

TEST_F(ContextFixture, AnAchievedRewardIsPaidOnceAndSavedWithTheCoins)
{
    // Quest5 starts as already collected. The test does not touch the Retired entry again, and it
    // must come out of the save still false.
    record->completed["Quest5"] = true;
    record->completed["Retired"] = false;
    const auto quests = Open();
    EXPECT_TRUE(quests->FindQuest("Quest5")->IsConsumed());
    ChangeCounter counter;
    quests->changeValue.AddHandler(&counter);

    const long long before = RawCoins(game->balance->GetCoins());
    const auto garageAll = quests->FindQuest("Quest.GarageAll");
    kiln::ScopedLogCapture capture;
    // Without the achieved flag the call must return false, leave the balance alone and log the
    // reason. The capture is opened just before, so that it holds this line.
    EXPECT_FALSE(quests->Consume(*garageAll));
    EXPECT_EQ(RawCoins(game->balance->GetCoins()), before);
    EXPECT_TRUE(capture.contains("QUESTS: reward of \"Quest.GarageAll\" refused: not achieved"));

    garageAll->SetAchieved(true);
    // Two calls but one payment: the balance rises by 100000, not 200000, and the change handler
    // runs once.
    EXPECT_TRUE(quests->Consume(*garageAll));
    EXPECT_FALSE(quests->Consume(*garageAll));
    EXPECT_EQ(RawCoins(game->balance->GetCoins()), before + 100000);
    EXPECT_EQ(quests->changeValue.Get(), "Quest.GarageAll");
    EXPECT_EQ(counter.calls, 1);
    EXPECT_TRUE(record->completed.at("Quest.GarageAll"));

    kiln::ValueMap document;
    // The record is read back into a second State, so the flags checked below come from the
    // document and not from the shared pointer.
    Storage::WriteState(*record, document);
    const auto reread = State::Load(document);
    EXPECT_TRUE(reread->completed.at("Quest5"));
    EXPECT_TRUE(reread->completed.at("Quest.GarageAll"));
    EXPECT_FALSE(reread->completed.at("Retired"));
    // Locals are destroyed in reverse order, so the counter goes before the Context and has to be
    // unregistered while both exist.
    quests->changeValue.RemoveHandler(&counter);
}

TEST_F(ContextFixture, SortedQuestsPutTheAchievedFirst)
{
    const auto quests = Open();
    // Quest40 is marked before Quest3, but Quest3 must come out first: among achieved quests the
    // list order counts, not the moment of achieving. The rest follow in list order, so Quest4
    // comes right after Quest2.
    quests->FindQuest("Quest40")->SetAchieved(true);
    quests->FindQuest("Quest3")->SetAchieved(true);
    const QuestList sorted = quests->GetSortedQuests();
    ASSERT_EQ(sorted.size(), 47u);
    std::vector<std::string> first;
    for (std::size_t i = 0; i < 5; ++i)
        first.push_back(sorted[i]->GetId());
    EXPECT_EQ(first, (std::vector<std::string>{"Quest3", "Quest40", "Quest1", "Quest2", "Quest4"}));
}

TEST_F(ContextFixture, TextsMissingFromTheLocalizationFallBackToTheirKeys)
{
    const Velmora::Testing::LocalizedTexts empty("{}");
    // With an empty localization the range text gives back its key, while a quest's details give
    // an empty string.
    const auto quests = std::make_unique<Context>(tables, empty.context, game, predicates, record);
    EXPECT_EQ(quests->rangeText(3, 47), "RangeFormat");
    EXPECT_EQ(quests->detailsText("Quest1"), "");
    // 3725.9 seconds are 1 hour (3600), 2 minutes (120) and 5.9 seconds, with the fraction
    // dropped.
    const CooldownParts parts = SplitCooldown(3725.9);
    EXPECT_EQ(parts.hours, 1);
    EXPECT_EQ(parts.minutes, 2);
    EXPECT_EQ(parts.seconds, 5);
    // Negative times are cut toward zero and every part that is not zero carries the sign: -65
    // gives -1 minute and -5 seconds, not -2 minutes and 55 seconds.
    const CooldownParts negative = SplitCooldown(-65.0);
    EXPECT_EQ(negative.minutes, -1);
    EXPECT_EQ(negative.seconds, -5);
}

TEST_F(ContextFixture, AMissingTableTextGameOrPredicatesIsRefusedNamingIt)
{
    // Each Context case passes null for one argument and valid objects for the others, so the
    // message can only come from that argument. The dispatcher case leaves more arguments empty,
    // and the game model must still be the one named.
    const std::vector<Velmora::Testing::Refusal> cases = {
        {"QuestDialog::Context requires the tables",
         [this] { Context(nullptr, texts, game, predicates, record); }},
        {"QuestDialog::Context requires the texts",
         [this] { Context(tables, nullptr, game, predicates, record); }},
        {"QuestDialog::Context requires the game model",
         [this] { Context(tables, texts, nullptr, predicates, record); }},
        {"QuestDialog::Context requires the predicates",
         [this] { Context(tables, texts, game, nullptr, record); }},
        {"QuestDispatcher requires the game model",
         [this] { QuestDispatcher(nullptr, tables->library, nullptr, {}, {}, {}); }},
    };
    Velmora::Testing::ExpectRefusals(cases);
}

} // namespace
} // namespace Velmora::QuestDialog
