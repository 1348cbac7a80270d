/*
 * Gives the store screen its prices, entitlements and purchases, and assembles the context that
 * holds them. Requests go inward: the processor finds the product by id in the products list, then
 * answers from it or hands it to the purchase chain. Notices go outward: a loaded list or an
 * entitlement that became active is passed on to the screen's handlers. Both public constructors
 * build such a processor, one from the application's store and one from a game's, and end in the
 * same private constructor. The tutorial trigger is attached by a separate call and is empty until
 * then.
 */
#include "game/StoreScene/StoreSceneContext.h"

#include <utility>

#include "game/Ads/Context.h"
#include "game/FullVersion/ApplicationContext.h"
#include "game/FullVersion/Install.h"
#include "game/FullVersion/StoreContext.h"
#include "game/Store/ApplicationContext.h"
#include "game/Store/Premium.h"
#include "game/Store/Store.h"
#include "game/StoreScene/StoreTutorialTrigger.h"
#include "game/Tutorial/IMainTutorialContext.h"

namespace Velmora::FullVersion
{
namespace
{

// The advertising is optional: without it the ads count as shown.
QethGames::Utils::Value<bool> AdsShown(const ApplicationContext& application)
{
    if (const std::shared_ptr<Ads::Context>& ads = application.adsContext)
        return ads->GetAdsEnabledValue();
    return QethGames::Utils::Value<bool>(true);
}

// The reference is to the object the application's pointer holds, so it must not be kept beyond
// that object's life.
const Store::ApplicationContext& StoreOf(const ApplicationContext& application)
{
    return Require(application.storeApplicationContext, "StoreScene", "application store");
}

} // namespace

// ---- Purchase processor ---------------------------------------------------------------------------------

StoreSceneContext::PurchaseProcessor::PurchaseProcessor(
    std::shared_ptr<BillingLib::Store::IPurchaseProcessor> processor,
    std::shared_ptr<BillingLib::Store::IProductsList> products, std::shared_ptr<Store::IPremium> premium)
    : purchaseProcessor_(std::move(processor)), productsList_(std::move(products)),
      premium_(std::move(premium)), productsLink_(productsList_, this), premiumLink_(premium_, this)
{
}

// Members go in reverse order of declaration: the premium link, then the products link, and only
// after them the list, the status and the handlers.
StoreSceneContext::PurchaseProcessor::~PurchaseProcessor() = default;

// Null stands for a missing list as well as an unknown id, so callers need just one check. The
// product is borrowed from the list.
const BillingLib::Store::Product* StoreSceneContext::PurchaseProcessor::Find(std::string_view id) const
{
    // No products without a platform.
    return productsList_ != nullptr ? productsList_->Find(id) : nullptr;
}

bool StoreSceneContext::PurchaseProcessor::IsLoaded() const
{
    return productsList_ != nullptr && productsList_->IsLoaded();
}

StoreScene::Price StoreSceneContext::PurchaseProcessor::GetPrice(std::string_view id, double factor) const
{
    const BillingLib::Store::Product* product = Find(id);
    if (product == nullptr)
        return {};
    // Negated so that NaN also takes the list's own price, as 1 and 0.5 do.
    if (!(factor > 1.0))
        return {product->price.value, product->price.text};
    // Scales a copy, since the list's product must keep its price for later calls. A value of 4
    // with a factor of 2.5 sets 10, and the text is read after that so that it matches the new
    // value.
    BillingLib::Store::Price copy = product->price;
    copy.SetValue(product->price.value * factor);
    return {copy.value, copy.text};
}

// The first known product gives the whole price, and later ones add only their value to it. For
// values 2 and 3 with an unknown id between them, the total starts at 2, skips the unknown one and
// is set to 5. An id listed twice counts twice, and the values are added without any conversion
// between currencies.
StoreScene::Price
StoreSceneContext::PurchaseProcessor::GetTotalPrice(const std::vector<std::string>& ids) const
{
    std::optional<BillingLib::Store::Price> total;
    for (const std::string& id : ids)
        if (const BillingLib::Store::Product* product = Find(id))
        {
            if (!total)
                total = product->price;
            else
                total->SetValue(product->price.value + total->value);
        }
    if (!total)
        return {};
    return {total->value, total->text};
}

bool StoreSceneContext::PurchaseProcessor::IsActive(std::string_view id) const
{
    return premium_ != nullptr && premium_->IsActive(id);
}

void StoreSceneContext::PurchaseProcessor::Purchase(std::string_view id,
                                                    const std::function<void()>& completion)
{
    // With no product or no chain the completion runs before this call returns, so the caller must
    // be ready for it by then. It carries no result; a purchase that took effect shows in IsActive
    // and OnPurchased.
    const BillingLib::Store::Product* product = Find(id);
    if (product == nullptr || purchaseProcessor_ == nullptr)
    {
        if (completion)
            completion();
        return;
    }
    purchaseProcessor_->Purchase(*product, completion);
}

void StoreSceneContext::PurchaseProcessor::Restore(const std::function<void()>& completion)
{
    // Without a chain the completion still runs, so a caller waiting for the end of the restore is
    // not left waiting.
    if (purchaseProcessor_ != nullptr)
        purchaseProcessor_->Restore(completion);
    else if (completion)
        completion();
}

// The notice does not say which way the status went, so it is read again here. One that is now
// inactive is dropped, as the screen's handlers have no call for it.
void StoreSceneContext::PurchaseProcessor::OnStatusChanged(const Store::IPremium& premium,
                                                           std::string_view name)
{
    if (!premium.IsActive(name))
        return;
    // The name is captured as a view, so a handler that needs it later must copy it.
    handlers_.Notify([name](StoreScene::IPurchaseHandler* handler) { handler->OnPurchased(name); });
}

void StoreSceneContext::PurchaseProcessor::OnLoaded()
{
    handlers_.Notify([this](StoreScene::IPurchaseHandler* handler) { handler->OnLoadProducts(this); });
}

// ---- Screen context -------------------------------------------------------------------------------------

StoreSceneContext::StoreSceneContext(const ApplicationContext& application,
                                     std::shared_ptr<PurchaseProcessor> processor,
                                     std::shared_ptr<InvestitionContext> investitions,
                                     std::shared_ptr<Store::PremiumItemsCatalog> catalog,
                                     std::shared_ptr<StoreScene::SaveState> state)
    : StoreScene::Context(std::move(processor),
                          Require(application.GetApplicationContext(), "StoreScene", "application services"),
                          std::move(investitions), std::move(state)),
      adsShownValue_(AdsShown(application)), premiumItemsCatalog_(std::move(catalog))
{
}

// A missing store stops the construction while the arguments are evaluated, before the private
// constructor runs.
StoreSceneContext::StoreSceneContext(const ApplicationContext& application,
                                     std::shared_ptr<StoreScene::SaveState> state)
    : StoreSceneContext(application,
                        std::make_shared<PurchaseProcessor>(StoreOf(application).purchaseProcessor,
                                                            StoreOf(application).productsList,
                                                            StoreOf(application).premium),
                        nullptr, StoreOf(application).premiumItemsCatalog, std::move(state))
{
}

// The store context is read only during construction and no reference to it is kept. The
// advertising value still comes from the application, and the saved state stays shared with the
// caller.
StoreSceneContext::StoreSceneContext(const ApplicationContext& application,
                                     std::shared_ptr<InvestitionContext> investitions,
                                     const StoreContext& store, std::shared_ptr<StoreScene::SaveState> state)
    : StoreSceneContext(application,
                        std::make_shared<PurchaseProcessor>(store.GetPurchaseProcessor(),
                                                            store.GetProductsList(), store.GetPremium()),
                        std::move(investitions), store.GetPremiumItemsCatalog(), std::move(state))
{
}

StoreSceneContext::~StoreSceneContext() = default;

void StoreSceneContext::AttachTutorialTrigger(const std::shared_ptr<TutorialV3::ITutorialContext>& tutorial)
{
    // A second call replaces the trigger; the new one is made before this context lets go of the
    // old one.
    storeTutorialTrigger_ = std::make_shared<StoreTutorialTrigger>(GetTemporaryItems(), tutorial);
}

} // namespace Velmora::FullVersion
