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

CoinsTexts MakeCoinsTexts(const std::shared_ptr<TextContext>& text)
{
    CoinsTexts texts;
    QethGames::Text::Formatter<Coins> coins;
    if (text != nullptr)
        coins = text->ResolveCoinsFormatter();
    if (coins)
        texts.coins = coins;
    else
        texts.coins = [](Coins amount) { return std::to_string(RawCoins(amount)); };
    texts.shortCoins = [](Coins amount) { return FormatShortCoins(amount, 1); };
    texts.signedCoins = MakeSignedCoinsFormatter(coins);
    return texts;
}

} // namespace Velmora

namespace Velmora::MiniGameInfoScene
{

namespace
{
constexpr std::array<std::string_view, kSummaryCount> kRows{"CasinoItem", "ExchangeItem", "SlotsItem",
                                                            "SpinsItem",  "FindGirlItem", "RurirodeItem"};

bool IsValid(SummaryCategory category)
{
    return static_cast<int>(category) >= 0 && static_cast<int>(category) < kSummaryCount;
}
} // namespace

std::string_view GetRowNode(SummaryCategory category)
{
    return IsValid(category) ? kRows[static_cast<std::size_t>(category)] : std::string_view();
}

ApplicationContext::ApplicationContext(const std::shared_ptr<TextContext>& text_) : text(text_)
{
    QethGames::Text::Formatter<Coins> coins;
    if (text != nullptr)
        coins = text->ResolveCoinsFormatter();
    signedCoinsFormatter = MakeSignedCoinsFormatter(coins);

    std::shared_ptr<const Text::TextDictionary> titles = text != nullptr ? text->GetItemsTitles() : nullptr;
    itemTitleFormatter = [titles](std::string_view key)
    { return titles != nullptr ? std::string(Text::Find(*titles, key)) : std::string(); };

    // Own copies: the localization may be reloaded in another language.
    std::array<std::string, kSummaryCount> categories;
    const std::shared_ptr<Text::Localization> localization =
        text != nullptr ? text->GetLocalization() : nullptr;
    if (localization != nullptr)
    {
        const Text::TextDictionary map = localization->GetMap("SummaryCategory");
        for (int i = 0; i < kSummaryCount; ++i)
            categories[static_cast<std::size_t>(i)] =
                Text::Find(map, Velmora::ToString(static_cast<SummaryCategory>(i)));
    }
    categoryTitleFormatter = [categories](SummaryCategory category)
    { return IsValid(category) ? categories[static_cast<std::size_t>(category)] : std::string(); };

    constexpr std::string_view kScoreKey = "statistics_game2";
    std::optional<std::string_view> pattern =
        localization != nullptr ? localization->Find(kScoreKey) : std::nullopt;
    auto parsed = std::make_shared<QethGames::Text::Format::Parsed>(pattern.value_or(kScoreKey));
    scoreFormatter = [parsed](Coins score) { return parsed->Print(FormatShortCoins(score, 0)); };
}

} // namespace Velmora::MiniGameInfoScene
