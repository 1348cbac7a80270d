// The two career-hint detectors following a model through a career: the job they point at, its
// availability, the hinted categories and items, and the business the next job needs.
#include "game/Game/Calendar.h"
#include "game/Game/Experience.h"
#include "game/Game/IBusinessManager.h"
#include "game/Game/TurnPerformer.h"
#include "game/ItemsScene/HintDetector.h"
#include "game/ItemsScene/NextJobDetector.h"
#include "game/Settings/Balance.h"
#include "tests/game/FullVersion/SceneContextTestSupport.h"
#include "tests/game/RefusedService.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Velmora::FullVersion
{
namespace
{

// Counts the calls and ignores the detector passed in, so tests can tell a change that was
// announced from one that was only visible on asking.
struct NextJobCounter : INextJobHandler
{
    void OnNextJobChanged(NextJobDetector&) override { ++count; }
    int count = 0;
};

struct HintCounter : IHintHandler
{
    void OnHintChanged(HintDetector&) override { ++count; }
    int count = 0;
};

// Holds the game model and builds detectors on request, so a test can bring the career to a chosen
// state first and see what a new detector makes of it.
class CareerHintTest : public ::testing::Test
{
protected:
    // The default argument lets TEST_F construct the fixture without parameters, while a derived
    // fixture can pass a function that edits the balance tables.
    explicit CareerHintTest(const std::function<void(Settings::Balance&)>& editTables = {}) : play(editTables)
    {
    }

    // The function given to the detector turns a job id into its requirements. It captures copies
    // of the model's members, not the fixture itself.
    std::shared_ptr<NextJobDetector> MakeNextJob() const
    {
        return std::make_shared<NextJobDetector>(
            [game = play.game, predicates = play.predicates](std::string_view id)
            { return game->settings->CreateRequirements(id, ItemCategory::Job, *predicates); },
            play.application->settings->balance, play.game->experience, play.game->job);
    }

    // Differs from MakeNextJob in creating hints instead of requirements, and in needing the item
    // library and the businesses as well.
    std::shared_ptr<HintDetector> MakeHint() const
    {
        return std::make_shared<HintDetector>(
            [game = play.game, predicates = play.predicates](std::string_view id)
            { return game->settings->CreateHint(id, ItemCategory::Job, *predicates); },
            play.application->settings->balance, play.application->settings->library, play.game->experience,
            play.game->businessManager, play.game->job);
    }

    // A member of the fixture, so it outlives the detectors, which are locals of the test bodies.
    Testing::PlayThroughModel play;
};

TEST_F(CareerHintTest, BothDetectorsPointAtTheJobWhoseSuccessorIsOutOfReach)
{
    const auto next = MakeNextJob();
    const auto hint = MakeHint();
    NextJobCounter nextCounter;
    HintCounter hintCounter;
    // Handlers are registered by plain address. The counters are declared after the detectors and
    // so destroyed before them, which is why they are removed at the end of the test.
    next->AddHandler(&nextCounter);
    hint->AddHandler(&hintCounter);
    EXPECT_EQ(next->GetJob(), "Job1.1");
    EXPECT_EQ(hint->GetJob(), "Job1.1");
    EXPECT_TRUE(next->IsJobAvailable());

    // Taking the job moves both detectors from Job1.1 to Job1.2, and each announces that exactly
    // once.
    play.TakeJob("Job1.1");
    EXPECT_EQ(next->GetJob(), "Job1.2");
    EXPECT_EQ(hint->GetJob(), "Job1.2");
    EXPECT_EQ(nextCounter.count, 1);
    EXPECT_EQ(hintCounter.count, 1);
    EXPECT_FALSE(next->IsJobAvailable()) << "two months at the first job are missing";

    // Experience does not move the job; a change of its availability is told.
    play.game->experience->Add("Job1.1", 2);
    play.game->calendar->NextDay(); // the requirement reads experience once a day
    EXPECT_EQ(next->GetJob(), "Job1.2");
    EXPECT_FALSE(next->IsJobAvailable()) << "food of level 2 is missing";
    // The number of calls so far is not fixed by the test, so it is noted here and only the growth
    // caused by the purchase is checked.
    const int before = nextCounter.count;
    play.game->turnPerformer->Perform("Food2");
    EXPECT_TRUE(next->IsJobAvailable());
    EXPECT_GT(nextCounter.count, before);
    EXPECT_GE(hintCounter.count, 2) << "the hint's food entry became met";

    // Once Job1.2 reaches its successor, the walk goes on to the next unreachable step.
    play.game->experience->Add("Job1.2", 3);
    // Together with the two months at Job1.1 and three at Job1.2, this completes the experience
    // the walk asks for, so it can pass Job1.2 and stop at Job2.1.
    play.game->experience->Add("AdditionalJob1.1", 6);
    play.TakeJob("Job1.2");
    EXPECT_EQ(next->GetJob(), "Job2.1");
    next->RemoveHandler(&nextCounter);
    hint->RemoveHandler(&hintCounter);
}

TEST_F(CareerHintTest, HoldingTheLastJobWithEveryStepReachedLeavesNoNextJob)
{
    // All experience is added before the detector exists, so its first answer has to come from the
    // state it finds and not from a change it was told of.
    play.game->experience->Add("Job1.1", 2);
    play.game->experience->Add("Job1.2", 3);
    play.game->experience->Add("AdditionalJob1.1", 6);
    const auto next = MakeNextJob();
    EXPECT_EQ(next->GetJob(), "Job2.1") << "every step reached: the last job";
    play.TakeJob("Job2.1");
    // With the last job held there is nothing further to point at. The answer is an empty id, and
    // no job counts as not available.
    EXPECT_EQ(next->GetJob(), "");
    EXPECT_FALSE(next->IsJobAvailable());
    // A hint detector built only now, after the job was taken, has to reach the same answer from
    // the current state.
    EXPECT_EQ(MakeHint()->GetJob(), "");
}

TEST_F(CareerHintTest, TheHintTellsCategoriesItemsAndLevels)
{
    play.TakeJob("Job1.1");
    const auto hint = MakeHint(); // Job1.2: food of level 2
    // Item indices count from 1 within their category, and 0 stands for an unknown id. The
    // required index is the level the next job asks of that category, or 0 if it asks none: Food1
    // gives 1 and 2, Transport1 gives 1 and 0. Food2 is hinted as well, so the item at the
    // required level is included.
    const struct
    {
        const char* id;
        bool hinted;
        int itemIndex;
        int requiredIndex;
    } cases[] = {
        {"Food1", true, 1, 2},       {"Food2", true, 2, 2},    {"Transport1", false, 1, 0},
        {"Education1", false, 1, 0}, {"Unknown", false, 0, 0},
    };
    for (const auto& row : cases)
    {
        EXPECT_EQ(hint->IsItemHinted(row.id), row.hinted) << row.id;
        EXPECT_EQ(hint->GetItemIndex(row.id), row.itemIndex) << row.id;
        EXPECT_EQ(hint->GetRequiredIndex(row.id), row.requiredIndex) << row.id;
    }
    EXPECT_TRUE(hint->IsCategoryUnfulfilled(static_cast<int>(ItemCategory::Food)));
    EXPECT_FALSE(hint->IsCategoryUnfulfilled(static_cast<int>(ItemCategory::Transport)));
    // Buying Food2 meets the level 2 requirement. The category is then fulfilled, and the lower
    // Food1 stops being hinted too.
    play.game->turnPerformer->Perform("Food2");
    EXPECT_FALSE(hint->IsCategoryUnfulfilled(static_cast<int>(ItemCategory::Food)));
    EXPECT_FALSE(hint->IsItemHinted("Food1"));
}

TEST_F(CareerHintTest, TheBusinessHintNamesTheUnboughtBusinessOfTheNextJob)
{
    const auto hint = MakeHint();
    EXPECT_FALSE(hint->IsBusinessHinted()) << "the first job needs no business";
    play.TakeJob("AdditionalJob1.1"); // next: Job2.1, which needs Business_2
    EXPECT_TRUE(hint->IsBusinessHinted());
    // The manager takes an index, not an id: activating 1 settles the need for Business_2. The
    // same detector then drops its hint without being rebuilt.
    play.game->businessManager->ActivateBusiness(1);
    EXPECT_FALSE(hint->IsBusinessHinted());
}

// A fixture of its own, because the job table has to be emptied through the constructor argument
// and TEST_F passes none.
class EmptyLadderTest : public CareerHintTest
{
protected:
    EmptyLadderTest() : CareerHintTest([](Settings::Balance& balance) { balance.Jobs.clear(); }) {}
};

TEST_F(EmptyLadderTest, AnEmptyLadderHintsNothing)
{
    // Built by hand instead of through MakeHint, since this case needs a function that returns a
    // null predicate.
    const auto hint = std::make_shared<HintDetector>(
        [](std::string_view) { return std::shared_ptr<HintDetector::Predicate>(); },
        play.application->settings->balance, play.application->settings->library, play.game->experience,
        play.game->businessManager, play.game->job);
    EXPECT_EQ(hint->GetJob(), "");
    // The detector replaces the null answer with an empty predicate, so users of GetPredicate get
    // an object even when there is no job.
    ASSERT_NE(hint->GetPredicate(), nullptr) << "a function answering none gets an empty hint";
    EXPECT_FALSE(hint->IsItemHinted("Food1"));
    EXPECT_EQ(MakeNextJob()->GetJob(), "");
}

// The constructor has to reject a null service at once, and the refusal has to name the one that
// is missing.
TEST_F(CareerHintTest, TheHintRefusesEachMissingServiceByName)
{
    const auto tables = play.application->settings;
    // Pairs a construction with the service name its refusal must carry. The construction is
    // wrapped in a function so that it runs inside ExpectRefused and not while the table is
    // filled.
    struct Case
    {
        std::function<void()> build;
        std::string service;
    };
    // Each case passes null for one service and valid objects for the others, so the name in the
    // refusal can be traced to that argument. The predicate function is empty in all five cases,
    // yet the refusal expected is the one for the service.
    const std::vector<Case> cases{
        {[&]
         {
             (void)HintDetector({}, nullptr, tables->library, play.game->experience,
                                play.game->businessManager, play.game->job);
         },
         "balance table"},
        {[&]
         {
             (void)HintDetector({}, tables->balance, nullptr, play.game->experience,
                                play.game->businessManager, play.game->job);
         },
         "item library"},
        {[&]
         {
             (void)HintDetector({}, tables->balance, tables->library, nullptr, play.game->businessManager,
                                play.game->job);
         },
         "experience"},
        {[&] {
             (void)HintDetector({}, tables->balance, tables->library, play.game->experience, nullptr,
                                play.game->job);
         },
         "businesses"},
        {[&]
         {
             (void)HintDetector({}, tables->balance, tables->library, play.game->experience,
                                play.game->businessManager, nullptr);
         },
         "jobs"},
    };
    for (const Case& c : cases)
        Testing::ExpectRefused(c.build, "ItemsScene", c.service);
}

} // namespace
} // namespace Velmora::FullVersion
