/*
 * Links the offers to the store's billing: it passes purchases and price requests on, and ends
 * offers when the store or the ads setting calls for it. A purchase goes through the performer to
 * the processor; the processor's reports come back to the performer, which tells the offer
 * handlers, and to the listener, which has the context deactivate the offers concerned. The
 * launcher gets its context in a separate step, AttachLauncher, which has to wait until a shared
 * pointer owns the context.
 */
#include "game/Offers/OfferDialogContext.h"

#include <functional>
#include <string_view>
#include <utility>

#include "engine/base/Log.h"

#include "game/FullVersion/StoreContext.h"
#include "game/Game/IPremium.h"
#include "game/Offers/OfferLauncher.h"
#include "game/Store/Store.h"
#include "game/StoreScene/Store.h"

namespace Velmora::FullVersion
{

namespace
{
constexpr kiln::Logger logger{"OFFERS"};
constexpr std::string_view kFeature = "Offers";
} // namespace

// The loaded flag is read from the list before the pointer is moved into its registration. Members
// are initialized in the order of their declaration, so the flag must stay declared ahead of
// products_. A list that has loaded already counts as loaded without waiting for Refresh.
OfferStorePerformer::OfferStorePerformer(std::shared_ptr<BillingLib::Store::IPurchaseProcessor> processor,
                                         std::shared_ptr<BillingLib::Store::IProductsList> products)
    : loaded_(products != nullptr && products->IsLoaded()),
      processor_(std::move(processor), static_cast<BillingLib::Store::IPurchaseHandler*>(this)),
      products_(std::move(products), static_cast<BillingLib::Store::IProductsHandler*>(this))
{
}

// Without a processor or a known product the completion runs at once, so a caller waiting for it
// is not left hanging. Otherwise it is handed to the processor along with the product.
void OfferStorePerformer::Purchase(const std::string& productName, const std::function<void()>& completion)
{
    const BillingLib::Store::Product* product = Find(productName);
    if (product == nullptr || processor_.GetSource() == nullptr)
    {
        if (completion)
            completion();
        return;
    }
    processor_.GetSource()->Purchase(*product, completion);
}

// Works on a copy, so the listed price stays as it is. A price of 4.00 with a factor of 1.5 comes
// back as 6.00; a factor of 1 or less returns the price unscaled, and an unknown product gives a
// default Price.
BillingLib::Store::Price OfferStorePerformer::GetPrice(std::string_view productName, double factor) const
{
    const BillingLib::Store::Product* product = Find(productName);
    if (product == nullptr)
        return {};
    BillingLib::Store::Price price = product->price;
    if (factor > 1.0)
        price.SetValue(price.value * factor);
    return price;
}

// Null without a list or without the product. The pointer comes from the list, and both callers
// use it within the same call instead of keeping it.
const BillingLib::Store::Product* OfferStorePerformer::Find(std::string_view productName) const
{
    const std::shared_ptr<BillingLib::Store::IProductsList>& products = products_.GetSource();
    return products != nullptr ? products->Find(productName) : nullptr;
}

// The transaction is dropped: handlers learn that something was restored, not which product.
void OfferStorePerformer::OnRestored(const BillingLib::Store::Transaction&)
{
    handlers_.Notify([](Offers::IOfferStoreHandler* handler) { handler->OnRestored(); });
}

void OfferStorePerformer::OnPurchased(const BillingLib::Store::Transaction& transaction)
{
    handlers_.Notify([&transaction](Offers::IOfferStoreHandler* handler)
                     { handler->OnPurchased(transaction.product); });
}

// The flag is set before the handlers are told, so it already holds while they run.
void OfferStorePerformer::Refresh()
{
    loaded_ = true;
    handlers_.Notify([](Offers::IOfferStoreHandler* handler) { handler->OnUpdated(); });
}

// Ends offers once a purchase of theirs is finished or a restore reports one.
class OfferDialogContext::PurchaseListener : public BillingLib::Store::IPurchaseHandler
{
public:
    PurchaseListener(std::shared_ptr<BillingLib::Store::IPurchaseProcessor> processor,
                     OfferDialogContext* owner)
        : owner_(owner), registration_(std::move(processor), this)
    {
    }

    // Transactions in other states are ignored, so a purchase that ends neither bought nor
    // restored leaves its offer running.
    void OnFinished(const BillingLib::Store::Transaction& transaction) override
    {
        using State = BillingLib::Store::Transaction::State;
        if (transaction.state == State::Restored || transaction.state == State::Purchased)
            owner_->HandleProduct(std::string(transaction.product));
    }
    void OnRestored(const BillingLib::Store::Transaction& transaction) override
    {
        if (transaction.state == BillingLib::Store::Transaction::State::Restored)
            owner_->HandleProduct(std::string(transaction.product));
    }

private:
    // Not owning: the context holds this listener in a unique pointer, so the listener goes away
    // with it.
    OfferDialogContext* owner_;
    // Declared last so that the owner is set before the processor can call in, and so that the
    // registration is the first member to be destroyed.
    HandlerRegistration<BillingLib::Store::IPurchaseProcessor, BillingLib::Store::IPurchaseHandler>
        registration_;
};

// The performer and the listener register with the same processor, each for its own part of the
// reports. The launcher is made here without a context, as shared_from_this cannot be used during
// construction.
OfferDialogContext::OfferDialogContext(const Services& services, std::shared_ptr<Offers::State> state)
    : Offers::Context(services.calendar, services.scheduler, std::move(state)),
      store_(services.store, kFeature, "store"), storeModel_(services.storeModel)
{
    // The store's purchase chain and products may each be absent: then nothing loads or is bought.
    const std::shared_ptr<BillingLib::Store::IPurchaseProcessor> processor = store_->GetPurchaseProcessor();
    performer_ = std::make_shared<OfferStorePerformer>(processor, store_->GetProductsList());
    purchaseListener_ = std::make_unique<PurchaseListener>(processor, this);
    launcher_ = std::make_shared<OfferLauncher>(
        *store_, Required<Game::IJob>(services.jobs, kFeature, "jobs"), services.interstitial, services.days);
}

// The value holds this object as a handler, so it has to be removed before the object is gone. The
// pointer is null if no value was ever set.
OfferDialogContext::~OfferDialogContext()
{
    if (adsValue_ != nullptr)
        adsValue_->RemoveHandler(this);
}

// Call it once a shared pointer owns this object; before that shared_from_this throws
// std::bad_weak_ptr.
void OfferDialogContext::AttachLauncher()
{
    launcher_->SetContext(shared_from_this());
}

// May be called again: the handler leaves the old value before the new one replaces it.
void OfferDialogContext::SetAdsEnabledValue(const QethGames::Utils::Value<bool>& value)
{
    if (adsValue_ != nullptr)
        adsValue_->RemoveHandler(this);
    adsValue_ = std::make_shared<Utils::ValueProxy<bool>>(value);
    adsValue_->AddHandler(this);
    // Applies the present value straight away, so ads that are already off end Offer1 without
    // waiting for a change.
    OnValueChanged();
}

void OfferDialogContext::OnValueChanged()
{
    if (adsValue_ == nullptr)
        return;
    bool shown = true;
    try
    {
        shown = adsValue_->Get();
    }
    catch (const std::bad_function_call&)
    {
        // A value without a getter reads as advertising still shown.
        logger.warningOnce("the ads-enabled value has no getter");
    }
    // Works one way: ads being off ends Offer1, but switching them back on does not start it again
    // here.
    if (!shown)
        GetOffersManager()->Deactivate(Offers::OfferName::Offer1);
}

// The string is empty when there is no store model or the model does not know the product.
std::string OfferDialogContext::GetStateName(const std::string& productName) const
{
    const StoreScene::Product* product = storeModel_ != nullptr ? storeModel_->Find(productName) : nullptr;
    return product != nullptr ? std::string(StoreScene::GetStateName(product->state)) : std::string();
}

// The three checks are independent, so a single purchase can end several offers.
void OfferDialogContext::HandleProduct(const std::string& productName)
{
    Offers::OffersManager& offers = *GetOffersManager();
    if (const std::optional<Offers::OfferName> offer = Offers::FindName(productName))
    {
        logger.info("the offer \"{}\" ends: bought", productName);
        offers.Deactivate(*offer);
    }
    // This check looks at what is owned, not at the product just reported: with
    // "PremiumTransport3" owned, a report for a different product ends Offer3 too.
    const std::shared_ptr<Store::PremiumItemsCatalog> catalog = store_->GetPremiumItemsCatalog();
    if (catalog != nullptr && (catalog->IsPurchased("PremiumTransport3") ||
                               catalog->IsPurchased("PremiumAccommodation3") || catalog->adRemoval))
        offers.Deactivate(Offers::OfferName::Offer3);
    // Ends Offer6 in addition to whichever offer the name lookup above gave for this product.
    if (productName == DoubleOfferMainInapp)
        offers.Deactivate(Offers::OfferName::Offer6);
}

} // namespace Velmora::FullVersion
