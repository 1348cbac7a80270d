#pragma once

// The premium entitlements: owned non-consumable names, time-limited subscriptions, and the two joined
// as the status the game reads. Main thread only.

#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/HandlerList.h"
#include "game/Game/IPremium.h"

namespace QethGames::System
{
class IScheduler;
class ITime;
class ITimer;
} // namespace QethGames::System

namespace Velmora::Store
{

// Hours of a grant for ever.
inline constexpr double ForEver = std::numeric_limits<double>::max();

class NonConsumablePremium final : public IPremium
{
public:
    static constexpr const char* Kit1 = "PlayerKit";
    static constexpr const char* Kit2 = "WinnerKit";

    NonConsumablePremium() = default;
    explicit NonConsumablePremium(const std::vector<std::string>& names) : names_(names.begin(), names.end())
    {
    }

    // Tells the handlers when the name was not owned yet.
    void Add(std::string_view name);
    bool IsActive(std::string_view name) const override { return names_.contains(std::string(name)); }
    void AddHandler(IPremiumHandler* handler) override { handlers_.Add(handler); }
    void RemoveHandler(IPremiumHandler* handler) override { handlers_.Remove(handler); }

    const std::set<std::string>& GetNames() const { return names_; }

private:
    HandlerList<IPremiumHandler> handlers_;
    std::set<std::string> names_;
};

// Names active until their end time, in seconds of the time source. Handlers hear when a name becomes
// active and, on the scheduler, when it runs out.
class SubscriptionPremium final : public IPremium
{
public:
    SubscriptionPremium(std::shared_ptr<QethGames::System::IScheduler> scheduler,
                        std::shared_ptr<QethGames::System::ITime> time,
                        const std::vector<std::pair<std::string, double>>& ends);
    ~SubscriptionPremium() override;
    SubscriptionPremium(const SubscriptionPremium&) = delete;
    SubscriptionPremium& operator=(const SubscriptionPremium&) = delete;

    // Extends the name from the later of now and its end; for ever gives an endless end time. Hours
    // that are not a positive number change nothing.
    void Add(std::string_view name, double hours);
    bool IsActive(std::string_view name) const override;
    void AddHandler(IPremiumHandler* handler) override { handlers_.Add(handler); }
    void RemoveHandler(IPremiumHandler* handler) override { handlers_.Remove(handler); }

    // End times; an endless one is kept as the largest finite double.
    std::vector<std::pair<std::string, double>> GetEnds() const;
    double GetEnd(std::string_view name) const;

private:
    double Now() const;
    void ScheduleExpiry();
    void OnExpiry();

    HandlerList<IPremiumHandler> handlers_;
    std::map<std::string, double, std::less<>> ends_;
    std::shared_ptr<QethGames::System::ITime> time_;
    std::shared_ptr<QethGames::System::IScheduler> scheduler_;
    std::unique_ptr<QethGames::System::ITimer> expiry_;
    // Names that ended by this time have been announced.
    double checked_ = 0.0;
};

class CombinedPremium final : public IPremium, private IPremiumHandler
{
public:
    CombinedPremium(std::shared_ptr<IPremium> first, std::shared_ptr<IPremium> second);
    ~CombinedPremium() override;
    CombinedPremium(const CombinedPremium&) = delete;
    CombinedPremium& operator=(const CombinedPremium&) = delete;

    bool IsActive(std::string_view name) const override;
    void AddHandler(IPremiumHandler* handler) override { handlers_.Add(handler); }
    void RemoveHandler(IPremiumHandler* handler) override { handlers_.Remove(handler); }

private:
    void OnStatusChanged(const IPremium& premium, std::string_view name) override;

    HandlerList<IPremiumHandler> handlers_;
    std::shared_ptr<IPremium> first_;
    std::shared_ptr<IPremium> second_;
};

} // namespace Velmora::Store
