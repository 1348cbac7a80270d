#pragma once

#include "framework/Utils/Value.h"
#include "game/Quantities/Coins.h"
#include "game/Quantities/ItemCategory.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kiln
{
class Node;
}
namespace Velmora
{
class TextContext;
} // namespace Velmora
namespace Velmora::Kiln
{
template <class T> class NodeCache;
}

namespace Velmora::BalanceInfoScene
{

// The summary rows: income, expenses, then the six mini-games in their order.
enum class SummaryCategory : int
{
    Income = 0,
    Expences = 1,
    Casino = 2,
    StockMarket = 3,
    Slots = 4,
    SpinWheel = 5,
    FindGirl = 6,
    Rurirode = 7,
};

inline constexpr int kSummaryCount = 8;

// "Income", "Expences", then the mini-game names; empty outside 0 to 7.
std::string_view ToString(SummaryCategory category);
// The layout node of a summary row ("IncomeItem" ... "Rurirode"); empty outside 0 to 7.
std::string_view GetSummaryNode(SummaryCategory category);

struct Item
{
    ItemCategory category = ItemCategory::Marital;
    std::string id;
    Coins amount{0};
};

struct SummaryItem
{
    SummaryCategory category = SummaryCategory::Income;
    Coins amount{0};
};

// One snapshot: the summary rows with the entries' positive and negative sums added to the first two.
class Statistics
{
public:
    Statistics(std::array<SummaryItem, kSummaryCount> summary, std::vector<Item> items);

    std::array<SummaryItem, kSummaryCount> summary;
    std::vector<Item> items;
};

struct IncomeBuff
{
    QethGames::Utils::Value<bool> active;
    std::function<float()> multiplier;
};

// The texts of the screen, shared by every play-through.
class ApplicationContext
{
public:
    // Refuses (MissingService) without texts.
    explicit ApplicationContext(const std::shared_ptr<TextContext>& text);

    // "+" before a positive amount.
    std::function<std::string(Coins)> signedCoinsFormatter;
    std::function<std::string(std::string_view)> itemTitleFormatter;
    std::function<std::string(SummaryCategory)> summaryCategoryFormatter;
    // The row nodes every balance layer of the application reuses; the screen makes it on first use.
    std::shared_ptr<Kiln::NodeCache<kiln::Node>> rowPool;
};

// The screen's window on the current game.
class GameContext
{
public:
    explicit GameContext(std::shared_ptr<ApplicationContext> application)
        : applicationContext(std::move(application))
    {
    }
    virtual ~GameContext() = default;

    virtual Statistics GetStatistics() const = 0;
    virtual IncomeBuff GetIncomeBuff() const = 0;

    std::shared_ptr<ApplicationContext> applicationContext;
};

} // namespace Velmora::BalanceInfoScene
