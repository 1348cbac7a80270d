// The monthly steps of the game model's domains, the age-dependent loss reads and a business day.
#include "bench/support/CountingAllocator.h"
#include "game/Game/AgeDependentRangeParameter.h"
#include "game/Game/Balance.h"
#include "game/Game/BusinessIncomeComponent.h"
#include "game/Game/BusinessManager.h"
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
#include "game/Game/PaymentComponent.h"
#include "game/Game/PropertyStatisticsComponent.h"
#include "game/Game/Welfare.h"
#include "game/Game/WelfareComponent.h"
#include "game/Remote/RemoteCalendar.h"
#include "game/Settings/BusinessSettings.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace Velmora;
using namespace Velmora::Game;

// Requires a food level and leaves the other requirement levels at their defaults. The levels are
// stored in category order, hence the cast of the enum value to an index.
JobItem MakeJob(std::string id, JobType type, int section, long long salary, int foodLevel)
{
    JobItem job;
    job.id = std::move(id);
    job.type = type;
    job.section = section;
    job.salary = Coins(salary);
    job.requirements.levels[static_cast<std::size_t>(DependencyCategory::Food)].level = foodLevel;
    return job;
}

// One play-through's domains with a typical load: five items, two running educations, two jobs,
// three investments.
struct Domains
{
    std::shared_ptr<Calendar> calendar = std::make_shared<Calendar>(Date{0, 0, 2024}, Date{0, 0, 2024});
    // A balance this large keeps the monthly payments affordable over a very long run.
    std::shared_ptr<Balance> balance = std::make_shared<Balance>(Coins(1000000000000LL));
    std::shared_ptr<Experience> experience = std::make_shared<Experience>();
    std::shared_ptr<Inventory> inventory;
    std::shared_ptr<Education> education;
    std::shared_ptr<Dependency::Resolver> resolver;
    std::shared_ptr<Job> jobs;
    std::shared_ptr<PropertyManager> property;
    std::shared_ptr<Expenses> expenses;
    std::shared_ptr<Investition> investitions;
    std::shared_ptr<Welfare> welfare = std::make_shared<Welfare>(100.0, 100.0);
    std::shared_ptr<LifeTime> lifeTime;
    std::shared_ptr<PropertyStatistics> statistics = std::make_shared<PropertyStatistics>();
    std::vector<std::shared_ptr<ILoopComponent>> components;

    Domains()
    {
        // The objects are built in the order in which they need one another: the resolver takes
        // the inventory and the education, the jobs take the resolver, and the property manager
        // takes inventory, education and jobs. Moved up, a line would pass on a null shared_ptr
        // without a compile error.
        inventory = std::make_shared<Inventory>(
            std::vector<InventoryItem>{{"Marital2", InventoryCategory::Marital, 2, Coins(100)},
                                       {"Transport3", InventoryCategory::Transport, 3, Coins(200)},
                                       {"Food4", InventoryCategory::Food, 4, Coins(50)},
                                       {"Accommodation5", InventoryCategory::Accommodation, 5, Coins(400)},
                                       {"Clothes1", InventoryCategory::Clothes, 1, Coins(30)}});
        education = std::make_shared<Education>(
            experience, std::vector<EducationItem>{{nullptr, "Education3", 1000000, 3, Coins(500)},
                                                   {nullptr, "Education4", 1000000, 4, Coins(700)}});
        resolver = std::make_shared<Dependency::Resolver>(inventory, education, nullptr);
        std::vector<JobItem> ladder = {MakeJob("Job5.8", JobType::Main, 5, 5000, 3),
                                       MakeJob("AdditionalJob5.1", JobType::Additional, 5, 2000, 2)};
        jobs = std::make_shared<Job>(resolver, experience, ladder, ladder);
        property = std::make_shared<PropertyManager>(inventory, education, jobs);
        expenses = std::make_shared<Expenses>(inventory, education);
        investitions = std::make_shared<Investition>(
            std::vector<InvestitionItem>{{"Invest1", Coins(10000), Coins(1000), false, 0},
                                         {"Invest4", Coins(20000), Coins(2000), false, 3},
                                         {"InvestPremium2", Coins(50000), Coins(5000), true, 1}});
        // A life of 1e12 months leaves room for the losses of very many months.
        lifeTime = std::make_shared<LifeTime>(calendar, 30, LifeMonths(1e12));
        // The list order is the order in which a month is worked through: the fire detector before
        // the pay, the pay and the investments before the payments. The losses are tied to the
        // shared life time and welfare objects, so these must exist already, and a change the
        // welfare component makes can reach the life loss that follows.
        components = {
            std::make_shared<FireDetector>(2, 0, property, jobs),
            std::make_shared<JobComponent>(balance, jobs),
            std::make_shared<InvestitionComponent>(balance, investitions),
            std::make_shared<PaymentComponent>(expenses, balance),
            std::make_shared<WelfareComponent>(welfare,
                                               MonthlyHappinessLoss.GetValue(Age(lifeTime), Health(welfare)),
                                               MonthlyHealthLoss.GetValue(Age(lifeTime), Happiness(welfare))),
            std::make_shared<LifeTimeComponent>(lifeTime,
                                                MonthlyLifeLoss.GetValue(Age(lifeTime), Health(welfare))),
            std::make_shared<ExperienceComponent>(experience, education, jobs),
            std::make_shared<PropertyStatisticsComponent>(statistics, inventory, InventoryCategory::Transport,
                                                          education, jobs),
        };
    }
};

void BM_DomainMonthEnd(benchmark::State& state)
{
    Domains domains;
    for (auto _ : state)
    {
        for (const auto& component : domains.components)
            component->NextMonth();
        // Keep the welfare from running out so that every month does the same work.
        domains.welfare->Add({Parameter::Type::Health, 100.0});
        domains.welfare->Add({Parameter::Type::Happiness, 100.0});
    }
    benchmark::DoNotOptimize(domains.balance->GetCoins());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DomainMonthEnd);

void BM_LifeLossRead(benchmark::State& state)
{
    Domains domains;
    // GetValue binds the loss to the age and health sources once; the loop then pays for Get()
    // alone.
    const auto loss = MonthlyLifeLoss.GetValue(Age(domains.lifeTime), Health(domains.welfare));
    // Taken after the setup, so that the counter covers the reads and not the building of the
    // domains. A result of 0 means that no allocation was counted.
    const long long before = CountedAllocations();
    double sum = 0.0;
    for (auto _ : state)
        sum += Raw(loss.Get());
    benchmark::DoNotOptimize(sum);
    state.counters["allocs/read"] = benchmark::Counter(static_cast<double>(CountedAllocations() - before) /
                                                       static_cast<double>(state.iterations()));
}
BENCHMARK(BM_LifeLossRead);

void BM_BusinessDay(benchmark::State& state)
{
    // Static, so the names outlive the rows and the manager built from them, also when the
    // benchmark function is run several times.
    static const std::vector<std::string> names = []
    {
        std::vector<std::string> result;
        for (int i = 0; i < 25; ++i)
            result.push_back("Business_" + std::to_string(i + 1));
        return result;
    }();
    std::vector<Settings::BusinessItem> rows;
    // Rows get larger with the index: row 0 has 0 and 50, row 2 has 2000 and 90, row 24 has 24000
    // and 530. The id equals the position, which the activation loop relies on when it passes i.
    for (int i = 0; i < 25; ++i)
        rows.push_back({i, names[static_cast<std::size_t>(i)], 1000 * i, 50u + 20u * static_cast<unsigned>(i),
                        1, 200u, 5000});
    auto clock = std::make_shared<RemoteCalendar>();
    auto manager = std::make_shared<BusinessManager>(Settings::BusinessSettings(std::move(rows)), clock,
                                                     std::make_shared<BusinessState>());
    auto balance = std::make_shared<Balance>(Coins(0));
    // The loop does not touch this component. It is built before the first tick from the manager
    // and the balance, and has to live until the loop ends for the income to reach the balance.
    BusinessIncomeComponent income(balance, manager);
    for (int i = 0; i < 25; ++i)
    {
        manager->ActivateBusiness(i);
        // The manager is switched on for a business that is already active, so the two calls keep
        // this order.
        manager->ActivateManager(manager->Get(i));
    }
    for (auto _ : state)
        manager->MakeTick();
    // The balance starts at 0, so what it holds here is the income of the ticks; reading it keeps
    // that work from being optimized away.
    benchmark::DoNotOptimize(balance->GetCoins());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BusinessDay);

} // namespace
