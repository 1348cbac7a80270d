#pragma once

#include "framework/Utils/Value.h"
#include "game/Game/Pricing.h"
#include "game/Utils/ValueDispatcher.h"

#include <memory>

namespace Velmora::FullVersion
{

// The price of a premium catalogue item: cut down until its premium is active (the monthly amount only
// when the price has no duration, nothing when it has one), the item's own price from then on. While
// inactive it follows the premium; once the premium reads active it follows the price only.
class PremiumPricingValue : public Utils::ValueDispatcher, public QethGames::Utils::IValueHandler
{
public:
    PremiumPricingValue(QethGames::Utils::Value<bool> isActive, QethGames::Utils::Value<Pricing> price);
    ~PremiumPricingValue() override;

    PremiumPricingValue(const PremiumPricingValue&) = delete;
    PremiumPricingValue& operator=(const PremiumPricingValue&) = delete;

    Pricing Get() const;
    bool IsActive() const { return active_; }
    // A notice of the premium moves the value to the price once the premium reads active; a notice of
    // the price is passed on.
    void OnValueChanged() override;

private:
    void Listen(const std::shared_ptr<QethGames::Utils::IValueDispatcher>& dispatcher);

    QethGames::Utils::Value<bool> isActive_;
    QethGames::Utils::Value<Pricing> price_;
    bool active_ = false;
    std::shared_ptr<QethGames::Utils::IValueDispatcher> listened_;
};

} // namespace Velmora::FullVersion
