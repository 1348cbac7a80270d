/*
 * Checks that observers detach from the models they watch when they are destroyed. The models are
 * created in the outer scope and the observers in an inner block, so the observers die first while
 * the models live on. Every model that was watched is then changed, which would call into a dead
 * observer if one were still registered. The final expectations look at the balance and the
 * inventory, but the main check is that the calls after the block run without touching freed
 * memory.
 */
#include "DomainTestSupport.h"
#include "game/Game/Balance.h"
#include "game/Game/BusinessIncomeComponent.h"
#include "game/Game/BusinessManager.h"
#include "game/Game/Calendar.h"
#include "game/Game/Education.h"
#include "game/Game/Expenses.h"
#include "game/Game/Experience.h"
#include "game/Game/Income.h"
#include "game/Game/Inventory.h"
#include "game/Game/Job.h"
#include "game/Game/LifeTime.h"
#include "game/Game/PropertyManager.h"
#include "game/Game/PropertyStatisticsComponent.h"
#include "game/Remote/RemoteCalendar.h"
#include "game/Settings/BusinessSettings.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace Velmora::Game
{
namespace
{

using Testing::MakeEducation;
using Testing::MakeItem;
using Testing::MakeJob;

// Observers leave the models they joined when they are destroyed: later changes of the models
// reach nobody (the sanitizers catch a call into a destroyed observer).
TEST(RegistrationLifetimeTest, ObserversLeaveTheirModelsWhenDestroyed)
{
    auto experience = std::make_shared<Experience>();
    auto inventory = std::make_shared<Inventory>();
    auto education = std::make_shared<Education>(experience, std::vector<EducationItem>{});
    auto jobs = std::make_shared<Job>(nullptr, experience, Testing::MakeLadder(), std::vector<JobItem>{});
    auto calendar = std::make_shared<Calendar>(Date{}, Date{});
    // Static storage keeps the name alive beyond every object in the test, whatever the business
    // item keeps of it.
    static const std::string kName = "Business_1";
    auto businesses = std::make_shared<BusinessManager>(
        Velmora::Settings::BusinessSettings({Velmora::Settings::BusinessItem{0, kName, 0, 50, 1, 200, 5000}}),
        std::make_shared<RemoteCalendar>(), std::make_shared<BusinessState>());
    // Starts at zero so that any reward booked later would show in the final check.
    auto balance = std::make_shared<Balance>(Coins(0));
    {
        // The observers are owned by locals of this block alone, so the closing brace destroys
        // them in reverse order.
        auto property = std::make_shared<PropertyManager>(inventory, education, jobs);
        auto expenses = std::make_shared<Expenses>(inventory, education);
        auto income = std::make_shared<Income>(jobs, std::make_shared<Investition>());
        auto statistics = std::make_shared<PropertyStatisticsComponent>(
            std::make_shared<PropertyStatistics>(), inventory, InventoryCategory::Transport, education, jobs);
        auto businessIncome = std::make_shared<BusinessIncomeComponent>(balance, businesses);
        auto lifeTime = std::make_shared<LifeTime>(calendar, 20, LifeMonths(10.0));
    }
    inventory->Set(MakeItem("Transport1", InventoryCategory::Transport, 1));
    education->Start(MakeEducation("Education1", 0, 1));
    education->RemoveUnfinished();
    jobs->Set(MakeJob("Job1.1", JobType::Main, 1, 10));
    // A business has to be active before its manager, time and reward can be used. These calls
    // take it through a whole round, up to the reward that an income component would react to.
    businesses->ActivateBusiness(0);
    businesses->ActivateManager(businesses->Get(0));
    businesses->ManualSetBusinessTime(0, 30);
    businesses->ConsumeReward(0);
    calendar->NextDay();
    // The income component was the only object given both the balance and the businesses; with it
    // gone, the consumed reward leaves the coins at 0.
    EXPECT_EQ(RawCoins(balance->GetCoins()), 0);
    EXPECT_EQ(inventory->GetCount(), 1);
}

} // namespace
} // namespace Velmora::Game
