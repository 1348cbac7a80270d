#pragma once

#include "game/Quantities/ItemCategory.h"
#include "game/Settings/Balance.h"
#include "game/Settings/TowerSettings.h"

#include <optional>
#include <set>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Velmora::Settings
{

// The merged item catalogue: category, price entry, premium and ads membership, rank and level
// order of every identifier of the balance tables and the towers. Keys are views of the tables'
// identifier constants, so the library must not outlive them.
class Library
{
public:
    struct PriceEntry
    {
        long long OneTime = 0;
        long long PerMonth = 0;
        int Duration = 0;

        friend bool operator==(const PriceEntry&, const PriceEntry&) = default;
    };

    struct Rank
    {
        int Major = 0;
        int Minor = 0;

        friend bool operator==(const Rank&, const Rank&) = default;
    };

    struct OrderEntry
    {
        std::string_view Id;
        int Category = 0;
        int Level = 0;
        int Flag = 0;
    };

    Library() = default;
    Library(const Balance& balance, const TowerSettings& towers);

    std::optional<ItemCategory> GetCategory(std::string_view id) const;
    std::optional<PriceEntry> FindPrice(std::string_view id) const;
    bool IsPremium(std::string_view id) const;
    bool IsAdsItem(std::string_view id) const;
    // The level of an item, the tier of a job; 0 without a rank.
    int GetLevel(std::string_view id) const;
    // Whether a ranks before b: false when b has no rank, true when only a has none.
    bool IsBefore(std::string_view a, std::string_view b) const;
    // The first entry of the level order not less than (category, level, flag), or none.
    std::optional<std::string_view> FindByLevel(int category, int level, int flag) const;

    std::optional<Rank> FindRank(std::string_view id) const;
    const std::vector<OrderEntry>& GetOrder() const { return order_; }
    const std::set<std::string_view>& GetPremium() const { return premium_; }
    const std::set<std::string_view>& GetAds() const { return ads_; }
    std::size_t GetCategoryCount() const { return categories_.size(); }
    std::size_t GetPriceCount() const { return prices_.size(); }
    std::size_t GetRankCount() const { return ranks_.size(); }

private:
    std::unordered_map<std::string_view, Rank> ranks_;
    std::unordered_map<std::string_view, ItemCategory> categories_;
    std::unordered_map<std::string_view, PriceEntry> prices_;
    std::set<std::string_view> premium_;
    std::set<std::string_view> ads_;
    std::vector<OrderEntry> order_;
};

} // namespace Velmora::Settings
