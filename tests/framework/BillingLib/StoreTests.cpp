/*
 * Runs a store's product list and purchase processor against a simulated payment queue whose clock
 * moves only when a test advances it. A request is made, time is advanced, and the answers come
 * back through completions and through a recording handler that keeps both the raw transaction
 * lists and a readable log. The queue keeps its transactions in a folder per test, so stopping and
 * starting again over the same folder stands for a new run of the application. Purchased
 * transactions stay in the queue until they are finished, which several tests rely on.
 */
#include "framework/BillingLib/iOS/Store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/platform/storekit/ManualQueue.h"

namespace BillingLib::Store::iOS
{
namespace
{

using platform::storekit::Outcome;
using State = Transaction::State;

// Keeps two views of the same reports: `lists` has every update whole, even an empty one, while
// `log` has one line per transaction hook. Comparing both shows updates that reach no hook.
struct Recorder final : IPurchaseHandler
{
    // The log is borrowed and must outlive the recorder.
    explicit Recorder(std::vector<std::string>* log_) : log(log_) {}
    using IPurchaseHandler::OnUpdated;
    // Copies the list so that tests can inspect it later, then passes it on to the base version
    // that this override replaces. The using declaration above keeps the base's other overloads
    // from being hidden.
    void OnUpdated(const Transactions& transactions) override
    {
        lists.push_back(transactions);
        IPurchaseHandler::OnUpdated(transactions);
    }
    void OnStarted(const Transaction& t) override { log->push_back("started " + t.product); }
    void OnPurchased(const Transaction& t) override { log->push_back("purchased " + t.product); }
    void OnRestored(const Transaction& t) override { log->push_back("restored " + t.product); }
    void OnFailed(const Transaction& t) override { log->push_back("failed " + t.product); }
    void OnFinished(const Transaction& t) override { log->push_back("finished " + t.product); }

    std::vector<std::string>* log;
    std::vector<Transactions> lists;
};

// Leaves out demo.other, which the queue's catalogue does offer, so tests can check that
// unconfigured products are ignored.
std::shared_ptr<Configuration> MakeConfiguration()
{
    auto configuration = std::make_shared<Configuration>();
    configuration->entries = {{"Coins1", "demo.coins1", 0}, {"NoADS", "demo.noads", 0}};
    return configuration;
}

class BillingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The test's name in the path keeps the tests' stored transactions apart. Clearing the
        // folder first drops whatever an interrupted run left there, which would otherwise be
        // reported as unfinished.
        folder = std::filesystem::path(::testing::TempDir()) /
                 ("billing_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(folder);
        Start();
    }
    void TearDown() override
    {
        // The queue must be gone before the folder it works in is deleted.
        Stop();
        std::filesystem::remove_all(folder);
    }

    // One application run over the folder.
    void Start()
    {
        using namespace platform::storekit;
        // Each run gets a new queue, list and processor, but the folder, `main`, the configuration
        // and the recorder carry over. A test that restarts must therefore clear the log and lists
        // itself.
        queue = std::make_shared<PaymentQueue>(
            CatalogueFromConfiguration(
                {{"Coins1", "demo.coins1"}, {"NoADS", "demo.noads"}, {"Other", "demo.other"}},
                {{"demo.noads", "NonConsumable"}},
                {{"demo.coins1", 0.99}, {"demo.noads", 3.99}, {"demo.other", 1.0}}),
            folder, main, 0.5);
        products = std::make_shared<ProductsList>(configuration, queue);
        processor = std::make_shared<PurchaseProcessor>(configuration, queue, main);
        processor->AddHandler(&recorder);
    }
    void Stop()
    {
        // The handler is taken out while the processor still exists, and the objects then go in
        // the reverse order of their creation. The null check allows Stop() to be called twice in
        // a row.
        if (processor != nullptr)
            processor->RemoveHandler(&recorder);
        processor.reset();
        products.reset();
        queue.reset();
    }
    // Loads the products, lets the answer arrive and looks one up. It throws because the ASSERT
    // macros cannot be used in a function that returns a value; GoogleTest reports the exception
    // as a failure. Don't use the reference after Stop(), which drops the list.
    const Product& Loaded(std::string_view name)
    {
        products->Load(nullptr);
        main->Advance(1.0);
        const Product* product = products->Find(name);
        if (product == nullptr)
            throw std::runtime_error("no product");
        return *product;
    }

    std::filesystem::path folder;
    // Shared by all runs of one test. Answers wait here until Advance() moves the time, which lets
    // tests check the state between a request and its answer.
    std::shared_ptr<platform::storekit::testing::ManualQueue> main =
        std::make_shared<platform::storekit::testing::ManualQueue>();
    std::shared_ptr<Configuration> configuration = MakeConfiguration();
    std::shared_ptr<platform::storekit::PaymentQueue> queue;
    std::shared_ptr<ProductsList> products;
    std::shared_ptr<PurchaseProcessor> processor;
    std::vector<std::string> log;
    Recorder recorder{&log};
};

// While the first load is pending, the second completes at once and starts no request, so the
// count is 1 before time moves and 2 after, with a single OnLoaded. The catalogue offers three
// products but only the two configured ones are kept. Find() takes a name or an identifier.
TEST_F(BillingTest, ProductsLoadOnceAtATimeWithConfiguredProductsAndPrintedPrices)
{
    struct Handler final : IProductsHandler
    {
        void OnLoaded() override { ++loaded; }
        int loaded = 0;
    } handler;
    products->AddHandler(&handler);
    int completions = 0;
    products->Load([&] { ++completions; });
    products->Load([&] { ++completions; });
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(products->GetCount(), 0);
    main->Advance(1.0);
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(handler.loaded, 1);
    ASSERT_EQ(products->GetCount(), 2);
    EXPECT_TRUE(products->IsLoaded());
    EXPECT_EQ(products->Get(0).name, "Coins1");
    const Product* noAds = products->Find("demo.noads");
    ASSERT_NE(noAds, nullptr);
    EXPECT_EQ(noAds->name, "NoADS");
    EXPECT_EQ(noAds->price.text, "$3.99");
    EXPECT_EQ(noAds->price.currency, "USD");
    // A copy, so the product's own price stays as it was. SetValue() prints the text anew: 7.98
    // gives "$7.98", and going back to 3.99 gives the original text.
    Price crossed = noAds->price;
    crossed.SetValue(7.98);
    EXPECT_EQ(crossed.text, "$7.98");
    crossed.SetValue(3.99);
    EXPECT_EQ(crossed.text, noAds->price.text);
    EXPECT_EQ(products->Find("Other"), nullptr);

    // A failed answer keeps what an earlier one gave.
    queue->FailNextProductRequests(1);
    products->Load(nullptr);
    main->Advance(1.0);
    EXPECT_EQ(products->GetCount(), 2);
    EXPECT_EQ(handler.loaded, 1);
    // The handler is a local, while the list lives until TearDown(), so it must be removed here.
    products->RemoveHandler(&handler);
}

TEST_F(BillingTest, AnswerAfterTheListIsGoneTouchesNothing)
{
    bool completed = false;
    products->Load([&] { completed = true; });
    // The list goes while its request is still pending; the queue lives on and the answer arrives
    // during Advance(). The completion is dropped, not called late.
    products.reset();
    main->Advance(1.0);
    EXPECT_FALSE(completed);
}

// The locale sets the decimal sign and the currency's place: 4.99 becomes "4,99", a no-break space
// and the euro sign. A code that is no currency is printed after the plain number, NaN prints as
// zero, and a price with an empty formatter has empty text.
TEST(PriceFormatterTest, FailsSoftOnBadInput)
{
    const PriceFormatter euros("de_DE");
    EXPECT_EQ(euros.Print(4.99, "EUR"), "4,99\u00a0\u20ac");
    EXPECT_EQ(PriceFormatter("en_US").Print(1.5, "X"), "1.50 X");
    EXPECT_EQ(PriceFormatter("en_US").Print(std::numeric_limits<double>::quiet_NaN(), ""), "0.00");
    const Price empty("USD", Price::Formatter(), 2.0);
    EXPECT_EQ(empty.text, "");
}

// The completion runs between the two reports, so it is called before handlers hear of the
// purchase. List 0 is the started report, which has no platform identifier yet; list 1 is the
// purchased one, and its identifier is what Finish() needs to find the transaction.
TEST_F(BillingTest, PurchaseReportsStartedThenPurchasedWithTheCompletionFirst)
{
    const Product& coins = Loaded("Coins1");
    processor->Purchase(coins, [&] { log.push_back("completion"); });
    EXPECT_TRUE(processor->IsBusy());
    main->Advance(1.0);
    EXPECT_EQ(log, (std::vector<std::string>{"started Coins1", "completion", "purchased Coins1"}));
    EXPECT_FALSE(processor->IsBusy());
    ASSERT_EQ(recorder.lists.size(), 2u);
    const Transaction& purchased = recorder.lists[1][0];
    EXPECT_FALSE(purchased.identifier.empty());
    EXPECT_TRUE(recorder.lists[0][0].identifier.empty());
    EXPECT_EQ(purchased.localIdentifier.size(), 8u);

    processor->Finish(purchased);
    EXPECT_EQ(log.back(), "finished Coins1");
    EXPECT_TRUE(queue->GetTransactions().empty());
    // A second finish of the same report, and one without a platform transaction, touch nothing.
    log.clear();
    processor->Finish(purchased);
    processor->Finish(Transaction({}, "Restored", {}, State::Purchased));
    EXPECT_TRUE(log.empty());
}

// Both refused calls run their completion inside the call, before time moves, so a completion
// alone does not mean that anything was bought. The log shows just the first purchase.
TEST_F(BillingTest, BusyProcessorCompletesAtOnceWithoutEffect)
{
    const Product& coins = Loaded("Coins1");
    processor->Purchase(coins, nullptr);
    int refused = 0;
    processor->Purchase(coins, [&] { ++refused; });
    processor->Restore([&] { ++refused; });
    EXPECT_EQ(refused, 2);
    main->Advance(2.0);
    EXPECT_EQ(log, (std::vector<std::string>{"started Coins1", "purchased Coins1"}));
}

// A cancellation reaches handlers as a failure, and a report in two steps still completes only
// once. No pass calls Finish(), so a failed transaction left unfinished does not block the next
// purchase.
TEST_F(BillingTest, FailuresCancellationsAndTwoStepReportsEndThePurchase)
{
    const Product& coins = Loaded("Coins1");
    for (const Outcome outcome : {Outcome::Failed, Outcome::Cancelled, Outcome::TwoStep})
    {
        log.clear();
        queue->ScriptOutcome(outcome);
        int completions = 0;
        processor->Purchase(coins, [&] { ++completions; });
        main->Advance(2.0);
        EXPECT_EQ(completions, 1);
        EXPECT_FALSE(processor->IsBusy());
        EXPECT_EQ(log.back(), outcome == Outcome::TwoStep ? "purchased Coins1" : "failed Coins1");
    }
}

TEST_F(BillingTest, DeferredPurchaseOrNoAnswerDoesNotHoldTheProcessor)
{
    const Product& noAds = Loaded("NoADS");
    queue->ScriptOutcome(Outcome::Deferred);
    int completions = 0;
    processor->Purchase(noAds, [&] { ++completions; });
    main->Advance(2.0);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(processor->IsBusy());
    // The second "started" is the deferred report, which handlers get through the same hook. It
    // ends the purchase, so the later approval arrives with none running.
    EXPECT_EQ(log, (std::vector<std::string>{"started NoADS", "started NoADS"}));
    queue->ResolveDeferred("demo.noads", true);
    main->Advance(1.0);
    EXPECT_EQ(log.back(), "purchased NoADS");

    // An answer that never comes: the processor is free again after its bounded wait.
    queue->SetDelay(1000.0);
    processor->Purchase(noAds, [&] { ++completions; });
    main->Advance(PurchaseProcessor::PurchaseTimeout + 1.0);
    // The count carries over: one completion from the deferred purchase and one from the timeout.
    EXPECT_EQ(completions, 2);
    EXPECT_FALSE(processor->IsBusy());
}

// The three lists are started, purchased and purchased again. Only the local identifier tells the
// two purchased reports apart, so it cannot serve to recognise a transaction already handled.
TEST_F(BillingTest, RepeatedReportsKeepThePlatformIdentifierAndDrawNewLocalOnes)
{
    const Product& coins = Loaded("Coins1");
    queue->ScriptOutcome(Outcome::Repeated);
    processor->Purchase(coins, nullptr);
    main->Advance(3.0);
    ASSERT_EQ(recorder.lists.size(), 3u);
    const Transaction& first = recorder.lists[1][0];
    const Transaction& second = recorder.lists[2][0];
    EXPECT_EQ(first.identifier, second.identifier);
    EXPECT_NE(first.localIdentifier, second.localIdentifier);
    // Finishing either report finishes the one platform transaction.
    processor->Finish(second);
    EXPECT_TRUE(queue->GetTransactions().empty());
    log.clear();
    processor->Finish(first);
    EXPECT_TRUE(log.empty());
}

// Each payment gives two updates, started and purchased, so two payments make four lists. Handlers
// must cope with an empty list.
TEST_F(BillingTest, StorePaymentsReachTheHandlersWithoutAPurchaseRunning)
{
    queue->AddStorePayment("demo.noads");
    queue->AddStorePayment("demo.other");
    main->Advance(2.0);
    EXPECT_EQ(log, (std::vector<std::string>{"started NoADS", "purchased NoADS"}));
    // The unconfigured product's reports were empty lists.
    EXPECT_EQ(recorder.lists.size(), 4u);
}

TEST_F(BillingTest, KillBetweenReportAndFinishReportsTheTransactionAgainNextRun)
{
    const Product& coins = Loaded("Coins1");
    processor->Purchase(coins, nullptr);
    main->Advance(1.0);
    // Copied as a string, because the recorder's lists are cleared before the comparison.
    const std::string identifier = recorder.lists.back()[0].identifier;
    Stop();
    log.clear();
    recorder.lists.clear();

    Start();
    // Reports what the folder still holds at once, without any time passing. The third run below
    // shows that finishing is stored too, as nothing is reported again.
    processor->HandleUnfinishedTransactions();
    ASSERT_EQ(recorder.lists.size(), 1u);
    ASSERT_EQ(recorder.lists[0].size(), 1u);
    EXPECT_EQ(recorder.lists[0][0].identifier, identifier);
    EXPECT_EQ(recorder.lists[0][0].state, State::Purchased);
    processor->Finish(recorder.lists[0][0]);
    Stop();
    recorder.lists.clear();

    Start();
    processor->HandleUnfinishedTransactions();
    EXPECT_TRUE(recorder.lists.empty());
}

TEST_F(BillingTest, RestoreReportsOwnedProductsThenTheNotice)
{
    const Product& noAds = Loaded("NoADS");
    processor->Purchase(noAds, nullptr);
    main->Advance(1.0);
    // Finished first, so what Restore() reports is a product already owned and not a pending
    // transaction.
    processor->Finish(recorder.lists.back()[0]);
    log.clear();
    int completions = 0;
    processor->Restore(
        [&]
        {
            log.push_back("completion");
            ++completions;
        });
    main->Advance(1.0);
    // The last entry has an empty product name: it is the closing notice, which comes after the
    // completion and names no product.
    EXPECT_EQ(log, (std::vector<std::string>{"restored NoADS", "completion", "restored "}));
    EXPECT_EQ(completions, 1);
}

// The remover is added first, so that it runs before the victim in the same round of calls. An
// empty victim log shows that the removal counts at once, for the started report under way as well
// as for the later purchased one.
TEST_F(BillingTest, HandlerRemovedDuringANotificationIsNotCalledAgain)
{
    struct Remover final : IPurchaseHandler
    {
        void OnStarted(const Transaction&) override { processor->RemoveHandler(victim); }
        IPurchaseProcessor* processor = nullptr;
        IPurchaseHandler* victim = nullptr;
    } remover;
    std::vector<std::string> victimLog;
    Recorder victim(&victimLog);
    // Stop() will remove the recorder once more, so removing a handler that is not registered must
    // do no harm.
    processor->RemoveHandler(&recorder);
    remover.processor = processor.get();
    remover.victim = &victim;
    processor->AddHandler(&remover);
    processor->AddHandler(&victim);
    processor->Purchase(Loaded("Coins1"), nullptr);
    main->Advance(2.0);
    EXPECT_TRUE(victimLog.empty());
    processor->RemoveHandler(&remover);
}

// Two entries share "x" and the first one, A, wins. The whole identifier has to match, so "xx"
// gives no value.
TEST(ConfigurationTest, FindsTheFirstEntryByIdentifierAndName)
{
    Configuration configuration;
    configuration.entries = {{"A", "x", 0}, {"B", "x", 0}, {"C", "y", 0}};
    EXPECT_EQ(configuration.FindName("x"), "A");
    EXPECT_EQ(configuration.FindName("xx"), std::nullopt);
    EXPECT_EQ(configuration.FindIdentifier("C"), "y");
}

} // namespace
} // namespace BillingLib::Store::iOS
