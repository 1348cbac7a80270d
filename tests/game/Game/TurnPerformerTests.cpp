/*
 * Checks that TurnPerformer runs the action registered under a name and then passes that name to
 * its handlers in the order they were added. Actions and LoggingTurnHandler objects append to one
 * shared Log, so comparing that log checks both what ran and in which order.
 */
#include "game/Game/TurnPerformer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Velmora::Game
{
namespace
{

using Log = std::vector<std::string>;

class LoggingTurnHandler : public ITurnHandler
{
public:
    LoggingTurnHandler(Log& log, std::string name) : log_(log), name_(std::move(name)) {}
    void OnPerformed(std::string_view performed) override
    {
        // The view is copied into a string, since the log outlives the call. The entry is written
        // before the callback, so nested entries follow it.
        log_.push_back(name_ + ":" + std::string(performed));
        if (onPerformed)
            onPerformed(performed);
    }
    std::function<void(std::string_view)> onPerformed;

private:
    Log& log_;
    std::string name_;
};

TEST(TurnPerformerTest, PerformsByExactNameThenTellsHandlers)
{
    Log log;
    // Job3.1 is registered twice; the first action wins and the second must not run.
    TurnPerformer performer({{"Job3.1", [&] { log.push_back("run Job3.1"); }},
                             {"Job3.1", [&] { log.push_back("second Job3.1"); }},
                             {"Food1", [&] { log.push_back("run Food1"); }}});
    LoggingTurnHandler first(log, "a");
    LoggingTurnHandler second(log, "b");
    performer.AddHandler(&first);
    performer.AddHandler(&second);

    // Wrong case, a prefix, an empty name and a trailing space must all miss, and a miss tells no
    // handler.
    for (const char* unknown : {"job3.1", "Job3", "", "Job3.1 "})
        performer.Perform(unknown);
    EXPECT_TRUE(log.empty());

    performer.Perform("Job3.1");
    EXPECT_EQ(log, (Log{"run Job3.1", "a:Job3.1", "b:Job3.1"}));

    performer.RemoveHandler(&first);
    log.clear();
    performer.Perform("Food1");
    EXPECT_EQ(log, (Log{"run Food1", "b:Food1"}));
}

TEST(TurnPerformerTest, NestedPerformNotifiesEveryHandlerFirst)
{
    Log log;
    TurnPerformer performer({{"A", [&] { log.push_back("run A"); }}, {"B", [&] { log.push_back("run B"); }}});
    LoggingTurnHandler first(log, "1");
    LoggingTurnHandler second(log, "2");
    // Performs B while handlers are still being told about A. The name test ends the recursion, as
    // B triggers nothing further.
    first.onPerformed = [&](std::string_view name)
    {
        if (name == "A")
            performer.Perform("B");
    };
    performer.AddHandler(&first);
    performer.AddHandler(&second);
    performer.Perform("A");
    // The inner turn finishes completely, including handler 2, before handler 2 hears of A.
    // Handlers may therefore see turns in a different order from the one they started in.
    EXPECT_EQ(log, (Log{"run A", "1:A", "run B", "1:B", "2:B", "2:A"}));
}

TEST(TurnPerformerTest, EmptyActionThrowsBadFunctionCall)
{
    TurnPerformer performer({{"Empty", Action{}}});
    // Construction accepts the empty action; the exception comes from calling it and reaches the
    // caller.
    EXPECT_THROW(performer.Perform("Empty"), std::bad_function_call);
}

TEST(TurnPerformerTest, TwoPerformersAreIndependent)
{
    Log log;
    TurnPerformer game({{"Food1", [&] { log.push_back("game"); }}});
    TurnPerformer inApp({{"Coins1", [&] { log.push_back("iap"); }}});
    LoggingTurnHandler handler(log, "h");
    game.AddHandler(&handler);
    game.Perform("Coins1");
    inApp.Perform("Food1");
    EXPECT_TRUE(log.empty());
    inApp.Perform("Coins1");
    EXPECT_EQ(log, (Log{"iap"}));
}

} // namespace
} // namespace Velmora::Game
