/*
 * Checks how property levels are derived from inventory, education and jobs, and how the names a
 * player has owned are collected. A fixture builds the three models around one shared experience
 * object, puts a manager on top and records each category the manager reports. The tests then
 * change the models, not the manager, and compare the recorded categories and levels. The record
 * is cleared between steps, so an expected list covers only the calls since the last clear. The
 * last test joins a statistics component to the same models and drives its month by hand.
 */
#include "DomainTestSupport.h"
#include "game/Game/Education.h"
#include "game/Game/Experience.h"
#include "game/Game/Inventory.h"
#include "game/Game/Job.h"
#include "game/Game/PropertyManager.h"
#include "game/Game/PropertyStatisticsComponent.h"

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

// Keeps the categories in the order of the calls, repeats included, so one comparison checks both
// how often and in which order the manager notified.
struct PropertyRecorder : IPropertyHandler
{
    std::vector<PropertyCategory> changes;
    void OnChanged(const PropertyManager&, PropertyCategory category) override
    {
        changes.push_back(category);
    }
};

struct PropertyFixture
{
    // Declared first because education and jobs are both built with it; members are initialised in
    // declaration order, whatever order the initialiser list has.
    std::shared_ptr<Experience> experience = std::make_shared<Experience>();
    std::shared_ptr<Inventory> inventory;
    std::shared_ptr<Education> education;
    std::shared_ptr<Job> jobs;
    std::shared_ptr<PropertyManager> manager;
    PropertyRecorder recorder;

    PropertyFixture(std::vector<InventoryItem> items = {}, std::vector<EducationItem> educations = {},
                    std::vector<JobItem> held = {})
        : inventory(std::make_shared<Inventory>(items)),
          education(std::make_shared<Education>(experience, educations)),
          jobs(std::make_shared<Job>(nullptr, experience, Testing::MakeLadder(), held)),
          manager(std::make_shared<PropertyManager>(inventory, education, jobs))
    {
        // The recorder joins after the manager is complete, so nothing computed from the loaded
        // models during construction is recorded.
        manager->AddHandler(&recorder);
    }
    // The manager was given the recorder's bare address, and the recorder, declared last, is
    // destroyed first. It has to leave here, while both still exist.
    ~PropertyFixture() { manager->RemoveHandler(&recorder); }
};

TEST(PropertyManagerTest, NewGameLevelsAreZeroAndLoadedLevelsAreRecomputed)
{
    PropertyFixture empty;
    for (int category = 0; category < kPropertyCategoryCount; ++category)
        EXPECT_EQ(empty.manager->Get(static_cast<PropertyCategory>(category)), (Level{0, 0})) << category;
    EXPECT_EQ(empty.manager->Get(static_cast<PropertyCategory>(11)), (Level{0, 0}));

    // Levels must come from what the models already hold, without a change to trigger them. The
    // additional job of level 5 gives Level{5, 1}, while a main job of level 2 gives Level{2, 0}
    // in the next test.
    PropertyFixture loaded({MakeItem("Accommodation3", InventoryCategory::Accommodation, 3)}, {},
                           {MakeJob("AdditionalJob5.1", JobType::Additional, 5, 10)});
    EXPECT_EQ(loaded.manager->Get(PropertyCategory::Accommodation), (Level{3, 0}));
    EXPECT_EQ(loaded.manager->Get(PropertyCategory::Job), (Level{5, 1}));
    EXPECT_TRUE(loaded.recorder.changes.empty());
}

TEST(PropertyManagerTest, ModelChangesRecomputeOneCategory)
{
    PropertyFixture fixture;
    fixture.inventory->Set(MakeItem("Accommodation3", InventoryCategory::Accommodation, 3));
    // Setting the same item again changes nothing, so the two calls together leave one entry in
    // the record.
    fixture.inventory->Set(MakeItem("Accommodation3", InventoryCategory::Accommodation, 3));
    EXPECT_EQ(fixture.recorder.changes, std::vector<PropertyCategory>{PropertyCategory::Accommodation});
    EXPECT_EQ(fixture.manager->Get(PropertyCategory::Accommodation), (Level{3, 0}));

    fixture.recorder.changes.clear();
    // The experience comes first: with 2 gained and a length of 2, the education is already
    // complete when it starts, and its level 4 counts at once.
    fixture.experience->Add("Education1", 2);
    fixture.education->Start(MakeEducation("Education1", 2, 4));
    fixture.jobs->Set(MakeJob("Job2.1", JobType::Main, 2, 10));
    EXPECT_EQ(fixture.recorder.changes,
              (std::vector<PropertyCategory>{PropertyCategory::Education, PropertyCategory::Job}));
    EXPECT_EQ(fixture.manager->Get(PropertyCategory::Education), (Level{4, 0}));
    EXPECT_EQ(fixture.manager->Get(PropertyCategory::Job), (Level{2, 0}));

    // A direct change notifies even when the level stays.
    fixture.recorder.changes.clear();
    fixture.manager->OnChanged(PropertyCategory::Investition, Level{0, 0});
    // The number 40 is no category, so this call must leave no entry; only the Investition call
    // before it shows up.
    fixture.manager->OnChanged(static_cast<PropertyCategory>(40), Level{1, 0});
    EXPECT_EQ(fixture.recorder.changes, std::vector<PropertyCategory>{PropertyCategory::Investition});
}

TEST(PropertyManagerTest, ResetTakesEverythingButCompletedEducations)
{
    PropertyFixture fixture({MakeItem("Food1", InventoryCategory::Food, 1),
                             MakeItem("Clothes2", InventoryCategory::Clothes, 2),
                             MakeItem("Marital1", InventoryCategory::Marital, 1)},
                            {MakeEducation("EducationDone", 1, 2), MakeEducation("EducationRunning", 9, 5)},
                            {MakeJob("Job2.1", JobType::Main, 2, 10)});
    fixture.experience->Add("EducationDone", 1);
    // Completion is announced by hand for the education whose length of 1 the experience has just
    // reached. Clearing afterwards keeps any notification from this step out of the list checked
    // below.
    fixture.manager->OnCompleted(*fixture.education, *fixture.education->Find("EducationDone"));
    fixture.recorder.changes.clear();
    fixture.manager->Reset();
    // The expected order differs from the order in which the items were handed in (Food, Clothes,
    // Marital), and categories that held nothing do not appear.
    EXPECT_EQ(fixture.recorder.changes,
              (std::vector<PropertyCategory>{PropertyCategory::Marital, PropertyCategory::Food,
                                             PropertyCategory::Clothes, PropertyCategory::Education,
                                             PropertyCategory::Job}));
    for (int category : {0, 1, 2, 3, 4, 7})
        EXPECT_EQ(fixture.manager->Get(static_cast<PropertyCategory>(category)), (Level{0, 0})) << category;
    // The running education of level 5 is gone, so the completed one with level 2 decides. Its
    // experience stays too, as completion is measured against it.
    EXPECT_EQ(fixture.manager->Get(PropertyCategory::Education), (Level{2, 0}));
    EXPECT_EQ(fixture.experience->Get("EducationDone"), 1);
}

TEST(PropertyManagerTest, HasLooksAtItemsCompletedEducationsAndJobs)
{
    PropertyFixture fixture({MakeItem("Transport3", InventoryCategory::Transport, 3)},
                            {MakeEducation("EducationDone", 0, 1), MakeEducation("EducationRunning", 4, 1)},
                            {MakeJob("Job2.1", JobType::Main, 2, 10)});
    EXPECT_TRUE(fixture.manager->Has("Transport3"));
    EXPECT_TRUE(fixture.manager->Has("EducationDone"));
    EXPECT_FALSE(fixture.manager->Has("EducationRunning"));
    EXPECT_TRUE(fixture.manager->Has("Job2.1"));
    EXPECT_FALSE(fixture.manager->Has("Job2.2"));
}

TEST(PropertyStatisticsTest, TransportsAndJobsAtOnceOtherItemsAtTheMonthsEnd)
{
    PropertyFixture fixture;
    auto statistics = std::make_shared<PropertyStatistics>(std::vector<std::string>{"Old"});
    PropertyStatisticsComponent component(statistics, fixture.inventory, InventoryCategory::Transport,
                                          fixture.education, fixture.jobs);
    fixture.inventory->Set(MakeItem("Transport1", InventoryCategory::Transport, 1));
    fixture.inventory->Set(MakeItem("Transport2", InventoryCategory::Transport, 2));
    // Food1 is replaced by Food2 before any month ends, so only Food2 can reach the statistics.
    // Both transports and both jobs are taken, because these are noted at the moment they change.
    fixture.inventory->Set(MakeItem("Food1", InventoryCategory::Food, 1));
    fixture.inventory->Set(MakeItem("Food2", InventoryCategory::Food, 2));
    fixture.jobs->Set(MakeJob("Job1.1", JobType::Main, 1, 10));
    fixture.jobs->Set(MakeJob("Job1.2", JobType::Main, 1, 20));
    fixture.education->Start(MakeEducation("Education1", 0, 1));
    EXPECT_EQ(statistics->GetAll(),
              (std::vector<std::string>{"Job1.1", "Job1.2", "Old", "Transport1", "Transport2"}));
    // The first month's end notes Food2 and Education1. Removing the education afterwards does not
    // take its name back, and the second month's end adds no duplicates.
    component.NextMonth();
    fixture.education->Remove("Education1");
    component.NextMonth();
    EXPECT_EQ(statistics->GetAll(), (std::vector<std::string>{"Education1", "Food2", "Job1.1", "Job1.2",
                                                              "Old", "Transport1", "Transport2"}));
}

} // namespace
} // namespace Velmora::Game
