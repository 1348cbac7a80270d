/*
 * Builds the printers for the lines of the game-over scene. The constructor looks up and parses
 * each pattern once, then stores it in a small struct together with the formatter or titles that
 * line needs. Printing afterwards only formats the values and fills them into the parsed pattern.
 */
#include "game/GameOverScene/Context.h"

#include <string_view>
#include <utility>

#include "base/Required.h"
#include "framework/Text/Format.h"
#include "game/Text/TextContext.h"
#include "game/Text/TextLookup.h"

namespace Velmora::GameOverScene
{

namespace
{

using QethGames::Text::Format::Parsed;

struct PatternSource
{
    // A key without a text is itself parsed as the pattern, so a missing text shows up as its key.
    Parsed Resolve(std::string_view key) const { return Parsed(texts->Find(key).value_or(key)); }
    std::shared_ptr<Text::Localization> texts;
};

struct StatisticsPrinter
{
    std::string Print(float value) const { return pattern.Print(value); }
    Parsed pattern;
};

struct CoinsPrinter
{
    // With no coins formatter the pattern is still printed, with an empty string in place of the
    // amount.
    std::string Print(Coins amount) const { return pattern.Print(coins ? coins(amount) : std::string()); }
    Parsed pattern;
    QethGames::Text::Formatter<Coins> coins;
};

struct DatesPrinter
{
    std::string Print(Date birth, Date death) const
    {
        // Without a date formatter the pattern is printed with no arguments, so neither date
        // appears.
        if (!date)
            return pattern.Print();
        return pattern.Print(date(birth), date(death));
    }
    Parsed pattern;
    QethGames::Text::Formatter<Date> date;
};

struct AgePrinter
{
    // Falls back to the bare number: without a plural formatter, an age of 42 is passed to the
    // pattern as "42".
    std::string Print(int age) const { return pattern.Print(years ? years(age) : std::to_string(age)); }
    Parsed pattern;
    QethGames::Text::Formatter<int> years;
};

struct ItemPrinter
{
    // The title is looked up at each print, unlike the pattern; the dictionary is dereferenced
    // here and must not be null.
    std::string Print(std::string id) const { return pattern.Print(Text::Find(*titles, id)); }
    Parsed pattern;
    std::shared_ptr<const Text::TextDictionary> titles;
};

// The category of each item line and its pattern key; the others have no line.
constexpr std::pair<ItemCategory, std::string_view> kItemPatterns[] = {
    {ItemCategory::Marital, "GameOver.MaritalFormat"},
    {ItemCategory::Transport, "GameOver.TransportFormat"},
    {ItemCategory::Food, "GameOver.FoodFormat"},
    {ItemCategory::Accommodation, "GameOver.AccommodationFormat"},
    {ItemCategory::Clothes, "GameOver.ClothesFormat"},
    {ItemCategory::Education, "GameOver.EducationFormat"},
    {ItemCategory::Job, "GameOver.JobFormat"},
    {ItemCategory::Investition, "GameOver.InvestitionFormat"},
};

} // namespace

Context::Context(const std::shared_ptr<TextContext>& text_)
{
    const TextContext& text = Require(text_, "GameOverScene", "texts");
    const PatternSource patterns{text.GetLocalization()};
    // One formatter serves both the bequest and the balance line, so the two write amounts alike.
    const QethGames::Text::Formatter<Coins> coins = text.ResolveCoinsFormatter();
    bequest = coins;
    statistics = StatisticsPrinter{patterns.Resolve("StatisticsFormat")};
    datesOfLife = DatesPrinter{patterns.Resolve("DatesOfLifeFormat"), text.ResolveDateShortFormatter()};
    age = AgePrinter{patterns.Resolve("GameOver.AgeFormat"),
                     text.ResolvePluralNounFormatter(text.GetYearsNoun())};
    balance = CoinsPrinter{patterns.Resolve("GameOver.BalanceFormat"), coins};
    // Each slot's category equals its index, which lets the next loop reach a slot directly by
    // category. Every category in the pattern table must therefore be below the size of items;
    // slots without a pattern get a category but no formatter here.
    for (std::size_t i = 0; i < items.size(); ++i)
        items[i].category = static_cast<ItemCategory>(i);
    for (const auto& [category, key] : kItemPatterns)
        items[static_cast<std::size_t>(category)].formatter =
            ItemPrinter{patterns.Resolve(key), text.GetItemsTitles()};
}

} // namespace Velmora::GameOverScene
