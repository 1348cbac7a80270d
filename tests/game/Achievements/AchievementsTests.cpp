/*
 * Tests achievements from the rule that finishes them to the record that is saved. A library keeps
 * its items grouped by trigger; a check of one trigger reads the conditions of that group, marks
 * those that hold as finished and tells the handlers. A context joins the library to the game:
 * changes of the inventory and payments in mini games cause checks, and a finish pays its reward
 * into the game's balance. The state holds finished ids and mini game totals, and is read back
 * either strictly or keeping only the valid entries.
 */
#include "game/Achievements/Achievements.h"

#include "game/Game/Balance.h"
#include "game/Game/IEducation.h"
#include "game/Game/IInventory.h"
#include "game/Game/IJob.h"
#include "game/Game/Loop.h"
#include "game/Game/PropertyManager.h"
#include "game/Settings/Achievements.h"
#include "game/Settings/SettingsContext.h"
#include "game/Storage/Storage.h"
#include "tests/game/Events/EventsTestSupport.h"
#include "tests/game/Game/DomainTestSupport.h"
#include "tests/game/Game/RefusalChecks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Velmora::Achievements
{
namespace
{

using QethGames::Utils::Value;

// Notes the ids in the order they are announced, so both order and repetition can be checked.
struct Journal : IAchievementHandler
{
    void OnFinished(Item& item) override { ids.push_back(item.id); }
    std::vector<std::string> ids;
};

// The condition is read through the pointer at each check, so a test can change the flag later;
// the flag must outlive the item.
Item MakeItem(std::string id, int trigger, bool* condition, long long reward = 10)
{
    return Item{std::move(id), trigger, Coins(reward), false,
                Game::MakeValue<bool>([condition] { return *condition; })};
}

TEST(AchievementsLibrary, ChecksOneGroupInOrderAndFinishesOnce)
{
    bool monthly = true;
    bool job = true;
    bool never = false;
    // The items are given out of order on purpose. The library puts the month group first and
    // keeps the given order within a group, so JobA still comes before JobB.
    Library library({MakeItem("JobA", kJobTrigger, &job), MakeItem("Month", kMonthTrigger, &monthly),
                     MakeItem("JobB", kJobTrigger, &job), MakeItem("Never", kJobTrigger, &never)});
    ASSERT_EQ(library.GetCount(), 4);
    EXPECT_EQ(library.Get(0).id, "Month");
    EXPECT_EQ(library.Get(1).id, "JobA");
    EXPECT_EQ(library.Get(2).id, "JobB");

    Journal journal;
    library.AddHandler(&journal);
    library.Check(kEducationTrigger);
    EXPECT_TRUE(journal.ids.empty());
    // Never is in the same group, but its condition is false, so it is not announced.
    library.Check(kJobTrigger);
    EXPECT_EQ(journal.ids, (std::vector<std::string>{"JobA", "JobB"}));
    library.Check(kJobTrigger);
    EXPECT_EQ(journal.ids.size(), 2u) << "a finished achievement is skipped";
    library.Check(kMonthTrigger);
    EXPECT_EQ(journal.ids.back(), "Month");
    library.RemoveHandler(&journal);

    Library empty({});
    empty.Check(kMonthTrigger);
    EXPECT_EQ(empty.GetCount(), 0);
}

TEST(AchievementsLibrary, NestedChecksAndLateHandlersDoNotRepeatAFinish)
{
    bool holds = true;
    Library library({MakeItem("Once", kMonthTrigger, &holds)});
    // Calls back into the library from inside the notification, with both a new handler and a
    // second check of the same trigger.
    struct Nester : IAchievementHandler
    {
        void OnFinished(Item&) override
        {
            ++calls;
            library->AddHandler(&late);
            // This ends only because the item is already marked as finished when the handlers are
            // told; otherwise the two calls would recurse without end.
            library->Check(kMonthTrigger);
        }
        Library* library = nullptr;
        Journal late;
        int calls = 0;
    } nester;
    nester.library = &library;
    library.AddHandler(&nester);
    library.Check(kMonthTrigger);
    EXPECT_EQ(nester.calls, 1);
    EXPECT_TRUE(nester.late.ids.empty()) << "a handler joined during the finish is not told of it";
    // The nester is declared after the library and so destroyed before it; both handlers must
    // leave first.
    library.RemoveHandler(&nester);
    library.RemoveHandler(&nester.late);
}

TEST(AchievementsTriggers, CategoriesMapToTheirGroups)
{
    // Accommodation and Investition share group 0, while the other three categories have a group
    // each.
    const std::pair<PropertyCategory, int> cases[] = {{PropertyCategory::Transport, 3},
                                                      {PropertyCategory::Education, 2},
                                                      {PropertyCategory::Job, 1},
                                                      {PropertyCategory::Accommodation, 0},
                                                      {PropertyCategory::Investition, 0}};
    for (const auto& [category, trigger] : cases)
        EXPECT_EQ(GetTrigger(static_cast<int>(category)), trigger);
}

struct AchievementsGameTest : ::testing::Test
{
    // Must stay above game: members are initialised in the order of declaration, and game refers
    // to what the fixture has built.
    Events::Testing::GameFixture fixture;
    Game::Context& game = *fixture.game;
};

TEST_F(AchievementsGameTest, ConditionsReadTheModel)
{
    auto statistics = std::make_shared<MiniGamesStatistics>(MakeStatistics());
    const ProgressFactory factory(statistics, game.propertyManager, game.job);
    // Made once before the loop, so the rows also show that the condition reads the current level
    // and not the one at its creation.
    const auto level = factory.Create(PropertyCategory::Transport, 2, 4);
    // The bounds are 2 and 4. (1,0) is below them, (2,1) and (4,0) are inside, and (4,1) is
    // already past the top, so the second number counts at the upper bound.
    const std::tuple<int, int, bool> levels[] = {{1, 0, false}, {2, 1, true}, {4, 0, true}, {4, 1, false}};
    for (const auto& [number, second, expected] : levels)
    {
        game.propertyManager->OnChanged(PropertyCategory::Transport, Level{number, second});
        EXPECT_EQ(level.Get(), expected) << number << "," << second;
    }

    // The limit is inclusive: a total of 499 fails and 500 passes. Entry 2 of the statistics
    // belongs to Slots.
    const auto slots = factory.Create(MiniGame::Slots, Coins(500));
    (*statistics)[2].second = Coins(499);
    EXPECT_FALSE(slots.Get());
    (*statistics)[2].second = Coins(500);
    EXPECT_TRUE(slots.Get());

    // Clears the jobs first, so that none from the fixture can satisfy the salary condition.
    game.job->RemoveAll();
    const auto salary = factory.Create(Coins(150));
    EXPECT_FALSE(salary.Get());
    // The salary of 150 equals the limit, which is enough, and the same job then answers the
    // lookup by id.
    game.job->Set(Game::Testing::MakeJob("Job1.1", Game::JobType::Main, 1, 150));
    EXPECT_TRUE(salary.Get());
    EXPECT_TRUE(factory.Create("Job1.1").Get());
    EXPECT_FALSE(factory.Create("Job9.9").Get());
}

TEST_F(AchievementsGameTest, ContextRewardsEachFinishOnceAndSavesTheRecord)
{
    Settings::Achievements::Lists lists;
    // The second item names something the test never puts into the inventory, so it stays
    // unfinished throughout and serves as the counterexample at the end.
    lists.Items = {{"OwnCar", 300, "Transport2"}, {"Unknown", 5, "NoSuchItem"}};
    lists.Parameters = {{"Home", 700, PropertyCategory::Accommodation, 1, 9}};
    lists.MiniGameTemplate = {{"SlotsWin", 900, Coins(100)}};
    // The mask has only bit 2 set, the place of Slots in the statistics, so the template yields a
    // single achievement.
    fixture.settings->achievements = std::make_shared<Settings::Achievements>(lists, 1u << 2);
    auto state = std::make_shared<State>();
    // Retired is in no list. It must still be there when the record is saved, so that an
    // achievement dropped from the tables is not lost.
    state->finished = {"Retired"};
    auto context = std::make_unique<Context>(fixture.settings, fixture.game, state);
    const auto& library = *context->GetLibrary();
    // Two items, one parameter and one from the template.
    ASSERT_EQ(library.GetCount(), 4);

    const long long start = RawCoins(game.balance->GetCoins());
    // A Food change examines nothing; a Transport change examines the car.
    game.inventory->Set(Game::Testing::MakeItem("Food2", InventoryCategory::Food, 2));
    EXPECT_EQ(RawCoins(game.balance->GetCoins()), start);
    game.inventory->Set(Game::Testing::MakeItem("Transport2", InventoryCategory::Transport, 2));
    EXPECT_EQ(RawCoins(game.balance->GetCoins()), start + 300);
    // Going back to the first transport and then again to the second makes the condition false and
    // true once more; the finished mark prevents a second payment.
    game.inventory->Set(Game::Testing::MakeItem("Transport1", InventoryCategory::Transport, 1));
    game.inventory->Set(Game::Testing::MakeItem("Transport2", InventoryCategory::Transport, 2));
    EXPECT_EQ(RawCoins(game.balance->GetCoins()), start + 300) << "rewarded once";

    // The home waits for the month end.
    game.inventory->Set(Game::Testing::MakeItem("Accommodation1", InventoryCategory::Accommodation, 1));
    EXPECT_EQ(RawCoins(game.balance->GetCoins()), start + 300);
    context->GetLibrary()->Check(kMonthTrigger);
    // The 700 for the home comes on top of the 300 for the car.
    EXPECT_EQ(RawCoins(game.balance->GetCoins()), start + 1000);

    // Slots wins count through the decorator, also when the wrapped balance clamps a payment.
    const auto wrapped = std::make_shared<Balance>(Coins(50));
    MiniGamesStatisticsBalanceDecorator slots(context->GetStatistics(), context->GetLibrary(), wrapped,
                                              MiniGame::Slots);
    // Only 50 can be taken from the balance, but the statistics record the full -100.
    slots.Add(Coins(-100), true, false);
    EXPECT_EQ(RawCoins(wrapped->GetCoins()), 0);
    EXPECT_EQ((*context->GetStatistics())[2].second, Coins(-100));
    // -100 + 200 is 100, which just reaches the template's limit. The decorator runs the check
    // itself; the test makes no call to the library here.
    slots.Add(Coins(200), true, false);
    EXPECT_EQ((*context->GetStatistics())[2].second, Coins(100));
    EXPECT_EQ(RawCoins(game.balance->GetCoins()), start + 1900) << "the reward goes to the game's balance";

    const kiln::ValueMap saved = Storage::MakeDocument(*state);
    const auto read = State::Read(saved);
    ASSERT_NE(read, nullptr);
    // Contains the three finished here and the one that was already in the record. The id from the
    // template has been extended with the name of the game.
    EXPECT_EQ(read->finished, (std::set<std::string>{"Home", "OwnCar", "Retired", "SlotsWinSlots1"}));
    EXPECT_EQ(read->entries[2].second, Coins(100));
    EXPECT_EQ(read->entries[0].second, Coins(0));

    // A new play-through on the record keeps them finished.
    context.reset();
    // The marks must come from the record alone, since no check is made on the reopened context.
    const Context reopened(fixture.settings, fixture.game, read);
    for (int index = 0; index < reopened.GetLibrary()->GetCount(); ++index)
        EXPECT_EQ(reopened.GetLibrary()->Get(index).finished,
                  reopened.GetLibrary()->Get(index).id != "Unknown");
}

TEST_F(AchievementsGameTest, AMissingTableLibraryOrGameIsRefusedNamingIt)
{
    using Velmora::Testing::EditedTables;
    // Each edit clears one table only. The last row below uses the fixture's own tables and
    // expects a complaint about the game, so the edits must not reach them.
    const auto noCatalogue =
        EditedTables(*fixture.settings, [](SettingsContext& tables) { tables.achievements = nullptr; });
    const auto noLibrary =
        EditedTables(*fixture.settings, [](SettingsContext& tables) { tables.library = nullptr; });
    // The state is null in all four rows, yet each message names another argument, the one the row
    // is about.
    Velmora::Testing::ExpectRefusals({
        {"Achievements::Context requires the tables",
         [this] { (void)Context(nullptr, fixture.game, nullptr); }},
        {"Achievements::Context requires the achievements table",
         [noCatalogue, this] { (void)Context(noCatalogue, fixture.game, nullptr); }},
        {"Achievements::Context requires the item library",
         [noLibrary, this] { (void)Context(noLibrary, fixture.game, nullptr); }},
        {"Achievements::Context requires the game model",
         [this] { (void)Context(fixture.settings, nullptr, nullptr); }},
    });
}

TEST(AchievementsState, ReadsStrictlyOrKeepsWhatIsValid)
{
    // The id appears twice and collapses into one in the set, and the total is given as text,
    // which is read as a number. Games that are not mentioned stay at 0.
    const kiln::ValueMap onlySlots{{"Achievements", kiln::ValueVector{kiln::Value("A"), kiln::Value("A")}},
                                   {"MiniGamesStatistics", kiln::ValueMap{{"Slots", kiln::Value("25")}}}};
    const auto state = State::Read(onlySlots);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->finished, std::set<std::string>{"A"});
    EXPECT_EQ(state->entries[2].second, Coins(25));
    EXPECT_EQ(state->entries[5].second, Coins(0));

    // 5e12 does not fit into 32 bits, so the total has to be read as a wide number.
    const kiln::ValueMap big{{"Achievements", kiln::ValueVector{}},
                             {"MiniGamesStatistics", kiln::ValueMap{{"Casino", kiln::Value(5e12)}}}};
    EXPECT_EQ(State::Read(big)->entries[0].second, Coins(5'000'000'000'000LL));

    // Mixes good and bad entries: a number among the ids, and a list where the Casino total should
    // be. The strict read rejects the whole document, while the lenient one keeps B and the 7 and
    // leaves Casino at 0.
    const kiln::ValueMap damaged{
        {"Achievements", kiln::ValueVector{kiln::Value("B"), kiln::Value(3)}},
        {"MiniGamesStatistics", kiln::ValueMap{{"Poker", kiln::Value(1)},
                                               {"Rurirode", kiln::Value(7)},
                                               {"Casino", kiln::Value(kiln::ValueVector{})}}}};
    EXPECT_EQ(State::Read(damaged), nullptr);
    // An empty document is also refused by the strict read; the lenient one turns it into an empty
    // state.
    EXPECT_EQ(State::Read({}), nullptr);
    const auto valid = State::ReadValid(damaged);
    ASSERT_NE(valid, nullptr);
    EXPECT_EQ(valid->finished, std::set<std::string>{"B"});
    EXPECT_EQ(valid->entries[5].second, Coins(7));
    EXPECT_EQ(valid->entries[0].second, Coins(0));
    EXPECT_TRUE(State::ReadValid({})->finished.empty());
}

} // namespace
} // namespace Velmora::Achievements
