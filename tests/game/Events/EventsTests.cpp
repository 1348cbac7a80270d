/*
 * Exercises the random events from single parts up to a longer stretch of play. A density gives
 * the range for the number of events at an age, a trigger turns draws into waits in days and
 * counts them down, a selector picks an event by weight, a spawner announces it on a due day and a
 * performer pays its effect into the balance. Scripted draws fix the results, so the order in
 * which the parts draw matters: changing it changes the expected numbers here.
 */
#include "game/Events/Events.h"

#include "game/Game/IBalance.h"
#include "game/Game/IInventory.h"
#include "game/Settings/Events.h"
#include "game/Storage/Storage.h"
#include "tests/game/Events/EventsTestSupport.h"
#include "tests/game/Game/DomainTestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <string>
#include <vector>

namespace Velmora::Events
{
namespace
{

using Testing::ScriptedRandomizer;

// Keeps the ids in the order the spawner announced them, repeats included.
struct Recorder : IEventHandler
{
    void OnEvent(const Event& event) override { ids.push_back(event.id); }
    std::vector<std::string> ids;
};

// The plan a trigger makes from its draws (count draw first, then one per day).
std::vector<int> Plan(int age, std::deque<double> draws)
{
    State fresh;
    // Loaded with no countdowns means a saved, empty plan, so the script's first draw is left for
    // the Schedule call below.
    fresh.loaded = true;
    Trigger trigger(fresh, nullptr, std::make_shared<DefaultDensity>(),
                    std::make_shared<ScriptedRandomizer>(std::move(draws)));
    trigger.Schedule(age);
    return trigger.GetCountdowns();
}

TEST(EventsDensity, RangesByAge)
{
    const DefaultDensity density;
    // The upper bound is exclusive: (0, 3) allows 0 to 2 events and (4, 11) allows 4 to 10. Only
    // 17 and 18 differ from the other ages tried, which include their neighbours 16 and 19.
    EXPECT_EQ(density.GetRange(17), std::make_pair(0, 3));
    EXPECT_EQ(density.GetRange(18), std::make_pair(2, 5));
    for (const int age : {0, 16, 19, 30})
        EXPECT_EQ(density.GetRange(age), std::make_pair(4, 11)) << age;
}

TEST(EventsTrigger, PlansAscendingDistinctDaysAsWaits)
{
    // Age 18: 2 + trunc(0.4 * 3) = 3 events on days 300, 40, 40 again (redrawn) and 100.
    EXPECT_EQ(Plan(18, {0.4, 299.0 / 365, 39.0 / 365, 39.0 / 365, 99.0 / 365}),
              (std::vector<int>{40, 60, 200}));
    // Days 5 and 6.
    EXPECT_EQ(Plan(18, {0.0, 4.0 / 365, 5.0 / 365}), (std::vector<int>{5, 1}));
    // The range for age 17 starts at zero, so a count draw of 0.0 plans a year without events.
    EXPECT_TRUE(Plan(17, {0.0}).empty());
    // A source stuck on one draw still finishes its plan.
    const auto stuck = Plan(30, {0.99, 0.5});
    // The count is 4 + trunc(0.99 * 7) = 10, but every day draw is 0.5 and names day 183. The plan
    // must still reach ten distinct days, so redrawing alone cannot be the way out of a duplicate.
    EXPECT_EQ(stuck.size(), 10u);

    for (int year = 0; year < 50; ++year)
    {
        const auto waits = Plan(30, {(year % 10) / 10.0, 0.3, 0.1, 0.9, 0.5, 0.3, 0.7, 0.2, 0.8, 0.6, 0.4});
        int day = 0;
        for (const int wait : waits)
        {
            // A wait of zero would put two events on one day.
            EXPECT_GE(wait, 1);
            day += wait;
        }
        // The waits add up to the last planned day, which has to stay within the year.
        EXPECT_LE(day, 365);
        // Integer division repeats the truncation of the count draw. With year % 10 = 9 it gives 4
        // + 63 / 10 = 10 events, one more than the nine different days the script names.
        EXPECT_EQ(static_cast<int>(waits.size()), 4 + (year % 10) * 7 / 10);
    }
}

TEST(EventsTrigger, CountsDownFromTheBack)
{
    State saved;
    // Only the last entry is running: 2 becomes 1 on the first call, and the second call makes it
    // due and removes it, leaving 40 and 60 untouched.
    saved.countdowns = {40, 60, 2};
    saved.loaded = true;
    Trigger trigger(saved, nullptr, std::make_shared<DefaultDensity>(),
                    std::make_shared<ScriptedRandomizer>());
    EXPECT_FALSE(trigger.CountDown());
    EXPECT_TRUE(trigger.CountDown());
    EXPECT_EQ(trigger.GetCountdowns(), (std::vector<int>{40, 60}));
    State none;
    none.loaded = true;
    Trigger empty(none, nullptr, std::make_shared<DefaultDensity>(), std::make_shared<ScriptedRandomizer>());
    EXPECT_FALSE(empty.CountDown());

    // Waits a saved record may hold: the lowest ones are due at once, the highest counts down.
    State extremes;
    // Taken from the back, the minimum, -5 and 0 fire one per call, and then the maximum drops by
    // one. A lowest wait has to be recognised as due without subtracting from it, since that would
    // overflow a signed int.
    extremes.countdowns = {std::numeric_limits<int>::max(), 0, -5, std::numeric_limits<int>::min()};
    extremes.loaded = true;
    Trigger odd(extremes, nullptr, std::make_shared<DefaultDensity>(),
                std::make_shared<ScriptedRandomizer>());
    for (int day = 0; day < 3; ++day)
        EXPECT_TRUE(odd.CountDown()) << day;
    EXPECT_FALSE(odd.CountDown());
    EXPECT_EQ(odd.GetCountdowns(), (std::vector<int>{std::numeric_limits<int>::max() - 1}));
}

TEST(EventsSelector, ChoosesByWeightAmongThoseWhoseConditionHolds)
{
    const auto random = std::make_shared<ScriptedRandomizer>();
    // Only "one" and "three" take part, so the weights total 4 and the heavy "off" has no
    // influence. A draw of 0.2 lands at 0.8, inside the first weight of 1; 0.25 lands exactly on
    // 1.0, which already belongs to "three".
    const std::vector<Event> events{{QethGames::Utils::Value<bool>(true), Coins(1), "one", 1.0},
                                    {QethGames::Utils::Value<bool>(false), Coins(2), "off", 50.0},
                                    {QethGames::Utils::Value<bool>(true), Coins(3), "three", 3.0}};
    const Selector selector(random, events);
    const std::pair<double, const char*> cases[] = {
        {0.2, "one"}, {0.25, "three"}, {0.99, "three"}, {0.0, "one"}};
    for (const auto& [draw, id] : cases)
    {
        random->Push(draw);
        const Event* chosen = selector.Select();
        ASSERT_NE(chosen, nullptr) << draw;
        EXPECT_EQ(chosen->id, id) << draw;
    }

    // The condition holds, yet a total weight of zero leaves nothing to choose, so callers must
    // expect null.
    const Selector zero(random, {{QethGames::Utils::Value<bool>(true), Coins(1), "zero", 0.0}});
    random->Push(0.5);
    EXPECT_EQ(zero.Select(), nullptr);
    const Selector empty(random, {});
    const int before = random->count;
    EXPECT_EQ(empty.Select(), nullptr);
    EXPECT_EQ(random->count, before + 1) << "draws also for an empty list";
}

TEST(EventsState, LoadsReadableCountdownsAndFailsOnDamage)
{
    // Null is kept for damage: a document without the key gives a valid state that is merely not
    // loaded.
    const auto missing = State::Load({});
    ASSERT_NE(missing, nullptr);
    EXPECT_FALSE(missing->loaded);

    // A number stored as text is still readable, so "5" becomes 5.
    const auto mixed = State::Load({{"Events", kiln::ValueVector{kiln::Value(3), kiln::Value("5")}}});
    ASSERT_NE(mixed, nullptr);
    EXPECT_TRUE(mixed->loaded);
    EXPECT_EQ(mixed->countdowns, (std::vector<int>{3, 5}));

    // Either the wrong kind of container or a single unreadable entry rejects the whole record;
    // the good 1 in the second case is not kept.
    const kiln::ValueMap damaged[] = {
        {{"Events", kiln::Value(kiln::ValueMap{})}},
        {{"Events", kiln::ValueVector{kiln::Value(1), kiln::Value(kiln::ValueMap{})}}}};
    for (const auto& document : damaged)
    {
        EXPECT_EQ(State::Load(document), nullptr);
        const auto fallback = State::LoadOrFresh(document);
        ASSERT_NE(fallback, nullptr);
        EXPECT_FALSE(fallback->loaded) << "a damaged record plans afresh";
    }
}

TEST(EventsContext, PlaysAYearPerformingEventsOnTheBalanceAndSaving)
{
    Settings::Events::Lists rows;
    // A parking fine while a level-1 car is owned: 2.5 times its monthly 40 coins.
    rows.Simple = {{"Parking", 1.0, 2.5, 1, 1, 1}};
    Testing::GameFixture fixture(rows);
    auto& game = *fixture.game;
    game.inventory->Set(Game::Testing::MakeItem("Transport1", InventoryCategory::Transport, 1, 40));
    const auto random = std::make_shared<ScriptedRandomizer>(std::deque<double>{0.9, 0.5, 0.2, 0.1, 0.7});
    const auto state = std::make_shared<State>();
    Context context(fixture.settings, fixture.game, state, random);
    const auto plan = context.GetTrigger()->GetCountdowns();
    // A count draw of 0.9 gives at least two events whatever the age, since even the smallest
    // range yields trunc(0.9 * 3) = 2.
    ASSERT_GE(plan.size(), 2u);
    // The sum of the waits is the number of days needed to use up the plan exactly.
    int days = 0;
    for (const int wait : plan)
        days += wait;

    Recorder journal;
    context.GetSpawner()->AddHandler(&journal);
    const Coins before = game.balance->GetCoins();
    for (int day = 0; day < days; ++day)
        game.calendar->NextDay();
    EXPECT_EQ(journal.ids.size(), plan.size());
    for (const auto& id : journal.ids)
        EXPECT_EQ(id, "Parking");
    // Each event adds 2.5 * 40 = 100 coins. The exact total also shows that passing days change
    // the balance in no other way here.
    EXPECT_EQ(RawCoins(game.balance->GetCoins()),
              RawCoins(before) + 100 * static_cast<long long>(plan.size()));
    EXPECT_TRUE(context.GetTrigger()->GetCountdowns().empty());

    // The context writes its progress into the state object it was given, so saving that object is
    // enough to keep the plan.
    const kiln::ValueMap saved = Storage::MakeDocument(*state);
    const auto reopened = State::Load(saved);
    ASSERT_NE(reopened, nullptr);
    EXPECT_TRUE(reopened->loaded);
    EXPECT_EQ(reopened->countdowns, context.GetTrigger()->GetCountdowns());
    // The spawner was given a plain pointer, and journal is destroyed before context, so it has to
    // be taken off first.
    context.GetSpawner()->RemoveHandler(&journal);
}

TEST(EventsContext, AnEmptySavedPlanWaitsForTheAnniversary)
{
    Testing::GameFixture fixture;
    const auto state = std::make_shared<State>();
    state->loaded = true;
    const Context context(fixture.settings, fixture.game, state, std::make_shared<ScriptedRandomizer>());
    EXPECT_TRUE(context.GetTrigger()->GetCountdowns().empty());

    // Without a saved plan the current year is planned at once.
    const Context fresh(fixture.settings, fixture.game, std::make_shared<State>(),
                        std::make_shared<ScriptedRandomizer>(std::deque<double>{0.9, 0.5}));
    EXPECT_GE(fresh.GetTrigger()->GetCountdowns().size(), 2u);
}

TEST(EventsPerformer, PaysEffectsIntoTheBalance)
{
    Testing::GameFixture fixture;
    // With no script the source keeps returning 0.0, which selects the only event.
    const auto spawnerRandom = std::make_shared<ScriptedRandomizer>();
    State saved;
    saved.loaded = true;
    saved.countdowns = {1};
    const auto trigger =
        std::make_shared<Trigger>(saved, nullptr, std::make_shared<DefaultDensity>(), spawnerRandom);
    const auto selector = std::make_shared<Selector>(
        spawnerRandom, std::vector<Event>{{QethGames::Utils::Value<bool>(true), Coins(-400), "Fine", 1.0}});
    const auto spawner = std::make_shared<Spawner>(trigger, selector, fixture.game->calendar);
    // Never called directly, but it must stay alive: it is what turns the spawner's event into a
    // payment.
    const Performer performer(fixture.game->balance, spawner);
    const Coins before = fixture.game->balance->GetCoins();
    fixture.game->calendar->NextDay();
    // The balance stops at zero when the fine is larger than the coins left.
    EXPECT_EQ(fixture.game->balance->GetCoins(), Coins(std::max(RawCoins(before) - 400, 0LL)));
    fixture.game->calendar->NextDay();
    // The single wait is used up, so a further day must not charge again.
    EXPECT_EQ(fixture.game->balance->GetCoins(), Coins(std::max(RawCoins(before) - 400, 0LL))) << "once";
}

} // namespace
} // namespace Velmora::Events
