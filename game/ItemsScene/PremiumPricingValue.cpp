/*
 * Gives a premium item's price in two phases, listening to one dispatcher at a time. It starts on
 * the premium's activity and switches to the price once the premium reads active. The switch is
 * one-way: active_ is not cleared again.
 */
#include "game/ItemsScene/PremiumPricingValue.h"

#include <utility>

namespace Velmora::FullVersion
{

PremiumPricingValue::PremiumPricingValue(QethGames::Utils::Value<bool> isActive,
                                         QethGames::Utils::Value<Pricing> price)
    : isActive_(std::move(isActive)), price_(std::move(price)), active_(isActive_.Get())
{
    Listen(active_ ? price_.GetDispatcher() : isActive_.GetDispatcher());
}

PremiumPricingValue::~PremiumPricingValue()
{
    Listen(nullptr);
}

void PremiumPricingValue::Listen(const std::shared_ptr<QethGames::Utils::IValueDispatcher>& dispatcher)
{
    // Leaving the old dispatcher first keeps a single registration; a null one just ends
    // listening.
    if (listened_)
        listened_->RemoveHandler(this);
    listened_ = dispatcher;
    if (listened_)
        listened_->AddHandler(this);
}

Pricing PremiumPricingValue::Get() const
{
    const Pricing price = price_.Get();
    if (active_)
        return price;
    // With 3 months the result is an empty Pricing; with 0 months a monthly amount of 50 is kept
    // beside zero coins.
    if (price.months >= 1)
        return Pricing{};
    return Pricing{Coins{0}, price.perMonth, 0};
}

void PremiumPricingValue::OnValueChanged()
{
    // A premium that reports a change while it still reads inactive (an expiry, a failed renewal) keeps
    // the cut-down price.
    if (!active_ && isActive_.Get())
    {
        active_ = true;
        Listen(price_.GetDispatcher());
    }
    Notify();
}

} // namespace Velmora::FullVersion
