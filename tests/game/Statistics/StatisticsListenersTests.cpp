// The game side of the analytics on a real game model: what each change of the life, the jobs, items,
// educations, investments, businesses, cars and the coins reports, the end of the life with its reason,
// the main tutorial, the daily features, the screens and the purchases.
#include "game/Statistics/StatisticsAppListeners.h"
#include "game/Statistics/StatisticsContexts.h"
#include "game/Statistics/StatisticsGameListeners.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/Game/ApplicationContext.h"
#include "game/Game/Context.h"
#include "game/Game/Settings.h"
#include "game/Game/TransportRefund.h"
#include "game/Statistics/Context.h"
#include "game/Statistics/State.h"
#include "game/Statistics/UserIdentifier.h"
#include "game/Tutorial/IMainTutorialContext.h"
#include "platform/analytics/Device.h"
#include "platform/http/Http.h"
#include "tests/game/Game/ModelCoreFixtures.h"
#include "tests/game/RefusedService.h"
#include "tests/game/TestApplication.h"

namespace Velmora::FullVersion
{
namespace
{

// Gives a snapshot one fixed form for comparison. An empty job leaves two spaces in a row, as in
// "job  coins 1000", and the expected texts below repeat that gap.
std::string Text(const Statistics::CharacterSnapshot& c)
{
    return "#" + std::to_string(c.characterNumber) + " age " + std::to_string(c.age) + " job " + c.job +
           " coins " + std::to_string(c.balance);
}

// Every game event as one line.
class GameEvents : public Statistics::IGameReporter
{
public:
    void ReportCharacterCreated(const Statistics::CharacterSnapshot& c, CharacterModel, bool) override
    {
        lines.push_back("created " + Text(c));
    }
    // The suffix " last" shows the flag, so a step that completes the tutorial can be told from an
    // ordinary one.
    void ReportTutorialStep(std::string step, bool last) override
    {
        lines.push_back("tutorial " + step + (last ? " last" : ""));
    }
    void ReportNewAge(const Statistics::CharacterSnapshot& c) override { lines.push_back("age " + Text(c)); }
    void ReportNewJob(const Statistics::CharacterSnapshot& c) override { lines.push_back("job " + Text(c)); }
    void ReportItemBought(const Statistics::CharacterSnapshot& c, std::string_view item,
                          ItemCategory category) override
    {
        lines.push_back("item " + std::string(item) + " " + ToString(category) + " " + Text(c));
    }
    // The reason is written as its number, which ties the expected "game over 0", "1" and "2" to
    // the order of the enumeration. The snapshot is not recorded.
    void ReportGameOver(const Statistics::CharacterSnapshot&, Statistics::GameOverReason reason) override
    {
        lines.push_back("game over " + std::to_string(static_cast<int>(reason)));
    }
    // Purchase, upgrade and sale share this call; the level tells the first two apart and " sold"
    // marks the third.
    void ReportCollectionItem(std::string_view item, int level, bool sell) override
    {
        lines.push_back("car " + std::string(item) + " " + std::to_string(level) + (sell ? " sold" : ""));
    }
    void ReportCollectionComplete() override { lines.push_back("collection complete"); }
    void ReportInvest(std::string_view item, bool premium) override
    {
        lines.push_back("invest " + std::string(item) + (premium ? " premium" : ""));
    }
    void ReportDepositPut(int id, double put, double take) override
    {
        lines.push_back("deposit put " + std::to_string(id) + " " + std::to_string(put) + " " +
                        std::to_string(take));
    }
    void ReportDepositTake(int id, double put, double take) override
    {
        lines.push_back("deposit take " + std::to_string(id) + " " + std::to_string(put) + " " +
                        std::to_string(take));
    }
    void ReportBusiness(int id) override { lines.push_back("business " + std::to_string(id)); }
    // The flag is ignored, so a test on these lines would not notice a change in it.
    void ReportBusinessManager(int id, bool) override { lines.push_back("manager " + std::to_string(id)); }
    void ReportEndGame(int step) override { lines.push_back("end " + std::to_string(step)); }
    void ReportVictory(int count, bool) override { lines.push_back("victory " + std::to_string(count)); }
    void ReportTimeStop(bool stop) override { lines.push_back(stop ? "stop" : "go"); }

    // Lines stay in order of arrival, and the tests compare the whole list, so order, duplicates
    // and extra reports all count.
    std::vector<std::string> lines;
};

class StatisticsListenersTest : public ::testing::Test
{
protected:
    // The members below are initialised in the order they are declared, and each builds on earlier
    // ones: application, model, game, character. Moving one up would make it read a member that is
    // not constructed yet.
    std::shared_ptr<ApplicationContext> application = Testing::MakeApplicationContext();
    std::shared_ptr<Game::ApplicationContext> model =
        std::make_shared<Game::ApplicationContext>(application->settings, application->remoteCalendar);
    // A new state from the model's own settings. The tests rely on its starting values: age 17, no
    // job and 1000 coins.
    std::shared_ptr<Game::Context> game =
        std::make_shared<Game::Context>(model, nullptr, model->GetSettings()->CreateState(Date{1, 0, 2020}));
    // Number 3 is the "#3" of the expected lines. The life time, balance and job are the game's
    // own objects, so a snapshot follows the game without being told of changes.
    std::shared_ptr<StatisticsCharacterInfo> character =
        std::make_shared<StatisticsCharacterInfo>(3, game->lifeTime, game->balance, game->job);
    std::shared_ptr<GameEvents> events = std::make_shared<GameEvents>();
};

TEST_F(StatisticsListenersTest, EachChangeOfTheModelIsReportedWithTheCharacterAtThatMoment)
{
    // The reporter listens to the model parts listed here; the last source is left null, which it
    // must accept.
    GameReporter reporter(character, events,
                          GameReporter::Sources{game->lifeTime, game->education, game->inventory,
                                                game->investments, game->garage, game->job,
                                                game->businessManager, nullptr});
    // The end of a snapshot line while the character has no job. It fits the cases that run after
    // "no job left" and before the coins are added.
    const std::string start = " age 17 job  coins 1000";
    // The cases share one game and depend on their order: the car is bought, then upgraded, then
    // sold, and a manager needs the business activated before it. An empty list means the change
    // must stay silent, as when the last job is removed or the transport category is emptied.
    const struct
    {
        const char* name;
        std::function<void()> change;
        // Some expected values differ from the arguments: ActivateBusiness(0) is reported as
        // business 1, and selling the car after its upgrade to Collection1.2 is reported as
        // Collection1.1 at level 1.
        std::vector<std::string> reported;
    } cases[] = {
        {"a job",
         [&] {
             game->job->Set(Game::JobItem{"Job1.2", {}, Game::JobType::Main});
         },
         {"job #3 age 17 job Job1.2 coins 1000"}},
        {"no job left", [&] { game->job->RemoveAll(); }, {}},
        {"a car bought", [&] { game->garage->Set("Collection1"); }, {"car Collection1.1 1"}},
        {"the car upgraded", [&] { game->garage->Set("Collection1"); }, {"car Collection1.2 2"}},
        {"the car sold", [&] { game->garage->Sell("Collection1"); }, {"car Collection1.1 1 sold"}},
        {"an investment",
         [&] {
             // The final true is what adds " premium" to the line.
             game->investments->Set(Game::InvestitionItem{"Invest1", Coins{10}, Coins{1}, true});
         },
         {"invest Invest1 premium"}},
        {"the first business", [&] { game->businessManager->ActivateBusiness(0); }, {"business 1"}},
        {"its manager",
         [&] { game->businessManager->ActivateManager(game->businessManager->Get(0)); },
         {"manager 1"}},
        {"an education started afresh",
         [&] {
             // Nothing has been learned at this school yet, so starting it counts as an acquired
             // item. The test after this one covers the resumed case, which must not.
             game->education->Start(Game::EducationItem{nullptr, "School", 12, 1});
         },
         {"item School Education #3" + start}},
        {"a car of the transport",
         [&] {
             game->inventory->Set(Game::InventoryItem{"Car2", InventoryCategory::Transport, 1});
         },
         {"item Car2 Transport #3" + start}},
        {"the transport's category emptied",
         [&] { game->inventory->Remove(InventoryCategory::Transport); },
         {}},
        {"coins, then a job: the snapshot is taken at the report",
         [&]
         {
             // Adding coins makes no line here, but the job that follows must show 1000 + 500 =
             // 1500. A snapshot kept from the reporter's construction would still say 1000.
             game->balance->Add(Coins{500}, false, false);
             game->job->Set(Game::JobItem{"Job1.1", {}, Game::JobType::Main});
         },
         {"job #3 age 17 job Job1.1 coins 1500"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Removes what earlier cases reported, while the state they left in the game stays.
        events->lines.clear();
        c.change();
        EXPECT_EQ(events->lines, c.reported);
    }
}

TEST_F(StatisticsListenersTest, ResumingAnEducationAlreadyBegunReportsNothing)
{
    // Education is the only source given; the others are null, so the reporter has to work with
    // any of them absent here.
    GameReporter reporter(character, events,
                          GameReporter::Sources{nullptr, game->education, nullptr, nullptr, nullptr, nullptr,
                                                nullptr, nullptr});
    game->education->Start(Game::EducationItem{nullptr, "School", 12, 1});
    // Progress is what separates a resumed education from a fresh one. Without this step the
    // second Start would not test the difference.
    game->education->AddProgress("School", 3);
    // Drops the line of the first Start, which is reported as a new item, so the check sees the
    // second Start alone.
    events->lines.clear();
    // Passes the stored item with its progress, not a new one as in the first Start.
    game->education->Start(*game->education->Find("School"));
    EXPECT_TRUE(events->lines.empty());
}

// Health and happiness as the test sets them.
struct Welfare : Game::IWelfare
{
    // Any type other than Health is answered with happiness.
    Parameter Get(Parameter::Type type) const override
    {
        return {type, type == Parameter::Type::Health ? health : happiness};
    }
    void Add(Parameter) override {}
    // Handlers are not kept, so no welfare notice ever reaches the reporter in this test. It can
    // learn the values only by asking Get.
    void AddHandler(Game::IWelfareHandler*) override {}
    void RemoveHandler(Game::IWelfareHandler*) override {}
    double health = 50;
    double happiness = 50;
};

TEST_F(StatisticsListenersTest, TheEndOfTheLifeIsReportedOnceWithTheParameterThatRanOutFirst)
{
    // With both at 0 the reason is 0, so health takes precedence over happiness. With 30 and -1
    // happiness is the one that ran out, giving 1. With 40 and 60 neither did, and the life ended
    // for the remaining reason, 2.
    const struct
    {
        double health;
        double happiness;
        std::string reported;
    } cases[] = {{0, 0, "game over 0"}, {30, -1, "game over 1"}, {40, 60, "game over 2"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.reported);
        // A new loop for each case, since the previous one has already been finished. It has no
        // components, so Finish has only its handlers to deal with.
        auto loop = std::make_shared<Game::Loop>(std::vector<std::shared_ptr<Game::ILoopComponent>>{},
                                                 game->calendar);
        auto welfare = std::make_shared<Welfare>();
        welfare->health = c.health;
        welfare->happiness = c.happiness;
        events->lines.clear();
        // Declared after the loop and the welfare, so it is destroyed before them at the end of
        // each round and can still unregister.
        GameOverReporter reporter(character, events, game->lifeTime, welfare, loop);
        loop->Finish();
        // The second call must add nothing; the comparison with a list of one line would fail on a
        // repeated report.
        loop->Finish();
        EXPECT_EQ(events->lines, std::vector<std::string>{c.reported});
    }
}

// A main tutorial over its progress.
struct Tutorial : TutorialV3::ITutorialContext
{
    // Answers come from the progress object the test drives, so the reporter sees each stage as
    // soon as it is finished.
    bool IsStageFinished(TutorialV3::Stage stage) const override { return progress->IsStageFinished(stage); }
    bool IsStageRunning(TutorialV3::Stage) const override { return false; }
    bool IsActive() const override { return progress->IsActive(); }
    // Completion is defined as the opposite of being active, so the two answers cannot contradict
    // each other.
    bool IsCompleted() const override { return !progress->IsActive(); }
    bool GetSecondJobFlag() const override { return false; }
    void ClearSecondJobFlag() override {}
    std::shared_ptr<TutorialV3::Progress> GetProgress() const override { return progress; }
    std::shared_ptr<TutorialV3::Progress> progress = std::make_shared<TutorialV3::Progress>();
};

// Finishing a stage is silent until the one that completes the tutorial, whereas a tag is reported
// whenever it is sent. Whether a line ends in "last" depends on the tutorial being complete at
// that moment.
TEST_F(StatisticsListenersTest, OnlyTheStageThatCompletesTheTutorialIsReportedAndEveryTag)
{
    const auto tutorial = std::make_shared<Tutorial>();
    TutorialReporter reporter(tutorial, events);
    // One finished stage leaves the tutorial active, so no line is expected for it.
    tutorial->progress->SetFinishState(TutorialV3::Stage::Start);
    // Sent while stages remain, so its line has no "last".
    tutorial->progress->SendStatisticTag("FirstJob");
    // Begins at 1 because the Start stage was finished above. Of all the stages finished here only
    // the final one makes a line, "tutorial Ending last".
    for (int stage = 1; stage < static_cast<int>(TutorialV3::kStageCount); ++stage)
        tutorial->progress->SetFinishState(static_cast<TutorialV3::Stage>(stage));
    // A tag after completion is still reported, and now carries "last" as well.
    tutorial->progress->SendStatisticTag("AfterAll");
    EXPECT_EQ(events->lines, (std::vector<std::string>{"tutorial FirstJob", "tutorial Ending last",
                                                       "tutorial AfterAll last"}));
}

// ---- Features, balance and properties -------------------------------------------------------------------

struct Steps : Statistics::IDailyChallengeReporter,
               Statistics::IBalanceReporter,
               Statistics::ITransportSellReporter
{
    // Steps are recorded as numbers, so the expected texts depend on the order of the enumeration.
    void ReportStep(Statistics::DailyChallengeStep step) override
    {
        lines.push_back("step " + std::to_string(static_cast<int>(step)));
    }
    // Shares the list with the steps, so an unexpected stage report would break the comparison
    // below.
    void ReportStageStep(int stage) override { lines.push_back("stage " + std::to_string(stage)); }
    void ReportBalance(double coins) override { lines.push_back("balance " + std::to_string(coins)); }
    void ReportBalanceEvent(std::string) override {}
    void ReportTransportSell(const Statistics::CharacterSnapshot& c, const std::string& id) override
    {
        lines.push_back("sold " + id + " " + Text(c));
    }
    std::vector<std::string> lines;
};

TEST_F(StatisticsListenersTest, TheDailyChallengesButtonsAndRewardsAreItsSteps)
{
    const auto steps = std::make_shared<Steps>();
    // There is no daily challenge behind this reporter; the test calls its notices directly.
    StatisticDailyChallengeReporter reporter(nullptr, steps);
    reporter.OnButtonPressed(true);
    reporter.OnButtonPressed(false);
    reporter.OnChallengeStarted(2);
    reporter.OnRewardMade(2);
    reporter.OnSuperchallengeReward();
    reporter.OnRewardTaken();
    // Six notices give five lines, so not every notice has a step of its own.
    EXPECT_EQ(steps->lines, (std::vector<std::string>{"step 0", "step 0", "step 1", "step 2", "step 3"}));
    // Without a target the reporter must still accept a notice, and the test passes if the call
    // simply returns.
    StatisticDailyChallengeReporter silent(nullptr, nullptr);
    silent.OnButtonPressed(true);
}

TEST_F(StatisticsListenersTest, TheCoinsTheTransportSalesAndTheProductAnalyticsPropertiesFollowTheGame)
{
    const auto steps = std::make_shared<Steps>();
    const auto info = std::make_shared<Statistics::AmplitudePropsInfo>();
    // Set before the properties reporter exists, so the three checks after its construction prove
    // that it writes the current values at once and does not wait for a first change.
    game->job->Set(Game::JobItem{"Job1.1", {}, Game::JobType::Main});
    StatisticsBalanceReporter balance(steps, game->balance);
    AmplitudePropsReporter props(info, game->lifeTime, game->job, game->balance);
    EXPECT_EQ(info->job, "Job1.1");
    EXPECT_EQ(info->age, 17);
    EXPECT_EQ(info->balance, 1000.0);
    StatisticTransportSellReporter sales(character, steps, game->transport);

    // A negative amount is a payment: 1000 - 300 = 700, which both the balance line and the
    // properties must show.
    game->balance->Add(Coins{-300}, false, false);
    game->job->RemoveAll();
    EXPECT_EQ(info->balance, 700.0) << "after the payment";
    // Losing the job has to clear the property, or the analytics would keep naming the old one.
    EXPECT_EQ(info->job, "");
    game->transport->Add("Transport2");
    // Read while the transport is still owned, because the expected texts need the amount after it
    // has been removed.
    const long long refund = RawCoins(game->transport->GetRefund("Transport2"));
    // With a refund of 0 the balances before and after the sale would be equal, and the check on
    // the snapshot would prove nothing. The assertion stops the test in that case.
    ASSERT_GT(refund, 0);
    game->transport->Remove("Transport2");
    // The refund is added to the 700 left after the payment. The balance line must come before the
    // sale line, and both must show this sum: the coins are credited first and the sale is
    // reported afterwards.
    const std::string refunded = std::to_string(700 + refund);
    EXPECT_EQ(steps->lines, (std::vector<std::string>{"balance 700.000000", "balance " + refunded + ".000000",
                                                      "sold Transport2 #3 age 17 job  coins " + refunded}))
        << "the sale's snapshot counts the refund";
}

TEST(StatisticsDailyBonusReporterTest, ACollectedBonusReportsTheRunningDay)
{
    // Only the day is recorded; the other notices of the interface are accepted and ignored.
    struct Notices : Statistics::IReporter
    {
        void Reserved() override {}
        void ReportDailyBonus(int day) override { days.push_back(day); }
        void SetMaxCharacterAge(int) override {}
        void SetBestCharacterJob(std::string_view) override {}
        void ReportPushNotifications(bool) override {}
        std::vector<int> days;
    };
    const auto notices = std::make_shared<Notices>();
    const auto bonus = std::make_shared<DailyBonus::Bonus>(
        std::vector<DailyBonus::Reward>{{"a", 10, 0}, {"b", 20, 1}, {"c", 30, 2}}, std::nullopt, 0);
    {
        // The inner block ends the reporter's life while the bonus lives on, which the last
        // collection below needs.
        StatisticsDailyBonusReporter reporter(notices, bonus);
        for (int day = 0; day < 3; ++day)
        {
            // Each round moves to the next day and then collects, so the three rounds must report
            // 1, 2 and 3.
            bonus->NextDay(false);
            bonus->Activate();
        }
    }
    // One more collection after the reporter is destroyed. Had it stayed registered, the bonus
    // would now call a dead object; the list must still hold three days.
    bonus->NextDay(false);
    bonus->Activate();
    EXPECT_EQ(notices->days, (std::vector<int>{1, 2, 3})) << "nothing once the reporter is gone";
}

// ---- Screens and purchases ------------------------------------------------------------------------------

struct Places : Statistics::ILocationReporter
{
    // A start opens a stay on a screen, a transfer joins two screens and a stop closes the stay,
    // so the lines read as one continuous path.
    void ReportStart(Scene::Location l) override
    {
        lines.push_back(std::string("start ") + Scene::ToString(l));
    }
    void ReportTransfer(Scene::Location from, Scene::Location to) override
    {
        lines.push_back(std::string(Scene::ToString(from)) + " > " + Scene::ToString(to));
    }
    void ReportStop(Scene::Location l) override
    {
        lines.push_back(std::string("stop ") + Scene::ToString(l));
    }
    std::vector<std::string> lines;
};

// Only the location is set, as it is the one thing these tests need from a scene.
std::shared_ptr<Scene::Scene> SceneOf(Scene::Location location)
{
    auto scene = std::make_shared<Scene::Scene>();
    scene->location = location;
    return scene;
}

TEST(StatisticsLocationReporterTest, TheScreensAndTheApplicationsPausesBecomeStartsMovesAndStops)
{
    const auto places = std::make_shared<Places>();
    const auto application = std::make_shared<Testing::TestApplication>();
    const auto stack = std::make_shared<Scene::Stack>(nullptr);
    // Held by pointer so that the test can destroy it while the stack and the application go on.
    auto reporter = std::make_unique<LocationReporter>(places, application, stack);
    // No screen is shown yet, so there is nothing to stop and no line is expected.
    application->DispatchPause();
    // The first screen on an empty stack is a start; the replacement and the push after it are
    // moves from the previous top screen.
    stack->Push(SceneOf(Scene::Location::StartScene), nullptr);
    stack->Replace(SceneOf(Scene::Location::MainScene), nullptr);
    stack->Push(SceneOf(Scene::Location::StoreScene), nullptr);
    // A pause stops the screen on top and the resume starts the same one again, so time in the
    // background is not counted as part of the stay.
    application->DispatchPause();
    application->DispatchResume();
    // Going back is a move too, from the screen that closes to the one uncovered.
    stack->Pop(nullptr);
    // Destroying the reporter closes the open stay, which gives the seventh line, "stop
    // MainScene".
    reporter.reset();
    EXPECT_EQ(places->lines,
              (std::vector<std::string>{"start StartScene", "StartScene > MainScene",
                                        "MainScene > StoreScene", "stop StoreScene", "start StoreScene",
                                        "StoreScene > MainScene", "stop MainScene"}))
        << "nothing while the stack is empty";
    // The stack changes again without a listener, so the count must remain 7.
    stack->Pop(nullptr);
    EXPECT_EQ(places->lines.size(), 7u) << "nothing after it is gone";
}

TEST_F(StatisticsListenersTest, APurchaseIsTaggedWithTheCharacterAndTheScreenItStartedFrom)
{
    const auto stack = std::make_shared<Scene::Stack>(nullptr);
    const auto queue = std::make_shared<Store::Queue>();
    // Two independent handlers on one queue: this one writes StatisticsInfo and the next writes
    // Location, both while the entry is being added.
    StatisticsPurchaseCharacterInfoQueueHandler characterTags(character, queue);
    StatisticsPurchaseLocationQueueHandler locationTags(stack, queue);
    // The store is not itself the origin of a purchase, so the screen beneath it is named. A store
    // section with nothing beneath falls back to StartScene, as does an empty stack. The
    // investment section is the exception and is named itself, even over the main screen.
    const struct
    {
        const char* name;
        std::vector<Scene::Location> stacked;
        std::string location;
    } cases[] = {
        {"nothing on the stack", {}, "StartScene"},
        {"the store over the main screen",
         {Scene::Location::MainScene, Scene::Location::StoreScene},
         "MainScene"},
        {"a store section alone", {Scene::Location::IncomeBoostStoreSection}, "StartScene"},
        {"the investment section",
         {Scene::Location::MainScene, Scene::Location::InvestitionStoreSection},
         "InvestitionStoreSection"},
        {"another screen", {Scene::Location::MainScene, Scene::Location::GarageScene}, "GarageScene"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Takes off as many scenes as the stack holds, so screens of the previous case cannot be
        // mistaken for the origin of this purchase.
        stack->PopAndSet(static_cast<int>(stack->GetSize()), nullptr, nullptr);
        for (const Scene::Location location : c.stacked)
            stack->Push(SceneOf(location), nullptr);
        // The test keeps its own pointer to the entry it queues, so properties written by the
        // handlers can be read from it afterwards.
        auto entry = std::make_shared<Store::Transaction>("coins1", "3");
        // An earlier value is planted to show that the tag replaces it and does not merely fill a
        // gap.
        entry->properties["Location"] = kiln::Value("old");
        queue->Add(entry);
        EXPECT_EQ(entry->properties.at("Location").asString(), c.location);
        const kiln::ValueMap& info = entry->properties.at("StatisticsInfo").asValueMap();
        EXPECT_EQ(info.at("Number").asInt(), 3);
        // The key is left out entirely when there is no job, not stored as an empty text.
        EXPECT_EQ(info.count("Job"), 0u) << "a character without a job";
        // Each case queues the same product, so the entry is taken out before the next one is
        // added.
        queue->Remove("coins1");
    }
}

// A purchase chain whose handlers the test tells.
struct Processor : BillingLib::Store::IPurchaseProcessor
{
    void Purchase(const BillingLib::Store::Product&, const std::function<void()>&) override {}
    void Restore(const std::function<void()>&) override {}
    void HandleUnfinishedTransactions() override {}
    void Finish(const BillingLib::Store::Transaction&) override {}
    // Only registration does anything in this fake. The purchase calls are empty, and the test
    // plays the processor's part by calling the stored handlers itself.
    void AddHandler(BillingLib::Store::IPurchaseHandler* handler) override { handlers.push_back(handler); }
    void RemoveHandler(BillingLib::Store::IPurchaseHandler* handler) override
    {
        std::erase(handlers, handler);
    }
    std::vector<BillingLib::Store::IPurchaseHandler*> handlers;
};

struct Purchases : Statistics::IPurchaseReporter
{
    void ReportPurchase(const Statistics::PurchaseInfo& p) override
    {
        // The transaction may be absent, and its identifier is then written as an empty text.
        lines.push_back(p.productId + " " + std::to_string(p.price) + " " + p.currency + " " +
                        (p.transaction ? p.transaction->identifier : ""));
    }
    void ReportRestore() override { lines.push_back("restore"); }
    std::vector<std::string> lines;
};

TEST(StatisticsPurchaseReportersTest, AFinishedPurchaseWithAQueueEntryIsReportedAndARestoreRunOnce)
{
    using BillingLib::Store::Transaction;
    const auto processor = std::make_shared<Processor>();
    const auto queue = std::make_shared<Store::Queue>();
    const auto purchases = std::make_shared<Purchases>();
    // Registered before the restore reporter, and the loop below serves one handler completely
    // before the next. That is why the purchase line precedes "restore" in the expected list.
    StatisticsCompletedPurchaseReporter completed(processor, queue, purchases);
    StatisticsPurchaseReporter restores(processor, purchases);
    // The price 2.5 and the currency EUR appear only in this entry. The finished transaction
    // supplies the product and its identifier, so the report has to be joined from both.
    queue->Add(Store::Transaction("coins2", "1", "EUR", {}, 2.5));
    const Transaction bought("1000000001", "CODE1234", "coins2", Transaction::State::Purchased);
    // Names the same product as the queued entry, so only its state can keep it from being
    // reported.
    const Transaction failed("", "CODE5678", "coins2", Transaction::State::Failed);
    // Purchased, but no queue entry exists for coins9, so there is no price to report and the
    // purchase is skipped.
    const Transaction unknown("1000000002", "CODE9999", "coins9", Transaction::State::Purchased);
    const Transaction restored("1000000003", "Restored", "coins4", Transaction::State::Restored);
    for (BillingLib::Store::IPurchaseHandler* handler : processor->handlers)
    {
        // Three restored transactions in one update, together with the single OnRestored below,
        // must make one "restore" line and not one for each.
        handler->OnUpdated(BillingLib::Store::Transactions{restored, restored, restored});
        // Comes before the successful finish of the same product, and must leave the queued entry
        // available for it.
        handler->OnFinished(failed);
        handler->OnFinished(unknown);
        handler->OnFinished(bought);
        handler->OnRestored(restored);
    }
    EXPECT_EQ(purchases->lines, (std::vector<std::string>{"coins2 2.500000 EUR 1000000001", "restore"}));
}

// ---- The two contexts -----------------------------------------------------------------------------------

TEST(StatisticsContextRefusal, MissingServicesTablesOrLibraryAreRefusedByName)
{
    // Services exist here but hold no tables, which must be refused under a different name than
    // missing services.
    const auto withoutTables = std::make_shared<ApplicationContext>(nullptr, nullptr);
    const auto withoutLibrary = Testing::MakeApplicationContext();
    // The settings are copied before the library is removed, so the change stays in this copy and
    // does not reach other holders of the original.
    withoutLibrary->settings = std::make_shared<SettingsContext>(*withoutLibrary->settings);
    withoutLibrary->settings->library = nullptr;
    // Each case lacks one thing more specific than the one before, and the refusal must name
    // exactly that thing.
    const struct
    {
        std::shared_ptr<ApplicationContext> services;
        const char* service;
    } cases[] = {
        {nullptr, "application services"}, {withoutTables, "tables"}, {withoutLibrary, "item library"}};
    for (const auto& c : cases)
        Testing::ExpectRefused(
            [&c] { (void)Statistics::Context(c.services, std::make_shared<Statistics::State>(nullptr)); },
            "Statistics", c.service);
}

TEST_F(StatisticsListenersTest, TheContextsBuildTheirListenersOverTheAnalyticsGraph)
{
    // Points the vendor identifier at a path that does not exist, so the test does not depend on
    // one stored on the machine.
    platform::analytics::deviceAnswers().vendorIdentifierPath = "/nonexistent/VendorIdentifier";
    // The factory yields no provider, so the state has to cope without a user identifier source.
    auto state = std::make_shared<Statistics::State>(
        nullptr, []() -> std::unique_ptr<Statistics::IUserIdentifierProvider> { return nullptr; });
    const auto statistics = std::make_shared<Statistics::Context>(Testing::MakeApplicationContext(), state);
    const auto stack = std::make_shared<Scene::Stack>(nullptr);
    const auto queue = std::make_shared<Store::Queue>();
    // Both contexts get the same stack and queue, so one purchase can pass through the listeners
    // of each. The last value, 7, is the character's number, checked below.
    StatisticsGameContext perGame(statistics, {stack, queue, game, nullptr, nullptr, 7});
    // Most of the sources are null; the context must build the listeners it can and leave out the
    // rest.
    StatisticsApplicationContext perApplication(statistics,
                                                {nullptr, queue, nullptr, nullptr, {}, nullptr, stack});
    EXPECT_EQ(perGame.GetCharacterInfo()->GetSnapshot().characterNumber, 7);
    // No line is checked for this; it sends a real change through the listeners and the analytics
    // behind them, which must get through without failing.
    game->garage->Set("Collection1");
    // Adding this little to the life leaves the age at 17, the value expected in the properties.
    game->lifeTime->AddLife(1);
    EXPECT_EQ(statistics->GetAmplitudePropsInfo()->age, 17) << "the game's properties are written";
    // The first pair of brackets makes the getter and the second calls it, so the identifiers
    // themselves are compared, not the functions.
    EXPECT_EQ(perApplication.CreateUserIdGeter()(), Statistics::Context::CreateUserIdGeter()());
    const auto bonus =
        std::make_shared<DailyBonus::Bonus>(std::vector<DailyBonus::Reward>{{"a", 10, 0}}, std::nullopt, 0);
    perApplication.BindDailyBonus(bonus);
    // Binding null after a real bonus must be accepted as well.
    perApplication.BindDailyBonus(nullptr);
    auto entry = std::make_shared<Store::Transaction>("coins1", "7");
    // A single Add must bring both tags, which shows that the contexts attached their handlers to
    // this queue.
    queue->Add(entry);
    EXPECT_EQ(entry->properties.count("StatisticsInfo"), 1u);
    EXPECT_EQ(entry->properties.count("Location"), 1u);
    // The two calls undo what the test started or changed outside its own objects. The checks
    // above are EXPECTs, which continue after a failure, so this point is reached even when one of
    // them fails.
    platform::http::shutdown();
    platform::analytics::resetDeviceAnswers();
}

} // namespace
} // namespace Velmora::FullVersion
