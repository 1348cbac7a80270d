/*
 * Forwards premium status changes as value notifications, filtered by product name; Get() asks the
 * status afresh, so no flag is stored.
 */
#include "game/FullVersion/PremiumIsActiveValue.h"

namespace Velmora::FullVersion
{

// premium is copied first and moved only into the registration, the last member initialised.
PremiumIsActiveValue::PremiumIsActiveValue(std::shared_ptr<Store::IPremium> premium, std::string_view name)
    : premium_(premium), name_(name),
      registration_(std::move(premium), static_cast<Store::IPremiumHandler*>(this))
{
}

PremiumIsActiveValue::~PremiumIsActiveValue() = default;

bool PremiumIsActiveValue::Get() const
{
    return premium_ != nullptr && premium_->IsActive(name_);
}

void PremiumIsActiveValue::OnStatusChanged(const Store::IPremium&, std::string_view name)
{
    if (name == name_)
        Notify();
}

} // namespace Velmora::FullVersion
