// The observable adapters over the model: each notifies for its own quantity only and reads the model.
#include "game/Game/ModelValues.h"

#include "ModelCoreFixtures.h"
#include "RefusalChecks.h"
#include "game/Game/ApplicationContext.h"
#include "game/Game/Business.h"
#include "game/Game/Context.h"
#include "game/Game/Expenses.h"
#include "game/Game/IBalance.h"
#include "game/Game/Loop.h"
#include "game/Game/Settings.h"
#include "game/Game/State.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Velmora::Game
{
namespace
{

// Counts the adapter's notifications and what a reader sees during each.
template <class Adapter> class AdapterWatch : public QethGames::Utils::IValueHandler
{
public:
    // Subscribes at once, so changes made before the watch exists are not recorded.
    explicit AdapterWatch(std::shared_ptr<Adapter> adapter) : adapter_(std::move(adapter))
    {
        adapter_->AddHandler(this);
    }
    // The body runs before the adapter pointer is released, so the handler is taken off while the
    // adapter is certainly alive.
    ~AdapterWatch() override { adapter_->RemoveHandler(this); }
    // The value is read inside the callback on purpose: the balance adapter's change flag is true
    // only at that moment and would be lost in a later read.
    void OnValueChanged() override { seen.push_back(adapter_->Get()); }

    // The element type follows the adapter's Get, for example int for an age or a pair of coins
    // and flag for the balance.
    std::vector<decltype(std::declval<Adapter>().Get())> seen;

private:
    std::shared_ptr<Adapter> adapter_;
};

class ModelValuesTest : public ::testing::Test
{
protected:
    // Declared before the game because the game's initialiser uses it twice, for the context and
    // for the starting state.
    std::shared_ptr<ApplicationContext> application = Velmora::Testing::MakeGameApplicationContext();
    // 10 March 2023.
    std::shared_ptr<Context> game = std::make_shared<Context>(
        application, nullptr, application->GetSettings()->CreateState({9, 2, 2023}));
};

TEST_F(ModelValuesTest, HealthAndHappinessEachFollowTheirOwnParameter)
{
    AdapterWatch health(std::make_shared<HealthValue>(game->welfare));
    AdapterWatch happiness(std::make_shared<HappinessValue>(game->welfare));
    // Both parameters start at 100, so this leaves 80 and the health loss below leaves 95. Each
    // change must reach one watch and leave the other's count alone, although both adapters
    // observe the same welfare object.
    game->welfare->Add(Parameter{Parameter::Type::Happiness, -20.0});
    EXPECT_TRUE(health.seen.empty());
    ASSERT_EQ(happiness.seen.size(), 1U);
    EXPECT_DOUBLE_EQ(Raw(happiness.seen[0]), 80.0);
    game->welfare->Add(Parameter{Parameter::Type::Health, -5.0});
    ASSERT_EQ(health.seen.size(), 1U);
    EXPECT_DOUBLE_EQ(Raw(health.seen[0]), 95.0);
    EXPECT_EQ(happiness.seen.size(), 1U);
}

TEST_F(ModelValuesTest, TheBalanceCarriesItsChangeFlagOnlyDuringTheNotification)
{
    const auto adapter = std::make_shared<BalanceValue>(game->balance);
    AdapterWatch balance(adapter);
    // The game starts with 1000 coins, hence 1050. The amount stays after the call while the flag
    // falls back to false, so the adapter's Get gives a different pair during and after the
    // notification.
    game->balance->Add(Coins(50), true, true);
    ASSERT_EQ(balance.seen.size(), 1U);
    EXPECT_EQ(balance.seen[0], std::make_pair(Coins(1050), true));
    EXPECT_EQ(adapter->Get(), std::make_pair(Coins(1050), false));
}

TEST_F(ModelValuesTest, TheAgeFollowsTheBirthdayButNotTheRemainingLife)
{
    AdapterWatch age(std::make_shared<AgeValue>(game->lifeTime));
    AdapterWatch yearsLeft(std::make_shared<YearsLeftValue>(game->lifeTime));
    // Two added years lift the years left from 86 to 88, but the age adapter stays silent because
    // the birthday has not come.
    game->lifeTime->AddLife(2);
    EXPECT_TRUE(age.seen.empty());
    EXPECT_EQ(yearsLeft.seen, std::vector<int>{88});
    // 10 March 2023 to 10 March 2024 is 366 days, as 29 February 2024 lies between them. The
    // twelve month ends on the way lower the remaining life and still send nothing to the age
    // watch, which sees 18 once.
    for (int day = 0; day < 366; ++day)
        game->loop->Tick();
    EXPECT_EQ(age.seen, std::vector<int>{18});
}

TEST_F(ModelValuesTest, ACooldownCountsItsDaysDownAndThenFallsSilent)
{
    const auto adapter = std::make_shared<CooldownValue>("Health1", game->scheduler);
    AdapterWatch cooldown(adapter);
    // Activation itself notifies, so the full 3 is seen before a day has passed.
    game->scheduler->Activate("Health1", TimeUnits(3));
    game->scheduler->Activate("Happiness1", TimeUnits(5)); // another timer
    EXPECT_EQ(cooldown.seen, std::vector<int>{3});
    // Two days more than the timer lasts: after 3, 2, 1, 0 nothing follows, even though the other
    // timer is still running. The calendar alone drives the scheduler here, with no loop tick.
    for (int day = 0; day < 5; ++day)
        game->calendar->NextDay();
    EXPECT_EQ(cooldown.seen, (std::vector<int>{3, 2, 1, 0}));
    EXPECT_EQ(adapter->Get(), 0);
}

TEST_F(ModelValuesTest, ExperienceReachesItsValueOnlyWithTheNextDay)
{
    AdapterWatch experience(std::make_shared<ExperienceValue>("Job1.1", game->experience, game->calendar));
    // The adapter samples the experience when the day changes, so adding it sends nothing by
    // itself. The first day reports 2; the second finds the same 2 and keeps quiet.
    game->experience->Add("Job1.1", 2);
    EXPECT_TRUE(experience.seen.empty());
    game->calendar->NextDay();
    game->calendar->NextDay(); // unchanged: no notification
    EXPECT_EQ(experience.seen, std::vector<int>{2});
}

TEST_F(ModelValuesTest, ABusinessReadsTrueOnceActivatedAndNotifiesOnlyForItsName)
{
    AdapterWatch second(std::make_shared<BusinessValue>(game->businessManager, "Business_2"));
    // No row carries this name. The adapter can still be built, and it hears nothing when other
    // businesses are activated.
    AdapterWatch unknown(std::make_shared<BusinessValue>(game->businessManager, "Business_9"));
    game->businessManager->ActivateBusiness(0);
    EXPECT_TRUE(second.seen.empty());
    game->businessManager->ActivateBusiness(1); // bought and changed: both are told
    ASSERT_FALSE(second.seen.empty());
    // One activation can notify more than once, so the check asks that every reading was true and
    // leaves the number of readings open.
    EXPECT_EQ(second.seen, std::vector<bool>(second.seen.size(), true));
    EXPECT_TRUE(unknown.seen.empty());
}

TEST_F(ModelValuesTest, AnAdapterOverAnAbsentModelObjectIsRefusedNamingIt)
{
    const Context& g = *game;
    // Each case pairs the expected message with a construction that lacks one object. Where an
    // adapter takes several, the others are real, so the message can only come from the null one.
    // The health adapter is expected to report under the name WelfareValue.
    const std::vector<Velmora::Testing::Refusal> cases = {
        {"BalanceValue requires the balance", [] { BalanceValue(nullptr); }},
        {"AgeValue requires the life time", [] { AgeValue(nullptr); }},
        {"CooldownValue requires the scheduler", [] { CooldownValue("Job", nullptr); }},
        {"PropertyValue requires the property manager",
         [] { PropertyValue(nullptr, PropertyCategory::Transport); }},
        {"BusinessValue requires the business manager", [] { BusinessValue(nullptr, "Business_1"); }},
        {"WelfareValue requires the welfare", [] { HealthValue(nullptr); }},
        {"ExperienceValue requires the experience", [&g] { ExperienceValue("Job", nullptr, g.calendar); }},
        {"EducationValue requires the education", [] { EducationValue("School", nullptr); }},
        {"ProgressValue requires the education", [] { ProgressValue("School", nullptr); }},
        {"JobProgressValue requires the job",
         [&g] { JobProgressValue("Job", nullptr, g.experience, g.calendar); }},
        {"JobProgressValue requires the experience",
         [&g] { JobProgressValue("Job", g.job, nullptr, g.calendar); }},
        {"ExpensesValue requires the expenses", [] { ExpensesValue(nullptr); }},
        {"YearsLeftValue requires the life time", [] { YearsLeftValue(nullptr); }},
        {"DateValue requires the calendar", [] { DateValue(nullptr); }},
        {"InventoryValue requires the inventory", [] { InventoryValue(nullptr, InventoryCategory::Food); }},
        {"CollectionValue requires the characters", [] { CollectionValue(nullptr); }},
        {"IncomeValue requires the income", [&g] { IncomeValue(nullptr, g.investments); }},
        {"Expenses requires the inventory", [&g] { Expenses(nullptr, g.education); }},
        {"Expenses requires the education", [&g] { Expenses(g.inventory, nullptr); }},
    };
    // The lambdas hold a reference to the game's context, so they have to run here, while the
    // fixture still owns it.
    Velmora::Testing::ExpectRefusals(cases);
}

} // namespace
} // namespace Velmora::Game
