/*
 * Tests how the store meets a running game: purchases and restores pause the game loop, postponed
 * products are granted, StoreFeatures is built from an application, and the store screen's
 * processor passes prices, purchases and news on to the screen. The platform fakes keep
 * completions instead of running them, so a test can look at the state while a purchase is open
 * and then end it by calling the stored function. The products and premium fakes keep a list of
 * handlers and tell them on demand, which also shows whether the processor under test has
 * unregistered.
 */
#include "game/StoreScene/StoreFeatures.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <set>

#include "game/FullVersion/ApplicationContext.h"
#include "game/FullVersion/ApplicationState.h"
#include "game/FullVersion/GameLoopExecutor.h"
#include "game/FullVersion/PurchasePostponer.h"
#include "game/Game/IPremium.h"
#include "game/SceneContext/SceneContext.h"
#include "game/Store/ApplicationContext.h"
#include "game/StoreScene/StoreSceneContext.h"
#include "tests/game/SceneContextTest.h"

namespace Velmora::FullVersion
{
namespace
{

// Holds each purchase's completion until the test ends the purchase.
struct HoldingProcessor final : BillingLib::Store::IPurchaseProcessor
{
    void Purchase(const BillingLib::Store::Product&, const std::function<void()>& completion) override
    {
        // Stores whatever it is given, even an empty function. Calling an empty std::function
        // throws, so the test that ends a purchase made with a null completion also shows that the
        // decorator passes a callable of its own.
        completions.push_back(completion);
    }
    void Restore(const std::function<void()>&) override {}
    void HandleUnfinishedTransactions() override {}
    void Finish(const BillingLib::Store::Transaction&) override {}
    void AddHandler(BillingLib::Store::IPurchaseHandler*) override {}
    void RemoveHandler(BillingLib::Store::IPurchaseHandler*) override {}

    std::vector<std::function<void()>> completions;
};

TEST(StoreFeaturesTest, APurchaseStopsTheDaysUntilItCompletes)
{
    auto executor = std::make_shared<GameLoopExecutor>(nullptr, nullptr, GameLoopExecutor::NormalDayLength);
    auto platform = std::make_shared<HoldingProcessor>();
    PurchaseProcessorPauseDecorator pausing(executor, platform);
    int completed = 0;
    // Two purchases overlap, and the days may only go on once both have ended. A plain flag
    // instead of a count would resume at the first completion.
    pausing.Purchase(BillingLib::Store::Product(), [&] { ++completed; });
    pausing.Purchase(BillingLib::Store::Product(), nullptr);
    EXPECT_TRUE(executor->IsPaused());
    ASSERT_EQ(platform->completions.size(), 2u);
    platform->completions[0]();
    EXPECT_TRUE(executor->IsPaused()) << "the other purchase still runs";
    platform->completions[1]();
    EXPECT_FALSE(executor->IsPaused());
    // Only the first purchase came with a callback, so two completions raise the count by one.
    EXPECT_EQ(completed, 1);

    // A completion after the play-through is gone only ends the purchase.
    pausing.Purchase(BillingLib::Store::Product(), [&] { ++completed; });
    // Gives up the executor while the third purchase is still open. The stored completion must
    // cope with that and still reach the caller, taking completed from 1 to 2.
    executor.reset();
    platform->completions[2]();
    EXPECT_EQ(completed, 2);
}

TEST(StoreFeaturesTest, PostponedProductsTheStoreSellsAreGrantedOnceByTheTrigger)
{
    auto postponer = std::make_shared<PurchasePostponer>();
    for (const char* name : {"Coins1", "Unknown", "Coins1"})
        postponer->Add(name);
    std::vector<std::string> performed;
    const auto grant = [&](const std::string& name) { performed.push_back(name); };
    // NoADS is sold but was not postponed, so it must not turn up among the grants.
    const auto sold = [](const std::string& name) { return name == "Coins1" || name == "NoADS"; };

    // An empty predicate means that no store can be asked yet. Perform then grants nothing and
    // drops nothing, so the purchases are not lost.
    PurchasePostponerTrigger waiting(grant, postponer, {});
    EXPECT_EQ(waiting.Count(), 3);
    EXPECT_TRUE(waiting.Perform().empty());
    EXPECT_TRUE(performed.empty());
    EXPECT_EQ(postponer->Count(), 3) << "kept until a store can check them";

    PurchasePostponerTrigger trigger(grant, postponer, sold);
    EXPECT_EQ(trigger.Perform(), (std::vector<std::string>{"Coins1", "Coins1"}))
        << "a product kept twice is granted twice";
    EXPECT_EQ(performed, (std::vector<std::string>{"Coins1", "Coins1"}));
    // Unknown was not granted, yet it is gone too: once a store can check the names, Perform
    // empties the postponer, including products that are not sold.
    EXPECT_EQ(trigger.Count(), 0);
    EXPECT_TRUE(trigger.Perform().empty());
    EXPECT_EQ(performed.size(), 2u) << "granted once";
}

// The application's objects over a scene context on the built bundle, whose store each case replaces.
class StoreFeaturesApplicationTest : public Testing::SceneContextTest
{
protected:
    // Each call builds a new application over the fixture's scenes, so a test can swap or clear
    // the store without affecting another application.
    std::shared_ptr<ApplicationContext> MakeApplication() const
    {
        return std::make_shared<ApplicationContext>(scenes, std::make_shared<ApplicationState>());
    }
};

TEST_F(StoreFeaturesApplicationTest, AStoreWithoutAPlatformGivesThePlayThroughNoPurchasesAndNothingPremium)
{
    auto application = MakeApplication();
    // This store context is left as constructed, with no platform set. Callers therefore have to
    // expect a null processor and a null premium, but can use the catalogue without a check.
    application->storeApplicationContext = std::make_shared<Store::ApplicationContext>();
    const StoreFeatures bare(application, "1", {});
    EXPECT_EQ(bare.GetPurchaseProcessor(), nullptr);
    EXPECT_EQ(bare.GetPremium(), nullptr);
    EXPECT_EQ(StorePremium(application), nullptr);
    EXPECT_NE(bare.GetPremiumItemsCatalog(), nullptr) << "nothing unlocked, but a catalogue to ask";
}

TEST_F(StoreFeaturesApplicationTest, AMissingApplicationOrApplicationStoreIsRefusedByName)
{
    auto storeless = MakeApplication();
    storeless->storeApplicationContext = nullptr;
    const struct
    {
        std::shared_ptr<ApplicationContext> application;
        // The trailing comma is part of the match. Without it, "the service application" would
        // also be found in the message about the application store, and the two cases could not be
        // told apart.
        const char* service;
    } cases[] = {{nullptr, "the service application,"}, {storeless, "the service application store,"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.service);
        // Returns the message of the MissingService, or a marker that contains none of the
        // expected texts, so a build that goes through fails the checks. Any other exception
        // escapes and fails the test.
        const auto refused = [&](const std::function<void()>& build)
        {
            try
            {
                build();
            }
            catch (const MissingService& missing)
            {
                return std::string(missing.what());
            }
            return std::string("<accepted>");
        };
        const std::string features = refused([&] { StoreFeatures(c.application, "1", {}); });
        EXPECT_NE(features.find("feature StoreScene requires"), std::string::npos) << features;
        EXPECT_NE(features.find(c.service), std::string::npos) << features;
        // StorePremium has to refuse with exactly the same message as StoreFeatures, not merely a
        // similar one.
        EXPECT_EQ(refused([&] { (void)StorePremium(c.application); }), features);
    }
}

struct Products final : BillingLib::Store::IProductsList
{
    int GetCount() const override { return static_cast<int>(products.size()); }
    const BillingLib::Store::Product& Get(int index) const override
    {
        // at() throws for an index beyond the end, and also for a negative one, which the cast
        // turns into a huge number.
        return products.at(static_cast<std::size_t>(index));
    }
    bool IsLoaded() const override { return loaded; }
    void Load(std::function<void()>) override {}
    void AddHandler(BillingLib::Store::IProductsHandler* handler) override { handlers.push_back(handler); }
    void RemoveHandler(BillingLib::Store::IProductsHandler* handler) override
    {
        std::erase(handlers, handler);
    }

    // Sets loaded before telling anyone, so a handler that asks IsLoaded from its callback gets
    // true. It walks a copy of the list, which lets handlers remove themselves, and it may be
    // called repeatedly to play a repeated answer.
    void Answer()
    {
        loaded = true;
        for (BillingLib::Store::IProductsHandler* handler : std::vector(handlers))
            handler->OnLoaded();
    }

    bool loaded = false;
    std::vector<BillingLib::Store::Product> products;
    std::vector<BillingLib::Store::IProductsHandler*> handlers;
};

// Active names, announced when they change.
struct Owned final : Store::IPremium
{
    bool IsActive(std::string_view name) const override { return names.contains(std::string(name)); }
    void AddHandler(Store::IPremiumHandler* handler) override { handlers.push_back(handler); }
    void RemoveHandler(Store::IPremiumHandler* handler) override { std::erase(handlers, handler); }
    // Updates the names first, so a handler that asks IsActive during the notice sees the new
    // state. It tells handlers even when nothing changed, which lets a test play the expiry of a
    // name that was never added.
    void Change(const std::string& name, bool active)
    {
        if (active)
            names.insert(name);
        else
            names.erase(name);
        for (Store::IPremiumHandler* handler : std::vector(handlers))
            handler->OnStatusChanged(*this, name);
    }

    std::set<std::string> names;
    std::vector<Store::IPremiumHandler*> handlers;
};

struct ScreenHandler final : StoreScene::IPurchaseHandler
{
    void OnLoadProducts(StoreScene::IPurchaseProcessor*) override { ++loads; }
    void OnPurchased(std::string_view id) override { purchased.emplace_back(id); }
    int loads = 0;
    std::vector<std::string> purchased;
};

// Prices printed as "<currency> <value with two decimals>".
BillingLib::Store::Product Priced(const std::string& name, double value, const std::string& currency = "USD")
{
    struct Printer
    {
        std::string Print(double amount, std::string_view code) const
        {
            char text[64];
            // The code is copied into a std::string because a string_view need not end in a null
            // character, which %s relies on. snprintf cuts the text off at the buffer's size
            // rather than writing past it.
            std::snprintf(text, sizeof text, "%s %.2f", std::string(code).c_str(), amount);
            return text;
        }
    };
    return BillingLib::Store::Product(
        "demo." + name, name, "", "",
        BillingLib::Store::Price(currency, BillingLib::Store::Price::Formatter(Printer{}), value));
}

class StoreScreenProcessorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The prices and currencies differ so that the tests can tell which product a result came
        // from.
        products->products = {Priced("Coins1", 0.99), Priced("Coins2", 1.99, "EUR"), Priced("Kit", 2.99)};
        processor = std::make_shared<StoreSceneContext::PurchaseProcessor>(chain, products, premium);
        processor->AddHandler(&handler);
    }
    void TearDown() override
    {
        // One test destroys the processor itself, hence the null check. Otherwise the handler has
        // to be removed here, before the fixture's members are destroyed.
        if (processor != nullptr)
            processor->RemoveHandler(&handler);
    }

    std::shared_ptr<HoldingProcessor> chain = std::make_shared<HoldingProcessor>();
    std::shared_ptr<Products> products = std::make_shared<Products>();
    std::shared_ptr<Owned> premium = std::make_shared<Owned>();
    std::shared_ptr<StoreSceneContext::PurchaseProcessor> processor;
    ScreenHandler handler;
};

TEST_F(StoreScreenProcessorTest, PricesComeFromTheProductsInTheirOwnCurrency)
{
    // A factor below one does not lower the price: 0.5 still gives 0.99. Larger ones multiply it,
    // as in 1.99 x 3 = 5.97, and the text follows the multiplied value. An unknown product gives
    // zero and an empty text instead of an error.
    const struct
    {
        const char* id;
        double factor;
        double value;
        const char* text;
    } cases[] = {{"Coins1", 1.0, 0.99, "USD 0.99"},
                 {"Coins1", 0.5, 0.99, "USD 0.99"},
                 {"Coins1", 2.0, 1.98, "USD 1.98"},
                 {"Coins2", 3.0, 5.97, "EUR 5.97"},
                 {"Unknown", 2.0, 0.0, ""}};
    for (const auto& c : cases)
    {
        const StoreScene::Price price = processor->GetPrice(c.id, c.factor);
        EXPECT_DOUBLE_EQ(price.value, c.value) << c.id << " x" << c.factor;
        EXPECT_EQ(price.text, c.text) << c.id << " x" << c.factor;
    }
    // The known ones summed, printed as the first known one.
    const StoreScene::Price total = processor->GetTotalPrice({"Unknown", "Coins2", "Coins1"});
    EXPECT_DOUBLE_EQ(total.value, 2.98);
    EXPECT_EQ(total.text, "EUR 2.98");
    EXPECT_EQ(processor->GetTotalPrice({"Unknown"}).text, "");
    EXPECT_EQ(processor->GetTotalPrice({}).value, 0.0);
}

TEST_F(StoreScreenProcessorTest, OnlyKnownProductsReachTheChainAndUnknownOnesCompleteAtOnce)
{
    int completed = 0;
    // The completion runs during the call, so a screen waiting for it is not left hanging on a
    // product that does not exist.
    processor->Purchase("Unknown", [&] { ++completed; });
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(chain->completions.empty()) << "the chain is not asked";
    // A null completion must be tolerated on this path too, where the processor itself would have
    // to call it.
    processor->Purchase("Unknown", nullptr);
    processor->Purchase("Kit", [&] { ++completed; });
    ASSERT_EQ(chain->completions.size(), 1u);
    chain->completions.front()();
    EXPECT_EQ(completed, 2) << "the chain's completion is the caller's";
}

TEST_F(StoreScreenProcessorTest, LoadedProductsAndActiveEntitlementsReachTheScreen)
{
    EXPECT_FALSE(processor->IsLoaded());
    products->Answer();
    products->Answer();
    EXPECT_TRUE(processor->IsLoaded());
    EXPECT_EQ(handler.loads, 2) << "every answer, also a repeated one";
    premium->Change("NoADS", true);
    // The name was not active before, but the notice is still sent with the name inactive. The
    // processor has to check the state and pass on only names that are active now.
    premium->Change("IncomeSubscription", false);
    EXPECT_EQ(handler.purchased, std::vector<std::string>{"NoADS"}) << "an expiry is no purchase";
    EXPECT_TRUE(processor->IsActive("NoADS"));
    // Dropping the fixture's reference destroys the processor. The list and the premium live on,
    // so pointers left in them would dangle.
    processor.reset();
    EXPECT_TRUE(products->handlers.empty()) << "it leaves the list and the premium as it goes";
    EXPECT_TRUE(premium->handlers.empty());
}

TEST(StoreFeaturesTest, ARestoreStopsTheDaysUntilItEnds)
{
    struct Restoring final : BillingLib::Store::IPurchaseProcessor
    {
        void Purchase(const BillingLib::Store::Product&, const std::function<void()>&) override {}
        // Keeps the completion so that the restore stays open until the test calls it.
        void Restore(const std::function<void()>& completion) override { pending = completion; }
        void HandleUnfinishedTransactions() override {}
        void Finish(const BillingLib::Store::Transaction&) override {}
        void AddHandler(BillingLib::Store::IPurchaseHandler*) override {}
        void RemoveHandler(BillingLib::Store::IPurchaseHandler*) override {}
        std::function<void()> pending;
    };
    auto executor = std::make_shared<GameLoopExecutor>(nullptr, nullptr, GameLoopExecutor::NormalDayLength);
    auto platform = std::make_shared<Restoring>();
    PurchaseProcessorPauseDecorator pausing(executor, platform);
    bool ended = false;
    pausing.Restore([&] { ended = true; });
    EXPECT_TRUE(executor->IsPaused());
    // Stops the test here if the decorator passed on no completion, since calling an empty
    // function would throw.
    ASSERT_TRUE(platform->pending);
    // Ending the restore must do both things: let the days go on and run the caller's own
    // completion.
    platform->pending();
    EXPECT_FALSE(executor->IsPaused());
    EXPECT_TRUE(ended);
}

} // namespace
} // namespace Velmora::FullVersion
