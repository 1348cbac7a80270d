/*
 * Implements the common operations on the business records, whose position in the vector doubles
 * as their id. Calls that take a position are bounds-checked, while those that take a record
 * resolve it through IndexOf first. Changes are written to the record before the handlers are
 * notified, so handlers can read the new state from the manager they receive.
 */
#include "game/Game/IBusinessManager.h"

#include "game/Quantities/Coins.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Velmora::Game
{

int IBusinessManager::GetCount() const
{
    return SaturateToInt32(static_cast<long long>(businesses_.size()));
}

const Business* IBusinessManager::Get(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= businesses_.size())
        return nullptr;
    return &businesses_[static_cast<std::size_t>(index)];
}

Business* IBusinessManager::GetMutable(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= businesses_.size())
        return nullptr;
    return &businesses_[static_cast<std::size_t>(index)];
}

// Works from the id and not the address, so a copy of a record still resolves to this manager's
// own entry.
int IBusinessManager::IndexOf(const Business* business) const
{
    if (business == nullptr)
        return -1;
    // The record's position equals its id.
    const Business* record = Get(business->id);
    return record != nullptr && record->id == business->id ? business->id : -1;
}

const Business* IBusinessManager::Find(const std::string& name) const
{
    const auto found = std::find_if(businesses_.begin(), businesses_.end(),
                                    [&name](const Business& business) { return business.name == name; });
    return found == businesses_.end() ? nullptr : &*found;
}

void IBusinessManager::ActivateBusiness(int index)
{
    Business* business = GetMutable(index);
    if (business == nullptr)
        return;
    // Set before the cooldown call, which sends OnBusinessChanged: handlers already see the
    // business as bought there, and OnBusinessActivated follows.
    business->isBought = true;
    ActivateBusinessCooldown(index);
    NotifyHandlers([this, index](IBusinessHandler* handler) { handler->OnBusinessActivated(*this, index); });
}

void IBusinessManager::ActivateManager(const Business* business)
{
    const int id = IndexOf(business);
    if (id < 0)
        return;
    // Written through the index because the caller's record is const and may be a copy.
    businesses_[static_cast<std::size_t>(id)].hasManager = true;
    NotifyHandlers([this, id](IBusinessHandler* handler) { handler->OnBusinessChanged(*this, id); });
    NotifyHandlers([this, id](IBusinessHandler* handler) { handler->OnManagerActivated(*this, id); });
}

// Searches from the end, so the result is the highest bought position and not the latest purchase:
// with 0 and 3 bought it is 3, whichever came last.
int IBusinessManager::GetLastBoughtId() const
{
    for (auto business = businesses_.rbegin(); business != businesses_.rend(); ++business)
    {
        if (business->isBought)
            return business->id;
    }
    return -1;
}

void IBusinessManager::ActivateBusinessCooldown(int index)
{
    Business* business = GetMutable(index);
    if (business == nullptr)
        return;
    business->timer = 0;
    NotifyHandlers([this, index](IBusinessHandler* handler) { handler->OnBusinessChanged(*this, index); });
}

void IBusinessManager::MakeTick()
{
    for (std::size_t i = 0; i < businesses_.size(); ++i)
    {
        Business& business = businesses_[i];
        const int before = business.timer;
        const int full = business.GetCycleDays();
        // With a full cycle of 5, a timer of 4 becomes 5 and notifies; the next tick leaves it at
        // 5 and stays silent. A timer above the full cycle is pulled back to it, also silently.
        business.timer = before < full ? before + 1 : full;
        if (business.timer > before && business.timer == full)
        {
            const int id = business.id;
            NotifyHandlers([this, id](IBusinessHandler* handler) { handler->OnBusinessChanged(*this, id); });
        }
    }
}

void IBusinessManager::UpgradeBusiness(const Business* business)
{
    const int id = IndexOf(business);
    if (id < 0)
        return;
    Business& record = businesses_[static_cast<std::size_t>(id)];
    const int level = record.level;
    const double income = record.income;
    // Built from the level and income held before this upgrade: at level 2 with income 100 and
    // base 50, the price becomes 3 * 100 * kUpgradeShare + 50.
    record.upgradePrice =
        static_cast<float>((static_cast<double>(level) + 1.0) * (income * Business::kUpgradeShare) +
                           static_cast<double>(record.upgradeBase));
    record.income = income * Business::kIncomeGrowth;
    // The level stops at the largest int, since going past it would be undefined behaviour.
    record.level = level < std::numeric_limits<int>::max() ? level + 1 : level;
    NotifyHandlers([this, id](IBusinessHandler* handler) { handler->OnBusinessChanged(*this, id); });
}

void IBusinessManager::ManualSetBusinessTime(int index, int days)
{
    Business* business = GetMutable(index);
    if (business == nullptr)
        return;
    business->timer = std::clamp(days, 0, business->GetCycleDays());
    NotifyHandlers([this, index](IBusinessHandler* handler) { handler->OnBusinessChanged(*this, index); });
}

bool IBusinessManager::HasReadyBusiness() const
{
    // MakeTick advances records that are not bought as well, so a complete cycle alone does not
    // make a business ready.
    return std::any_of(businesses_.begin(), businesses_.end(),
                       [](const Business& business)
                       { return business.isBought && business.IsCycleComplete(); });
}

void IBusinessManager::AddHandler(IBusinessHandler* handler)
{
    handlers_.Add(handler, 0);
}
void IBusinessManager::RemoveHandler(IBusinessHandler* handler)
{
    handlers_.Remove(handler);
}

} // namespace Velmora::Game
