#pragma once

// The mini-game page of the information screen: one row per mini-game with its net coins, its title and
// its icon state, and the card game's score where a row has a label for it. Also the coin formatters the
// mini-games' contexts share. Main thread only.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Required.h"
#include "framework/Text/Format.h"
#include "framework/Text/Formatter.h"
#include "game/BalanceInfoScene/Statistics.h"
#include "game/Quantities/Coins.h"
#include "game/Settings/MiniGame.h"

namespace Velmora
{
class TextContext;
}

namespace Velmora
{
// "+" before the coins text of an amount above 0; 0 and losses as the coins formatter writes them. An
// empty coins formatter writes the plain number.
QethGames::Text::Formatter<Coins> MakeSignedCoinsFormatter(QethGames::Text::Formatter<Coins> coins);
// The amount shortened with at most `digits` fraction digits, cut, not rounded: 1999 gives "1.9K".
std::string FormatShortCoins(Coins amount, int digits);

// The coins text of the text context, the short one with one fraction digit and the signed one over a
// copy of the first.
struct CoinsTexts
{
    std::function<std::string(Coins)> coins;
    std::function<std::string(Coins)> shortCoins;
    std::function<std::string(Coins)> signedCoins;
};
CoinsTexts MakeCoinsTexts(const TextContext& text);
} // namespace Velmora

namespace Velmora::MiniGameInfoScene
{

// The six rows, in mini-game order.
using SummaryCategory = MiniGame;

inline constexpr int kSummaryCount = kMiniGameCount;

// The category's name is the mini-game's (Velmora::ToString).
// The row's node: "CasinoItem", "ExchangeItem", "SlotsItem", "SpinsItem", "FindGirlItem", "RurirodeItem".
std::string_view GetRowNode(SummaryCategory category);

struct Summary
{
    SummaryCategory category = SummaryCategory::Casino;
    Coins value{0};
};

// Entry i has category i.
using Statistics = std::array<Summary, kSummaryCount>;

class ApplicationContext
{
public:
    // The texts are taken now and kept: the titles and the score pattern do not follow a new language.
    // Refuses (MissingService) without texts.
    explicit ApplicationContext(const std::shared_ptr<TextContext>& text);

    std::function<std::string(Coins)> signedCoinsFormatter;
    std::function<std::string(std::string_view)> itemTitleFormatter;
    std::function<std::string(SummaryCategory)> categoryTitleFormatter;
    // The card game's score in the "statistics_game2" pattern, shortened without fraction digits.
    std::function<std::string(Coins)> scoreFormatter;
    Required<TextContext> text;
};

// One monthly money flow of the play-through, as the balance page lists it: its item category, its id and
// its coins a month.
using MonthlyFlow = BalanceInfoScene::Item;

// The mini-games' net coins and the monthly money flows.
struct Info
{
    Statistics statistics;
    std::vector<MonthlyFlow> summary;
};

// The play-through as the page reads it.
class GameContext
{
public:
    explicit GameContext(std::shared_ptr<ApplicationContext> application)
        : application_(std::move(application))
    {
    }
    virtual ~GameContext() = default;

    virtual Statistics GetStatistics() const = 0;
    // The statistics of GetStatistics with the monthly money flows, computed anew.
    virtual Info GetInfo() const = 0;
    const std::shared_ptr<ApplicationContext>& GetApplicationContext() const { return application_; }

private:
    std::shared_ptr<ApplicationContext> application_;
};

} // namespace Velmora::MiniGameInfoScene
