/*
 * Checks the store's side of a play-through: pausing the days during a purchase, granting
 * postponed products to the next game, running without a store, and choosing the state of a store
 * cell. Hand-written fakes replace the billing interfaces; they hold completions, record performed
 * turns or return fixed products, so each step happens when the test asks for it.
 */
#include "game/FullVersion/StoreFeatures.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "game/FullVersion/ApplicationContext.h"
#include "game/FullVersion/GameLoopExecutor.h"
#include "game/FullVersion/PurchasePostponer.h"
#include "game/Game/TurnPerformer.h"
#include "game/Store/IPremium.h"
#include "game/StoreScene/StoreScreen.h"

namespace Velmora::FullVersion
{
namespace
{

// Holds each purchase's completion until the test ends the purchase.
struct HoldingProcessor final : BillingLib::Store::IPurchaseProcessor
{
    // Storing the completion without calling it keeps the purchase in progress. Completions are
    // kept in order of purchase, so index 0 belongs to the first one.
    void Purchase(const BillingLib::Store::Product&, const std::function<void()>& completion) override
    {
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
    pausing.Purchase(BillingLib::Store::Product(), [&] { ++completed; });
    // The second purchase overlaps the first and brings no completion of its own; the one handed
    // to the platform must still be callable, because it also ends the pause.
    pausing.Purchase(BillingLib::Store::Product(), nullptr);
    EXPECT_TRUE(executor->IsPaused());
    ASSERT_EQ(platform->completions.size(), 2u);
    platform->completions[0]();
    EXPECT_TRUE(executor->IsPaused()) << "the other purchase still runs";
    platform->completions[1]();
    EXPECT_FALSE(executor->IsPaused());
    // Two purchases ended, but only the first had a callback to count.
    EXPECT_EQ(completed, 1);

    // A completion after the play-through is gone only ends the purchase.
    pausing.Purchase(BillingLib::Store::Product(), [&] { ++completed; });
    // Drops the test's reference to the executor while the third purchase is pending; the buyer's
    // completion must still run, taking the count from 1 to 2.
    executor.reset();
    platform->completions[2]();
    EXPECT_EQ(completed, 2);
}

struct Performer final : Game::ITurnPerformer
{
    void Perform(std::string_view name) override { performed.emplace_back(name); }
    void AddHandler(Game::ITurnHandler*) override {}
    void RemoveHandler(Game::ITurnHandler*) override {}
    std::vector<std::string> performed;
};

TEST(StoreFeaturesTest, PostponedProductsOfTheConfigurationAreGrantedOnceToTheNextGame)
{
    BillingLib::Store::Configuration configuration;
    // "Unknown" is left out of the entries on purpose, to be filtered out below.
    configuration.entries = {{"Coins1", "demo.coins1", 0}, {"NoADS", "demo.noads", 0}};
    PurchasePostponer postponer;
    // The repeated name is a second purchase, not a duplicate to merge, so three entries are
    // waiting.
    for (const char* name : {"Coins1", "Unknown", "Coins1"})
        postponer.Add(name);
    Performer performer;

    // Without a configuration no name can be checked, so nothing is performed and nothing is
    // dropped.
    GrantPostponed(nullptr, postponer, performer);
    EXPECT_TRUE(performer.performed.empty());
    EXPECT_EQ(postponer.Count(), 3) << "kept until a store can check them";

    GrantPostponed(&configuration, postponer, performer);
    // Of the three names both "Coins1" are performed in order, while "Unknown" is discarded: the
    // count still falls to zero.
    EXPECT_EQ(performer.performed, (std::vector<std::string>{"Coins1", "Coins1"}));
    EXPECT_EQ(postponer.Count(), 0);
    GrantPostponed(&configuration, postponer, performer);
    EXPECT_EQ(performer.performed.size(), 2u) << "granted once";
}

TEST(StoreFeaturesTest, WithoutAStoreThePlayThroughHasNoPurchasesAndNothingPremium)
{
    // A null store is a valid input. Both getters then return null, so callers have to check
    // before use.
    const StoreFeatures none(nullptr, "1", {});
    EXPECT_EQ(none.GetPurchaseProcessor(), nullptr);
    EXPECT_EQ(none.GetPremium(), nullptr);
    EXPECT_EQ(StorePremium(nullptr), nullptr);
}

struct Products final : BillingLib::Store::IProductsList
{
    int GetCount() const override { return static_cast<int>(products.size()); }
    const BillingLib::Store::Product& Get(int index) const override
    {
        // at() throws on a bad index instead of reading past the end.
        return products.at(static_cast<std::size_t>(index));
    }
    bool IsLoaded() const override { return loaded; }
    void Load(std::function<void()>) override {}
    void AddHandler(BillingLib::Store::IProductsHandler*) override {}
    void RemoveHandler(BillingLib::Store::IProductsHandler*) override {}

    bool loaded = false;
    std::vector<BillingLib::Store::Product> products;
};

struct Owned final : Store::IPremium
{
    bool IsActive(std::string_view name) const override { return name == "NoADS"; }
    void AddHandler(Store::IPremiumHandler*) override {}
    void RemoveHandler(Store::IPremiumHandler*) override {}
};

TEST(StoreScreenTest, CellStatesFollowTheProductsAndThePremium)
{
    Products products;
    products.products = {BillingLib::Store::Product("demo.coins1", "Coins1", "", "", {}),
                         BillingLib::Store::Product("demo.noads", "NoADS", "", "", {})};
    const Owned owned;
    using StoreScene::State;
    // The product is already in the list, yet the state is Loading, so the loaded flag is looked
    // at before the list.
    EXPECT_EQ(StoreScene::GetState(&products, &owned, "Coins1"), State::Loading);
    products.loaded = true;
    EXPECT_EQ(StoreScene::GetState(&products, &owned, "Coins1"), State::Available);
    EXPECT_EQ(StoreScene::GetState(&products, &owned, "NoADS"), State::Purchased);
    // A name missing from a loaded list is Locked, whereas a listed one is Available or, when
    // owned, Purchased.
    EXPECT_EQ(StoreScene::GetState(&products, &owned, "Coins9"), State::Locked);
    // Without a premium nothing counts as owned, so the same product that was Purchased above is
    // Available.
    EXPECT_EQ(StoreScene::GetState(&products, nullptr, "NoADS"), State::Available);
    // The size is asserted first because the next line uses a tab's value as an index into the
    // sections.
    ASSERT_EQ(StoreScene::GetSections().size(), 9u);
    EXPECT_EQ(StoreScene::GetSections()[static_cast<std::size_t>(StoreScene::Tabs[2])].title, "Store.tab5");
}

} // namespace
} // namespace Velmora::FullVersion
