#include "game/Settings/SettingsContext.h"
#include "game/Store/Store.h"

#include <algorithm>
#include <utility>

namespace Velmora::Store
{

PremiumItemsCatalog::PremiumItemsCatalog(std::shared_ptr<BillingLib::Store::IPurchaseProcessor> processor,
                                         std::shared_ptr<SettingsContext> settings)
    : settings_(std::move(settings)), processor_(std::move(processor))
{
    if (processor_ != nullptr)
        processor_->AddHandler(this);
    if (settings_ != nullptr && settings_->library != nullptr)
        for (const std::string_view id : settings_->library->GetPremium())
            items_.emplace(std::string(id), false);
}

PremiumItemsCatalog::~PremiumItemsCatalog()
{
    if (processor_ != nullptr)
        processor_->RemoveHandler(this);
}

void PremiumItemsCatalog::AddPurchases(const std::vector<std::string>& products)
{
    for (const std::string& product : products)
        AddPurchase(product);
}

void PremiumItemsCatalog::AddPurchase(std::string_view product)
{
    if (product.empty() || settings_ == nullptr || settings_->store == nullptr)
        return;
    const Settings::Store& store = *settings_->store;
    const auto apply = [&](const std::vector<Settings::BestStoreItem>& rows)
    {
        const auto row =
            std::find_if(rows.begin(), rows.end(),
                         [&](const Settings::BestStoreItem& item) { return item.Id == product; });
        if (row == rows.end())
            return;
        for (const std::string* item : {&row->FirstItemId, &row->SecondItemId})
            if (!item->empty())
                items_[*item] = true;
        adRemoval = adRemoval || row->NoAds;
        priorityPass = priorityPass || row->PriorityPass;
    };
    apply(store.Kits);
    apply(store.Offers);
    if (const auto found = items_.find(std::string(product)); found != items_.end())
        found->second = true;
    if (product == store.NoAds.Id)
        adRemoval = true;
}

bool PremiumItemsCatalog::IsPurchased(std::string_view item) const
{
    const auto found = items_.find(std::string(item));
    return found != items_.end() && found->second;
}

} // namespace Velmora::Store
