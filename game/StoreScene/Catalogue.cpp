/*
 * Turns the content tables into the store screen's flat product list and builds the fixed sections
 * that show it. BuildProducts reads the store and balance tables in an interleaved order, either
 * of which may be absent, and small helpers turn each row into a product. MakeStoreContainer reads
 * no settings: its entries name products by id alone, so a section and a product meet only when
 * the two strings are equal. Neither function keeps state, and both return new values.
 */
#include "game/StoreScene/Catalogue.h"

#include "game/Settings/Balance.h"
#include "game/Settings/SettingsContext.h"
#include "game/Settings/Store.h"

namespace Velmora::StoreScene
{
namespace
{

// Fields other than the id and kind keep Product's defaults, and the callers fill in what their
// table row offers.
Product Make(std::string_view id, ProductKind kind)
{
    Product product;
    product.id = std::string(id);
    product.kind = kind;
    return product;
}

// Turns zero, negative numbers and NaN into an absent value, so a row without a figure does not
// pass for one that has it: 24.0 stays 24.0, 0.0 becomes nullopt.
std::optional<double> Positive(double value)
{
    return value > 0.0 ? std::optional<double>(value) : std::nullopt;
}

// A kit, bundle or offer record.
Product FromOffer(const Settings::BestStoreItem& row)
{
    Product product = Make(row.Id, ProductKind::Offer);
    if (row.Coins > 0)
        product.value = row.Coins;
    product.incomeHours = Positive(row.IncomeTime);
    product.durationHours = Positive(row.WelfareTime);
    product.discount = Positive(row.Discount);
    if (!row.FirstItemId.empty())
        product.extraText1 = row.FirstItemId;
    if (!row.SecondItemId.empty())
        product.extraText2 = row.SecondItemId;
    product.grantsNoAds = row.NoAds;
    product.grantsPriorityPass = row.PriorityPass;
    product.contents = row.Contents;
    return product;
}

// Income rows put their hours in incomeHours, all other kinds in durationHours;
// ProductComponent::Update reads them back by the same split. The hours are stored as they are,
// without the Positive filter that FromOffer applies.
void AddTimed(std::vector<Product>& products, const std::vector<Settings::SubscriptionStoreItem>& rows,
              ProductKind kind)
{
    for (const Settings::SubscriptionStoreItem& row : rows)
    {
        Product product = Make(row.Id, kind);
        if (kind == ProductKind::Income)
            product.incomeHours = row.Duration;
        else
            product.durationHours = row.Duration;
        products.push_back(std::move(product));
    }
}

// The folder constant ends with a slash, so names are relative to it: "Items/ItemStore.ksb"
// becomes "Scenes/StoreScene3/Items/ItemStore.ksb".
std::string Cell(std::string_view name)
{
    return std::string(kCellsFolder) + std::string(name);
}

} // namespace

std::vector<Product> BuildProducts(const SettingsContext& settings)
{
    std::vector<Product> products;
    if (const std::shared_ptr<Settings::Store>& store = settings.store)
    {
        for (const Settings::CoinsStoreItem& row : store->Coins)
        {
            Product product = Make(row.Id, ProductKind::Coins);
            product.value = row.Coins;
            products.push_back(std::move(product));
        }
        AddTimed(products, store->IncomeBoosts, ProductKind::Income);
        AddTimed(products, store->WelfareBoosts, ProductKind::Welfare);
        AddTimed(products, store->PremiumInvestition8, ProductKind::InvestitionBoost);
        AddTimed(products, store->PremiumInvestition9, ProductKind::InvestitionBoost2);
        for (const Settings::SimpleStoreItem& row : store->Rejuvenation)
        {
            Product product = Make(row.Id, ProductKind::Rejuvenation);
            product.value = 0;
            // Clamped before the cast because a larger unsigned value does not fit an int: 30
            // stays 30, 3000000000 becomes 2147483647.
            product.years = row.Value > 2147483647u ? 2147483647 : static_cast<int>(row.Value);
            products.push_back(std::move(product));
        }
    }
    if (const std::shared_ptr<Settings::Balance>& balance = settings.balance)
    {
        for (const Settings::EducationItem& row : balance->Educations)
            if (row.IsPremium)
                products.push_back(Make(row.Id, ProductKind::Item));
        for (const Settings::Balance::InventoryTable& table : balance->InventoryItems)
            for (const Settings::InventoryItem& row : table.Items)
                if (row.IsPremium)
                    products.push_back(Make(row.Id, ProductKind::Item));
    }
    // Store and balance rows take turns from here on, so the list is not grouped by table. Moving
    // a loop changes which product wins when two rows share an id.
    const std::shared_ptr<Settings::Store>& store = settings.store;
    if (store != nullptr)
        for (const Settings::BestStoreItem& row : store->Kits)
            products.push_back(FromOffer(row));
    if (settings.balance != nullptr)
        for (const Settings::InvestitionItem& row : settings.balance->Investitions)
            if (row.IsPremium)
                products.push_back(Make(row.Id, ProductKind::Item));
    // Everything below reads the store table; without it the list ends with the premium rows of
    // the balance.
    if (store == nullptr)
        return products;
    Product noAds = Make(store->NoAds.Id, ProductKind::NoAds);
    // A positive discount is what makes StoreItemButtonComponent::Show bring up the discount
    // badge.
    noAds.discount = 1.0;
    products.push_back(std::move(noAds));
    // Make copies each id into its product, so the views need to last only for the loop.
    for (std::string_view id : {store->VipSlot.Id, store->SpeedUp.Id, store->Immortal.Id})
        products.push_back(Make(id, ProductKind::Item));
    for (const Settings::BestStoreItem& row : store->Offers)
        products.push_back(FromOffer(row));
    for (const Settings::SimpleStoreItem& row : store->Collections)
    {
        // Sold under the coins kind but with a value of zero, which adds no coins line to a cell.
        Product product = Make(row.Id, ProductKind::Coins);
        product.value = 0;
        products.push_back(std::move(product));
    }
    for (const Settings::SimpleStoreItem& row : store->Characters)
    {
        Product product = Make(row.Id, ProductKind::Item);
        product.value = 0;
        products.push_back(std::move(product));
    }
    return products;
}

// The position of a section matters: kTabs holds the indexes 0, 3, 6 and 8 into this list, which
// are Store.tab1, Store.tab3, Store.tab5 and Store.tab6. Inserting or moving a section means
// changing kTabs too.
StoreContainer MakeStoreContainer()
{
    const std::string item = Cell("Items/ItemStore.ksb");
    const std::string blue = Cell("Items/ItemStoreBlue.ksb");
    const std::string blueBig = Cell("Items/ItemStoreBlueBig.ksb");
    const std::string green = Cell("Items/ItemStoreGreen.ksb");
    const std::string greenBig = Cell("Items/ItemStoreGreenBig.ksb");
    const std::string violetBig = Cell("Items/ItemStoreVioletBig.ksb");
    const std::string daily = Cell("Items/ItemStoreDaily.ksb");
    const std::string violet = Cell("InvestitionItems/ItemStoreViolet.ksb");
    const std::string gold = Cell("InvestitionItems/ItemStoreGold.ksb");

    // Pairs each id with an empty layout, so these cells take the layout of their section.
    const auto plain = [](std::initializer_list<const char*> ids)
    {
        std::vector<std::pair<std::string, std::string>> entries;
        for (const char* id : ids)
            entries.emplace_back(id, std::string());
        return entries;
    };
    std::vector<std::pair<std::string, std::string>> investments;
    // Gives fourteen entries in the order Invest1, InvestPremium1, Invest2 and so on. Each names
    // its own layout, so the premium ones differ from the section's violet cell.
    for (int i = 1; i <= 7; ++i)
    {
        investments.emplace_back("Invest" + std::to_string(i), violet);
        investments.emplace_back("InvestPremium" + std::to_string(i), gold);
    }
    return {
        {"Store.tab1", plain({"StarterKit", "PlayerKit", "WinnerKit"}), 0, item, false},
        {"Store.tab2", {{"CoinsKit1", blueBig}, {"IncomeKit", greenBig}}, 3, violetBig, false},
        {"Store.tab8", plain({"NoADS", "PriorityPass"}), 1, blueBig, false},
        {"Store.tab3", plain({"Coins1", "Coins2", "Coins3", "Coins4", "Coins5", "Coins6"}), 1, blue, true},
        {"Store.tab4", plain({"Income1", "Income2", "Income3", "Income4"}), 2, green, true},
        {"Store.tab9", plain({"Rejuvenation1", "Rejuvenation2", "Rejuvenation3", "Immortal"}), 1, blue, true},
        {"Store.tab5", std::move(investments), 3, violet, true},
        {"Store.tab7", plain({"SpeedUpTime"}), 3, violetBig, false},
        {"Store.tab6", plain({""}), 2, daily, false},
    };
}

} // namespace Velmora::StoreScene
