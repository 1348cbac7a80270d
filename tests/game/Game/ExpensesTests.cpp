/*
 * Tests the monthly cost list, dismissal for unmet job requirements and the monthly gain of
 * experience on one set of connected domain objects. Expenses reads prices from the inventory and
 * the running educations and passes their changes on to its own handlers. FireDetector counts
 * month ends with unmet requirements and, at its limit, takes away the job and property through
 * PropertyManager. The components are stepped by hand here, so the order of the NextMonth calls in
 * a test is part of what it checks.
 */
#include "DomainTestSupport.h"
#include "game/Game/Balance.h"
#include "game/Game/Education.h"
#include "game/Game/Expenses.h"
#include "game/Game/Experience.h"
#include "game/Game/ExperienceComponent.h"
#include "game/Game/FireDetector.h"
#include "game/Game/Inventory.h"
#include "game/Game/Job.h"
#include "game/Game/JobComponent.h"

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

// Writes the category as its number, so in the expected lists 2 stands for Food and 5 for
// Education.
struct ExpensesRecorder : IExpensesHandler
{
    std::vector<std::string> events;
    void OnChanged(Expenses&, DependencyCategory category) override
    {
        events.push_back("changed " + std::to_string(static_cast<int>(category)));
    }
    void OnRemoved(Expenses&, const ExpensesItem& item) override { events.push_back("removed " + item.id); }
};

// The members are initialised in declaration order and later ones receive earlier ones, so moving
// a member above something it uses would hand it an empty pointer. The ladder is only the
// catalogue: no job is held until a test calls Set.
struct ExpensesFixture
{
    std::shared_ptr<Experience> experience = std::make_shared<Experience>();
    std::shared_ptr<Inventory> inventory = std::make_shared<Inventory>();
    std::shared_ptr<Education> education =
        std::make_shared<Education>(experience, std::vector<EducationItem>{});
    std::shared_ptr<Dependency::Resolver> resolver =
        std::make_shared<Dependency::Resolver>(inventory, education, nullptr);
    std::shared_ptr<Job> jobs =
        std::make_shared<Job>(resolver, experience, Testing::MakeLadder(), std::vector<JobItem>{});
    std::shared_ptr<PropertyManager> property = std::make_shared<PropertyManager>(inventory, education, jobs);
    std::shared_ptr<Expenses> expenses = std::make_shared<Expenses>(inventory, education);
};

TEST(ExpensesTest, ListsOwnedItemsThenRunningEducations)
{
    ExpensesFixture fixture;
    fixture.inventory->Set(MakeItem("House", InventoryCategory::Accommodation, 3, 300));
    fixture.education->Start(MakeEducation("EducationRun", 12, 2, 1250));
    // The month is stored before the start, so EducationDone is finished at once. Its price of 900
    // therefore appears neither in the items nor in the education total of 1250.
    fixture.experience->Add("EducationDone", 1);
    fixture.education->Start(MakeEducation("EducationDone", 1, 1, 900));
    const auto items = fixture.expenses->GetItems();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].id, "House");
    EXPECT_EQ(items[0].category, DependencyCategory::Accommodation);
    EXPECT_EQ(RawCoins(items[0].price), 300);
    EXPECT_EQ(items[1].id, "EducationRun");
    EXPECT_EQ(items[1].category, DependencyCategory::Education);
    EXPECT_EQ(RawCoins(fixture.expenses->Get(DependencyCategory::Education)), 1250);
    EXPECT_EQ(RawCoins(fixture.expenses->Get(DependencyCategory::Accommodation)), 300);
    EXPECT_EQ(RawCoins(fixture.expenses->Get(DependencyCategory::Food)), 0);
    // A category with no matching item costs 0 rather than being an error.
    EXPECT_EQ(RawCoins(fixture.expenses->Get(DependencyCategory::TowerItem)), 0);
    EXPECT_EQ(RawCoins(fixture.expenses->GetInventoryExpenses()), 300);
    EXPECT_EQ(RawCoins(fixture.expenses->GetEducationExpenses()), 1250);
}

TEST(ExpensesTest, ForwardsCategoryChangesAndOnlyACompletingMonthOfStudy)
{
    ExpensesFixture fixture;
    ExpensesRecorder recorder;
    fixture.expenses->AddHandler(&recorder);
    fixture.inventory->Set(MakeItem("Food1", InventoryCategory::Food, 1, 10));
    fixture.education->Start(MakeEducation("Education1", 2, 1, 50));
    fixture.education->NextMonth();
    // The second entry comes from the start. The first of the two months changes no cost, so it is
    // not forwarded.
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"changed 2", "changed 5"}));
    // This month finishes the education, which ends its cost, so the category is reported once
    // more.
    fixture.education->NextMonth();
    EXPECT_EQ(recorder.events.back(), "changed 5");
    EXPECT_EQ(recorder.events.size(), 3u);
    fixture.expenses->RemoveHandler(&recorder);
}

TEST(ExpensesTest, RemoveGivesTheItemUpAndAlwaysTells)
{
    ExpensesFixture fixture;
    fixture.inventory->Set(MakeItem("Food1", InventoryCategory::Food, 1, 10));
    fixture.education->Start(MakeEducation("Education1", 5, 1, 50));
    ExpensesRecorder recorder;
    fixture.expenses->AddHandler(&recorder);
    // The owner gives the item up first, so its category change arrives before the removal notice.
    fixture.expenses->Remove(ExpensesItem{"Food1", DependencyCategory::Food, Coins(10)});
    fixture.expenses->Remove(ExpensesItem{"Education1", DependencyCategory::Education, Coins(50)});
    // Neither this item nor the next is held by the inventory or the education list. No category
    // change follows, but the handlers are still told of the removal.
    fixture.expenses->Remove(ExpensesItem{"Tower", DependencyCategory::TowerItem, Coins(0)});
    fixture.expenses->Remove(ExpensesItem{"Nothing", DependencyCategory::Clothes, Coins(0)});
    EXPECT_EQ(recorder.events,
              (std::vector<std::string>{"changed 2", "removed Food1", "changed 5", "removed Education1",
                                        "removed Tower", "removed Nothing"}));
    EXPECT_EQ(fixture.inventory->GetCount(), 0);
    EXPECT_EQ(fixture.education->GetCount(), 0);
    fixture.expenses->RemoveHandler(&recorder);
}

struct FireRecorder : IFireHandler
{
    std::vector<InventoryCategorySet> fired;
    void OnFired(InventoryCategorySet missing) override { fired.push_back(missing); }
};

TEST(FireDetectorTest, TwoUnmetMonthEndsInARowFire)
{
    // The detector gets a limit of 2 and a starting count of 0.
    ExpensesFixture fixture;
    FireDetector detector(2, 0, fixture.property, fixture.jobs);
    FireRecorder recorder;
    detector.AddHandler(&recorder);
    detector.NextMonth();
    // Without a job there are no requirements to miss, so the month end does not count.
    EXPECT_EQ(detector.GetCount(), 0);

    fixture.inventory->Set(MakeItem("Food1", InventoryCategory::Food, 1, 10));
    // The stored month makes EducationDone complete at its start, while EducationRunning stays
    // unfinished; the dismissal below treats the two differently.
    fixture.experience->Add("EducationDone", 1);
    fixture.education->Start(MakeEducation("EducationDone", 1, 1));
    fixture.education->Start(MakeEducation("EducationRunning", 8, 1));
    // Both requirements are unmet: Food is owned at level 1 of 2, and the completed education has
    // level 1 of 3.
    fixture.jobs->Set(MakeJob("Job2.1", JobType::Main, 2, 100, 0,
                              {{DependencyCategory::Food, 2}, {DependencyCategory::Education, 3}}));
    // The set holds inventory categories, so the missing education level does not show up in it.
    EXPECT_EQ(detector.GetMissingCategories(), InventoryCategorySet{InventoryCategory::Food});
    detector.NextMonth();
    EXPECT_EQ(detector.GetCount(), 1);
    EXPECT_TRUE(recorder.fired.empty());
    detector.NextMonth();
    ASSERT_EQ(recorder.fired.size(), 1u);
    // The handler receives the set as it was before the dismissal, although the inventory is empty
    // by the time of this check.
    EXPECT_EQ(recorder.fired[0], InventoryCategorySet{InventoryCategory::Food});
    // Firing starts the count again from 0.
    EXPECT_EQ(detector.GetCount(), 0);
    EXPECT_EQ(fixture.jobs->GetCount(), 0);
    EXPECT_EQ(fixture.inventory->GetCount(), 0);
    // Dismissal empties the inventory and drops the unfinished education, but a completed one and
    // its months are kept.
    ASSERT_EQ(fixture.education->GetCount(), 1);
    EXPECT_EQ(fixture.education->Get(0).id, "EducationDone");
    EXPECT_EQ(fixture.experience->Get("EducationDone"), 1);
    detector.RemoveHandler(&recorder);
}

TEST(FireDetectorTest, AMetMonthEndResetsTheCountAndASavedCountIsHeld)
{
    ExpensesFixture fixture;
    fixture.jobs->Set(MakeJob("Job2.1", JobType::Main, 2, 100, 0, {{DependencyCategory::Food, 1}}));
    FireDetector detector(2, 0, fixture.property, fixture.jobs);
    FireRecorder recorder;
    detector.AddHandler(&recorder);
    // Counts the first unmet month end, as the job needs Food and nothing is owned.
    detector.NextMonth();
    fixture.inventory->Set(MakeItem("Food1", InventoryCategory::Food, 1));
    detector.NextMonth();
    EXPECT_EQ(detector.GetCount(), 0);
    fixture.inventory->Remove(InventoryCategory::Food);
    // Unmet again, but the met month between reset the count, so it is 1 and not 2 and nothing
    // fires.
    detector.NextMonth();
    EXPECT_TRUE(recorder.fired.empty());
    detector.RemoveHandler(&recorder);

    // A game saved after one unmet month fires at the next; a damaged count is held in range.
    FireDetector restored(2, 1, fixture.property, fixture.jobs);
    // The job is still held and Food is gone, so the restored count goes from 1 to 2 and reaches
    // the limit.
    restored.NextMonth();
    EXPECT_EQ(fixture.jobs->GetCount(), 0);
    // A negative count is raised to 0, and one above the limit is lowered to the limit itself.
    EXPECT_EQ(FireDetector(2, -7, fixture.property, fixture.jobs).GetCount(), 0);
    EXPECT_EQ(FireDetector(2, 99, fixture.property, fixture.jobs).GetCount(), 2);
}

TEST(FireDetectorTest, AFiredCharacterGetsNoSalaryForThatMonth)
{
    ExpensesFixture fixture;
    fixture.jobs->Set(MakeJob("Job2.1", JobType::Main, 2, 100, 0, {{DependencyCategory::Clothes, 1}}));
    auto balance = std::make_shared<Balance>(Coins(0));
    // Starting at 1 of 2, the detector fires on its next unmet month end.
    FireDetector detector(2, 1, fixture.property, fixture.jobs);
    JobComponent salary(balance, fixture.jobs);
    // The detector must step before the salary: it removes the job, so the salary step finds none
    // to pay for and the balance stays at 0.
    detector.NextMonth();
    salary.NextMonth();
    EXPECT_EQ(RawCoins(balance->GetCoins()), 0);
}

TEST(ExperienceComponentTest, AddsAMonthPerHeldJobBeforeTheEducations)
{
    ExpensesFixture fixture;
    fixture.jobs->Set(MakeJob("Job5.8", JobType::Main, 5, 10));
    fixture.jobs->Set(MakeJob("AdditionalJob5.1", JobType::Additional, 5, 10));
    fixture.education->Start(MakeEducation("Education1", 3, 1));
    // Listens to both sources and writes to one list, which is what makes their relative order
    // visible.
    struct Order : IExperienceHandler, IEducationHandler
    {
        std::shared_ptr<Experience> experience;
        std::vector<std::string> events;
        void OnExperienceChanged() override { events.push_back("experience"); }
        void OnChanged(IEducation&, const EducationItem& item) override
        {
            events.push_back("education " + item.id);
        }
    } order;
    fixture.experience->AddHandler(&order);
    fixture.education->AddHandler(&order);
    ExperienceComponent component(fixture.experience, fixture.education, fixture.jobs);
    component.NextMonth();
    // The first two entries are the months for the two held jobs. The third is the month of study,
    // stored before the education reports its change.
    EXPECT_EQ(order.events,
              (std::vector<std::string>{"experience", "experience", "experience", "education Education1"}));
    EXPECT_EQ(fixture.experience->Get("Job5.8"), 1);
    EXPECT_EQ(fixture.experience->Get("AdditionalJob5.1"), 1);
    EXPECT_EQ(fixture.experience->Get("Education1"), 1);
    fixture.experience->RemoveHandler(&order);
    fixture.education->RemoveHandler(&order);

    ExpensesFixture idle;
    struct Counter : IExperienceHandler
    {
        int calls = 0;
        void OnExperienceChanged() override { ++calls; }
    } counter;
    idle.experience->AddHandler(&counter);
    idle.jobs->Set(MakeJob("AdditionalJob1.1", JobType::Additional, 1, 10));
    ExperienceComponent(idle.experience, idle.education, idle.jobs).NextMonth();
    EXPECT_EQ(counter.calls, 1);
    EXPECT_EQ(idle.experience->Get("AdditionalJob1.1"), 1);
    idle.jobs->Remove(JobType::Additional);
    // With no job held and no education running, the step adds nothing and so does not notify; the
    // count stays at 1.
    ExperienceComponent(idle.experience, idle.education, idle.jobs).NextMonth();
    EXPECT_EQ(counter.calls, 1);
    idle.experience->RemoveHandler(&counter);
}

} // namespace
} // namespace Velmora::Game
