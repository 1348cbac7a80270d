#pragma once

#include "game/Settings/BuiltIn.h"

#include <string_view>
#include <vector>

namespace Velmora::Settings
{

// One business row: the income at upgrade level n is income times 1.027^n (times duration, the
// income count); the upgrade cost at level n is upgradeBase + 0.675 * income * n.
struct BusinessItem
{
    int id = 0;
    std::string_view name;
    int price = 0;
    unsigned int income = 0;
    int duration = 1;
    unsigned int upgradeBase = 0;
    long long managerPrice = 0;
};

// The built-in business rows, in business order.
const std::vector<BusinessItem>& BuiltInBusinesses();

// The businesses in business order: empty when default-constructed, the game's 25 with `kBuiltIn`.
class BusinessSettings
{
public:
    BusinessSettings() = default;
    explicit BusinessSettings(BuiltIn) : rows_(BuiltInBusinesses()) {}
    explicit BusinessSettings(std::vector<BusinessItem> rows) : rows_(std::move(rows)) {}

    const std::vector<BusinessItem>& GetRows() const { return rows_; }
    std::size_t size() const { return rows_.size(); }
    const BusinessItem& operator[](std::size_t index) const { return rows_[index]; }
    auto begin() const { return rows_.begin(); }
    auto end() const { return rows_.end(); }

private:
    std::vector<BusinessItem> rows_;
};

} // namespace Velmora::Settings
