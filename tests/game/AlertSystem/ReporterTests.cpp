/*
 * Runs the alert reporters on real game objects and reads the results from the queue. Changes to
 * welfare, removed items and wish updates reach their reporters through notifications, while the
 * monthly job check is stepped by hand. Because the queue keeps one alert of a kind, tests that
 * need the number of reports count handler calls, and the others pop what is left. Each reporter
 * is built after the objects it is given.
 */
#include "../Game/DomainTestSupport.h"
#include "game/AlertSystem/Context.h"
#include "game/Game/Dependency.h"
#include "game/Game/Education.h"
#include "game/Game/Expenses.h"
#include "game/Game/Experience.h"
#include "game/Game/FireDetector.h"
#include "game/Game/Inventory.h"
#include "game/Game/Job.h"
#include "game/Game/PropertyManager.h"
#include "game/Game/Welfare.h"
#include "game/Game/WelfareComponent.h"
#include "game/Utils/ValueDispatcher.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Velmora::AlertSystem
{
namespace
{

// Pops every queued alert, highest first.
std::vector<std::unique_ptr<Alert>> Drain(Queue& queue)
{
    // The queue is empty afterwards and the caller owns the alerts, so they can be examined
    // together.
    std::vector<std::unique_ptr<Alert>> alerts;
    while (std::unique_ptr<Alert> alert = queue.Pop())
        alerts.push_back(std::move(alert));
    return alerts;
}

struct ReportCounter : IAlertHandler
{
    // Counts reports, including one that merely replaces a queued alert of its kind; the queue's
    // size would not show those.
    int calls = 0;
    void OnAlert(Queue&) override { ++calls; }
};

TEST(WelfareBandsTest, BandsFollowTheThresholdsWhateverTheirOrder)
{
    // The band is the number of thresholds lying above the value, so a value equal to a threshold
    // has not crossed it: 50.0 is band 0, 49.9 band 1, and 24.0, below both 50 and 25, band 2.
    const WelfareBands bands({10.0, 50.0, 25.0});
    const std::vector<std::pair<double, int>> cases = {{100.0, 0}, {50.0, 0}, {49.9, 1}, {25.0, 1}, {24.0, 2},
                                                       {10.0, 2},  {9.99, 3}, {0.0, 3},  {-5.0, 3}};
    for (const auto& [value, band] : cases)
        EXPECT_EQ(bands.GetBand(value), band) << value;
}

struct WelfareFixture : ::testing::Test
{
    // Both values start at 60, above the highest threshold of 50, so neither has a band to report
    // yet.
    std::shared_ptr<Game::Welfare> welfare = std::make_shared<Game::Welfare>(60.0, 60.0);
    std::shared_ptr<Queue> queue = std::make_shared<Queue>();
    ReportCounter counter;
    WelfareAlertReporter reporter{queue, welfare, {50.0, 25.0, 10.0}};

    WelfareFixture() { queue->AddHandler(&counter, 0); }
    void SetHealth(double value)
    {
        // Welfare is changed by differences, so the wanted value is turned into one: from 60 to 40
        // adds -20.
        welfare->Add({Parameter::Type::Health, value - welfare->Get(Parameter::Type::Health).value});
    }
    // The level of the queued health alert, or -1; the queue is left as it was.
    int QueuedHealthLevel()
    {
        int level = -1;
        // Looking into the queue means popping everything and reporting it again, so each call
        // also raises the handler's count by the number of queued alerts.
        for (auto& alert : Drain(*queue))
        {
            const auto* low = dynamic_cast<const LowWelfareAlert*>(alert.get());
            if (low != nullptr && low->GetParameter() == Parameter::Type::Health)
                level = low->level;
            queue->Report(std::move(alert));
        }
        return level;
    }
};

TEST_F(WelfareFixture, EachBandIsReportedOnceAndRecoveryDropsTheQueuedAlert)
{
    // 40 lies in band 1, reported as level 0; 20 lies in band 2, reported as level 1, in place of
    // the first alert.
    SetHealth(40.0);
    EXPECT_EQ(QueuedHealthLevel(), 0);
    SetHealth(20.0);
    EXPECT_EQ(QueuedHealthLevel(), 1);
    SetHealth(55.0);
    EXPECT_TRUE(queue->IsEmpty());
    // The recovery to 55 dropped the alert but did not reopen the band, so falling back to 40
    // stays silent.
    SetHealth(40.0);
    EXPECT_TRUE(queue->IsEmpty());
    SetHealth(42.0);
    EXPECT_TRUE(queue->IsEmpty());
}

TEST_F(WelfareFixture, AFallPastSeveralBandsReportsTheLowestAndLeavesTheOthersOpen)
{
    SetHealth(5.0);
    EXPECT_EQ(QueuedHealthLevel(), 2);
    // The fall from 60 to 5 reported level 2 alone. Level 0 was passed over without a report, so
    // it is still open when health climbs to 30.
    SetHealth(30.0);
    EXPECT_EQ(QueuedHealthLevel(), 0);
    // Happiness keeps its own bands beside health.
    welfare->Add({Parameter::Type::Happiness, -15.0});
    const auto alerts = Drain(*queue);
    ASSERT_EQ(alerts.size(), 2u);
    // Happiness went from 60 to 45, its own level 0. Its alert ranks above the one for health
    // whatever their levels, so it comes first.
    EXPECT_EQ(alerts[0]->subKind, static_cast<int>(Parameter::Type::Happiness));
}

TEST(WelfareAlertReporterTest, OpeningWithLowValuesReportsNothingUntilABandChanges)
{
    auto welfare = std::make_shared<Game::Welfare>(5.0, 30.0);
    auto queue = std::make_shared<Queue>();
    WelfareAlertReporter reporter(queue, welfare, {50.0, 25.0, 10.0});
    // Health goes from 5 to 6 and happiness from 30 to 29; both stay in the bands they had when
    // the reporter was created. Only the later drop of happiness to 19 passes the threshold of 25.
    welfare->Add({Parameter::Type::Health, 1.0});
    welfare->Add({Parameter::Type::Happiness, -1.0});
    EXPECT_TRUE(queue->IsEmpty());
    welfare->Add({Parameter::Type::Happiness, -10.0});
    EXPECT_FALSE(queue->IsEmpty());
}

TEST(DeathAlertReporterTest, ReportsWhileNextMonthsLossWouldReachZero)
{
    // With a monthly loss of 8, health of 9 would end the month at 1, so nothing is due yet.
    auto welfare = std::make_shared<Game::Welfare>(9.0, 100.0);
    auto component =
        std::make_shared<Game::WelfareComponent>(welfare, HappinessPoints(1.0), HealthPoints(8.0));
    auto queue = std::make_shared<Queue>();
    ReportCounter counter;
    queue->AddHandler(&counter, 0);
    DeathAlertReporter reporter(queue, welfare, component);

    welfare->Add({Parameter::Type::Happiness, -1.0});
    EXPECT_EQ(counter.calls, 0);
    // Health of 8 less the loss of 8 is exactly 0, which already counts. At 6 it is reported
    // again, and the second alert replaces the first.
    welfare->Add({Parameter::Type::Health, -1.0});
    welfare->Add({Parameter::Type::Health, -2.0});
    EXPECT_EQ(counter.calls, 2);
    ASSERT_EQ(queue->GetSize(), 1u);
    // Once health itself is used up no further alert is raised, while the one already queued
    // stays.
    welfare->Add({Parameter::Type::Health, -100.0});
    EXPECT_EQ(counter.calls, 2);
    const auto alert = queue->Pop();
    EXPECT_EQ(static_cast<const DeathAlert&>(*alert).GetParameter(), Parameter::Type::Health);
}

using Game::Testing::MakeItem;
using Game::Testing::MakeJob;

// A held job that needs food 3 and clothes 1 while the character owns food 2 and no clothes.
struct JobFixture : ::testing::Test
{
    // The members build on one another from here down to the reporter, so their order of
    // declaration matters.
    std::shared_ptr<Game::Experience> experience = std::make_shared<Game::Experience>();
    std::shared_ptr<Game::Inventory> inventory = std::make_shared<Game::Inventory>(
        std::vector<Game::InventoryItem>{MakeItem("Food2", InventoryCategory::Food, 2, 200),
                                         MakeItem("Home1", InventoryCategory::Accommodation, 1, 50)});
    std::shared_ptr<Game::Education> education =
        std::make_shared<Game::Education>(experience, std::vector<Game::EducationItem>{});
    std::shared_ptr<Game::Dependency::Resolver> resolver =
        std::make_shared<Game::Dependency::Resolver>(inventory, education, nullptr);
    Game::JobItem jobItem = MakeJob("Job2.1", Game::JobType::Main, 2, 500, 0,
                                    {{DependencyCategory::Food, 3}, {DependencyCategory::Clothes, 1}});
    std::shared_ptr<Game::Job> jobs = std::make_shared<Game::Job>(
        resolver, experience, std::vector<Game::JobItem>{jobItem}, std::vector<Game::JobItem>{jobItem});
    std::shared_ptr<Game::PropertyManager> property =
        std::make_shared<Game::PropertyManager>(inventory, education, jobs);
    // With the 2 given here, the first month end leaves one month and the second brings the
    // firing.
    std::shared_ptr<Game::FireDetector> fire = std::make_shared<Game::FireDetector>(2, 0, property, jobs);
    std::shared_ptr<Game::Expenses> expenses = std::make_shared<Game::Expenses>(inventory, education);
    std::shared_ptr<Queue> queue = std::make_shared<Queue>();
    ItemsAlertReporter reporter{queue, fire, expenses};

    // The fire detector's step, then the reporter's, as the loop runs them.
    void MonthEnd()
    {
        fire->NextMonth();
        reporter.NextMonth();
    }
};

// One bit for each missing category, at the category's number: food is 2 and clothes 4, so the
// mask is 4 + 16 = 20.
constexpr std::uint64_t kFoodAndClothes = (1u << 2) | (1u << 4);

TEST_F(JobFixture, WarnsWithTheMonthsLeftThenReportsTheFiring)
{
    MonthEnd();
    // Popped before the next month end, because the later job alert would replace this one.
    auto warning = queue->Pop();
    ASSERT_NE(warning, nullptr);
    EXPECT_EQ(static_cast<const JobLostAlert&>(*warning).missingCategories, kFoodAndClothes);
    EXPECT_EQ(static_cast<const JobLostAlert&>(*warning).monthsLeft, 1);

    MonthEnd();
    auto fired = queue->Pop();
    ASSERT_NE(fired, nullptr);
    EXPECT_EQ(static_cast<const JobLostAlert&>(*fired).missingCategories, kFoodAndClothes);
    EXPECT_EQ(static_cast<const JobLostAlert&>(*fired).monthsLeft, 0);
    EXPECT_TRUE(queue->IsEmpty());
}

TEST_F(JobFixture, EveryItemTakenAwayIsReportedByCategory)
{
    // Removing an item is enough to raise its alert; no month end is run here.
    expenses->Remove(Game::ExpensesItem{"Food2", DependencyCategory::Food, Coins(200)});
    expenses->Remove(Game::ExpensesItem{"Home1", DependencyCategory::Accommodation, Coins(50)});
    const auto alerts = Drain(*queue);
    ASSERT_EQ(alerts.size(), 2u);
    // Accommodation is category 3, hence 200 + 3, ahead of food with 202.
    EXPECT_EQ(alerts[0]->GetPriority(), 203);
    EXPECT_EQ(static_cast<const ItemLostAlert&>(*alerts[0]).itemId, "Home1");
    EXPECT_EQ(static_cast<const ItemLostAlert&>(*alerts[1]).itemId, "Food2");
}

TEST(WishAlertReporterTest, EachWishIsAnnouncedOnceAndTheLastStaysQueued)
{
    auto updates = std::make_shared<Utils::ValueDispatcher>();
    auto queue = std::make_shared<Queue>();
    ReportCounter counter;
    queue->AddHandler(&counter, 0);
    std::vector<std::string> open = {"Wish1", "Wish2"};
    {
        // The list is captured by reference, so assigning to it changes what the reporter reads at
        // the next notification.
        WishAlertReporter reporter(queue, updates, [&open] { return open; });
        updates->Notify();
        EXPECT_EQ(counter.calls, 2);
        EXPECT_EQ(static_cast<const WishAlert&>(*queue->Pop()).wishName, "Wish2");
        open = {"Wish2"};
        updates->Notify();
        // Wish1 was closed for a while and is open again, but the reporter still remembers it.
        // Only Wish3 is new, which takes the count from 2 to 3.
        open = {"Wish1", "Wish2", "Wish3"};
        updates->Notify();
        EXPECT_EQ(counter.calls, 3);
        EXPECT_EQ(static_cast<const WishAlert&>(*queue->Pop()).wishName, "Wish3");
    }
    // The reporter must take its handler out when it is destroyed, or the dispatcher would go on
    // to call a dead object.
    EXPECT_TRUE(updates->GetHandlers().IsEmpty());
}

} // namespace
} // namespace Velmora::AlertSystem
