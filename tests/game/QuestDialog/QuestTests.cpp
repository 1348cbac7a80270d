/*
 * Checks the quest model and its saved state. The model tests turn settings rows into goals and
 * quest objects and compare what these report. The state tests go through value maps instead:
 * State::Load reads loosely typed flags and a timer, Save writes them back, and a second Load must
 * give the same state. Malformed input has to end in defaults and not in a failure.
 */
#include "game/QuestDialog/Quest.h"
#include "game/QuestDialog/State.h"
#include "game/Storage/Storage.h"

#include <gtest/gtest.h>

namespace Velmora::QuestDialog
{
namespace
{

TEST(QuestModelTest, GoalsTakeTheFirstSetFlag)
{
    struct Case
    {
        Settings::QuestGarageItem row;
        GarageGoal goal;
    };
    // The flags are tested from left to right and the first one set decides. Row B has its second
    // and third flags set and gives AllOwned, so the third is not looked at; row A has all four
    // set and still gives OneOwned.
    const Case cases[] = {
        {{"A", true, true, true, true, 0}, GarageGoal::OneOwned},
        {{"B", false, true, true, false, 0}, GarageGoal::AllOwned},
        {{"C", false, false, true, true, 0}, GarageGoal::OneUpgraded},
        {{"D", false, false, false, true, 0}, GarageGoal::Fourth},
        {{"E", false, false, false, false, 0}, GarageGoal::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToGarageGoal(c.row), c.goal) << c.row.Id;
    // The same rule with two flags: both set gives AllUpgraded, and Catalogue needs the first one
    // clear.
    EXPECT_EQ(ToWinGoal({"W", "T", true, true, 0}), WinGoal::AllUpgraded);
    EXPECT_EQ(ToWinGoal({"W", "T", false, true, 0}), WinGoal::Catalogue);
    EXPECT_EQ(ToWinGoal({"W", "T", false, false, 0}), WinGoal::None);
}

TEST(QuestModelTest, BuiltQuestsCarryTheirRowAndOnlyTheSavedFlag)
{
    const Quest quest({"Quest47", "Transport15", 700}, 46, true);
    EXPECT_EQ(quest.GetIndex(), 46);
    EXPECT_EQ(quest.GetKind(), QuestKind::Regular);
    EXPECT_TRUE(quest.IsConsumed());
    // Being consumed comes from the constructor's last argument; availability and achievement
    // start false even for a quest that is already consumed.
    EXPECT_FALSE(quest.IsAvailable());
    EXPECT_FALSE(quest.IsAchieved());
    // A garage quest takes no index, so it reports 0, and its target is its own row id.
    const QuestGarage garage({"Quest.GarageAll", false, true, false, false, 100000}, false);
    EXPECT_EQ(garage.GetTarget(), "Quest.GarageAll");
    EXPECT_EQ(garage.GetIndex(), 0);
    EXPECT_EQ(garage.GetKind(), QuestKind::Garage);
    QuestWin win({"Quest48", "Job7.9", false, true, 10000000}, false);
    EXPECT_EQ(win.GetTarget(), "Job7.9");
    EXPECT_EQ(RawCoins(win.GetReward()), 10000000);
    // The flag is not a latch: setting it to false after true clears it again.
    win.SetConsumed(true);
    win.SetConsumed(false);
    EXPECT_FALSE(win.IsConsumed());
}

TEST(QuestStateTest, LoadReadsFlagsByTheValueRuleAndKeepsUnknownIds)
{
    kiln::ValueMap flags;
    // Each flag is read as a truth value whatever its type: the texts "0" and "false" and an empty
    // vector are false, while "yes" and the number 1 are true.
    flags["Quest1"] = kiln::Value("yes");
    flags["Quest2"] = kiln::Value("0");
    flags["Quest3"] = kiln::Value("false");
    flags["Quest4"] = kiln::Value(kiln::ValueVector{});
    flags["Quest5"] = kiln::Value(1);
    // An id that belongs to no current quest must survive loading, or the next save would lose it.
    flags["Retired"] = kiln::Value(true);
    kiln::ValueMap game;
    game["QuestCompleteKey"] = kiln::Value(flags);
    game["QuestStackTimerKey"] = kiln::Value("12.5");
    const auto state = State::Load(game);
    // The whole map is compared, so an id that is dropped or added fails as well as a wrong flag.
    EXPECT_EQ(state->completed, (std::map<std::string, bool>{{"Quest1", true},
                                                             {"Quest2", false},
                                                             {"Quest3", false},
                                                             {"Quest4", false},
                                                             {"Quest5", true},
                                                             {"Retired", true}}));
    EXPECT_DOUBLE_EQ(state->stackTimer, 12.5);

    kiln::ValueMap saved;
    state->Save(saved);
    const auto again = State::Load(saved);
    EXPECT_EQ(again->completed, state->completed);
    EXPECT_DOUBLE_EQ(again->stackTimer, 12.5);
}

TEST(QuestStateTest, MalformedKeysKeepTheDefaults)
{
    kiln::ValueMap game;
    // A list stands where a map of flags is expected and a map where a number is; each key falls
    // back by itself, to no flags and to -1.
    game["QuestCompleteKey"] = kiln::Value(kiln::ValueVector{kiln::Value("Quest1")});
    game["QuestStackTimerKey"] = kiln::Value(kiln::ValueMap{});
    auto state = State::Load(game);
    EXPECT_TRUE(state->completed.empty());
    EXPECT_DOUBLE_EQ(state->stackTimer, -1.0);

    kiln::ValueMap fresh;
    // A state with nothing in it still writes both keys, with an empty map and -1.
    State().Save(fresh);
    EXPECT_TRUE(Storage::Get(fresh, "QuestCompleteKey").asValueMap().empty());
    EXPECT_DOUBLE_EQ(Storage::Get(fresh, "QuestStackTimerKey").asDouble(), -1.0);
}

} // namespace
} // namespace Velmora::QuestDialog
