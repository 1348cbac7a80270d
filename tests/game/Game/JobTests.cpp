/*
 * Checks how jobs are held, ordered, restricted and paid. JobFixture wires a Job to a requirement
 * resolver that reads inventory, education and businesses, so a test can change any of these and
 * ask again. Held jobs sit in a main and an additional slot, and a ladder decides what comes next.
 * The last tests run JobComponent, which pays the salary into a Balance after applying buffs.
 */
#include "DomainTestSupport.h"
#include "game/Game/Balance.h"
#include "game/Game/BusinessManager.h"
#include "game/Game/Dependency.h"
#include "game/Game/Education.h"
#include "game/Game/Experience.h"
#include "game/Game/Inventory.h"
#include "game/Game/Job.h"
#include "game/Game/JobComponent.h"
#include "game/Quantities/MakeValue.h"
#include "game/Remote/RemoteCalendar.h"
#include "game/Settings/BusinessSettings.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace Velmora::Game
{
namespace
{

using Testing::FindJob;
using Testing::MakeEducation;
using Testing::MakeItem;
using Testing::MakeJob;

// Records both steps of a job change. The count is read during the second step, so it shows how
// many jobs are held at that moment.
struct JobRecorder : IJobHandler
{
    std::vector<std::string> events;
    void OnChangedEarly(IJob&) override { events.push_back("early"); }
    void OnChanged(IJob& jobs) override { events.push_back("changed " + std::to_string(jobs.GetCount())); }
};

// Builds the object graph in the constructor body, where the resolver needs the business manager
// and the Job needs the resolver.
struct JobFixture
{
    std::vector<JobItem> ladder = Testing::MakeLadder();
    std::shared_ptr<Experience> experience = std::make_shared<Experience>();
    std::shared_ptr<Inventory> inventory = std::make_shared<Inventory>();
    std::shared_ptr<Education> education =
        std::make_shared<Education>(experience, std::vector<EducationItem>{});
    std::shared_ptr<BusinessManager> businesses;
    std::shared_ptr<Dependency::Resolver> resolver;
    std::shared_ptr<Job> jobs;
    JobRecorder recorder;

    explicit JobFixture(const std::vector<std::string>& held = {})
    {
        static const std::string kName = "Business_1";
        businesses = std::make_shared<BusinessManager>(
            Velmora::Settings::BusinessSettings(
                {Velmora::Settings::BusinessItem{0, kName, 0, 50, 1, 200, 5000}}),
            std::make_shared<RemoteCalendar>(), std::make_shared<BusinessState>());
        resolver = std::make_shared<Dependency::Resolver>(inventory, education, businesses);
        std::vector<JobItem> heldJobs;
        for (const std::string& id : held)
            heldJobs.push_back(FindJob(ladder, id));
        jobs = std::make_shared<Job>(resolver, experience, ladder, heldJobs);
        // The recorder is added after the held jobs are in place, so tests begin with an empty
        // event list.
        jobs->AddHandler(&recorder);
    }
    ~JobFixture() { jobs->RemoveHandler(&recorder); }

    const JobItem& Ladder(const std::string& id) const { return FindJob(ladder, id); }
};

TEST(JobTest, SetReplacesWithinASlotAndDropsTheOtherSection)
{
    JobFixture fixture({"Job5.8"});
    EXPECT_TRUE(fixture.recorder.events.empty());
    // Setting the job already held changes nothing and is not told.
    fixture.jobs->Set(fixture.Ladder("Job5.8"));
    EXPECT_TRUE(fixture.recorder.events.empty());
    fixture.jobs->Set(fixture.Ladder("AdditionalJob5.1"));
    // Both jobs belong to section 5, so the additional one joins the main one and two are held.
    EXPECT_EQ(fixture.recorder.events, (std::vector<std::string>{"early", "changed 2"}));
    EXPECT_EQ(GetCurrentJob(*fixture.jobs)->id, "AdditionalJob5.1");
    fixture.jobs->Set(fixture.Ladder("AdditionalJob6.1"));
    // A job of section 6 replaces the additional job and also drops Job5.8 from the main slot. The
    // event total of 4 shows that this double change is told as one pair of steps.
    EXPECT_EQ(fixture.jobs->Get(JobType::Main), nullptr);
    ASSERT_EQ(fixture.jobs->GetCount(), 1);
    EXPECT_EQ(fixture.jobs->Get(0).id, "AdditionalJob6.1");
    EXPECT_TRUE(fixture.jobs->Get(1).id.empty());
    EXPECT_EQ(fixture.recorder.events.size(), 4u);
}

TEST(JobTest, HeldCopiesCarryTheResolverAndNoBusiness)
{
    JobFixture fixture;
    JobItem job = MakeJob("Job1.1", JobType::Main, 1, 100, 0, {}, "Business_1");
    fixture.jobs->Set(job);
    const JobItem* held = fixture.jobs->Get(JobType::Main);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->requirements.resolver, fixture.resolver);
    // The held copy loses its business name and gains the fixture's resolver. The unbought
    // Business_1 therefore cannot make a job already held count as unmet.
    EXPECT_TRUE(held->requirements.business.empty());
    EXPECT_TRUE(AreJobRequirementsMet(*fixture.jobs));
}

TEST(JobTest, LadderQueries)
{
    // The ladder passes from the main jobs of a section to its additional jobs, then to the next
    // section: Job1.6, AdditionalJob1.1, and after AdditionalJob1.4 comes Job2.1. At the top there
    // is no next job, and the experience left is 0.
    const struct
    {
        std::vector<std::string> held;
        const char* next;
        int experienceLeft;
    } cases[] = {
        {{}, "Job1.1", 0},
        {{"Job7.9"}, nullptr, 0},
        {{"Job1.6"}, "AdditionalJob1.1", 2},
        {{"AdditionalJob1.4"}, "Job2.1", 6},
    };
    for (const auto& c : cases)
    {
        JobFixture fixture(c.held);
        const JobItem* next = fixture.jobs->GetNextJob();
        if (c.next == nullptr)
            EXPECT_EQ(next, nullptr);
        else
            EXPECT_EQ(next ? next->id : "", c.next);
        EXPECT_EQ(fixture.jobs->GetExperienceLeft(), c.experienceLeft);
    }
    JobFixture fixture({"Job1.1"});
    fixture.experience->Add("Job1.1", 2);
    EXPECT_TRUE(fixture.jobs->IsExperienceMissing("Job1.2"));
    // Job1.6 is not the next step from Job1.1, and the answer for it is false. False here is thus
    // no sign that the job can be taken.
    EXPECT_FALSE(fixture.jobs->IsExperienceMissing("Job1.6"));
    fixture.experience->Add("Job1.1", 5);
    EXPECT_FALSE(fixture.jobs->IsExperienceMissing("Job1.2"));
    // Experience adds up to 2 + 5 = 7 against a need of 3, which gives -4. The result is not held
    // at zero, so callers must expect negative values.
    EXPECT_EQ(fixture.jobs->GetExperienceLeft(), -4);
    EXPECT_EQ(RawCoins(GetSalary(*JobFixture().jobs)), 0);
}

TEST(JobTest, RemoveAllTellsOncePerHeldSlot)
{
    JobFixture both({"Job5.8", "AdditionalJob5.1"});
    both.jobs->RemoveAll();
    // The slots are emptied one at a time, so listeners see a state with one job left before the
    // empty one.
    EXPECT_EQ(both.recorder.events, (std::vector<std::string>{"early", "changed 1", "early", "changed 0"}));
    JobFixture none;
    none.jobs->RemoveAll();
    // A type outside the enumeration is ignored, as is removing from empty slots.
    none.jobs->Remove(static_cast<JobType>(4));
    EXPECT_TRUE(none.recorder.events.empty());
}

TEST(JobTest, PositionAndItemRequirementQueries)
{
    JobFixture fixture({"Job5.8"});
    EXPECT_EQ(GetJobLevel(*fixture.jobs), (Level{5, 0}));
    EXPECT_TRUE(IsNotPassed(*fixture.jobs, fixture.Ladder("AdditionalJob5.1")));
    EXPECT_FALSE(IsNotPassed(*fixture.jobs, fixture.Ladder("Job2.1")));
    // The current job itself counts as not passed; only jobs before it are passed.
    EXPECT_TRUE(IsNotPassed(*fixture.jobs, fixture.Ladder("Job5.8")));
    EXPECT_FALSE(IsNotPassed(*fixture.jobs, MakeJob("Job5.1", JobType::Main, 5, 10)));
    EXPECT_TRUE(IsCurrentJob(*fixture.jobs, fixture.Ladder("Job5.8")));
    EXPECT_TRUE(HasJob(*fixture.jobs, "Job5.8"));
    EXPECT_TRUE(IsJobBefore(fixture.Ladder("Job2.1"), fixture.Ladder("Job5.8")));
    // Within a section main jobs come before additional ones, whatever the second number is: 5.8
    // main precedes 5.1 additional.
    EXPECT_TRUE(IsJobBefore(fixture.Ladder("Job5.8"), fixture.Ladder("AdditionalJob5.1")));

    fixture.jobs->Set(MakeJob("Job5.9", JobType::Main, 5, 10, 0, {{DependencyCategory::Food, 3}}));
    EXPECT_FALSE(MeetsJobRequirements(*fixture.jobs, MakeItem("Food2", InventoryCategory::Food, 2)));
    EXPECT_TRUE(MeetsJobRequirements(*fixture.jobs, MakeItem("Food3", InventoryCategory::Food, 3)));
    // Categories without a requirement accept any level, even 0. Only Food is restricted here, to
    // level 3 or more.
    EXPECT_TRUE(MeetsJobRequirements(*fixture.jobs, MakeItem("Transport0", InventoryCategory::Transport, 0)));
}

TEST(DependencyTest, FulfilmentAndMissingCategories)
{
    JobFixture fixture;
    Dependency dependency;
    EXPECT_TRUE(dependency.IsFulfilled());
    EXPECT_EQ(dependency.GetMissing(), 0u);
    dependency.resolver = fixture.resolver;
    EXPECT_TRUE(dependency.IsFulfilled());

    dependency.levels[2].level = 2;
    dependency.levels[5].level = 1;
    EXPECT_FALSE(dependency.IsFulfilled());
    // Each bit of the mask is the index of a missing category, so Food at 2 and Education at 5
    // give 4 + 32 = 36.
    EXPECT_EQ(dependency.GetMissing(), (1u << 2) | (1u << 5));
    fixture.inventory->Set(MakeItem("Food2", InventoryCategory::Food, 2));
    fixture.experience->Add("Education1", 1);
    fixture.education->Start(MakeEducation("Education1", 1, 1));
    EXPECT_TRUE(dependency.IsFulfilled());

    // The tower category has no level source: never fulfilled with a resolver.
    dependency.levels[6].level = 1;
    EXPECT_FALSE(dependency.IsFulfilled());
    EXPECT_EQ(dependency.GetMissing(), 1u << 6);
    dependency.levels[6].level = 0;

    // A business that is not bought fails the record without a missing category.
    dependency.business = "Business_1";
    EXPECT_FALSE(dependency.IsFulfilled());
    EXPECT_EQ(dependency.GetMissing(), 0u);
    // The manager is addressed by number here, while the requirement names the same business as
    // "Business_1".
    fixture.businesses->ActivateBusiness(0);
    EXPECT_TRUE(dependency.IsFulfilled());
    // A name the manager does not know does not block the requirement.
    dependency.business = "Business_99";
    EXPECT_TRUE(dependency.IsFulfilled());

    // Without a resolver there are no levels to compare with, so a required level counts as
    // missing. The empty record at the start of this test is fulfilled only because it asks for
    // nothing.
    Dependency catalogue;
    catalogue.levels[1].level = 1;
    catalogue.business = "Business_1";
    EXPECT_FALSE(catalogue.IsFulfilled());
    EXPECT_EQ(catalogue.GetMissing(), 1u << 1);
}

TEST(JobTest, MissingRequirementsOfHeldJobsAreJoined)
{
    JobFixture fixture;
    fixture.jobs->Set(MakeJob("Job5.8", JobType::Main, 5, 10, 0, {{DependencyCategory::Food, 3}}));
    fixture.jobs->Set(MakeJob("AdditionalJob5.1", JobType::Additional, 5, 10, 0,
                              {{DependencyCategory::Clothes, 1}, {DependencyCategory::Food, 1}}));
    EXPECT_FALSE(AreJobRequirementsMet(*fixture.jobs));
    // The masks of both jobs are combined bit by bit. Food is missing for each but appears once,
    // and with Clothes the result is 4 + 16 = 20.
    EXPECT_EQ(GetMissingJobRequirements(*fixture.jobs), (1u << 2) | (1u << 4));
    // Food level 3 meets the stricter need of the main job and with it the level 1 of the
    // additional job.
    fixture.inventory->Set(MakeItem("Food3", InventoryCategory::Food, 3));
    fixture.inventory->Set(MakeItem("Clothes1", InventoryCategory::Clothes, 1));
    EXPECT_TRUE(AreJobRequirementsMet(*fixture.jobs));
}

TEST(JobComponentTest, PaysTheBuffedSalaryEachMonth)
{
    // Buffs apply one after another, and the fraction is cut after each: 151 x 1.5 = 226.5 becomes
    // 226, and 226 x 1.1 = 248.6 becomes 248. Multiplying the factors first would give 249.
    // Negative results pay 0, and a result too large for the coin type stops at its maximum.
    const struct
    {
        long long salary;
        std::vector<double> buffs;
        long long paid;
    } cases[] = {{150, {1.5}, 225}, {151, {1.5, 1.1}, 248},
                 {100, {}, 100},    {100, {0.0}, 0},
                 {100, {-2.0}, 0},  {100, {1e300}, std::numeric_limits<long long>::max()}};
    for (const auto& c : cases)
    {
        JobFixture fixture;
        fixture.jobs->Set(MakeJob("Job1.1", JobType::Main, 1, c.salary));
        auto balance = std::make_shared<Balance>(Coins(0));
        JobComponent component(balance, fixture.jobs);
        for (double buff : c.buffs)
            component.AddBuff(QethGames::Utils::Value<double>(buff));
        component.NextMonth();
        EXPECT_EQ(RawCoins(balance->GetCoins()), c.paid) << c.salary;
    }
}

TEST(JobComponentTest, BuffsAreReadAtEachPaymentAndNoJobPaysNothing)
{
    JobFixture fixture;
    auto balance = std::make_shared<Balance>(Coins(10));
    JobComponent component(balance, fixture.jobs);
    auto factor = std::make_shared<double>(2.0);
    // The callback shares ownership of the factor and reads it when called, so a later change
    // reaches the buff without adding it again.
    component.AddBuff(MakeValue<double>([factor]() { return *factor; }));
    component.NextMonth();
    // Without a job the month leaves the starting 10 coins as they are, buff or no buff.
    EXPECT_EQ(RawCoins(balance->GetCoins()), 10);
    fixture.jobs->Set(MakeJob("Job1.1", JobType::Main, 1, 100));
    component.NextMonth();
    EXPECT_EQ(RawCoins(balance->GetCoins()), 210);
    *factor = 3.0;
    component.NextMonth();
    // The second salary uses the new factor: 210 + 100 x 3 = 510.
    EXPECT_EQ(RawCoins(balance->GetCoins()), 510);
}

} // namespace
} // namespace Velmora::Game
