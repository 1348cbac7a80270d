/*
 * Tests the months store Experience, the Education list built on it, and the free query functions.
 * A record holds its length, while the months studied live in the shared Experience under the same
 * id, so whether it is finished follows from comparing the two. The tests change the list or the
 * months, then check both the stored values and the order in which handlers heard of it. Handlers
 * are registered by raw pointer, so they are removed before they go out of scope.
 */
#include "DomainTestSupport.h"
#include "game/Game/Education.h"
#include "game/Game/EducationQueries.h"
#include "game/Game/Experience.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Velmora::Game
{
namespace
{

using Testing::MakeEducation;

// Notes start, removal and completion as text in one list, so a test can compare the exact
// sequence. OnChanged is not overridden, so a month of study that does not finish a record leaves
// no entry here.
struct EducationRecorder : IEducationHandler
{
    std::vector<std::string> events;
    void OnStarted(IEducation& education, const EducationItem& item) override
    {
        events.push_back("started " + item.id);
        // The base version runs as well, so recording does not replace the interface's default
        // reaction to a start.
        IEducationHandler::OnStarted(education, item);
    }
    void OnRemoved(IEducation&, const EducationItem& item) override
    {
        events.push_back("removed " + item.id);
    }
    void OnCompleted(IEducation&, const EducationItem& item) override
    {
        events.push_back("completed " + item.id);
    }
};

// Writes into a vector owned by the test, which lets another handler share it and shows how the
// two kinds of event interleave. The pointer must be set before the recorder is registered, since
// the callback dereferences it unchecked.
struct ExperienceRecorder : IExperienceHandler
{
    std::vector<std::string>* events = nullptr;
    void OnExperienceChanged() override { events->push_back("experience"); }
};

// Ties one Experience to one Education, with months giving what is already studied and started
// giving the initial list. The recorder is added after both are built, so loading the initial list
// leaves no events. It is removed in the destructor body, while the recorder member still exists.
struct EducationFixture
{
    std::shared_ptr<Experience> experience;
    std::shared_ptr<Education> education;
    EducationRecorder recorder;

    explicit EducationFixture(std::vector<std::pair<std::string, int>> months = {},
                              std::vector<EducationItem> started = {})
        : experience(std::make_shared<Experience>(months)),
          education(std::make_shared<Education>(experience, started))
    {
        education->AddHandler(&recorder);
    }
    ~EducationFixture() { education->RemoveHandler(&recorder); }
};

TEST(ExperienceTest, GetNeverInsertsAndAddAlwaysNotifies)
{
    // The id appears twice on purpose: the first value, 3, is kept and 9 is dropped.
    Experience experience(std::vector<std::pair<std::string, int>>{{"Job1.1", 3}, {"Job1.1", 9}});
    std::vector<std::string> events;
    ExperienceRecorder recorder;
    recorder.events = &events;
    experience.AddHandler(&recorder);
    EXPECT_EQ(experience.Get("Job1.1"), 3);
    EXPECT_EQ(experience.Get("Job2.1"), 0);
    // Still one entry, because asking for the unknown Job2.1 returned 0 without storing it.
    EXPECT_EQ(experience.GetAll().size(), 1u);
    experience.Add("Job2.1", 1);
    experience.Add("Job2.1", 1);
    // Adding zero months changes no value but still notifies, which makes the third event below.
    experience.Add("Job2.1", 0);
    EXPECT_EQ(experience.Get("Job2.1"), 2);
    EXPECT_EQ(events.size(), 3u);
    experience.RemoveHandler(&recorder);
}

TEST(EducationTest, ListIsSortedAndStartIgnoresKnownIdentifiers)
{
    // The list is given unsorted and with Education9 twice. It ends up ordered by id, and the
    // first Education9, of length 12, wins over the later one of length 1.
    EducationFixture fixture({{"Education2", 6}},
                             {MakeEducation("Education9", 12, 3), MakeEducation("Education2", 6, 1),
                              MakeEducation("Education9", 1, 1)});
    ASSERT_EQ(fixture.education->GetCount(), 2);
    EXPECT_EQ(fixture.education->Get(0).id, "Education2");
    EXPECT_EQ(fixture.education->Get(1).id, "Education9");
    EXPECT_EQ(fixture.education->Get(1).length, 12);
    EXPECT_TRUE(fixture.recorder.events.empty());
    // Education2 is finished (6 of 6 months) and Education9 is running; starting either again is
    // ignored without an event.
    fixture.education->Start(MakeEducation("Education2", 6, 1));
    fixture.education->Start(MakeEducation("Education9", 12, 3));
    EXPECT_TRUE(fixture.recorder.events.empty());
    fixture.education->Start(MakeEducation("Education5", 4, 2));
    EXPECT_EQ(fixture.education->Get(1).id, "Education5");
    // MakeEducation passed a null Experience, so the shared one was filled in by Start.
    EXPECT_EQ(fixture.education->Find("Education5")->experience, fixture.experience);
    // Find compares whole ids, so a common prefix matches nothing.
    EXPECT_EQ(fixture.education->Find("Education"), nullptr);
}

TEST(EducationTest, StartingAStudiedEducationCompletesAtOnce)
{
    // The 6 months exist before the start and equal the length, so the start is followed at once
    // by completion. Education0 has length 0, which 0 months already satisfy.
    EducationFixture fixture({{"Education3", 6}});
    fixture.education->Start(MakeEducation("Education3", 6, 2));
    fixture.education->Start(MakeEducation("Education0", 0, 0));
    EXPECT_EQ(fixture.recorder.events,
              (std::vector<std::string>{"started Education3", "completed Education3", "started Education0",
                                        "completed Education0"}));
}

TEST(EducationTest, RemoveUnfinishedDropsRunningRecordsInDescendingOrder)
{
    EducationFixture fixture({{"EducationB", 4}},
                             {MakeEducation("EducationA", 6, 1), MakeEducation("EducationB", 4, 2),
                              MakeEducation("EducationC", 8, 3)});
    // EducationB has 4 of 4 months and stays. The other two are dropped from the end of the list
    // towards the front, so EducationC is reported before EducationA.
    fixture.education->RemoveUnfinished();
    EXPECT_EQ(fixture.recorder.events,
              (std::vector<std::string>{"removed EducationC", "removed EducationA"}));
    ASSERT_EQ(fixture.education->GetCount(), 1);
    EXPECT_EQ(fixture.education->Get(0).id, "EducationB");
    fixture.education->Remove("EducationB");
    // The second removal finds no such record and reports nothing, which keeps the event count at
    // 3.
    fixture.education->Remove("EducationB");
    EXPECT_EQ(fixture.recorder.events.back(), "removed EducationB");
    EXPECT_EQ(fixture.recorder.events.size(), 3u);
    // Removing a record does not take back its months, so starting it again would complete it at
    // once.
    EXPECT_EQ(fixture.experience->Get("EducationB"), 4);
}

// Removal and report alternate per record, rather than removing everything first and reporting
// afterwards. When EducationC is reported, EducationA is still listed, and the item passed to the
// handler is readable although Find no longer returns it.
TEST(EducationTest, RemoveUnfinishedReportsEachRecordRightAfterItLeaves)
{
    EducationFixture fixture({{"EducationB", 4}},
                             {MakeEducation("EducationA", 6, 1), MakeEducation("EducationB", 4, 2),
                              MakeEducation("EducationC", 8, 3)});
    // What a handler sees of the list while each dropped record is reported.
    struct Observer : IEducationHandler
    {
        std::vector<std::string> seen;
        void OnRemoved(IEducation& education, const EducationItem& item) override
        {
            std::string entry = item.id + ":";
            for (int i = 0; i < education.GetCount(); ++i)
                entry += " " + education.Get(i).id;
            seen.push_back(entry);
            EXPECT_EQ(education.Find(item.id), nullptr);
        }
    } observer;
    fixture.education->AddHandler(&observer);
    fixture.education->RemoveUnfinished();
    EXPECT_EQ(observer.seen,
              (std::vector<std::string>{"EducationC: EducationA EducationB", "EducationA: EducationB"}));
    fixture.education->RemoveHandler(&observer);
}

TEST(EducationTest, CompleteAndAddProgressAddExperienceBeforeTellingHandlers)
{
    EducationFixture fixture({{"Education1", 5}},
                             {MakeEducation("Education1", 12, 2), MakeEducation("Education2", 5, 1)});
    std::vector<std::string> order;
    ExperienceRecorder experienceRecorder;
    experienceRecorder.events = &order;
    fixture.experience->AddHandler(&experienceRecorder);
    struct Order : IEducationHandler
    {
        std::vector<std::string>* events = nullptr;
        void OnChanged(IEducation&, const EducationItem& item) override
        {
            events->push_back("changed " + item.id);
        }
    } orderHandler;
    orderHandler.events = &order;
    fixture.education->AddHandler(&orderHandler);

    // Complete adds just the missing months: 5 are stored and the length is 12, so 7 more bring it
    // to 12.
    fixture.education->Complete("Education1");
    EXPECT_EQ(fixture.experience->Get("Education1"), 12);
    // A finished record and an unknown id are both ignored, so neither adds months nor notifies.
    fixture.education->Complete("Education1");
    fixture.education->Complete("Unknown");
    EXPECT_EQ(order, (std::vector<std::string>{"experience", "changed Education1"}));

    // The stored months are not capped at the length: 10 months go in for a length of 5, while
    // GetEducationProgress reports at most 5.
    fixture.education->AddProgress("Education2", 10);
    EXPECT_EQ(fixture.experience->Get("Education2"), 10);
    EXPECT_EQ(GetEducationProgress(*fixture.education->Find("Education2")), 5);
    // The record is finished by now, so this extra month is dropped and the store stays at 10.
    fixture.education->AddProgress("Education2", 1);
    EXPECT_EQ(fixture.experience->Get("Education2"), 10);
    fixture.education->RemoveHandler(&orderHandler);
    fixture.experience->RemoveHandler(&experienceRecorder);
}

TEST(EducationTest, NextMonthAdvancesRunningRecordsAndReportsCompletion)
{
    EducationFixture fixture({{"EducationDone", 2}},
                             {MakeEducation("EducationOne", 1, 1), MakeEducation("EducationDone", 2, 1),
                              MakeEducation("EducationLong", 3, 2)});
    // The months left are those of the longest running record, not a sum: 1, 0 and 3 give 3, since
    // the records advance in parallel.
    EXPECT_EQ(fixture.education->GetMonthsLeft(), 3);
    fixture.education->NextMonth();
    EXPECT_EQ(fixture.experience->Get("EducationOne"), 1);
    // A finished record is skipped by the monthly step, so its months stay at 2 and it is not
    // reported as completed again.
    EXPECT_EQ(fixture.experience->Get("EducationDone"), 2);
    EXPECT_EQ(fixture.experience->Get("EducationLong"), 1);
    EXPECT_EQ(fixture.recorder.events, std::vector<std::string>{"completed EducationOne"});
    EXPECT_EQ(fixture.education->GetMonthsLeft(), 2);
    EXPECT_EQ(EducationFixture().education->GetMonthsLeft(), 0);
}

TEST(EducationTest, HandlersMayChangeTheListDuringTheMonthlyStep)
{
    EducationFixture fixture({}, {MakeEducation("EducationA", 5, 1), MakeEducation("EducationB", 5, 1),
                                  MakeEducation("EducationC", 5, 1)});
    // Changes the list from inside the callback for EducationA, removing a record that is still
    // due this month and starting one that sorts between EducationA and EducationC.
    struct Dropper : IEducationHandler
    {
        void OnChanged(IEducation& education, const EducationItem& item) override
        {
            if (item.id == "EducationA")
            {
                education.Remove("EducationB");
                education.Start(MakeEducation("EducationAA", 5, 1));
            }
        }
    } dropper;
    fixture.education->AddHandler(&dropper);
    fixture.education->NextMonth();
    EXPECT_EQ(fixture.experience->Get("EducationA"), 1);
    // EducationB left before its turn and gets no month. EducationAA joined during the step and
    // has to wait for the next one, while EducationC is still advanced once even though the
    // positions shifted.
    EXPECT_EQ(fixture.experience->Get("EducationB"), 0);
    EXPECT_EQ(fixture.experience->Get("EducationAA"), 0);
    EXPECT_EQ(fixture.experience->Get("EducationC"), 1);
    ASSERT_EQ(fixture.education->GetCount(), 3);
    EXPECT_EQ(fixture.education->Get(1).id, "EducationAA");
    fixture.education->RemoveHandler(&dropper);
}

TEST(EducationQueriesTest, LevelsAndSearches)
{
    {
        EducationFixture fixture;
        EXPECT_EQ(GetEducationLevel(*fixture.education), 0);
        EXPECT_EQ(FindHighestCompletedEducation(*fixture.education), nullptr);
        EXPECT_FALSE(HasEducationInProgress(*fixture.education));
    }
    {
        EducationFixture fixture({}, {MakeEducation("EducationA", 6, 4)});
        // A running education does not count towards the level, however high its own level is.
        EXPECT_EQ(GetEducationLevel(*fixture.education), 0);
        EXPECT_TRUE(IsEducationInProgress(*fixture.education, "EducationA"));
        EXPECT_FALSE(IsEducationCompleted(*fixture.education, "EducationA"));
        EXPECT_FALSE(IsEducationInProgress(*fixture.education, "EducationZ"));
        EXPECT_EQ(FindHighestEducationInProgress(*fixture.education)->id, "EducationA");
    }
    // The list sorts by id, so swapping the ids puts the level 3 record last and then first; the
    // result must not depend on its position.
    for (const auto& order :
         {std::vector<std::string>{"EducationA", "EducationB"}, {"EducationB", "EducationA"}})
    {
        // Levels 2 and 3 in either identifier order give 3.
        EducationFixture fixture({{order[0], 1}, {order[1], 1}},
                                 {MakeEducation(order[0], 1, 2), MakeEducation(order[1], 1, 3)});
        EXPECT_EQ(GetEducationLevel(*fixture.education), 3);
    }
    {
        EducationFixture fixture({{"EducationA", 1}, {"EducationB", 1}},
                                 {MakeEducation("EducationA", 1, 2), MakeEducation("EducationB", 1, 2)});
        EXPECT_EQ(GetEducationLevel(*fixture.education), 2);
        // Both have level 2, and on a tie the earlier record in id order is returned.
        EXPECT_EQ(FindHighestCompletedEducation(*fixture.education)->id, "EducationA");
    }
    {
        // An unfinished education of level 0 after a completed one is not found.
        EducationFixture fixture({{"EducationA", 1}},
                                 {MakeEducation("EducationA", 1, 2), MakeEducation("EducationB", 5, 0)});
        EXPECT_EQ(FindHighestEducationInProgress(*fixture.education), nullptr);
        EXPECT_FALSE(HasEducationInProgress(*fixture.education));
    }
    // This record has no Experience attached, and the progress is then 0 rather than a read
    // through null.
    EXPECT_EQ(GetEducationProgress(MakeEducation("Catalogue", 0, 1)), 0);
}

} // namespace
} // namespace Velmora::Game
