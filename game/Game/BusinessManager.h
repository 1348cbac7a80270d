#pragma once

#include "game/Game/BusinessState.h"
#include "game/Game/IBusinessManager.h"

#include <memory>

namespace Velmora
{
struct SettingsContext;
class RemoteCalendar;
namespace Settings
{
class BusinessSettings;
} // namespace Settings
} // namespace Velmora

namespace Velmora::Game
{

// The businesses of the game's table, restored from their saved record, with the purchase wait
// on the server clock.
class BusinessManager : public IBusinessManager
{
public:
    BusinessManager(const SettingsContext& settings, std::shared_ptr<RemoteCalendar> calendar,
                    std::shared_ptr<BusinessState> state);
    BusinessManager(const Velmora::Settings::BusinessSettings& table,
                    std::shared_ptr<RemoteCalendar> calendar, std::shared_ptr<BusinessState> state);

    // Buys, then sets the wait before the next purchase (longer for later businesses).
    void ActivateBusiness(int index) override;
    unsigned long long GetAdsTime() const override { return adsTime_; }
    unsigned long long GetAdsTimeToSave() const override { return adsTime_; }
    // Moves the deadline earlier, not below 0.
    void DecreaseAdsTime(int seconds) override;
    void ConsumeReward(int index) override;

    // The wait in seconds that buying the business at the index sets.
    static unsigned long long GetPurchaseWait(int index);
    // A saved deadline as whole seconds: negative and NaN give 0, huge values the largest count.
    static unsigned long long ToAdsTime(double seconds);

private:
    unsigned long long Now() const;

    std::shared_ptr<BusinessState> state_;
    std::shared_ptr<RemoteCalendar> calendar_;
    unsigned long long adsTime_ = 0;
};

// A record built from its table row and saved values (levels below 0 count as 0, timers are held
// within a cycle).
Business MakeBusiness(int id, std::string name, long long price, unsigned int income, int duration,
                      unsigned int upgradeBase, long long managerPrice, int timer, bool hasManager,
                      bool isBought, int level);

} // namespace Velmora::Game
