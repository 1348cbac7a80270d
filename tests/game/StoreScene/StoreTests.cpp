/*
 * Tests the store model without a screen: how it turns entitlements, prices and purchase reports
 * into product states, and what it tells its handlers. Most tests build a small product list by
 * hand, construct a Store on a scripted processor, and drive it with Load or Activate. Results are
 * read back through Find or from the recorded notices. The last two tests check the built-in
 * products and the section catalogue instead.
 */
#include "game/StoreScene/Store.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/StoreScene/Catalogue.h"
#include "tests/game/Store/StoreSettings.h"
#include "tests/game/StoreScene/StoreSceneTestSupport.h"

namespace Velmora::StoreScene
{
namespace
{

using Testing::RecordingStoreHandler;
using Testing::ScriptedProcessor;

Product Timed(const std::string& id, ProductKind kind, double hours)
{
    Product product;
    product.id = id;
    product.kind = kind;
    // Income products keep their length in a field of their own; other kinds use the general
    // duration, so the hours have to go where the kind expects them.
    if (kind == ProductKind::Income)
        product.incomeHours = hours;
    else
        product.durationHours = hours;
    return product;
}

Product Plain(const std::string& id, ProductKind kind)
{
    Product product;
    product.id = id;
    product.kind = kind;
    return product;
}

// Two timed boosts and a permanent one of the same kind, the smallest set that shows a lock
// spreading across a kind.
std::vector<Product> IncomeBoosts()
{
    return {Timed("Income1", ProductKind::Income, 0.5), Timed("Income2", ProductKind::Income, 5.0),
            Timed("Income4", ProductKind::Income, kPermanent)};
}

State StateOf(const Store& store, const std::string& id)
{
    const Product* product = store.Find(id);
    // An unknown id gives a State made from -1 instead of dereferencing a null pointer.
    return product != nullptr ? product->state : static_cast<State>(-1);
}

TEST(StoreSceneStore, EntitlementsFoundAtConstructionSetStatesAndLockTheTimedProductsOfTheirKind)
{
    struct Case
    {
        const char* active;
        State income1;
        State income2;
        State income4;
    };
    // A permanent boost locks the timed ones; a timed boost found active locks its kind, itself included.
    const Case cases[] = {
        {"Income4", State::Locked, State::Locked, State::Purchased},
        {"Income1", State::Locked, State::Locked, State::Loading},
        {"", State::Loading, State::Loading, State::Loading},
    };
    for (const Case& c : cases)
    {
        auto processor = std::make_shared<ScriptedProcessor>();
        if (*c.active != '\0')
            processor->active.insert(c.active);
        // The entitlement is set before construction and nothing is loaded, so these states come
        // from the constructor alone. That is why Income4 is still Loading when only a timed boost
        // is active.
        const Store store(processor, IncomeBoosts());
        EXPECT_EQ(StateOf(store, "Income1"), c.income1) << c.active;
        EXPECT_EQ(StateOf(store, "Income2"), c.income2) << c.active;
        EXPECT_EQ(StateOf(store, "Income4"), c.income4) << c.active;
    }
}

TEST(StoreSceneStore, PricesArriveOnceLoadedAndMakeLoadingProductsAvailable)
{
    auto processor = std::make_shared<ScriptedProcessor>();
    processor->prices = {
        {"Coins1", 0.99}, {"Coins2", 1.99}, {"Coins4", 2.99}, {"StarterKit", 2.99}, {"NoADS", 1.49}};
    Product kit = Plain("StarterKit", ProductKind::Offer);
    // The store does not need products for the contents: Coins2 and Coins4 are only in the
    // processor's price table. The total is 0.99 + 1.99 + 2.99 = 5.97, and the unpriced id adds
    // nothing.
    kit.contents = {"Coins1", "Coins2", "Coins4", "Unknown"};
    Product noAds = Plain("NoADS", ProductKind::NoAds);
    noAds.discount = 1.0;
    Store store(processor, {Plain("Coins1", ProductKind::Coins), kit, noAds});
    RecordingStoreHandler handler;
    // The handler is declared after the store and so is destroyed first; the store keeps a plain
    // pointer, so it must be removed before the test ends.
    store.AddHandler(&handler);
    EXPECT_EQ(StateOf(store, "Coins1"), State::Loading) << "no prices before the products answered";
    EXPECT_TRUE(store.Find("Coins1")->price.empty());

    processor->Load();
    EXPECT_EQ(handler.loads, 1);
    EXPECT_EQ(store.Find("Coins1")->price, "$0.99");
    EXPECT_EQ(StateOf(store, "Coins1"), State::Available);
    EXPECT_TRUE(handler.updates.empty()) << "a state filled with the prices tells no handler";
    // A bundle's full price is its known contents' total; its discount the percentage saved, rounded up:
    // 100 - 2.99 x 100 / 5.97 = 49.92.
    const Product* bundle = store.Find("StarterKit");
    EXPECT_EQ(bundle->fullPrice, "$5.97");
    // A fatal check, because the next line dereferences the optional.
    ASSERT_TRUE(bundle->discount.has_value());
    EXPECT_EQ(*bundle->discount, 50.0);
    // Another product's factor of 1 doubles its price for the crossed-out one.
    EXPECT_EQ(store.Find("NoADS")->fullPrice, "$2.98");
    EXPECT_EQ(store.Find("Coins1")->fullPrice, "$0.99") << "without a factor the full price is the price";
    store.RemoveHandler(&handler);
}

TEST(StoreSceneStore, ABundleWithoutKnownContentsGetsNoPositiveDiscount)
{
    auto processor = std::make_shared<ScriptedProcessor>();
    processor->loaded = true;
    processor->prices = {{"Kit", 1.99}};
    Product kit = Plain("Kit", ProductKind::Offer);
    kit.contents = {"Unknown"};
    const Store store(processor, {kit});
    ASSERT_TRUE(store.Find("Kit")->discount.has_value());
    // The discount is present but must not be positive. Written as a negation, the check also
    // accepts a NaN from dividing by an empty total, which a less-or-equal comparison would
    // reject.
    EXPECT_FALSE(*store.Find("Kit")->discount > 0.0);
    EXPECT_TRUE(store.Find("Kit")->fullPrice.empty());
}

TEST(StoreSceneStore, ReportedEntitlementsMoveStatesByKind)
{
    struct Case
    {
        const char* id;
        std::vector<std::pair<std::string, State>> updates;
    };
    const Case cases[] = {
        // An item is purchased and locks nothing.
        {"VipSlot", {{"VipSlot", State::Purchased}}},
        // The permanent boost is purchased and locks the timed ones of its kind.
        {"Income4", {{"Income4", State::Purchased}, {"Income1", State::Locked}, {"Income2", State::Locked}}},
        // A timed boost and a coin pack keep their states and tell nobody.
        {"Income1", {}},
        {"Coins1", {}},
        // An offer is marked once.
        {"Offer1", {{"Offer1", State::Purchased}}},
        {"Unknown", {}},
    };
    for (const Case& c : cases)
    {
        auto processor = std::make_shared<ScriptedProcessor>();
        std::vector<Product> products = IncomeBoosts();
        products.push_back(Plain("VipSlot", ProductKind::Item));
        products.push_back(Plain("Coins1", ProductKind::Coins));
        products.push_back(Plain("Offer1", ProductKind::Offer));
        // A new store for each case, so a lock from one report cannot affect the next.
        Store store(processor, products);
        RecordingStoreHandler handler;
        store.AddHandler(&handler);
        // The report travels from the processor to the store, which registered itself on
        // construction, and from there to the recording handler.
        processor->Activate(c.id);
        EXPECT_EQ(handler.updates, c.updates) << c.id;
        store.RemoveHandler(&handler);
    }
}

TEST(StoreSceneStore, AnOfferWithAPermanentBoostMarksEveryOfferPurchased)
{
    auto processor = std::make_shared<ScriptedProcessor>();
    Product lasting = Plain("Offer3", ProductKind::Offer);
    // The permanent income on an offer is what makes its purchase spread to the other offers;
    // Offer1 in the test above has none and is marked alone.
    lasting.incomeHours = kPermanent;
    Store store(processor, {lasting, Plain("Offer2", ProductKind::Offer)});
    RecordingStoreHandler handler;
    store.AddHandler(&handler);
    processor->Activate("Offer3");
    EXPECT_EQ(StateOf(store, "Offer2"), State::Purchased);
    // Purchased, every offer marked by the lock, then the offer once more.
    const std::vector<std::pair<std::string, State>> expected{{"Offer3", State::Purchased},
                                                              {"Offer2", State::Purchased},
                                                              {"Offer3", State::Purchased},
                                                              {"Offer3", State::Purchased}};
    EXPECT_EQ(handler.updates, expected);
    store.RemoveHandler(&handler);
}

TEST(StoreSceneStore, TheFirstRecordOfAnIdStaysAndEveryUpdateIsTold)
{
    auto processor = std::make_shared<ScriptedProcessor>();
    Product first = Plain("NoADS", ProductKind::Offer);
    Product second = Plain("NoADS", ProductKind::NoAds);
    // Both records share an id, and lookup is by id, so only the first can be found.
    Store store(processor, {first, second});
    EXPECT_EQ(store.Find("NoADS")->kind, ProductKind::Offer);
    RecordingStoreHandler handler;
    store.AddHandler(&handler);
    store.UpdateState(*store.Find("NoADS"), State::Loading);
    EXPECT_EQ(handler.updates.size(), 1u) << "told even when the state stays";
    store.Purchase("NoADS");
    // The id has no product record, yet it is passed on: the store leaves it to the processor to
    // know what can be bought.
    store.Purchase("Anything");
    store.Restore();
    EXPECT_EQ(processor->purchased, (std::vector<std::string>{"NoADS", "Anything"}));
    EXPECT_EQ(processor->restores, 1);
    store.RemoveHandler(&handler);
}

TEST(StoreSceneStore, TheStoreLeavesItsProcessorWhenItGoes)
{
    auto processor = std::make_shared<ScriptedProcessor>();
    {
        // The inner block ends the store's life while the processor lives on, so the removal done
        // by the destructor can be observed.
        const Store store(processor, {});
        EXPECT_EQ(processor->handlers.size(), 1u);
    }
    EXPECT_TRUE(processor->handlers.empty());
    // A null processor is accepted both when the store is built and when it is destroyed.
    const Store none(nullptr, {Plain("Coins1", ProductKind::Coins)});
    EXPECT_EQ(none.Find("Coins1")->state, State::Loading) << "without a processor nothing is priced";
}

TEST(StoreSceneStore, TheBuiltInProductsPriceEveryCatalogueEntryThatIsSold)
{
    auto processor = std::make_shared<ScriptedProcessor>();
    const std::vector<Product> products = BuildProducts(*Velmora::Store::Testing::BuiltInStoreSettings());
    ASSERT_GE(products.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(products[i].kind, ProductKind::Coins) << "the coin packs come first";
    EXPECT_EQ(products.front().id, "Coins1");
    EXPECT_EQ(products.front().value, 10000);
    // Gives the index of a product, or the list's size if it is absent, so an absent id fails a
    // "comes before" check on the left side. NoADS also needs its kind to match, since a record of
    // another kind may carry the same id. Index the list only with an id known to be present.
    const auto position = [&](const std::string& id)
    {
        for (std::size_t i = 0; i < products.size(); ++i)
            if (products[i].id == id && (id != "NoADS" || products[i].kind == ProductKind::NoAds))
                return i;
        return products.size();
    };
    EXPECT_LT(position("NoADS"), position("VipSlot"));
    EXPECT_LT(position("InvestPremium7"), position("NoADS"));
    const Product& income4 = products[position("Income4")];
    EXPECT_EQ(income4.incomeHours, kPermanent);
    const Product& rejuvenation = products[position("Rejuvenation2")];
    EXPECT_EQ(rejuvenation.years, 10);
    // A value of 0 is present, which differs from the offer below that has no value at all;
    // comparing the optional with 0 fails if it is empty.
    EXPECT_EQ(rejuvenation.value, 0);
    const Product& offer = products[position("Offer1")];
    EXPECT_FALSE(offer.value.has_value()) << "an offer without coins has no amount";
    EXPECT_TRUE(offer.grantsNoAds);
    // The fallback of 1 makes a missing value fail too, so this passes only if a value is present
    // and is zero.
    EXPECT_FALSE(products[position("Character1")].value.value_or(1) != 0);
    EXPECT_EQ(position("Invest1"), products.size()) << "ordinary investments are no products";
}

TEST(StoreSceneStore, TheCatalogueHasNineSectionsAndFourTabs)
{
    const StoreContainer sections = MakeStoreContainer();
    std::vector<std::string> titles;
    for (const StoreInappsContainer& section : sections)
        titles.push_back(section.title);
    // Sections are identified by position, and the title numbers do not follow that order: tab8 is
    // third and tab6 last. Moving a section therefore also affects what the tabs point to.
    EXPECT_EQ(titles,
              (std::vector<std::string>{"Store.tab1", "Store.tab2", "Store.tab8", "Store.tab3", "Store.tab4",
                                        "Store.tab9", "Store.tab5", "Store.tab7", "Store.tab6"}));
    // Tabs hold section indices, and the third tab leads to section 6, the investments.
    EXPECT_EQ(sections[static_cast<std::size_t>(kTabs[2])].title, "Store.tab5");
    // With two cells to a row, 14 entries fill 7 rows, and the header makes the 8 rows this
    // section has in the list.
    EXPECT_EQ(sections[6].entries.size(), 14u);
    // An entry may name its own layout in place of the one its section provides, as this one and
    // the next do.
    EXPECT_EQ(sections[6].entries[1].second, "Scenes/StoreScene3/InvestitionItems/ItemStoreGold.ksb");
    EXPECT_EQ(sections[1].entries[0].second, "Scenes/StoreScene3/Items/ItemStoreBlueBig.ksb");
    EXPECT_TRUE(sections[0].entries[0].second.empty()) << "the section's layout";
    EXPECT_EQ(sections[8].entries.front().first, "") << "the daily bonus cell";
}

} // namespace
} // namespace Velmora::StoreScene
