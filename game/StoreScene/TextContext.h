#pragma once

// The store screen's texts: localized lookups by key, the hours text of boosts and the countdown of
// time-limited products, and the coins and years formatters and the text dictionary of the application's
// text context. The nouns and the unlimited text are taken from the localization once, when it is built.
// Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/Required.h"
#include "framework/Text/Format.h"
#include "framework/Text/Formatter.h"
#include "framework/Utils/Number.h"
#include "game/Quantities/Coins.h"
#include "game/Quantities/NumberTags.h"

namespace Velmora
{
class TextContext;
} // namespace Velmora

namespace Velmora::Text
{
class IPluralNoun;
class Localization;
} // namespace Velmora::Text

namespace Velmora::StoreScene
{

using Hours = QethGames::Utils::Number<double, Details::HoursTag>;

// Hours as "$0x $1": minutes below one hour, hours below a day, whole days from then on; the permanent
// duration as the unlimited text. A missing noun prints the count with an empty noun.
class HoursFormatter
{
public:
    HoursFormatter(std::shared_ptr<Text::IPluralNoun> minutes, std::shared_ptr<Text::IPluralNoun> hours,
                   std::shared_ptr<Text::IPluralNoun> days, std::string_view pattern, std::string unlimited);

    std::string Print(Hours hours) const;

private:
    std::shared_ptr<Text::IPluralNoun> nouns_[3];
    QethGames::Text::Format::Parsed pattern_;
    std::string unlimitedText_;
};

// The countdown "HH:MM:SS" of a number of seconds; hours grow past two digits, negative or non-finite
// seconds print as zero.
std::string FormatTimer(double seconds);

class TextContext
{
public:
    // Refuses (MissingService) without the application's texts.
    explicit TextContext(std::shared_ptr<Velmora::TextContext> texts);

    // The localized text of the key when it is a text.
    std::optional<std::string> FindText(std::string_view key) const;
    // The text of the key, or the key itself.
    std::string GetText(std::string_view key) const;
    // The item title stored under the key (an item or investment id); empty when there is none.
    std::string GetDictionaryText(std::string_view key) const;
    QethGames::Text::Formatter<Coins> GetCoinsFormatter() const;
    QethGames::Text::Formatter<int> GetYearsFormatter() const;

    QethGames::Text::Formatter<Hours> hoursFormatter;
    QethGames::Text::Formatter<double> timerFormatter;

private:
    const Text::Localization& Localization() const;

    Required<Velmora::TextContext> texts_;
};

} // namespace Velmora::StoreScene
