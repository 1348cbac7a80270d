/*
 * Turns coin amounts and mini-game categories into display text. The coins formatter resolved from
 * the text context is the base, and the signed formatter wraps it, so both write an amount alike
 * except for the plus sign. The page's context builds its text functions once in its constructor,
 * and the page code calls them later. Category lookups go through one range check, so an invalid
 * category yields empty text instead of an out-of-range read.
 */
#include "game/MiniGameInfoScene/ApplicationContext.h"

#include <sstream>
#include <utility>

#include "framework/Text/ShortNumber.h"
#include "game/Text/Localization.h"
#include "game/Text/TextContext.h"
#include "game/Text/TextLookup.h"

namespace Velmora
{

namespace
{
// Gives a callable the Print method that the formatter is built around. The function must be set,
// because calling an empty std::function throws.
template <class Arg> struct Printer
{
    std::string Print(Arg value) const { return function(value); }
    std::function<std::string(Arg)> function;
};
} // namespace

QethGames::Text::Formatter<Coins> MakeSignedCoinsFormatter(QethGames::Text::Formatter<Coins> coins)
{
    return QethGames::Text::Formatter<Coins>(
        Printer<Coins>{[coins = std::move(coins)](Coins amount)
                       {
                           // With no coins formatter, 250 becomes "+250", 0 stays "0" and -40
                           // stays "-40", its minus coming from the number itself.
                           std::string plain = coins ? coins(amount) : std::to_string(RawCoins(amount));
                           return RawCoins(amount) > 0 ? "+" + plain : plain;
                       }});
}

std::string FormatShortCoins(Coins amount, int digits)
{
    std::ostringstream out;
    QethGames::Text::WriteNumber(out, QethGames::Text::MakeShortNumber(RawCoins(amount), digits));
    return out.str();
}

CoinsTexts MakeCoinsTexts(const TextContext& text)
{
    CoinsTexts texts;
    const QethGames::Text::Formatter<Coins> coins = text.ResolveCoinsFormatter();
    texts.coins = coins;
    texts.shortCoins = [](Coins amount) { return FormatShortCoins(amount, 1); };
    texts.signedCoins = MakeSignedCoinsFormatter(coins);
    return texts;
}

} // namespace Velmora

namespace Velmora::MiniGameInfoScene
{

namespace
{
// Indexed by the category's numeric value, so the order must match the MiniGame enumeration.
constexpr std::array<std::string_view, kSummaryCount> kRows{"CasinoItem", "ExchangeItem", "SlotsItem",
                                                            "SpinsItem",  "FindGirlItem", "RurirodeItem"};

bool IsValid(SummaryCategory category)
{
    // An enumeration variable can hold a number outside its named values, so both ends are tested
    // before the category is used as an index.
    return static_cast<int>(category) >= 0 && static_cast<int>(category) < kSummaryCount;
}
} // namespace

std::string_view GetRowNode(SummaryCategory category)
{
    return IsValid(category) ? kRows[static_cast<std::size_t>(category)] : std::string_view();
}

ApplicationContext::ApplicationContext(const std::shared_ptr<TextContext>& text_)
    : text(text_, "MiniGameInfoScene", "texts")
{
    signedCoinsFormatter = MakeSignedCoinsFormatter(text->ResolveCoinsFormatter());

    // A missing key prints empty.
    itemTitleFormatter = [titles = text->GetItemsTitles()](std::string_view key)
    { return std::string(Text::Find(*titles, key)); };

    // Own copies: the localization may be reloaded in another language.
    std::array<std::string, kSummaryCount> categories;
    const Text::Localization& localization = *text->GetLocalization();
    const Text::TextDictionary map = localization.GetMap("SummaryCategory");
    for (int i = 0; i < kSummaryCount; ++i)
        categories[static_cast<std::size_t>(i)] =
            Text::Find(map, Velmora::ToString(static_cast<SummaryCategory>(i)));
    categoryTitleFormatter = [categories](SummaryCategory category)
    { return IsValid(category) ? categories[static_cast<std::size_t>(category)] : std::string(); };

    constexpr std::string_view kScoreKey = "statistics_game2";
    const std::optional<std::string_view> pattern = localization.Find(kScoreKey);
    // Without a pattern the key itself is parsed and printed. The parsed pattern is shared, so
    // copies of the formatter do not parse again. A score of 1999 goes in as "1K".
    auto parsed = std::make_shared<QethGames::Text::Format::Parsed>(pattern.value_or(kScoreKey));
    scoreFormatter = [parsed](Coins score) { return parsed->Print(FormatShortCoins(score, 0)); };
}

} // namespace Velmora::MiniGameInfoScene
