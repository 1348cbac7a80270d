/*
 * Checks the conditions and effect amounts that event rows are turned into. The factory is built
 * on the parts of one running game, and the values it returns read those parts anew on each Get;
 * the tests therefore create a value first, change the game and read it again. The last test
 * builds whole events from catalogue rows through the same factory.
 */
#include "game/Events/Values.h"

#include "game/Game/EducationItem.h"
#include "game/Game/Expenses.h"
#include "game/Game/IEducation.h"
#include "game/Game/IInventory.h"
#include "game/Game/IJob.h"
#include "game/Game/IWelfare.h"
#include "game/Settings/Events.h"
#include "tests/game/Events/EventsTestSupport.h"
#include "tests/game/Game/DomainTestSupport.h"

#include <gtest/gtest.h>

namespace Velmora::Events
{
namespace
{

using Game::Testing::MakeEducation;
using Game::Testing::MakeItem;
using Game::Testing::MakeJob;

struct EventValuesTest : ::testing::Test
{
    // The order of these members matters: game refers into fixture, and factory takes its parts
    // from game.
    Testing::GameFixture fixture;
    Game::Context& game = *fixture.game;
    ValueFactory factory{game.inventory, game.education, game.expenses, game.welfare, game.job};

    void SetHappiness(double value)
    {
        const double now = game.welfare->Get(Parameter::Type::Happiness).value;
        // Add takes a change, not a target, so the difference is passed: from 70 to 20 it adds
        // -50.
        game.welfare->Add(Parameter{Parameter::Type::Happiness, value - now});
    }
};

TEST_F(EventValuesTest, InventoryConditionsReadTheOwnedLevelWithinInclusiveBounds)
{
    const auto transport = factory.CreateInventoryCondition(InventoryCategory::Transport, 1, 3);
    // Owning nothing reads as level 0, so bounds of 0 to 0 mean "has none" and fail as soon as an
    // item is set.
    const auto nothing = factory.CreateInventoryCondition(InventoryCategory::Transport, 0, 0);
    // With the lower bound above the upper one no level can fit, not even 1 or 3 themselves.
    const auto crossed = factory.CreateInventoryCondition(InventoryCategory::Transport, 3, 1);
    game.inventory->Remove(InventoryCategory::Transport);
    EXPECT_FALSE(transport.Get());
    EXPECT_TRUE(nothing.Get());
    for (const auto& [level, expected] : {std::pair{1, true}, {3, true}, {4, false}})
    {
        game.inventory->Set(
            MakeItem("Transport" + std::to_string(level), InventoryCategory::Transport, level));
        EXPECT_EQ(transport.Get(), expected) << level;
        EXPECT_FALSE(nothing.Get());
        EXPECT_FALSE(crossed.Get());
    }
    // A category outside the inventory's is never met, whatever its bounds.
    EXPECT_FALSE(factory.CreateInventoryCondition(static_cast<InventoryCategory>(9), -100, 100).Get());
}

TEST_F(EventValuesTest, HappinessEducationAndJobConditions)
{
    // Both ends belong to the range: 20.0 and 50.0 pass, while 19.9 and 50.5 just miss.
    const auto happy = factory.CreateHappinessCondition(HappinessPoints(20.0), HappinessPoints(50.0));
    for (const auto& [value, expected] : {std::pair{20.0, true}, {50.0, true}, {50.5, false}, {19.9, false}})
    {
        SetHappiness(value);
        EXPECT_EQ(happy.Get(), expected) << value;
    }

    const auto listed = factory.CreateEducationCondition({"EduA", "EduB"});
    // An empty list of ids accepts whichever education is under way.
    const auto any = factory.CreateEducationCondition();
    EXPECT_FALSE(listed.Get());
    EXPECT_FALSE(any.Get());
    game.education->Start(MakeEducation("EduB", 12, 1));
    EXPECT_TRUE(listed.Get());
    EXPECT_TRUE(any.Get());
    // Only a running education counts; completing it ends both conditions.
    game.education->Complete("EduB");
    EXPECT_FALSE(listed.Get());
    EXPECT_FALSE(any.Get());

    const auto job = factory.CreateJobCondition(Level{3, 0});
    EXPECT_FALSE(job.Get());
    game.job->Set(MakeJob("Job3.1", Game::JobType::Main, 3, 100));
    EXPECT_TRUE(job.Get());
    // The second number of the level counts too, so the job that meets {3, 0} does not meet {3,
    // 1}.
    EXPECT_FALSE(factory.CreateJobCondition(Level{3, 1}).Get());
}

TEST_F(EventValuesTest, AndSkipsTheSecondWhenTheFirstFails)
{
    int reads = 0;
    // Counts its own reads and is true from the first one on, so the counter shows whether And
    // looked at it.
    const auto counted = Game::MakeValue<bool>([&reads] { return ++reads > 0; });
    EXPECT_FALSE(And(QethGames::Utils::Value<bool>(false), counted).Get());
    EXPECT_EQ(reads, 0);
    EXPECT_TRUE(And(QethGames::Utils::Value<bool>(true), counted).Get());
    EXPECT_EQ(reads, 1);
}

TEST_F(EventValuesTest, EffectsScaleSalaryOrExpenseAndTruncate)
{
    game.job->RemoveAll();
    const auto salary = factory.CreateEffectValue(7, 2.0);
    EXPECT_EQ(salary.Get(), Coins(0));
    game.job->Set(MakeJob("Job1.1", Game::JobType::Main, 1, 100));
    game.job->Set(MakeJob("AdditionalJob1.1", Game::JobType::Additional, 1, 50));
    // Main and additional salaries are added before scaling: (100 + 50) * 2.0 = 300. The value was
    // created while there was no job, so it cannot have stored the salary.
    EXPECT_EQ(salary.Get(), Coins(300));

    game.inventory->Set(MakeItem("Transport7", InventoryCategory::Transport, 7, 3));
    // 3 * -1.5 = -4.5 is cut towards zero to -4; rounding down would charge 5.
    EXPECT_EQ(factory.CreateEffectValue(1, -1.5).Get(), Coins(-4));
    game.education->Start(MakeEducation("EduA", 12, 1, 10));
    game.education->Start(MakeEducation("EduB", 12, 1, 15));
    // The educations under way are summed, 10 + 15 = 25; once EduA is completed, only the 15 of
    // EduB remain.
    EXPECT_EQ(factory.CreateEffectValue(5, 1.0).Get(), Coins(25));
    game.education->Complete("EduA");
    EXPECT_EQ(factory.CreateEffectValue(5, 1.0).Get(), Coins(15));
    // Kinds 6, 9 and -1 find no amount to scale, so even a factor of 5 gives zero coins and no
    // failure.
    EXPECT_EQ(factory.CreateEffectValue(6, 5.0).Get(), Coins(0));
    EXPECT_EQ(factory.CreateEffectValue(9, 5.0).Get(), Coins(0));
    EXPECT_EQ(factory.CreateEffectValue(-1, 5.0).Get(), Coins(0));
}

TEST_F(EventValuesTest, CatalogueRowsBecomeEventsInKindOrder)
{
    Settings::Events::Lists rows;
    // The lists are filled here in the opposite order to the one expected: the result runs Simple,
    // List, Ranged, and rows of one list keep their order.
    rows.Ranged = {{"JobEvent", 3.0, 1.0, Level{1, 0}, 0.0, 100.0}};
    rows.List = {{"Study", 2.0, 1.0, {}}, {"StudyB", 2.5, 1.0, {"EduB"}}};
    rows.Simple = {{"Car", 1.0, 1.0, 1, 1, 3}};
    const auto events = CreateEvents(Settings::Events(rows), factory);
    // Stops the test on a wrong count, as the loop below indexes two arrays of four by the number
    // of events.
    ASSERT_EQ(events.size(), 4u);
    const char* ids[] = {"Car", "Study", "StudyB", "JobEvent"};
    const double weights[] = {1.0, 2.0, 2.5, 3.0};
    for (std::size_t i = 0; i < events.size(); ++i)
    {
        EXPECT_EQ(events[i].id, ids[i]);
        EXPECT_EQ(events[i].weight, weights[i]);
    }
    EXPECT_TRUE(CreateEvents(Settings::Events(Settings::Events::Lists{}), factory).empty());
}

} // namespace
} // namespace Velmora::Events
