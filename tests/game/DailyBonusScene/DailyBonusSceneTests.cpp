/*
 * Runs DayList and Context against a Ladder stub whose day and waiting reward the tests choose.
 * Writing the ladder's fields directly sets up a starting state silently, while Turn and Activate
 * also notify the handlers, so the two ways exercise construction and live updates separately.
 * DayList turns the ladder's day into cell states and tells its own handlers which cells changed.
 * Context supplies formatted texts, the reward of each rung and an observable flag. Handlers are
 * raw pointers to locals, so a test removes them before they go out of scope.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "base/HandlerList.h"
#include "game/DailyBonusScene/Context.h"
#include "game/DailyBonusScene/DayList.h"
#include "game/Settings/SettingsContext.h"
#include "game/Text/Localization.h"
#include "game/Text/TextContext.h"
#include "tests/game/DailyBonusScene/LadderTestSupport.h"
#include "tests/game/TestApplication.h"

namespace Velmora::DailyBonusScene
{
namespace
{

using Testing::Ladder;

std::vector<DayInfo> SevenDays()
{
    return std::vector<DayInfo>(7, DayInfo{"+1"});
}

// Flattens the list so that one comparison covers all cells and their order.
std::vector<DayState> States(const DayList& list)
{
    std::vector<DayState> states;
    for (std::size_t i = 0; i < list.GetSize(); ++i)
        states.push_back(list.GetItem(i).state);
    return states;
}

// Keeps the index of each cell told, in the order of the calls, so a comparison also catches
// repeated or reordered notifications.
class Changes : public IDayHandler
{
public:
    void OnStateChanged(const Day& day) override { cells.push_back(day.index); }
    std::vector<int> cells;
};

constexpr DayState I = DayState::Idle;
constexpr DayState A = DayState::Active;
constexpr DayState D = DayState::Activated;

TEST(DayListTest, CellsBeforeTodayAreTakenTodayWaitsAndTheRestAreIdle)
{
    struct Case
    {
        std::optional<int> today;
        bool active;
        std::vector<DayState> states;
    };
    // With today 2, cells 0 and 1 are taken, and the active flag decides cell 2: waiting when
    // true, taken when false. In the last row the flag is true but there is no day, so no cell is
    // active.
    const Case cases[] = {
        {2, true, {D, D, A, I, I, I, I}},
        {2, false, {D, D, D, I, I, I, I}},
        {0, true, {A, I, I, I, I, I, I}},
        {6, true, {D, D, D, D, D, D, A}},
        {std::nullopt, true, {I, I, I, I, I, I, I}}, // the rest day
    };
    for (const Case& c : cases)
    {
        // The day is set before the list exists, so these states come from the constructor and not
        // from a notification.
        auto ladder = std::make_shared<Ladder>();
        ladder->today = c.today;
        ladder->active = c.active;
        const DayList list(ladder, SevenDays());
        EXPECT_EQ(States(list), c.states) << (c.today ? *c.today : -1) << " " << c.active;
    }
}

TEST(DayListTest, ADayTurnTellsOnlyTheCellsWhoseStateChangedAndATakenRewardTellsToday)
{
    auto ladder = std::make_shared<Ladder>();
    // Starts as D D I I I I I: day 1 is today and its reward is already taken. Turn(2) then
    // changes cell 2 alone, from idle to active.
    ladder->today = 1;
    ladder->active = false;
    DayList list(ladder, SevenDays());
    Changes changes;
    list.AddHandler(&changes);

    ladder->Turn(2);
    EXPECT_EQ(changes.cells, std::vector<int>{2});
    EXPECT_EQ(list.GetItem(2).state, A);

    changes.cells.clear();
    ladder->Activate();
    EXPECT_EQ(changes.cells, std::vector<int>{2});
    EXPECT_EQ(list.GetItem(2).state, D);

    changes.cells.clear();
    // Without a day the three taken cells fall back to idle. Cells 3 to 6 were idle already and
    // stay silent.
    ladder->Turn(std::nullopt);
    EXPECT_EQ(changes.cells, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(States(list), std::vector<DayState>(7, I));
    list.RemoveHandler(&changes);
}

TEST(DayListTest, TheListLetsGoOfTheBonusWhenItGoes)
{
    auto ladder = std::make_shared<Ladder>();
    {
        // The inner block ends the list's life while the test still holds the ladder, so the count
        // shows whether the destructor unregistered.
        const DayList list(ladder, SevenDays());
        EXPECT_EQ(ladder->registered, 1);
    }
    EXPECT_EQ(ladder->registered, 0);
    ladder->Turn(0); // nobody is told any more
}

std::shared_ptr<TextContext> Texts(const char* json)
{
    auto settings = std::make_shared<SettingsContext>(Settings::kBuiltIn);
    auto text =
        std::make_shared<TextContext>(settings, std::make_shared<Velmora::Testing::TestApplication>());
    if (json != nullptr)
        text->GetLocalization()->LoadText(json);
    return text;
}

TEST(DailyBonusSceneContextTest, TheDayFormatCountsFromOneAndAMissingTextIsItsKey)
{
    auto settings = std::make_shared<SettingsContext>(Settings::kBuiltIn);
    const Context localized(std::make_shared<Ladder>(), Texts(R"({"DailyBonusDayFormat": "Day $0"})"),
                            settings);
    // The formatter takes a zero-based index and puts index plus one in place of $0, so 6 gives
    // "Day 7".
    EXPECT_EQ(localized.GetDayFormatter()(0), "Day 1");
    EXPECT_EQ(localized.GetDayFormatter()(6), "Day 7");

    const Context bare(std::make_shared<Ladder>(), nullptr, settings);
    EXPECT_EQ(bare.GetDayFormatter()(0), "DailyBonusDayFormat");
    EXPECT_EQ(bare.GetCoinsFormatter()(Coins(1)), "DailyBonus.CoinsFormat");
}

TEST(DailyBonusSceneContextTest, EachRungOfTheStoreTableGetsAPlusAndItsCoins)
{
    const Context context(std::make_shared<Ladder>(), nullptr,
                          std::make_shared<SettingsContext>(Settings::kBuiltIn));
    // Stops the test here on a wrong size, since front() and back() on an empty vector are
    // undefined.
    ASSERT_EQ(context.GetDays().size(), 7u);
    EXPECT_EQ(context.GetDays().front().reward, "+500");
    EXPECT_EQ(context.GetDays().back().reward, "+1000000");
    EXPECT_TRUE(
        Context(std::make_shared<Ladder>(), nullptr, std::make_shared<SettingsContext>()).GetDays().empty())
        << "empty tables give no rungs";
}

TEST(DailyBonusSceneContextTest, TheActiveValueIsFalseOnlyOnTheLastRungsDayAndTellsOfTurns)
{
    auto ladder = std::make_shared<Ladder>();
    const Context context(ladder, nullptr, std::make_shared<SettingsContext>());
    const QethGames::Utils::Value<bool> value = context.ActiveValue();
    struct Counter : QethGames::Utils::IValueHandler
    {
        void OnValueChanged() override { ++count; }
        int count = 0;
    } counter;
    value.AddHandler(&counter);
    for (int day = 0; day < 6; ++day)
    {
        ladder->Turn(day);
        EXPECT_TRUE(value.Get()) << day;
    }
    ladder->Turn(6);
    EXPECT_FALSE(value.Get());
    ladder->Turn(std::nullopt);
    EXPECT_TRUE(value.Get()) << "the rest day";
    // Six turns in the loop, one to day 6 and one to the rest day make 8. The handler is told on
    // each turn, although the value itself flips just twice, at day 6 and after it.
    EXPECT_EQ(counter.count, 8);
    value.RemoveHandler(&counter);
}

} // namespace
} // namespace Velmora::DailyBonusScene
