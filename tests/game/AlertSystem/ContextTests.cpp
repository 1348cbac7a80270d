#include "game/AlertSystem/Context.h"

#include "game/Events/Events.h"
#include "game/Game/Calendar.h"
#include "game/Settings/Events.h"
#include "tests/game/Events/EventsTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Velmora::AlertSystem
{
namespace
{

struct EventLog : Events::IEventHandler
{
    void OnEvent(const Events::Event& event) override { ids.push_back(event.id); }
    std::vector<std::string> ids;
};

struct AlertCount : IAlertHandler
{
    void OnAlert(Queue&) override { ++calls; }
    int calls = 0;
};

// The alert system follows the play-through's random events, which raise no alert; once it is gone the
// events go on without it.
TEST(AlertContextTest, RandomEventsAreFollowedAndRaiseNoAlert)
{
    Settings::Events::Lists rows;
    // Due whenever no transport is owned, which is so in a new game.
    rows.Simple = {{"Windfall", 1.0, 0.0, 1, 0, 0}};
    Events::Testing::GameFixture fixture(rows);
    const auto plan = std::make_shared<Events::State>();
    plan->loaded = true;
    plan->countdowns = {1, 1};
    const Events::Context events(fixture.settings, fixture.game, plan,
                                 std::make_shared<Events::Testing::ScriptedRandomizer>());
    EventLog journal;
    events.GetSpawner()->AddHandler(&journal);

    auto alerts = std::make_unique<Context>(*fixture.game, nullptr, WishAlertReporter::OpenWishes{},
                                            events.GetSpawner());
    AlertCount told;
    alerts->GetQueue()->AddHandler(&told, 0);
    fixture.game->calendar->NextDay();
    EXPECT_EQ(journal.ids, std::vector<std::string>{"Windfall"});
    EXPECT_TRUE(alerts->GetQueue()->IsEmpty());
    EXPECT_EQ(told.calls, 0);

    alerts->GetQueue()->RemoveHandler(&told);
    alerts.reset();
    fixture.game->calendar->NextDay();
    EXPECT_EQ(journal.ids, (std::vector<std::string>{"Windfall", "Windfall"})) << "the next one, without it";
    events.GetSpawner()->RemoveHandler(&journal);
}

} // namespace
} // namespace Velmora::AlertSystem
