/*
 * Turns a start reported by the offers manager into a dialog. OnOfferChanged remembers the running
 * offer and signals readiness, IsReady holds it back until the products are loaded, and Show takes
 * it out and opens it. Only one offer can wait, so a later start replaces an earlier one.
 */
#include "game/Offers/OfferNotification.h"

#include <utility>

#include "framework/BillingLib/Billing.h"

namespace Velmora::FullVersion
{

OfferNotification::OfferNotification(std::shared_ptr<Offers::Context> offers, OpenOffer openOffer,
                                     std::shared_ptr<BillingLib::Store::IProductsList> products)
    : offers_(std::move(offers), "OfferNotification", "offers"), openOffer_(std::move(openOffer)),
      products_(std::move(products)), registration_(offers_->GetOffersManager(), this)
{
}

OfferNotification::~OfferNotification() = default;

bool OfferNotification::IsReady()
{
    return pending_ != Offers::kNoOffer && (products_ == nullptr || products_->IsLoaded());
}

void OfferNotification::Show(OnClosed onClosed)
{
    if (pending_ == Offers::kNoOffer)
        return;
    const auto offer = static_cast<Offers::OfferName>(pending_);
    // Cleared before the dialog opens, so a start reported during the opening is not wiped out
    // afterwards.
    pending_ = Offers::kNoOffer;
    // A dialog that cannot open ends the showing at once.
    if (!openOffer_ || !openOffer_(offer, onClosed))
        if (onClosed)
            onClosed();
}

void OfferNotification::OnOfferChanged(Offers::OfferName name, int)
{
    const Offers::OffersManager& offers = *offers_->GetOffersManager();
    const Offers::TimeManager& time = *offers_->GetTimeManager();
    const std::shared_ptr<const Offers::Offer> offer = offers.Find(name);
    // Changes that leave the offer closed, never started or run out are ignored and keep an offer
    // that already waits.
    if (offer == nullptr || offers.IsClosed(name) || offers.GetTime(name) <= 0.0 ||
        !time.IsRunning(offer->duration, offers.GetTime(name)) || offers.CountActive(time.Now()) <= 0)
        return;
    pending_ = static_cast<int>(name);
    OnGetReady();
}

} // namespace Velmora::FullVersion
