/*
 * Presents the store's premium status to the screens as a purchase processor, listening to it from
 * construction to destruction and passing its changes on to the screens' handlers.
 */
#include "game/FullVersion/StoreSceneContext.h"

#include <utility>

namespace Velmora::FullVersion
{

StoreSceneContext::PurchaseProcessor::PurchaseProcessor(std::shared_ptr<Store::IPremium> premium)
    : premium_(std::move(premium))
{
    if (premium_)
        premium_->AddHandler(this);
}

StoreSceneContext::PurchaseProcessor::~PurchaseProcessor()
{
    if (premium_)
        premium_->RemoveHandler(this);
}

bool StoreSceneContext::PurchaseProcessor::HasItem(std::string_view item) const
{
    return premium_ != nullptr && premium_->IsActive(item);
}

void StoreSceneContext::PurchaseProcessor::OnStatusChanged(const Store::IPremium&, std::string_view name)
{
    // The name is only a view, so a handler that needs it later must copy it.
    handlers_.Notify([name](StoreScene::IPurchaseHandler* handler) { handler->OnPurchased(name); });
}

} // namespace Velmora::FullVersion
