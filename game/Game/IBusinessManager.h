#pragma once

#include "base/HandlerList.h"
#include "game/Game/Business.h"

#include <string>
#include <vector>

namespace Velmora::Game
{

class IBusinessManager;

// Observer of the businesses; every operation does nothing by default.
class IBusinessHandler
{
public:
    virtual ~IBusinessHandler() = default;
    virtual void OnBusinessChanged(IBusinessManager&, int) {}
    virtual void OnBusinessActivated(IBusinessManager&, int) {}
    virtual void OnManagerActivated(IBusinessManager&, int) {}
    virtual void OnAdsTimeChanged(IBusinessManager&) {}
    // Sent before the cycle restarts, so handlers still see the full timer.
    virtual void OnRewardConsumed(IBusinessManager&, int) {}
};

// The business records, one per table row, and their operations. Operations given a position or
// record outside the table do nothing.
class IBusinessManager
{
public:
    IBusinessManager() = default;
    explicit IBusinessManager(std::vector<Business> businesses) : businesses_(std::move(businesses)) {}
    IBusinessManager(const IBusinessManager&) = delete;
    IBusinessManager& operator=(const IBusinessManager&) = delete;
    virtual ~IBusinessManager() = default;

    virtual int GetCount() const;
    virtual const Business* Get(int index) const;
    virtual const Business* Find(const std::string& name) const;
    virtual void ActivateBusiness(int index);
    virtual void ActivateManager(const Business* business);
    virtual int GetLastBoughtId() const;
    virtual void ActivateBusinessCooldown(int index);
    virtual void MakeTick();
    virtual void UpgradeBusiness(const Business* business);
    virtual unsigned long long GetAdsTime() const = 0;
    virtual unsigned long long GetAdsTimeToSave() const = 0;
    virtual void DecreaseAdsTime(int seconds) = 0;
    // Sets the days of the current cycle, within 0 to a full cycle.
    virtual void ManualSetBusinessTime(int index, int days);
    virtual void ConsumeReward(int index) = 0;
    virtual bool HasReadyBusiness() const;
    virtual void AddHandler(IBusinessHandler* handler);
    virtual void RemoveHandler(IBusinessHandler* handler);

    const std::vector<Business>& GetBusinesses() const { return businesses_; }

protected:
    Business* GetMutable(int index);
    // The position of a record of this manager with the record's id, or -1.
    int IndexOf(const Business* business) const;

    template <class Function> void NotifyHandlers(Function&& function) { handlers_.Notify(function); }

    std::vector<Business> businesses_;

private:
    HandlerList<IBusinessHandler> handlers_;
};

} // namespace Velmora::Game
