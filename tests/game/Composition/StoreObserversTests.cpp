/*
 * Tests two listeners that turn game events into store effects. The first hears billing
 * transactions and performed turns: a purchased transaction opens a window under its unique id,
 * and turns performed inside that window are sent to the reporter as text lines. The second
 * watches the tutorial's progress and starts timed offers once no stage is left. Hand-made stubs
 * stand at the edges, so the tests drive the events themselves and read back what was recorded.
 */
#include "game/Composition/InapObserver.h"
#include "game/StoreScene/StoreTutorialTrigger.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/Game/Balance.h"
#include "game/Remote/RemoteCalendar.h"
#include "game/Statistics/IPurchaseReporter.h"
#include "game/StoreScene/TemporalyItemsManager.h"
#include "game/Tutorial/IMainTutorialContext.h"
#include "game/TutorialV3/Progress.h"
#include "tests/game/Store/StoreSettings.h"

namespace Velmora::FullVersion
{
namespace
{

using Lines = std::vector<std::string>;
using Transaction = BillingLib::Store::Transaction;

struct RecordingReporter final : Statistics::IInappExecutingReporter
{
    void ReportExecuted(const std::string& uniqueId, const std::vector<std::string>& items) override
    {
        reports.emplace_back(uniqueId, items);
    }
    std::vector<std::pair<std::string, Lines>> reports;
};

// Runs nothing; tells its handlers of every name.
struct AnnouncingPerformer final : Game::ITurnPerformer
{
    void Perform(std::string_view name) override
    {
        // Walks a copy of the list, so a handler that adds or removes itself inside OnPerformed
        // does not invalidate the loop.
        for (Game::ITurnHandler* handler : std::vector(handlers))
            handler->OnPerformed(name);
    }
    void AddHandler(Game::ITurnHandler* handler) override { handlers.push_back(handler); }
    void RemoveHandler(Game::ITurnHandler* handler) override { std::erase(handlers, handler); }
    std::vector<Game::ITurnHandler*> handlers;
};

TEST(InapObserverTest, EachMatchingRowOfTheTablesGivesItsLines)
{
    const std::shared_ptr<SettingsContext> settings = Store::Testing::BuiltInStoreSettings();
    // The outer list holds one entry per report and the inner one its lines. So {{}} for
    // Character1 expects one report without lines, {} for Job1.1 expects no report at all, and
    // NoADS expects two separate reports.
    const struct
    {
        const char* name;
        std::vector<Lines> reports;
    } cases[] = {
        {"Coins3", {{"Coins:90000 Balance:500"}}},
        {"Character1", {{}}},
        {"WinnerKit",
         {{"Coins:1200000 Balance:500", "Item:InvestPremium3", "IncreaseIncome Time:5.000000",
           "PrioryPass"}}},
        {"NoADS", {{"Item:NoADS Time: Unlim"}, {"NoAds"}}},
        {"Immortal", {{"Item:Immortal", "Wellfare Restored"}}},
        {"Income4", {{"Item:Income4 Time: Unlim"}}},
        {"Income1", {{"Item:Income1 Time:0.500000"}}},
        {"Rejuvenation2", {{"Years Added:10"}}},
        {"Job1.1", {}},
    };
    // The 500 passed here is the balance that comes back in the lines as "Balance:500"; only the
    // rows that give coins carry it.
    for (const auto& c : cases)
        EXPECT_EQ(InapObserver::Describe(*settings, c.name, 500), c.reports) << c.name;
}

TEST(InapObserverTest, ActionsAreReportedFromAPurchasedReportUntilAFinishedOrFailedOne)
{
    auto performer = std::make_shared<AnnouncingPerformer>();
    auto balance = std::make_shared<Balance>(Coins(7));
    auto reporter = std::make_shared<RecordingReporter>();
    InapObserver observer(Store::Testing::BuiltInStoreSettings(), balance, performer);
    performer->Perform("Coins1");
    // Opens the window for this id. The turn performed before it belongs to no purchase, and the
    // one after it has no reporter to go to.
    observer.OnUpdated(Transaction("t1", "ABCDEFGH", "Coins1", Transaction::State::Purchased));
    performer->Perform("Coins1");
    EXPECT_TRUE(observer.GetUniqueId() == "ABCDEFGH");
    EXPECT_EQ(reporter->reports.size(), 0u) << "without a reporter nothing is reported";

    observer.SetReporter(reporter);
    performer->Perform("Coins1");
    // A second purchased report replaces the id without the first being finished, so Coins2 is
    // reported under IJKLMNOP.
    observer.OnUpdated(Transaction("t2", "IJKLMNOP", "Coins2", Transaction::State::Purchased));
    performer->Perform("Coins2");
    // A transaction that has merely started does not take over: Character1 is still reported under
    // IJKLMNOP, with an empty list of lines.
    observer.OnUpdated(Transaction("", "QRSTUVWX", "Coins3", Transaction::State::Started));
    performer->Perform("Character1");
    // The failed transaction has a different id from the open one, yet it closes the window, so
    // the Coins1 that follows adds no fourth report.
    observer.OnFailed(Transaction("", "YZ012345", "Coins3", Transaction::State::Failed));
    performer->Perform("Coins1");
    const std::vector<std::pair<std::string, Lines>> expected{
        {"ABCDEFGH", {"Coins:10000 Balance:7"}}, {"IJKLMNOP", {"Coins:35000 Balance:7"}}, {"IJKLMNOP", {}}};
    EXPECT_EQ(reporter->reports, expected) << "a failed report forgets the purchase";

    observer.OnUpdated(Transaction("t3", "AAAABBBB", "Coins1", Transaction::State::Purchased));
    // The state is still Purchased here; it is the OnFinished call that ends the reporting.
    observer.OnFinished(Transaction("t3", "AAAABBBB", "Coins1", Transaction::State::Purchased));
    performer->Perform("Coins1");
    EXPECT_EQ(reporter->reports.size(), 3u) << "finished: nothing more";
}

TEST(InapObserverTest, TheObserverLeavesWhatItListensToWhenItGoes)
{
    auto performer = std::make_shared<AnnouncingPerformer>();
    {
        // The constructor registers the observer with the performer and the destructor takes it
        // off again, which the inner scope makes visible. Null settings and balance must be
        // tolerated while no purchase is open.
        InapObserver observer(nullptr, nullptr, performer);
        EXPECT_EQ(performer->handlers.size(), 1u);
        observer.SetPurchaseProcessor(nullptr);
        observer.OnPerformed("Coins1");
    }
    EXPECT_TRUE(performer->handlers.empty());
}

// The tutorial's progress as the trigger watches it.
struct TutorialStub final : TutorialV3::ITutorialContext
{
    bool IsStageFinished(TutorialV3::Stage stage) const override { return progress->IsStageFinished(stage); }
    bool IsStageRunning(TutorialV3::Stage) const override { return false; }
    bool IsActive() const override { return progress->IsActive(); }
    bool IsCompleted() const override { return !progress->IsActive(); }
    bool GetSecondJobFlag() const override { return false; }
    void ClearSecondJobFlag() override {}
    std::shared_ptr<TutorialV3::Progress> GetProgress() const override { return progress; }
    std::shared_ptr<TutorialV3::Progress> progress = std::make_shared<TutorialV3::Progress>();
};

TEST(StoreTutorialTriggerTest, TheIntroductoryOffersStartOnceTheMainTutorialIsOver)
{
    auto calendar = std::make_shared<RemoteCalendar>();
    calendar->OnTimeReceived(10000.0);
    auto timers = std::make_shared<StoreScene::TemporalyItemsManager>(calendar, nullptr);
    auto tutorial = std::make_shared<TutorialStub>();
    const StoreTutorialTrigger trigger(timers, tutorial);
    // A copy of the entries, so the loop below walks a fixed list while SetFinishState changes the
    // progress.
    const std::array<TutorialV3::Progress::Entry, TutorialV3::kStageCount> stages =
        tutorial->progress->GetEntries();
    // With a single stage, finishing the front one would already end the tutorial and the check
    // for an unfinished stage would prove nothing.
    ASSERT_GE(stages.size(), 2u);
    tutorial->progress->SetFinishState(stages.front().stage);
    EXPECT_FALSE(timers->Contains("StarterKit")) << "a stage is still unfinished";
    for (const TutorialV3::Progress::Entry& entry : stages)
        tutorial->progress->SetFinishState(entry.stage);
    for (const StoreTutorialTrigger::Offer& offer : StoreTutorialTrigger::kOffers)
        EXPECT_EQ(timers->GetRemaining(offer.product), offer.seconds) << offer.product;

    // Without a tutorial they start at once; a product with a timer keeps it.
    calendar->OnTimeReceived(10100.0);
    const StoreTutorialTrigger again(timers, nullptr);
    // The timer of 7200 seconds began at 10000 and it is now 10100, which leaves 7100; a restart
    // by the second trigger would show 7200.
    EXPECT_EQ(timers->GetRemaining("StarterKit"), 7100);
    auto fresh = std::make_shared<StoreScene::TemporalyItemsManager>(calendar, nullptr);
    const StoreTutorialTrigger none(fresh, nullptr);
    // A manager without timers gets the full 3600 seconds as soon as the trigger is constructed.
    EXPECT_EQ(fresh->GetRemaining("IncomeKit"), 3600);
}

} // namespace
} // namespace Velmora::FullVersion
