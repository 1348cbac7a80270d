/*
 * Runs the composed store through purchases, restores and restarts. Start builds a context on a
 * folder, and Stop drops it while the record and the folder stay, so a Stop followed by a Start
 * acts as a restart of the application. Nothing waits in real time: answers arrive when a test
 * advances the manual scheduler. Reported transactions collect in Finisher until SaveAndFinish
 * saves the record and then finishes them, and leaving that step out plays an application killed
 * in between.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/System/Time.h"
#include "game/Application/ApplicationContext.h"
#include "game/Settings/SettingsContext.h"
#include "game/Storage/Storage.h"
#include "game/Store/ApplicationContext.h"
#include "game/Store/Premium.h"
#include "game/Store/State.h"
#include "platform/storekit/PaymentQueue.h"
#include "tests/framework/System/ManualScheduler.h"
#include "tests/game/RefusedService.h"
#include "tests/game/Store/StoreSettings.h"

namespace Velmora::Store
{
namespace
{

using Testing::BuiltInStoreSettings;

using TransactionState = BillingLib::Store::Transaction::State;

// The first map goes from product name to store identifier, while the types and prices are keyed
// by that identifier. "Broken" holds a number where an identifier is expected and must be dropped,
// which is why the tests count two products out of three. Income2 has no entry among the types.
kiln::ValueMap Info()
{
    return {
        {"InAppPurchases", kiln::Value(kiln::ValueMap{{"Income2", kiln::Value("demo.income2")},
                                                      {"PlayerKit", kiln::Value("demo.playerkit")},
                                                      {"Broken", kiln::Value(3)}})},
        {"InAppPurchasesTypes",
         kiln::Value(kiln::ValueMap{{"demo.playerkit", kiln::Value("NonConsumable")}})},
        {"InAppPurchasesPricesInUSD", kiln::Value(kiln::ValueMap{{"demo.income2", kiln::Value(2.99)},
                                                                 {"demo.playerkit", kiln::Value(7.99)}})},
    };
}

// The application's handler as the composition has it: finishes every completed report after saving.
struct Finisher final : BillingLib::Store::IPurchaseHandler
{
    using BillingLib::Store::IPurchaseHandler::OnUpdated;
    // Ignores the start of a purchase and records any later state. The transaction is copied into
    // `later` and not finished here, so that a save can come first.
    void OnUpdated(const BillingLib::Store::Transaction& transaction) override
    {
        if (transaction.state == TransactionState::Started)
            return;
        reports.push_back(transaction.product);
        if (finish)
            later.push_back(transaction);
    }
    bool finish = true;
    std::vector<std::string> reports;
    BillingLib::Store::Transactions later;
};

class StoreCompositionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each test gets a folder named after itself, and leftovers of an earlier run are wiped,
        // because the receipts in it would change what the store reports.
        folder = std::filesystem::path(::testing::TempDir()) /
                 ("store_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(folder);
        services->scheduler = scheduler;
    }
    void TearDown() override
    {
        // The context goes before the folder it was started on is deleted.
        Stop();
        std::filesystem::remove_all(folder);
    }

    void Start(const std::filesystem::path& where)
    {
        context = std::make_shared<ApplicationContext>(services, nullptr, record,
                                                       MakePlatform(Info(), where, scheduler));
        context->purchaseProcessor->AddHandler(&finisher);
        // Lets the work scheduled during construction run, so the product list is filled by the
        // time Start returns.
        scheduler->Advance(1.0);
    }
    // Removes the handler while the processor still exists, since it was registered as a raw
    // pointer. The null check allows a second call, as happens when a test stops the store itself
    // and TearDown follows.
    void Stop()
    {
        if (context != nullptr)
            context->purchaseProcessor->RemoveHandler(&finisher);
        context.reset();
    }
    // Saves, then finishes what was reported, as the application's handler does.
    void SaveAndFinish()
    {
        (void)Storage::MakeDocument(*record);
        // The list is swapped out before the loop, so a report arriving during Finish lands in a
        // fresh list and does not invalidate the iteration.
        for (const BillingLib::Store::Transaction& transaction : std::exchange(finisher.later, {}))
            context->purchaseProcessor->Finish(transaction);
    }
    // Hours of income premium left, or 0 when no end is set. An end 18000 seconds from now gives
    // 5.0; the tolerance of 0.01 used by the tests is 36 seconds.
    double IncomeHours() const
    {
        const double end = context->subscriptionPremium->GetEnd("Income2");
        return end == 0.0 ? 0.0 : (end - QethGames::System::DefaultTime().Now()) / 3600.0;
    }

    std::filesystem::path folder;
    std::shared_ptr<QethGames::System::Testing::ManualScheduler> scheduler =
        std::make_shared<QethGames::System::Testing::ManualScheduler>();
    std::shared_ptr<Velmora::ApplicationContext> services =
        std::make_shared<Velmora::ApplicationContext>(BuiltInStoreSettings(), nullptr);
    // Plays the save file: it outlives each context, and a test replaces it to get a fresh save.
    std::shared_ptr<Storage::KeptRecord> record = std::make_shared<Storage::KeptRecord>();
    std::shared_ptr<ApplicationContext> context;
    Finisher finisher;
};

TEST_F(StoreCompositionTest, TheStoreRefusesMissingScenesOrServicesByName)
{
    // The null pointers are typed so that each picks a different constructor; a bare nullptr would
    // not say which service is meant.
    const struct
    {
        std::function<void()> build;
        const char* service;
    } cases[] = {
        {[this] { (void)ApplicationContext(std::shared_ptr<SceneContext>(), record, Platform{}); },
         "scene context"},
        {[this] {
             (void)ApplicationContext(std::shared_ptr<Velmora::ApplicationContext>(), nullptr, record,
                                      Platform{});
         },
         "application services"},
    };
    for (const auto& c : cases)
        Velmora::Testing::ExpectRefused(c.build, "Store", c.service);
}

TEST_F(StoreCompositionTest, ConfiguredProductsLoadWithPrices)
{
    Start(folder);
    ASSERT_EQ(context->productsList->GetCount(), 2);
    const BillingLib::Store::Product* kit = context->productsList->Find("PlayerKit");
    ASSERT_NE(kit, nullptr);
    EXPECT_EQ(kit->price.text, "$7.99");
    EXPECT_EQ(ReadConfiguration(Info())->entries.size(), 2u);
    // An empty dictionary still gives a configuration object, just without entries.
    EXPECT_TRUE(ReadConfiguration({})->entries.empty());
}

TEST_F(StoreCompositionTest, APurchaseKilledBeforeItsFinishIsGrantedOnceAfterTheRestart)
{
    Start(folder);
    GameContext game(context, "G1");
    game.purchaseProcessor->Purchase(*context->productsList->Find("Income2"), nullptr);
    // The pending record exists, with the game's id, before the scheduler has delivered the
    // answer.
    EXPECT_EQ(context->queue->Find("Income2")->gameId, "G1");
    scheduler->Advance(1.0);
    EXPECT_NEAR(IncomeHours(), 5.0, 0.01);
    EXPECT_FALSE(context->queue->Find("Income2")->identifier.empty());
    (void)Storage::MakeDocument(*record); // saved, then killed before the finish
    // Dropping the queued transactions means Finish is never called for them. `reports` is kept,
    // so it goes on counting across the restarts.
    finisher.later.clear();
    Stop();

    Start(folder);
    ASSERT_NE(context->queue->Find("Income2"), nullptr) << "the pending record came back from the save";
    context->purchaseProcessor->HandleUnfinishedTransactions();
    // The unfinished transaction is reported again after the restart, hence the name twice. The
    // income must stay at 5 hours, not grow to 10, so a repeated report may not grant again.
    EXPECT_EQ(finisher.reports, (std::vector<std::string>{"Income2", "Income2"}));
    EXPECT_NEAR(IncomeHours(), 5.0, 0.01) << "granted once";
    SaveAndFinish();
    EXPECT_EQ(context->queue->Find("Income2"), nullptr);
    Stop();

    Start(folder);
    context->purchaseProcessor->HandleUnfinishedTransactions();
    EXPECT_EQ(finisher.reports.size(), 2u) << "nothing is left unfinished";
    EXPECT_NEAR(IncomeHours(), 5.0, 0.01);
}

TEST_F(StoreCompositionTest, RestoreInAFreshSaveReturnsTheOwnedKit)
{
    Start(folder);
    context->purchaseProcessor->Purchase(*context->productsList->Find("PlayerKit"), nullptr);
    scheduler->Advance(1.0);
    SaveAndFinish();
    EXPECT_TRUE(context->premium->IsActive("PlayerKit"));
    // Owning the kit also marks this catalog item as purchased, though it was never bought by
    // itself.
    EXPECT_TRUE(context->premiumItemsCatalog->IsPurchased("InvestPremium7"));
    Stop();

    // A new install: a fresh save and a fresh folder holding only the account's receipts.
    record = std::make_shared<Storage::KeptRecord>();
    const std::filesystem::path fresh = folder / "fresh";
    // copy_file does not create directories, so this must come first. The new folder lies inside
    // the test's own and is removed with it.
    std::filesystem::create_directories(fresh);
    std::filesystem::copy_file(folder / platform::storekit::PaymentQueue::ReceiptsFile,
                               fresh / platform::storekit::PaymentQueue::ReceiptsFile);
    Start(fresh);
    // Receipts alone grant nothing at start; the kit comes back only through the explicit restore
    // below.
    EXPECT_FALSE(context->premium->IsActive("PlayerKit"));
    bool completed = false;
    context->purchaseProcessor->Restore([&] { completed = true; });
    scheduler->Advance(1.0);
    EXPECT_TRUE(completed);
    EXPECT_TRUE(context->premium->IsActive("PlayerKit"));
    EXPECT_TRUE(context->premium->IsActive(IPremium::AdsDisablerSubscription));
    EXPECT_TRUE(context->premiumItemsCatalog->adRemoval);
    SaveAndFinish();
    // Reads the record's own document, because SaveAndFinish discards the map that MakeDocument
    // returns.
    const std::shared_ptr<State> saved = State::Load(record->document);
    EXPECT_EQ(saved->nonConsumableItems, std::vector<std::string>{"PlayerKit"});
}

TEST_F(StoreCompositionTest, WithoutAStoreNothingIsHandled)
{
    // A default-built context has no processor, so code using one must test the pointer first.
    const ApplicationContext none;
    EXPECT_EQ(none.purchaseProcessor, nullptr);
    EXPECT_FALSE(none.WasPerformed("x"));
    // Without a scheduler for the platform the processor still exists, but no products load.
    // Restore must accept an empty completion here.
    const ApplicationContext offline(services, nullptr, record, MakePlatform(Info(), folder, nullptr));
    offline.purchaseProcessor->Restore(nullptr);
    EXPECT_EQ(offline.productsList->GetCount(), 0);
}

} // namespace
} // namespace Velmora::Store
