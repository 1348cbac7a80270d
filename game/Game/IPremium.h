#pragma once

#include <string_view>

namespace Velmora::Store
{

class IPremium;

// Told after the status of a named premium product changed.
class IPremiumHandler
{
public:
    virtual ~IPremiumHandler() = default;
    virtual void OnStatusChanged(const IPremium& premium, std::string_view name) = 0;
};

// The premium status: which premium products and subscriptions are active now. The store feature
// supplies the status of a play-through; where there is none, readers answer "not active".
class IPremium
{
public:
    static constexpr const char* AdsDisablerSubscription = "AdsDisablerSubscription";
    static constexpr const char* AdsPriorityPassSubscription = "AdsPriorityPassSubscription";
    static constexpr const char* IncomeSubscription = "IncomeSubscription";
    static constexpr const char* WelfareSubscription = "WelfareSubscription";
    static constexpr const char* HealthSubscription = "HealthSubscription";
    static constexpr const char* HappinessSubscription = "HappinessSubscription";
    static constexpr const char* LifeForeverPremium = "Immortal";

    virtual ~IPremium() = default;
    virtual bool IsActive(std::string_view name) const = 0;
    // Handlers are not owned; each removes itself before it goes.
    virtual void AddHandler(IPremiumHandler* handler) = 0;
    virtual void RemoveHandler(IPremiumHandler* handler) = 0;
};

} // namespace Velmora::Store
