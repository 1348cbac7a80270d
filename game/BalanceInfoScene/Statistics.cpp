/*
 * Names the summary rows, sums a snapshot's items into the first two and builds the screen's text
 * formatters. The category number doubles as the index of the row and of its layout node, and from
 * 2 upwards as a shifted mini-game number, so all these orders must stay in step. The formatters
 * hold the texts they need, so they can be called after the constructor has returned.
 */
#include "game/BalanceInfoScene/Statistics.h"

#include "base/Required.h"
#include "game/Settings/MiniGame.h"
#include "game/Text/TextContext.h"
#include "game/Text/TextLookup.h"

namespace Velmora::BalanceInfoScene
{

namespace
{

constexpr std::array<std::string_view, kSummaryCount> kNodes{"IncomeItem",   "ExpencesItem", "CasinoItem",
                                                             "ExchangeItem", "SlotsItem",    "SpinsItem",
                                                             "FindGirl",     "Rurirode"};

bool IsValid(SummaryCategory category)
{
    return static_cast<int>(category) >= 0 && static_cast<int>(category) < kSummaryCount;
}

} // namespace

std::string_view ToString(SummaryCategory category)
{
    switch (category)
    {
    case SummaryCategory::Income:
        return "Income";
    case SummaryCategory::Expences:
        return "Expences";
    default:
        // Categories 2 to 7 stand for mini-games 0 to 5: Slots is 4 and gives mini-game 2.
        return IsValid(category) ? Velmora::ToString(static_cast<MiniGame>(static_cast<int>(category) - 2))
                                 : std::string_view();
    }
}

std::string_view GetSummaryNode(SummaryCategory category)
{
    return IsValid(category) ? kNodes[static_cast<std::size_t>(category)] : std::string_view();
}

Statistics::Statistics(std::array<SummaryItem, kSummaryCount> summary_, std::vector<Item> items_)
    : summary(summary_), items(std::move(items_))
{
    // Items of 300, -120 and -80 add 300 to the income row and -200 to the expense row. Amounts
    // already in those rows are kept as the starting point, and the sums stop at the bounds.
    for (const Item& item : items)
    {
        if (RawCoins(item.amount) > 0)
            summary[0].amount = Coins(SaturatingAdd(RawCoins(summary[0].amount), RawCoins(item.amount)));
        else if (RawCoins(item.amount) < 0)
            summary[1].amount = Coins(SaturatingAdd(RawCoins(summary[1].amount), RawCoins(item.amount)));
    }
}

ApplicationContext::ApplicationContext(const std::shared_ptr<TextContext>& text_)
{
    const TextContext& text = Require(text_, "BalanceInfoScene", "texts");
    signedCoinsFormatter = [coins = text.ResolveCoinsFormatter()](Coins amount)
    {
        // Zero and negative amounts are left as the coins formatter writes them.
        std::string plain = coins(amount);
        return RawCoins(amount) > 0 ? "+" + plain : plain;
    };

    itemTitleFormatter = [titles = text.GetItemsTitles()](std::string_view key)
    { return std::string(Text::Find(*titles, key)); };

    auto glossary = std::make_shared<Text::TextDictionary>(text.GetLocalization()->GetMap("SummaryCategory"));
    // The glossary's texts belong to the localization, which it keeps alive.
    summaryCategoryFormatter = [glossary, localization = text.GetLocalization()](SummaryCategory category)
    { return std::string(Text::Find(*glossary, ToString(category))); };
}

} // namespace Velmora::BalanceInfoScene
