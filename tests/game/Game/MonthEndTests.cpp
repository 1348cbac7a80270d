/*
 * Runs one complete month's end through a real loop and checks results that depend on the order of
 * its components. One tick passes through firing, salary, investment income, expenses, welfare,
 * life, experience and statistics, and each step reads what the earlier ones left in the shared
 * domain objects. The two tests differ only in the food level the job asks for, which decides
 * whether the job survives the first step.
 */
#include "DomainTestSupport.h"
#include "game/Game/AgeDependentRangeParameter.h"
#include "game/Game/Balance.h"
#include "game/Game/Calendar.h"
#include "game/Game/Education.h"
#include "game/Game/Expenses.h"
#include "game/Game/Experience.h"
#include "game/Game/ExperienceComponent.h"
#include "game/Game/FireDetector.h"
#include "game/Game/Inventory.h"
#include "game/Game/InvestitionComponent.h"
#include "game/Game/Job.h"
#include "game/Game/JobComponent.h"
#include "game/Game/LifeTime.h"
#include "game/Game/LifeTimeComponent.h"
#include "game/Game/Loop.h"
#include "game/Game/PaymentComponent.h"
#include "game/Game/PropertyStatisticsComponent.h"
#include "game/Game/Welfare.h"
#include "game/Game/WelfareComponent.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Velmora::Game
{
namespace
{

using Testing::MakeEducation;
using Testing::MakeItem;
using Testing::MakeJob;

// The domains wired in the order of a month's end, on the last day of January.
struct Domains
{
    // Index 30 of month 0 is 31 January, so a single tick is already a month's end. Members are
    // initialised in the order they are declared, and several use earlier ones, so this order has
    // to be kept.
    std::shared_ptr<Calendar> calendar = std::make_shared<Calendar>(Date{30, 0, 2024}, Date{30, 0, 2024});
    // Starting from nothing makes every recorded balance a plain sum of the bookings so far.
    std::shared_ptr<Balance> balance = std::make_shared<Balance>(Coins(0));
    std::shared_ptr<Experience> experience = std::make_shared<Experience>();
    // Level 2 food at 200 a month; with the education's 500 it makes up the monthly expenses of
    // 700.
    std::shared_ptr<Inventory> inventory = std::make_shared<Inventory>(
        std::vector<InventoryItem>{MakeItem("Food2", InventoryCategory::Food, 2, 200)});
    std::shared_ptr<Education> education = std::make_shared<Education>(
        experience, std::vector<EducationItem>{MakeEducation("Education1", 1, 1, 500)});
    std::shared_ptr<Dependency::Resolver> resolver =
        std::make_shared<Dependency::Resolver>(inventory, education, nullptr);
    // Left empty until the constructor body, because the job depends on the constructor's argument
    // and the property manager and the loop depend on the job.
    std::shared_ptr<Job> jobs;
    std::shared_ptr<PropertyManager> property;
    std::shared_ptr<Expenses> expenses = std::make_shared<Expenses>(inventory, education);
    std::shared_ptr<Investition> investitions = std::make_shared<Investition>(
        std::vector<InvestitionItem>{InvestitionItem{"Invest1", Coins(3000), Coins(300), false, 0}});
    std::shared_ptr<Welfare> welfare = std::make_shared<Welfare>(100.0, 100.0);
    std::shared_ptr<LifeTime> lifeTime = std::make_shared<LifeTime>(calendar, 30, LifeMonths(100.0));
    std::shared_ptr<PropertyStatistics> statistics = std::make_shared<PropertyStatistics>();
    std::shared_ptr<Loop> loop;

    // The inventory holds food of level 2, so an argument of 2 is met and 3 is not.
    explicit Domains(int foodRequired)
    {
        const JobItem job =
            MakeJob("Job2.1", JobType::Main, 2, 500, 0, {{DependencyCategory::Food, foodRequired}});
        // The job is already held when the first month ends, so that tick pays its salary of 500.
        jobs =
            std::make_shared<Job>(resolver, experience, std::vector<JobItem>{job}, std::vector<JobItem>{job});
        property = std::make_shared<PropertyManager>(inventory, education, jobs);
        // The list order is the execution order. The detector comes first so that a firing stops
        // the salary, both incomes come before the payment, and welfare comes before life because
        // the life loss reads the health just lowered. The detector's limit is 2 with 1 month
        // already counted. Each loss is given as a value over the domain objects and is read when
        // its step runs, not here.
        loop = std::make_shared<Loop>(
            std::vector<std::shared_ptr<ILoopComponent>>{
                std::make_shared<FireDetector>(2, 1, property, jobs),
                std::make_shared<JobComponent>(balance, jobs),
                std::make_shared<InvestitionComponent>(balance, investitions),
                std::make_shared<PaymentComponent>(expenses, balance),
                std::make_shared<WelfareComponent>(
                    welfare, MonthlyHappinessLoss.GetValue(Age(lifeTime), Health(welfare)),
                    MonthlyHealthLoss.GetValue(Age(lifeTime), Happiness(welfare))),
                std::make_shared<LifeTimeComponent>(lifeTime,
                                                    MonthlyLifeLoss.GetValue(Age(lifeTime), Health(welfare))),
                std::make_shared<ExperienceComponent>(experience, education, jobs),
                std::make_shared<PropertyStatisticsComponent>(statistics, inventory,
                                                              InventoryCategory::Transport, education, jobs)},
            calendar);
    }
};

TEST(DomainMonthEndTest, IncomeIsBookedBeforeTheExpenses)
{
    Domains domains(2);
    std::vector<long long> changes;
    struct Recorder : IBalanceHandler
    {
        std::vector<long long>* changes = nullptr;
        void OnBalanceChanged(IBalance& balance, bool) override
        {
            changes->push_back(RawCoins(balance.GetCoins()));
        }
    } recorder;
    // The pointer starts as null, so it has to be set before the handler can be called.
    recorder.changes = &changes;
    domains.balance->AddHandler(&recorder);
    // The balances run 0 + 500 = 500, 500 + 300 = 800 and 800 - 700 = 100. Were the payment first,
    // a charge of 700 would meet an empty balance.
    domains.loop->Tick();
    // Salary, then investment income, then the month's 700 of expenses: nothing is given up.
    EXPECT_EQ(changes, (std::vector<long long>{500, 800, 100}));
    EXPECT_EQ(domains.inventory->GetCount(), 1);
    EXPECT_EQ(domains.education->GetCount(), 1);
    // Both parameters lose one point from 100 at age 30.
    EXPECT_DOUBLE_EQ(domains.welfare->Get(Parameter::Type::Health).value, 99.0);
    EXPECT_DOUBLE_EQ(domains.welfare->Get(Parameter::Type::Happiness).value, 99.0);
    // The life loss is read after the welfare step: health 99 at age 30.
    EXPECT_NEAR(Raw(domains.lifeTime->GetLife()), 100.0 - 1.05, 1e-9);
    // The job and the running education each gain one month in the same step.
    EXPECT_EQ(domains.experience->Get("Job2.1"), 1);
    EXPECT_EQ(domains.experience->Get("Education1"), 1);
    // The statistics name the education and the food item; the job held does not appear.
    EXPECT_EQ(domains.statistics->GetAll(), (std::vector<std::string>{"Education1", "Food2"}));
    EXPECT_EQ(domains.calendar->GetCurrentDate(), (Date{0, 1, 2024}));
    // The recorder is declared after the domains and destroyed before them, so the balance must
    // not keep its address.
    domains.balance->RemoveHandler(&recorder);
}

TEST(DomainMonthEndTest, AFiringMonthPaysNoSalaryAndChargesWhatIsLeft)
{
    // One unmet month-end is already counted: this one fires before the salary.
    Domains domains(3);
    domains.loop->Tick();
    EXPECT_EQ(domains.jobs->GetCount(), 0);
    // Losing the job takes the food and the education with it, so the payment step later in the
    // same tick finds no costs: 0 + 300 = 300.
    EXPECT_EQ(domains.inventory->GetCount(), 0);
    EXPECT_EQ(domains.education->GetCount(), 0);
    // Only the investment income: nothing is left to charge.
    EXPECT_EQ(RawCoins(domains.balance->GetCoins()), 300);
    // The experience step also runs after the firing and finds no job to credit.
    EXPECT_EQ(domains.experience->Get("Job2.1"), 0);
}

} // namespace
} // namespace Velmora::Game
