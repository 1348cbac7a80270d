#pragma once

// The store screen's record of one product: what the cells show of it, its screen state and the table it
// came from. Values only.

#include <array>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Velmora::StoreScene
{

// Hours of a boost for ever.
inline constexpr double kPermanent = std::numeric_limits<double>::max();

enum class State : int
{
    Loading = 0,
    Available = 1,
    Purchased = 2,
    Locked = 3,
};

// The table a product came from; decides which duration the cells read and what a purchase locks.
enum class ProductKind : int
{
    Item = 0,
    Coins = 1,
    Income = 2,
    Welfare = 3,
    NoAds = 4,
    Offer = 5,
    Rejuvenation = 6,
    InvestitionBoost = 7,
    InvestitionBoost2 = 8,
};

struct Product
{
    std::optional<double> incomeHours;
    std::optional<double> durationHours;
    std::optional<long long> value;
    std::optional<std::string> extraText1;
    std::optional<std::string> extraText2;
    // Empty until the store has its prices.
    std::string price;
    std::string fullPrice;
    std::string id;
    // A factor from the tables; the store makes it a percentage when it prices a bundle.
    std::optional<double> discount;
    State state = State::Loading;
    ProductKind kind = ProductKind::Item;
    bool grantsNoAds = false;
    bool grantsPriorityPass = false;
    std::vector<std::string> contents;
    int years = 0;
};

struct StateName
{
    State state;
    std::string_view name;
};

// The state names in value order; they are also the names of the cells' timelines.
inline constexpr std::array<StateName, 4> kStateNames{{{State::Loading, "Loading"},
                                                       {State::Available, "Available"},
                                                       {State::Purchased, "Purchased"},
                                                       {State::Locked, "Locked"}}};

// The name of a state; "Loading" for a value outside the table.
constexpr std::string_view GetStateName(State state)
{
    for (const StateName& entry : kStateNames)
        if (entry.state == state)
            return entry.name;
    return kStateNames[0].name;
}

} // namespace Velmora::StoreScene
