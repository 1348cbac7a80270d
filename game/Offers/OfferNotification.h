#pragma once

// The in-game notification of timed offers: an offer that has just started and still runs is offered as
// its dialog on the main screen once the store's products have answered. Main thread only.

#include <functional>
#include <memory>

#include "base/HandlerRegistration.h"
#include "game/FullVersion/Install.h"
#include "game/FullVersion/Notifications.h"
#include "game/Offers/Offers.h"

namespace BillingLib::Store
{
class IProductsList;
} // namespace BillingLib::Store

namespace Velmora::FullVersion
{

class OfferNotification : public Notification, public Offers::IOfferHandler
{
public:
    // Opens the offer's dialog and calls the function when it hides; returns false when nothing opened.
    using OpenOffer = std::function<bool(Offers::OfferName, std::function<void()>)>;

    // Without a products list the offers never wait for prices. Throws MissingService without the offers.
    OfferNotification(std::shared_ptr<Offers::Context> offers, OpenOffer openOffer,
                      std::shared_ptr<BillingLib::Store::IProductsList> products);
    ~OfferNotification() override;
    OfferNotification(const OfferNotification&) = delete;
    OfferNotification& operator=(const OfferNotification&) = delete;

    bool IsReady() override;
    void Show(OnClosed onClosed) override;
    void OnOfferChanged(Offers::OfferName name, int index) override;

    // The offer waiting to be shown; kNoOffer when none.
    int GetPending() const { return pending_; }

private:
    Required<Offers::Context> offers_;
    OpenOffer openOffer_;
    std::shared_ptr<BillingLib::Store::IProductsList> products_;
    int pending_ = Offers::kNoOffer;
    // Last: released first.
    HandlerRegistration<Offers::OffersManager, Offers::IOfferHandler> registration_;
};

} // namespace Velmora::FullVersion
