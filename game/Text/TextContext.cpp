// The game's texts in one language: reloading the localization and everything made from it (nouns,
// month names, dictionaries, the alert composer, whether the language keeps its case), and the
// formatters of times, coins and dates. Main thread only.

#include "game/Text/TextContext.h"

#include "framework/System/Application.h"
#include "framework/Text/Format.h"
#include "game/Settings/SettingsContext.h"
#include "game/Text/Languages.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace Velmora
{
namespace Text
{
// Shortens by thousands and cuts the fraction without rounding. With two fraction digits, 1234567
// has n = 6, takes "M", keeps r = 0 digits after the leading one, and divides by 10^6: 1 and
// 234567, cut to 23, give "1.23M". Amounts below 1000 are printed whole.
std::string AbbreviateAmount(long long amount, int maxFractionDigits)
{
    static constexpr std::array<const char*, 5> kSuffixes{"K", "M", "B", "T", "Q"};
    // A 64-bit amount has at most 19 digits, so no more than 18 can follow the point.
    const int p = std::clamp(maxFractionDigits, 0, 18);
    // Negated as unsigned, because the smallest long long has no positive counterpart.
    const unsigned long long a =
        amount < 0 ? 0ULL - static_cast<unsigned long long>(amount) : static_cast<unsigned long long>(amount);
    // The position of the leading digit, counted exactly.
    int n = 0;
    for (unsigned long long rest = a; rest >= 10; rest /= 10)
        ++n;
    std::string suffix;
    int r = n;
    // Past 10^15 the suffixes are stacked: 10^16 leaves r = 1 and gives "10Q", 10^18 leaves r = 3
    // and gives "1QK". Without this, n = 18 would index past the end of the suffix table.
    if (n >= 16)
    {
        for (int i = 0; i < n / 15; ++i)
            suffix += "Q";
        r = n % 15;
    }
    if (r > 2)
    {
        suffix += kSuffixes[static_cast<std::size_t>(r / 3 - 1)];
        r %= 3;
    }
    // The number of digits that go behind the point, a multiple of three.
    const int e = n - r;
    unsigned long long scale = 1;
    for (int i = 0; i < e; ++i)
        scale *= 10;
    const unsigned long long integerPart = a / scale;
    const unsigned long long remainder = a % scale;
    int digits = p;
    unsigned long long fraction = 0;
    if (p >= e)
    {
        digits = e;
        fraction = remainder;
    }
    else
    {
        unsigned long long divisor = 1;
        for (int i = 0; i < e - p; ++i)
            divisor *= 10;
        fraction = remainder / divisor;
    }
    // Drops trailing zeros: 1500 has the fraction 50, which becomes 5 with one digit, so the
    // result is "1.5K". A fraction of 0 runs down to no digits and no point.
    while (digits > 0 && fraction % 10 == 0)
    {
        fraction /= 10;
        --digits;
    }
    std::string out = amount < 0 ? "-" : "";
    out += std::to_string(integerPart);
    if (digits > 0)
    {
        std::string fractionText = std::to_string(fraction);
        out += ".";
        // Restores the zeros lost in the number: 1050 has the fraction 5 with two digits, so one
        // zero is added for "1.05K". The min keeps the unsigned subtraction from wrapping.
        out.append(static_cast<std::size_t>(digits) -
                       std::min(fractionText.size(), static_cast<std::size_t>(digits)),
                   '0');
        out += fractionText;
    }
    return out + suffix;
}
} // namespace Text

namespace
{
// The language whose texts stand in for those another language lacks.
constexpr std::string_view kFallbackLanguage = "en";

using QethGames::Text::Formatter;
using QethGames::Text::Format::Parsed;

// The date printers add 1 to an index; in 64 bits that cannot overflow for the largest int.
long long Widen(int value)
{
    return static_cast<long long>(value);
}

std::string_view MonthOf(const Text::MonthNames& names, int month)
{
    return month >= 0 && month < 12 ? names[static_cast<std::size_t>(month)].name : std::string_view{};
}

struct TimePrinter
{
    Parsed pattern;
    std::string Print(double seconds) const
    {
        // Whole hours are taken out and not printed: 3725 seconds give 2 minutes and 5 seconds.
        const double hours = std::trunc(seconds / 3600.0);
        const int minutes = TruncateToInt32(std::trunc((seconds - 3600.0 * hours) / 60.0));
        const int rest = TruncateToInt32(std::fmod(std::trunc(seconds), 60.0));
        return pattern.Print(minutes, rest);
    }
};

struct CoinsPrinter
{
    std::string Print(Coins coins) const { return Text::AbbreviateAmount(coins.Get(), 2); }
};

struct StatsPanelPrinter
{
    Parsed pattern;
    std::string Print(Coins coins) const
    {
        return pattern.Print(Text::AbbreviateAmount(coins.Get(), 2), "$");
    }
};

struct PluralNounPrinter
{
    // Shared ownership keeps the noun alive in a formatter after Reload has replaced the context's
    // own.
    std::shared_ptr<Text::IPluralNoun> noun;
    Parsed pattern;
    std::string Print(int count) const
    {
        // Without a noun the pattern gets only the count.
        if (noun == nullptr)
            return pattern.Print(count);
        return pattern.Print(count, noun->Get(static_cast<unsigned long long>(Widen(count))));
    }
};

struct DayAndMonthPrinter
{
    Text::MonthNames names;
    Parsed pattern;
    std::string Print(Date date) const
    {
        // Indices start at 0, so dayIndex 0 prints as 1. A month outside 0 to 11 prints as an
        // empty name.
        return pattern.Print(Widen(date.dayIndex) + 1, MonthOf(names, date.monthIndex));
    }
};

struct YearPrinter
{
    Parsed pattern;
    std::string Print(Date date) const { return pattern.Print(Widen(date.yearIndex) + 1); }
};

struct ShortDatePrinter
{
    Text::SystemDateFormatter formatter;
    std::string Print(Date date) const { return formatter.Print(date); }
};

struct FullDatePrinter
{
    Text::MonthNames names;
    Parsed pattern;
    std::string Print(Date date) const
    {
        return pattern.Print(Widen(date.dayIndex) + 1, MonthOf(names, date.monthIndex),
                             Widen(date.yearIndex) + 1);
    }
};

struct NumberPrinter
{
    Parsed pattern;
    std::string Print(int number) const { return pattern.Print(number); }
};

// A template so that the check is made at compile time: a settings type without GetPremiumMiniGame
// still compiles and gives Slots, as does a null pointer.
template <class Settings> MiniGame PremiumMiniGameOf(const Settings* settings)
{
    if constexpr (requires(const Settings& s) { s.GetPremiumMiniGame(); })
    {
        if (settings != nullptr)
            return static_cast<MiniGame>(settings->GetPremiumMiniGame());
    }
    return MiniGame::Slots;
}

// The views point into `codes`, which must outlive them; a caller has to keep the vector in a
// variable.
std::vector<std::string_view> SupportedViews(const std::vector<std::string>& codes)
{
    return {codes.begin(), codes.end()};
}
} // namespace

Date ToDate(const QethGames::System::DateTime& dateTime)
{
    // Turns calendar numbers counted from 1 into indices from 0. INT_MIN stays as it is, since
    // subtracting from it would overflow.
    const auto less = [](int value) { return value == INT_MIN ? INT_MIN : value - 1; };
    return Date{less(dateTime.Get(QethGames::System::Day)), less(dateTime.Get(QethGames::System::Month)),
                less(dateTime.Get(QethGames::System::Year))};
}

Text::TextDictionary CreateEducationDictionary(MiniGame premiumMiniGame)
{
    // The position in this list is the numeric value of the MiniGame, so both must change
    // together. The keys are literals, so the views in the dictionary never expire. A value out of
    // range gives an empty dictionary.
    static constexpr std::array<std::string_view, kMiniGameCount> kKeys{
        "CasinoEducation",    "StockMarketEducation", "SlotsEducation",
        "SpinWheelEducation", "FindGirlEducation",    "Rurirode"};
    const int kind = static_cast<int>(premiumMiniGame);
    Text::TextDictionary dictionary;
    if (kind >= 0 && kind < kMiniGameCount)
        dictionary.emplace("PremiumEducation1", kKeys[static_cast<std::size_t>(kind)]);
    return dictionary;
}

TextContext::TextContext(std::shared_ptr<SettingsContext> settings_,
                         std::shared_ptr<QethGames::System::IApplication> application)
    : settings(std::move(settings_)), localization(std::make_shared<Text::Localization>())
{
    for (int i = 0; i < 12; ++i)
        monthNames[static_cast<std::size_t>(i)] = Text::MonthName{i, {}};
    // Kept in a local because the views passed to the application point into it.
    const std::vector<std::string> supported = GetSupportedLanguages();
    if (application != nullptr)
        language = std::string(application->GetPreferredLanguage(SupportedViews(supported)));
    if (language.empty())
        language = "en";
    Reload();
}

TextContext::~TextContext() = default;

void TextContext::SetLanguage(std::string_view code)
{
    if (!code.empty() && code != language && IsSupportedLanguage(code))
        language = std::string(code);
    // A new code is only noted in `language`; the texts change at the next Reload. While
    // loadedOnce is unset, the call reloads at once, even when the code was refused or is the
    // same, because the constructor's Reload does not set the flag.
    if (!loadedOnce)
    {
        Reload();
        loadedOnce = true;
    }
}

void TextContext::Reload()
{
    // The order below matters: the language's files, its own age noun, then English, and only then
    // everything built from the merged texts. Views taken from the earlier texts survive the
    // Clear.
    localization->Clear();
    for (const std::string& file : GetLocalizationFiles(language))
        localization->Load(file);
    // An age noun is the language's own, read before English's texts come in: where a year of age and a
    // year of time are different words (17歳, 17 yaş); every other language says an age with "Years".
    std::shared_ptr<Text::IPluralNoun> ownAgeNoun =
        localization->CreatePluralNoun(Dictionary::AgePluralNounKey);
    // A text the language lacks is said in English: its files come after, so the language's own win.
    if (language != kFallbackLanguage)
        for (const std::string& file : GetLocalizationFiles(kFallbackLanguage))
            localization->Load(file);

    // Made after the English files, so a noun the language lacks comes from English.
    yearsNoun = localization->CreatePluralNoun(Dictionary::YearsPluralNounKey);
    monthsNoun = localization->CreatePluralNoun(Dictionary::MonthsPluralNounKey);
    daysNoun = localization->CreatePluralNoun(Dictionary::DaysPluralNounKey);
    // Must follow yearsNoun, which it shares when the language has no age noun of its own.
    ageNoun = ownAgeNoun != nullptr ? std::move(ownAgeNoun) : yearsNoun;

    // Months beyond the names found get an empty name, so none from the previous language remains.
    std::array<std::string_view, 12> shortNames{};
    const std::size_t count =
        localization->GetStrings(Dictionary::MonthsShortNamesKey, shortNames.data(), 12);
    for (std::size_t i = 0; i < 12; ++i)
        monthNames[i] = Text::MonthName{static_cast<int>(i), i < count ? shortNames[i] : std::string_view{}};

    const auto map = [this](std::string_view key)
    { return std::make_shared<const Text::TextDictionary>(localization->GetMap(key)); };
    itemsTitles = map(Dictionary::ItemsTitlesKey);
    Text::TextDictionary details = localization->GetMap(Dictionary::ItemsDetailsKey);
    // emplace does not overwrite: an item with a text of its own keeps it, and the effect is used
    // only for ids without one.
    for (const auto& [id, effect] : localization->GetMap(Dictionary::ItemEffectsKey))
        details.emplace(id, effect);
    itemsDetails = std::make_shared<const Text::TextDictionary>(std::move(details));
    premiumItemsDetails = map(Dictionary::ItemsPremiumDetailsKey);
    events = map(Dictionary::EventsKey);
    const auto wishes = map(Dictionary::WishesKey);
    achievementDetails = map(Dictionary::AchievementsDetailsKey);

    // Needs the events, the wishes and monthsNoun of this reload, so it cannot move above them.
    alertComposer = std::make_shared<const Text::AlertComposer>(*localization, events, wishes,
                                                                ResolvePluralNounFormatter(monthsNoun));
    education = std::make_shared<const Text::TextDictionary>(
        CreateEducationDictionary(PremiumMiniGameOf(settings.get())));
    // Kept twice: the member serves this context's ToUpper, the process-wide settings serve
    // Text::ToDisplayCase.
    keepCase_ = Velmora::KeepsCase(language);
    Text::SetKeepCase(keepCase_);
    // Turkish upper-cases with its own rules: the locale-independent mapping misspells its "i".
    Text::SetCaseLanguage(language);
    // Differs from `language` between SetLanguage and the next Reload, so that ToUpper follows the
    // texts actually loaded.
    loadedLanguage = language;
}

std::string TextContext::ToUpper(std::string_view text) const
{
    return keepCase_ ? std::string(text) : Text::UppercaseUtf8(text, loadedLanguage);
}

std::string_view TextContext::Pattern(std::string_view key) const
{
    // A missing pattern shows its key. The view may then point to the caller's key, which has to
    // outlive it.
    return localization->Find(key).value_or(key);
}

Formatter<double> TextContext::ResolveTimeFormatter() const
{
    // The pattern is looked up now, not at printing, so a formatter made before a Reload keeps the
    // old pattern and has to be resolved again.
    return TimePrinter{Parsed(Pattern("TimeFormat"))};
}

Formatter<Coins> TextContext::ResolveCoinsFormatter() const
{
    // Uses no localized text, so this formatter stays the same across languages.
    return CoinsPrinter{};
}

Formatter<Coins> TextContext::ResolveStatsPanelFormat() const
{
    return StatsPanelPrinter{Parsed(Pattern("StatsPanelFormat"))};
}

Formatter<int> TextContext::ResolvePluralNounFormatter(std::shared_ptr<Text::IPluralNoun> noun) const
{
    // The noun may be null; the printer then leaves it out.
    return PluralNounPrinter{std::move(noun), Parsed(Pattern(Dictionary::PluralNounFormatKey))};
}

Formatter<Date> TextContext::ResolveDateDayAndMonthFormatter() const
{
    return DayAndMonthPrinter{monthNames, Parsed(Pattern(Dictionary::DayAndMonthDateFormatKey))};
}

Formatter<Date> TextContext::ResolveDateYearFormatter() const
{
    return YearPrinter{Parsed(Pattern(Dictionary::YearDateFormatKey))};
}

Formatter<Date> TextContext::ResolveDateShortFormatter() const
{
    return ShortDatePrinter{Text::SystemDateFormatter(std::string(Pattern(Dictionary::DateShortFormatKey)))};
}

Formatter<Date> TextContext::ResolveDateFullFormatter() const
{
    return FullDatePrinter{monthNames, Parsed(Pattern(Dictionary::DateFullFormatKey))};
}

Formatter<int> TextContext::ResolveYearLeftFormatter() const
{
    return NumberPrinter{Parsed(Pattern("Journal.Birthday"))};
}
} // namespace Velmora
