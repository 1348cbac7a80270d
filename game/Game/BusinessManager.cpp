/*
 * Builds the business records from the settings table and the saved state, and keeps the deadline
 * before the next purchase. A purchase sets that deadline from the server clock, DecreaseAdsTime
 * shifts it, and handlers hear of it through OnAdsTimeChanged. Collecting a reward runs through
 * the handlers first and ends with a new cooldown. The saved state is read at construction only;
 * later changes stay in the manager until they are copied out.
 */
#include "game/Game/BusinessManager.h"

#include "game/Quantities/Coins.h"
#include "game/Remote/RemoteCalendar.h"
#include "game/Settings/BusinessSettings.h"
#include "game/Settings/SettingsContext.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Velmora::Game
{

namespace
{

// A saved array shorter than the table gives 0 or false for the missing rows, so the arrays of one
// record may differ in length.
template <class T> T At(const std::vector<T>& values, std::size_t index)
{
    return index < values.size() ? static_cast<T>(values[index]) : T{};
}

std::vector<Business> MakeBusinesses(const Velmora::Settings::BusinessSettings& table,
                                     const BusinessState* state)
{
    std::vector<Business> result;
    result.reserve(table.size());
    for (std::size_t i = 0; i < table.size(); ++i)
    {
        const Settings::BusinessItem& row = table[i];
        // The bought array alone decides whether a row has saved data: with 25 entries in it, row
        // index 25 starts as new even if the other arrays are longer.
        const bool saved = state != nullptr && i < state->bought.size();
        result.push_back(MakeBusiness(row.id, std::string(row.name), row.price, row.income, row.duration,
                                      row.upgradeBase, row.managerPrice, saved ? At(state->timers, i) : 0,
                                      saved && static_cast<bool>(At(state->managers, i)),
                                      saved && static_cast<bool>(state->bought[i]),
                                      saved ? At(state->levels, i) : 0));
    }
    return result;
}

} // namespace

Business MakeBusiness(int id, std::string name, long long price, unsigned int income, int duration,
                      unsigned int upgradeBase, long long managerPrice, int timer, bool hasManager,
                      bool isBought, int level)
{
    Business business;
    business.id = id;
    business.name = std::move(name);
    business.price = price;
    business.managerPrice = managerPrice;
    business.duration = duration;
    business.upgradeBase = upgradeBase;
    business.level = std::max(level, 0);
    business.timer = std::clamp(timer, 0, business.GetCycleDays());
    business.hasManager = hasManager;
    business.isBought = isBought;
    const double rowIncome = static_cast<double>(income);
    // Grows in a straight line with the level: level 0 costs upgradeBase alone, and each level
    // adds the same share of the row's income, not of the grown income.
    business.upgradePrice =
        static_cast<float>(static_cast<double>(business.level) * (rowIncome * Business::kUpgradeShare) +
                           static_cast<double>(upgradeBase));
    if (business.level == 0)
    {
        business.income = static_cast<float>(rowIncome);
    }
    else
    {
        // Growth compounds from the row's income, so level 3 earns the row's income times
        // kIncomeGrowth cubed. Nothing builds on an earlier result, and the same saved level gives
        // the same income after each load.
        const float growth =
            std::pow(static_cast<float>(Business::kIncomeGrowth), static_cast<float>(business.level));
        business.income = static_cast<float>(rowIncome * static_cast<double>(growth));
    }
    return business;
}

unsigned long long BusinessManager::ToAdsTime(double seconds)
{
    // The negated test also catches NaN, for which every comparison is false.
    if (!(seconds > 0.0))
        return 0;
    // This bound is 2 to the power 64, the first double beyond the range; converting it or
    // anything larger would be undefined. Below it fractions are cut, so 12.9 gives 12.
    if (seconds >= 18446744073709551616.0)
        return std::numeric_limits<unsigned long long>::max();
    return static_cast<unsigned long long>(seconds);
}

// Settings without a business table give an empty one, and so a manager with no businesses.
BusinessManager::BusinessManager(const SettingsContext& settings, std::shared_ptr<RemoteCalendar> calendar,
                                 std::shared_ptr<BusinessState> state)
    : BusinessManager(settings.businesses ? *settings.businesses : Velmora::Settings::BusinessSettings{},
                      std::move(calendar), std::move(state))
{
}

// The base is built from state.get() before the pointer is moved into state_. The deadline then
// reads state_, not the emptied parameter, which relies on state_ being declared ahead of
// adsTime_.
BusinessManager::BusinessManager(const Velmora::Settings::BusinessSettings& table,
                                 std::shared_ptr<RemoteCalendar> calendar,
                                 std::shared_ptr<BusinessState> state)
    : IBusinessManager(MakeBusinesses(table, state.get())), state_(std::move(state)),
      calendar_(std::move(calendar)), adsTime_(state_ ? ToAdsTime(state_->adsTime) : 0)
{
}

unsigned long long BusinessManager::Now() const
{
    return calendar_ ? calendar_->GetTime() : 0;
}

unsigned long long BusinessManager::GetPurchaseWait(int index)
{
    // Index 1 gives no wait, 2 and 10 give 1800, 11 and 20 give 3600, and 21 gives 7200. Negative
    // indexes fall into the first step.
    if (index <= 1)
        return 0;
    if (index <= 10)
        return 1800;
    if (index <= 20)
        return 3600;
    return 7200;
}

void BusinessManager::ActivateBusiness(int index)
{
    if (Get(index) == nullptr)
        return;
    IBusinessManager::ActivateBusiness(index);
    const unsigned long long now = Now();
    const unsigned long long wait = GetPurchaseWait(index);
    // Counts from now and replaces any earlier deadline: at time 1000, buying index 5 gives 1000 +
    // 1800 = 2800.
    adsTime_ = SaturatingAdd(now, wait);
    NotifyHandlers([this](IBusinessHandler* handler) { handler->OnAdsTimeChanged(*this); });
}

void BusinessManager::DecreaseAdsTime(int seconds)
{
    if (seconds >= 0)
    {
        const auto decrease = static_cast<unsigned long long>(seconds);
        adsTime_ = adsTime_ > decrease ? adsTime_ - decrease : 0;
    }
    else
    {
        // Widened before the sign is turned, since the lowest int has no positive counterpart in
        // int. A negative argument thus moves the deadline later.
        const unsigned long long increase = static_cast<unsigned long long>(-static_cast<long long>(seconds));
        adsTime_ = SaturatingAdd(adsTime_, increase);
    }
    // Handlers are told only if the deadline has been reached; one that merely moved closer passes
    // silently.
    if (Now() >= adsTime_)
        NotifyHandlers([this](IBusinessHandler* handler) { handler->OnAdsTimeChanged(*this); });
}

void BusinessManager::ConsumeReward(int index)
{
    if (Get(index) == nullptr)
        return;
    // Handlers run before the cooldown restarts, so that the income component can still pay for
    // the cycle being collected.
    NotifyHandlers([this, index](IBusinessHandler* handler) { handler->OnRewardConsumed(*this, index); });
    ActivateBusinessCooldown(index);
}

} // namespace Velmora::Game
