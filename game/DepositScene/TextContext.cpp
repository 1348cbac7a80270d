/*
 * Prepares the functions that turn deposit values into localized text. The constructor looks up
 * and parses the patterns once, and the functions own what they captured, so they can be copied
 * into layout handlers and outlive this object. Values outside the expected range give a neutral
 * text instead of an error.
 */
#include "game/DepositScene/TextContext.h"

#include "framework/Text/Format.h"
#include "game/Text/TextContext.h"

#include <cmath>
#include <vector>

namespace Velmora::DepositScene
{

using QethGames::Text::Format::Parsed;

TextContext::TextContext(std::shared_ptr<Velmora::TextContext> text_)
    : text(std::move(text_), "DepositScene", "texts")
{
    const std::shared_ptr<Text::Localization> localization = text->GetLocalization();
    // A missing translation shows its key.
    const auto lookup = [&localization](std::string_view key)
    { return std::string(localization->Find(key).value_or(key)); };

    coins = text->ResolveCoinsFormatter();
    dayCount = text->ResolvePluralNounFormatter(text->GetDaysNoun());

    std::vector<std::string> names;
    // Copied into strings because the function below keeps them beyond this constructor.
    for (const std::string_view name : localization->GetStringArray("Deposit.DayNameFormat"))
        names.emplace_back(name);
    // An index without a name, negative or past the end, gives an empty text.
    dayName = [names = std::move(names)](int index)
    {
        return index >= 0 && static_cast<std::size_t>(index) < names.size()
                   ? names[static_cast<std::size_t>(index)]
                   : "";
    };

    percent = [pattern = Parsed("$0%")](int value) { return pattern.Print(value); };

    timer = [whole = Parsed("$0$1 $2"), unit = lookup("PerDayShort"), days = Parsed("$0"),
             clock = Parsed(lookup("CooldownFormat"))](double seconds)
    {
        // Negative, infinite and NaN times count as 0, which keeps the conversions to integers
        // below defined.
        const double x = std::isfinite(seconds) && seconds > 0.0 ? seconds : 0.0;
        // 93784 seconds give 1 day, 26 total hours, 3 minutes and 4 seconds; taking off 24 hours
        // for the day leaves 2 on the clock.
        const long long wholeDays = TruncateToInt64(x / 86400.0);
        const long long totalHours = TruncateToInt64(x / 3600.0);
        const long long minutes = TruncateToInt64((x - static_cast<double>(totalHours) * 3600.0) / 60.0);
        const long long secondsLeft = TruncateToInt64(x) % 60;
        std::string dayText;
        std::string dayUnit;
        long long hours = totalHours;
        // Under one day, the day number and its unit stay empty.
        if (wholeDays != 0)
        {
            dayText = days.Print(wholeDays);
            dayUnit = unit;
            hours = totalHours - 24 * wholeDays;
        }
        // Integers, so the pattern's own conversions such as "%02d" apply.
        const auto narrow = [](long long value) { return TruncateToInt32(static_cast<double>(value)); };
        return whole.Print(dayText, dayUnit,
                           clock.Print(narrow(hours), narrow(minutes), narrow(secondsLeft)));
    };

    // The pattern's $0 is the term in days and $1 the percent, the order in which the dialog
    // passes them.
    description = [pattern = Parsed(lookup("DepositDescriptionFormat"))](int days, int value)
    { return pattern.Print(days, value); };
}

} // namespace Velmora::DepositScene
