/*
 * Tests the store's model against fakes of the clock, the purchase platform and the products list,
 * so each test decides what time it is and what the platform reports. A transaction handed to
 * FakeProcessor::Report goes to the registered handlers, and in the grant tests it runs on through
 * the actions into a permanent premium and a timed one, while State keeps the ids already granted.
 * The queue and the decorators are tested as a chain: a purchase travels down to the platform, and
 * reports and Finish decide what happens to its queued record. Handlers are registered as raw
 * pointers, so tests remove them, or destroy the object that registered itself, before the
 * pointers go stale.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "framework/System/Time.h"
#include "game/Settings/SettingsContext.h"
#include "game/Store/Decorators.h"
#include "game/Store/Grants.h"
#include "game/Store/Premium.h"
#include "game/Store/ProductsLoader.h"
#include "game/Store/State.h"
#include "game/Store/Store.h"
#include "tests/framework/System/ManualScheduler.h"
#include "tests/game/Store/StoreSettings.h"

namespace Velmora::Store
{
namespace
{

using Testing::BuiltInStoreSettings;

using BillingLib::Store::Product;
using TransactionState = BillingLib::Store::Transaction::State;

// One unit is one second, so conversions change nothing except that FromSeconds drops the
// fraction. Tests write to now directly; starting at 1000 makes the expected ends easy to read,
// such as 1000 + 1800 for half an hour.
struct FakeTime final : QethGames::System::ITime
{
    double ToSeconds(unsigned long long units) override { return static_cast<double>(units); }
    unsigned long long FromSeconds(double seconds) override
    {
        return static_cast<unsigned long long>(seconds);
    }
    double Now() override { return now; }
    double now = 1000.0;
};

// Records who sent each change as well as the name, so a test can tell a combined premium's notice
// from that of one of its parts. The name is copied because a string_view need not outlive the
// call.
struct Changes final : IPremiumHandler
{
    void OnStatusChanged(const IPremium& premium, std::string_view name) override
    {
        seen.emplace_back(&premium, std::string(name));
    }
    std::vector<std::pair<const IPremium*, std::string>> seen;
};

// A processor that accepts or refuses purchases and hands reports to its handlers.
struct FakeProcessor final : BillingLib::Store::IPurchaseProcessor
{
    // The completion runs only on a refusal, when busy is set. An accepted purchase drops it, and
    // the test plays the outcome later through Report.
    void Purchase(const Product& product, const std::function<void()>& completion) override
    {
        purchased.push_back(product.name);
        if (busy && completion)
            completion();
    }
    void Restore(const std::function<void()>& completion) override
    {
        if (completion)
            completion();
    }
    void HandleUnfinishedTransactions() override {}
    void Finish(const BillingLib::Store::Transaction& transaction) override
    {
        finished.push_back(transaction.product);
    }
    void AddHandler(BillingLib::Store::IPurchaseHandler* handler) override { handlers.push_back(handler); }
    void RemoveHandler(BillingLib::Store::IPurchaseHandler* handler) override
    {
        std::erase(handlers, handler);
    }
    void Report(const BillingLib::Store::Transaction& transaction)
    {
        // Walks a copy of the list, because a handler that removes itself inside OnUpdated would
        // otherwise invalidate the iteration.
        for (BillingLib::Store::IPurchaseHandler* handler : std::vector(handlers))
            handler->OnUpdated(BillingLib::Store::Transactions{transaction});
    }

    bool busy = false;
    std::vector<std::string> purchased;
    std::vector<std::string> finished;
    // Not owned. A handler has to be removed before it is destroyed, or the next Report calls
    // through a dangling pointer.
    std::vector<BillingLib::Store::IPurchaseHandler*> handlers;
};

// The fixed price of 1.99 USD is what the decorator test later reads back from the queued record.
Product MakeProduct(std::string name)
{
    return Product("demo." + name, name, name, "", BillingLib::Store::Price("USD", {}, 1.99));
}

// Calls that leave out the id share "T1". Grants are remembered by id, so a test that expects
// several grants from one State has to pass different ids.
BillingLib::Store::Transaction Report(std::string product, TransactionState state, std::string id = "T1")
{
    return BillingLib::Store::Transaction(std::move(id), "L", std::move(product), state);
}

// ---- Queue ----------------------------------------------------------------------------------------

TEST(QueueTest, KeepsOneRecordPerProductInNameOrderAndTellsItsHandlers)
{
    // Each callback looks the product up in the queue while it is being told, and " seen" marks
    // that a record was found at that moment. This pins down when the notice is sent, not just
    // that it is sent.
    struct Handler final : IQueueHandler
    {
        explicit Handler(Queue* queue_) : queue(queue_) {}
        void OnAdded(const std::shared_ptr<Transaction>& transaction) override
        {
            events.push_back("added " + transaction->productName +
                             (queue->Find(transaction->productName) ? " seen" : ""));
        }
        void OnRemoved(const std::shared_ptr<Transaction>& transaction) override
        {
            events.push_back("removed " + transaction->productName +
                             (queue->Find(transaction->productName) ? " seen" : ""));
        }
        Queue* queue;
        std::vector<std::string> events;
    };
    Queue queue;
    Handler handler(&queue);
    queue.AddHandler(&handler);
    // The products are added out of name order on purpose, so the sorted result below cannot come
    // from insertion order.
    queue.Add(Transaction("OfferDouble1", "1"));
    queue.Add(Transaction("Offer2", "1"));
    queue.Add(Transaction("Offer1", "1"));
    // A second add of the same product replaces the record: its game id goes from 1 to 7 and the
    // queue still holds three records.
    queue.Add(Transaction("Offer2", "7"));
    std::vector<std::string> order;
    for (const auto& record : queue.GetTransactions())
        order.push_back(record->productName + ":" + record->gameId);
    EXPECT_EQ(order, (std::vector<std::string>{"Offer1:1", "Offer2:7", "OfferDouble1:1"}));
    // "Offer" is only a prefix of the queued names, so nothing is removed and no event appears for
    // it.
    queue.Remove("Offer");
    queue.Remove("Offer2");
    EXPECT_EQ(queue.Find("Offer2"), nullptr);
    // A first add is told without " seen", so the notice comes before the record is in the queue.
    // The repeated Offer2 still finds the old record and produces no removal event. The real
    // removal is told once the record is gone.
    EXPECT_EQ(handler.events, (std::vector<std::string>{"added OfferDouble1", "added Offer2", "added Offer1",
                                                        "added Offer2 seen", "removed Offer2"}));
    queue.RemoveHandler(&handler);
}

// ---- Store record ---------------------------------------------------------------------------------

kiln::ValueMap SavedTransaction(std::initializer_list<std::pair<std::string, kiln::Value>> entries)
{
    kiln::ValueMap map;
    for (const auto& [key, value] : entries)
        map[key] = value;
    return map;
}

TEST(StoreStateTest, RoundTripsWhatTheGameWrites)
{
    State state;
    state.nonConsumableItems = {"NoADS", "PlayerKit"};
    // An unlimited subscription has an infinite end, which the document stores as the largest
    // finite double, as checked below.
    state.subscriptions = {{"AdsDisablerSubscription", std::numeric_limits<double>::infinity()},
                           {"IncomeSubscription", 4600.0}};
    state.transactions = {Transaction("Coins1", "", "USD", {}, 0.99),
                          Transaction("Offer1", "3", "EUR", {}, 2.0)};
    // The identifier is set here only to show that it is lost: the transaction read back has an
    // empty one.
    state.transactions[0].identifier = "not saved";
    state.granted.Add("A");
    state.performed.Add("B");
    kiln::ValueMap document;
    state.Save(document);
    // An empty game id is left out of the document rather than written as an empty string.
    EXPECT_FALSE(document.at("Transactions").asValueVector()[0].asValueMap().contains("GameID"));
    EXPECT_EQ(document.at("Subscriptions").asValueMap().at("AdsDisablerSubscription").asDouble(),
              std::numeric_limits<double>::max());

    // Starts at -1 so that the zero expected below proves Load writes the count even when nothing
    // is skipped.
    int skipped = -1;
    const std::shared_ptr<State> read = State::Load(document, &skipped);
    EXPECT_EQ(skipped, 0);
    EXPECT_EQ(read->nonConsumableItems, state.nonConsumableItems);
    ASSERT_EQ(read->subscriptions.size(), 2u);
    EXPECT_EQ(read->subscriptions[1], std::make_pair(std::string("IncomeSubscription"), 4600.0));
    ASSERT_EQ(read->transactions.size(), 2u);
    EXPECT_EQ(read->transactions[1].gameId, "3");
    EXPECT_EQ(read->transactions[0].identifier, "");
    EXPECT_TRUE(read->granted.Contains("A"));
    EXPECT_TRUE(read->performed.Contains("B"));
    // Granted and performed ids are separate sets; an id in one must not show up in the other
    // after loading.
    EXPECT_FALSE(read->granted.Contains("B"));

    // Saving an empty state into the document that was just filled must also erase the old keys,
    // otherwise entries that no longer exist would come back on the next load.
    State empty;
    empty.Save(document);
    EXPECT_TRUE(document.empty());
}

TEST(StoreStateTest, ABadEntryIsSkippedAndTheRestKept)
{
    // A boolean price is accepted as a number, so this entry is kept with a price of 1.0.
    const kiln::ValueMap good =
        SavedTransaction({{"ProductName", kiln::Value("Coins2")}, {"Price", kiln::Value(true)}});
    // Only the first and fifth entries survive. A missing product name, a numeric game id, a text
    // price or an entry that is not a map loses the transaction, whereas properties of the wrong
    // kind do not.
    kiln::ValueVector transactions{
        kiln::Value(good),
        kiln::Value(SavedTransaction({{"Price", kiln::Value(1.0)}})),
        kiln::Value(SavedTransaction({{"ProductName", kiln::Value("Coins3")}, {"GameID", kiln::Value(4)}})),
        kiln::Value(SavedTransaction({{"ProductName", kiln::Value("Coins4")}, {"Price", kiln::Value("x")}})),
        kiln::Value(
            SavedTransaction({{"ProductName", kiln::Value("Coins5")}, {"Properties", kiln::Value(3)}})),
        kiln::Value("text"),
    };
    kiln::ValueMap document{
        {"NonConsumableItems", kiln::Value(kiln::ValueVector{kiln::Value("NoADS"), kiln::Value(5)})},
        {"Subscriptions", kiln::Value(kiln::ValueMap{{"IncomeSubscription", kiln::Value(9.0)},
                                                     {"WelfareSubscription", kiln::Value("soon")}})},
        {"Transactions", kiln::Value(transactions)},
        {"GrantedTransactions", kiln::Value(kiln::ValueMap{})},
    };
    int skipped = 0;
    const std::shared_ptr<State> state = State::Load(document, &skipped);
    // Six of the seven are dropped entries: one item name, one subscription and four transactions.
    // The seventh is a value of the wrong kind whose loss costs no transaction.
    EXPECT_EQ(skipped, 7);
    EXPECT_EQ(state->nonConsumableItems, std::vector<std::string>{"NoADS"});
    ASSERT_EQ(state->subscriptions.size(), 1u);
    ASSERT_EQ(state->transactions.size(), 2u);
    EXPECT_EQ(state->transactions[0].price, 1.0);
    EXPECT_EQ(state->transactions[1].productName, "Coins5");

    // A list of the wrong kind loses only that list.
    const std::shared_ptr<State> wrongKind =
        State::Load({{"Subscriptions", kiln::Value(kiln::ValueVector{})},
                     {"NonConsumableItems", kiln::Value(kiln::ValueVector{kiln::Value("Immortal")})}});
    EXPECT_TRUE(wrongKind->subscriptions.empty());
    EXPECT_EQ(wrongKind->nonConsumableItems, std::vector<std::string>{"Immortal"});
}

TEST(StoreStateTest, TransactionIdsAreBounded)
{
    TransactionIds ids;
    // Three ids more than the bound push out the three oldest, T0 to T2, which leaves T3 as the
    // oldest one kept.
    for (std::size_t i = 0; i < TransactionIds::Bound + 3; ++i)
        ids.Add("T" + std::to_string(i));
    // An empty id must be ignored. If it were stored, it would take a place and push out T3 as
    // well.
    ids.Add("");
    EXPECT_EQ(ids.Get().size(), TransactionIds::Bound);
    EXPECT_FALSE(ids.Contains("T0"));
    EXPECT_TRUE(ids.Contains("T3"));
    EXPECT_FALSE(ids.Contains(""));
}

// ---- Premium --------------------------------------------------------------------------------------

TEST(PremiumTest, NonConsumableTellsNewNamesOnceAndCombinedHidesWhatTheOtherHas)
{
    auto scheduler = std::make_shared<QethGames::System::Testing::ManualScheduler>();
    auto time = std::make_shared<FakeTime>();
    auto owned = std::make_shared<NonConsumablePremium>(std::vector<std::string>{"NoADS", "NoADS"});
    // An end of 5000 lies ahead of the fake clock's 1000, so IncomeSubscription is active from the
    // start.
    auto timed = std::make_shared<SubscriptionPremium>(
        scheduler, time, std::vector<std::pair<std::string, double>>{{"IncomeSubscription", 5000.0}});
    CombinedPremium combined(owned, timed);
    Changes ownedChanges;
    Changes combinedChanges;
    owned->AddHandler(&ownedChanges);
    combined.AddHandler(&combinedChanges);

    // NoADS is already owned, so adding it tells nobody. Immortal and IncomeSubscription are new
    // to this premium, which makes the two changes expected below.
    owned->Add("NoADS");
    owned->Add("Immortal");
    owned->Add("IncomeSubscription");
    EXPECT_EQ(ownedChanges.seen.size(), 2u);
    EXPECT_EQ(ownedChanges.seen[0].first, owned.get());
    ASSERT_EQ(combinedChanges.seen.size(), 1u) << "the subscription already had IncomeSubscription";
    // The combined premium names itself as the sender, not the part in which the change happened.
    EXPECT_EQ(combinedChanges.seen[0],
              std::make_pair(static_cast<const IPremium*>(&combined), std::string("Immortal")));
    EXPECT_TRUE(combined.IsActive("Immortal"));
    EXPECT_FALSE(combined.IsActive("HealthSubscription"));
    // Locals are destroyed in reverse order, so these handlers go before the premiums that point
    // to them and have to be removed first.
    owned->RemoveHandler(&ownedChanges);
    combined.RemoveHandler(&combinedChanges);
}

TEST(PremiumTest, SubscriptionsExtendFromTheLaterOfNowAndTheirEndAndRunOut)
{
    auto scheduler = std::make_shared<QethGames::System::Testing::ManualScheduler>();
    auto time = std::make_shared<FakeTime>();
    // With a name given twice, the later end of 9e9 does not count: the subscription starts out as
    // expired, its end of 500 being before the clock's 1000.
    SubscriptionPremium timed(scheduler, time, {{"Income1", 500.0}, {"Income1", 9e9}});
    Changes changes;
    timed.AddHandler(&changes);
    EXPECT_FALSE(timed.IsActive("Income1"));
    // Durations are in hours. The old end has passed, so half an hour counts from now: 1000 + 1800
    // = 2800.
    timed.Add("Income1", 0.5);
    EXPECT_DOUBLE_EQ(timed.GetEnd("Income1"), 1000.0 + 1800.0);
    // The subscription is still running, so the hour is added to its end, 2800 + 3600 = 6400, and
    // bought time is not lost. Extending an active name sends no notice.
    timed.Add("Income1", 1.0);
    EXPECT_DOUBLE_EQ(timed.GetEnd("Income1"), 1000.0 + 1800.0 + 3600.0);
    // NaN and negative hours are ignored and leave the end at 6400.
    timed.Add("Income1", std::numeric_limits<double>::quiet_NaN());
    timed.Add("Income1", -2.0);
    EXPECT_DOUBLE_EQ(timed.GetEnd("Income1"), 6400.0);
    timed.Add("AdsDisablerSubscription", ForEver);
    EXPECT_TRUE(std::isinf(timed.GetEnd("AdsDisablerSubscription")));
    // GetEnd reports a real infinity, but GetEnds gives the largest finite double, the same value
    // that the saved record carries.
    EXPECT_EQ(timed.GetEnds()[0].second, std::numeric_limits<double>::max());
    ASSERT_EQ(changes.seen.size(), 2u);

    // The clock and the scheduler are independent fakes, so both have to move. The end lies 5400
    // seconds after the start, and both steps go just beyond it.
    time->now = 6401.0;
    scheduler->Advance(5401.1);
    EXPECT_FALSE(timed.IsActive("Income1"));
    ASSERT_EQ(changes.seen.size(), 3u) << "the end is told";
    EXPECT_EQ(changes.seen[2].second, "Income1");
    EXPECT_TRUE(timed.IsActive("AdsDisablerSubscription"));
    timed.RemoveHandler(&changes);
}

// ---- Grants ---------------------------------------------------------------------------------------

class GrantsTest : public ::testing::Test
{
protected:
    // Members are initialised in the order of their declaration, so handler has to stay last: it
    // is built from the others. It registers itself with processor, which is how processor->Report
    // reaches it. The timed premium gets no scheduler, as the tests here do not move the clock.
    GrantsTest()
        : settings(BuiltInStoreSettings()), owned(std::make_shared<NonConsumablePremium>()),
          timed(std::make_shared<SubscriptionPremium>(nullptr, time,
                                                      std::vector<std::pair<std::string, double>>{})),
          handler(processor, CreateActions(settings, owned, timed), state)
    {
    }

    std::shared_ptr<FakeTime> time = std::make_shared<FakeTime>();
    std::shared_ptr<SettingsContext> settings;
    std::shared_ptr<NonConsumablePremium> owned;
    std::shared_ptr<SubscriptionPremium> timed;
    std::shared_ptr<FakeProcessor> processor = std::make_shared<FakeProcessor>();
    std::shared_ptr<State> state = std::make_shared<State>();
    PurchaseHandler handler;
};

TEST_F(GrantsTest, EachProductGrantsWhatItCarries)
{
    const double inf = std::numeric_limits<double>::infinity();
    // owns lists the names held for good and hours the limited time under each name, with infinity
    // for no end. Income3 gives 48 hours under both the subscription's name and its own. WinnerKit
    // appears in both, since it is owned for good and also runs for 5 hours.
    struct Case
    {
        const char* product;
        std::set<std::string> owns;
        std::map<std::string, double> hours;
    };
    const std::vector<Case> cases = {
        {"Income1", {}, {{"IncomeSubscription", 0.5}, {"Income1", 0.5}}},
        {"Income3", {}, {{"IncomeSubscription", 48}, {"Income3", 48}}},
        {"Income4", {"IncomeSubscription", "Income4"}, {}},
        {"Welfare2", {}, {{"WelfareSubscription", 5}, {"Welfare2", 5}}},
        {"Investpremium8", {"HealthSubscription", "Investpremium8"}, {}},
        {"Investpremium9", {"HappinessSubscription", "Investpremium9"}, {}},
        {"StarterKit", {"StarterKit"}, {{"AdsDisablerSubscription", inf}}},
        {"WinnerKit",
         {"WinnerKit"},
         {{"IncomeSubscription", 5}, {"WinnerKit", 5}, {"AdsPriorityPassSubscription", inf}}},
        {"CoinsKit1", {}, {}},
        {"WelfareKit", {}, {{"WelfareSubscription", 48}, {"WelfareKit", 48}}},
        {"NoADS", {"NoADS"}, {{"AdsDisablerSubscription", inf}}},
        {"PriorityPass",
         {"PriorityPass"},
         {{"AdsDisablerSubscription", inf}, {"AdsPriorityPassSubscription", inf}}},
        {"Offer2", {}, {}},
        {"Offer3",
         {"Offer3"},
         {{"IncomeSubscription", 48}, {"Offer3", 48}, {"AdsDisablerSubscription", inf}}},
        {"Offer5", {"Offer5"}, {}},
        {"Character2", {"Character2"}, {}},
        {"VipSlot", {"VipSlot"}, {}},
        {"SpeedUpTime", {"SpeedUpTime"}, {}},
        {"Immortal", {"Immortal"}, {}},
        {"Coins1", {}, {}},
    };
    int id = 0;
    for (const Case& c : cases)
    {
        // Each case gets fresh premiums so that grants do not add up, but the State is shared.
        // That is why the ids count up as G1, G2 and so on: a repeated id would be taken as
        // already granted.
        owned = std::make_shared<NonConsumablePremium>();
        timed = std::make_shared<SubscriptionPremium>(nullptr, time,
                                                      std::vector<std::pair<std::string, double>>{});
        PurchaseHandler grants(nullptr, CreateActions(settings, owned, timed), state);
        grants.OnUpdated(Report(c.product, TransactionState::Purchased, "G" + std::to_string(++id)));
        EXPECT_EQ(owned->GetNames(), c.owns) << c.product;
        std::map<std::string, double> hours;
        // Turns ends back into hours, so Income1 gives (2800 - 1000) / 3600 = 0.5. The largest
        // double stands for no end and is mapped to infinity before the comparison.
        for (const auto& [name, end] : timed->GetEnds())
            hours[name] = end >= std::numeric_limits<double>::max() ? inf : (end - time->now) / 3600.0;
        EXPECT_EQ(hours, c.hours) << c.product;
    }
}

TEST_F(GrantsTest, ATransactionGrantsOnceAndARestoreGivesNoLimitedTime)
{
    // Three reports with the same id add 5 hours once, whether purchased or restored. A new id, B,
    // adds another 5 on top.
    processor->Report(Report("Income2", TransactionState::Purchased, "A"));
    processor->Report(Report("Income2", TransactionState::Purchased, "A"));
    processor->Report(Report("Income2", TransactionState::Restored, "A"));
    EXPECT_DOUBLE_EQ(timed->GetEnd("Income2"), time->now + 5 * 3600.0);
    processor->Report(Report("Income2", TransactionState::Purchased, "B"));
    EXPECT_DOUBLE_EQ(timed->GetEnd("Income2"), time->now + 10 * 3600.0);

    // A restore brings back what has no end, here the kit itself and the priority pass, but not
    // the kit's 5 hours.
    processor->Report(Report("WinnerKit", TransactionState::Restored, "C"));
    EXPECT_TRUE(owned->IsActive("WinnerKit"));
    EXPECT_TRUE(timed->IsActive("AdsPriorityPassSubscription"));
    EXPECT_FALSE(timed->IsActive("WinnerKit")) << "no limited time from a restore";
    processor->Report(Report("Income2", TransactionState::Failed, "D"));
    processor->Report(Report("", TransactionState::Purchased, ""));
    // A restored transaction is remembered as granted, while a failed one leaves no id behind.
    EXPECT_TRUE(state->granted.Contains("C"));
    EXPECT_FALSE(state->granted.Contains("D"));
}

TEST_F(GrantsTest, TheCatalogueKnowsBoughtItemsAdRemovalAndThePass)
{
    // The catalogue listens to the processor by itself, so the report below updates it without a
    // call from the test.
    PremiumItemsCatalog catalogue(processor, settings);
    EXPECT_FALSE(catalogue.IsPurchased("InvestPremium7"));
    processor->Report(Report("PlayerKit", TransactionState::Purchased));
    // A kit unlocks the items it contains: the question is about InvestPremium7, although the
    // product bought was PlayerKit.
    EXPECT_TRUE(catalogue.IsPurchased("InvestPremium7"));
    EXPECT_TRUE(catalogue.adRemoval);
    EXPECT_FALSE(catalogue.priorityPass);
    // Purchases can also be added by name, without any report. The empty name must do no harm.
    catalogue.AddPurchases({"WinnerKit", ""});
    EXPECT_TRUE(catalogue.IsPurchased("InvestPremium3"));
    EXPECT_TRUE(catalogue.priorityPass);
    EXPECT_FALSE(catalogue.IsPurchased("Coins1"));

    // Without a processor the catalogue still works and is filled by hand only.
    PremiumItemsCatalog noAds(nullptr, settings);
    noAds.AddPurchase("NoADS");
    EXPECT_TRUE(noAds.adRemoval);
    EXPECT_FALSE(noAds.priorityPass);
}

// ---- Decorators -----------------------------------------------------------------------------------

TEST(DecoratorsTest, APurchaseIsQueuedOnceAcceptedAndLeavesTheQueueWhenFinished)
{
    auto platform = std::make_shared<FakeProcessor>();
    auto queue = std::make_shared<Queue>();
    // Both decorators wrap the same platform and share one queue: a call goes from game to remover
    // to platform. The outer one adds records and the inner one removes them.
    auto remover = std::make_shared<PurchaseProcessorQueueRemoveDecorator>(queue, platform);
    auto game = std::make_unique<PurchaseProcessorQueueAddDecorator>("7", queue, remover);

    int completions = 0;
    // A busy platform runs the completion during the call, and that is what marks the purchase as
    // refused. The caller still gets its completion exactly once.
    platform->busy = true;
    game->Purchase(MakeProduct("Coins1"), [&] { ++completions; });
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(queue->GetSize(), 0u) << "a refused purchase is not queued";

    platform->busy = false;
    game->Purchase(MakeProduct("Coins1"), nullptr);
    // Keeps shared ownership of the record, so the checks below see the identifier being written
    // into the very object that the queue holds.
    const std::shared_ptr<Transaction> record = queue->Find("Coins1");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->gameId, "7");
    EXPECT_EQ(record->currencyCode, "USD");
    EXPECT_DOUBLE_EQ(record->price, 1.99);

    // A failed report must not write its id into the record; only the purchased one does.
    platform->Report(Report("Coins1", TransactionState::Failed));
    EXPECT_EQ(record->identifier, "");
    platform->Report(Report("Coins1", TransactionState::Purchased, "P9"));
    EXPECT_EQ(record->identifier, "P9");
    game->Finish(Report("Coins1", TransactionState::Purchased, "P9"));
    EXPECT_EQ(platform->finished, std::vector<std::string>{"Coins1"});
    EXPECT_EQ(queue->Find("Coins1"), nullptr);
    // The platform outlives both decorators, so they have to unregister as they are destroyed, or
    // it would be left calling freed objects.
    game.reset();
    remover.reset();
    EXPECT_TRUE(platform->handlers.empty());
}

// ---- Products loader ------------------------------------------------------------------------------

struct FakeProducts final : BillingLib::Store::IProductsList
{
    int GetCount() const override { return 0; }
    // The list is empty, so no index is valid.
    const Product& Get(int) const override { throw std::out_of_range("none"); }
    bool IsLoaded() const override { return loaded; }
    // Only counts the request and drops the callback. A test delivers the answer itself by calling
    // the loader's OnLoaded.
    void Load(std::function<void()>) override { ++requests; }
    void AddHandler(BillingLib::Store::IProductsHandler* handler) override { handlers.push_back(handler); }
    void RemoveHandler(BillingLib::Store::IProductsHandler* handler) override
    {
        std::erase(handlers, handler);
    }

    bool loaded = false;
    int requests = 0;
    std::vector<BillingLib::Store::IProductsHandler*> handlers;
};

TEST(ProductsLoaderTest, RetriesOnItsIntervalUntilTheFirstSuccess)
{
    auto scheduler = std::make_shared<QethGames::System::Testing::ManualScheduler>();
    auto products = std::make_shared<FakeProducts>();
    ProductsLoader loader(scheduler, 30.0f, nullptr, products);
    // The loader asks once on construction, without waiting for the first interval.
    EXPECT_EQ(products->requests, 1);
    scheduler->Advance(29.0);
    EXPECT_EQ(products->requests, 1);
    // This reaches 30.5 seconds and triggers the second request. Resuming the application then
    // asks at once, without waiting for the next interval, which makes three.
    scheduler->Advance(1.5);
    loader.OnResumeApplication();
    EXPECT_EQ(products->requests, 3);
    products->loaded = true;
    // Success ends the retries for good: the loader leaves the list's handlers, and neither more
    // time nor another resume asks again.
    loader.OnLoaded();
    EXPECT_FALSE(loader.IsWaiting());
    EXPECT_TRUE(products->handlers.empty());
    scheduler->Advance(100.0);
    loader.OnResumeApplication();
    EXPECT_EQ(products->requests, 3);

    // If the list is already loaded, a new loader neither waits nor sends a request, so the count
    // stays at 3.
    ProductsLoader idle(scheduler, 30.0f, nullptr, products);
    EXPECT_FALSE(idle.IsWaiting());
    EXPECT_EQ(products->requests, 3);
}

} // namespace
} // namespace Velmora::Store
