/*
 * Turns keys, hours and seconds into the store's display texts. The constructor builds the hours
 * and timer formatters once from the localization, while key lookups and the coins and years
 * formatters go to the application's texts on each call. HoursFormatter picks one unit and its
 * noun; FormatTimer splits seconds into three fields.
 */
#include "game/StoreScene/TextContext.h"

#include <cmath>
#include <utility>

#include "game/StoreScene/Product.h"
#include "game/Text/Localization.h"
#include "game/Text/TextContext.h"
#include "game/Text/TextLookup.h"

namespace Velmora::StoreScene
{
namespace
{

constexpr std::string_view kHoursPattern = "$0x $1";
constexpr std::string_view kTimerPattern = "$(0:%02d):$(1:%02d):$(2:%02d)";

struct TimerPrinter
{
    std::string Print(double seconds) const { return FormatTimer(seconds); }
};

std::shared_ptr<Text::IPluralNoun> Noun(const Text::Localization& localization, std::string_view key)
{
    return std::shared_ptr<Text::IPluralNoun>(localization.CreatePluralNoun(key));
}

} // namespace

HoursFormatter::HoursFormatter(std::shared_ptr<Text::IPluralNoun> minutes,
                               std::shared_ptr<Text::IPluralNoun> hours,
                               std::shared_ptr<Text::IPluralNoun> days, std::string_view pattern,
                               std::string unlimited)
    : nouns_{std::move(minutes), std::move(hours), std::move(days)}, pattern_(pattern),
      unlimitedText_(std::move(unlimited))
{
}

std::string HoursFormatter::Print(Hours hours) const
{
    const double h = hours.Get();
    // Tested before the units, so the permanent marker is never counted as a length.
    if (h == kPermanent)
        return unlimitedText_;
    long long count = 0;
    std::size_t unit = 0;
    // Fractions are cut, not rounded: 0.5 gives 30 minutes, 5.9 gives 5 hours, and 49 gives 49 /
    // 24 = 2 days.
    if (h < 1.0)
        count = TruncateToInt64(h * 60.0);
    else if (h < 24.0)
    {
        count = TruncateToInt64(h);
        unit = 1;
    }
    else
    {
        count = TruncateToInt64(h) / 24;
        unit = 2;
    }
    static const std::string none;
    // The noun lookup takes an unsigned count, so a negative one asks for the form of 0 instead of
    // wrapping to a huge number.
    const std::string& noun = nouns_[unit] != nullptr
                                  ? nouns_[unit]->Get(static_cast<unsigned long long>(count < 0 ? 0 : count))
                                  : none;
    return pattern_.Print(count, noun);
}

std::string FormatTimer(double seconds)
{
    if (!std::isfinite(seconds) || seconds < 0.0)
        seconds = 0.0;
    // For 3725.9 seconds this gives 1 hour, 2 minutes from the remaining 125.9, and 3725 % 60 = 5,
    // printed as 01:02:05.
    const long long hours = TruncateToInt64(seconds / 3600.0);
    const long long minutes = TruncateToInt64((seconds - static_cast<double>(hours) * 3600.0) / 60.0);
    const long long rest = TruncateToInt64(seconds) % 60;
    static const QethGames::Text::Format::Parsed pattern(kTimerPattern);
    // Hours are capped at the largest int before narrowing; minutes and seconds are remainders and
    // need no cap.
    return pattern.Print(static_cast<int>(std::min<long long>(hours, 2147483647)), static_cast<int>(minutes),
                         static_cast<int>(rest));
}

TextContext::TextContext(std::shared_ptr<Velmora::TextContext> texts)
    : texts_(std::move(texts), "StoreScene", "texts")
{
    // The formatters are filled in the body because they need texts_, which is declared after them
    // and so initialised later.
    const Text::Localization& localization = Localization();
    hoursFormatter = QethGames::Text::Formatter<Hours>(
        std::make_shared<HoursFormatter>(Noun(localization, "Minutes"), Noun(localization, "Hours"),
                                         Noun(localization, "Days"), kHoursPattern, GetText("Unlimited")));
    timerFormatter = QethGames::Text::Formatter<double>(TimerPrinter{});
}

const Text::Localization& TextContext::Localization() const
{
    return *texts_->GetLocalization();
}

std::optional<std::string> TextContext::FindText(std::string_view key) const
{
    // The found view is copied, so the result does not depend on the localization's storage.
    if (const std::optional<std::string_view> found = Localization().Find(key))
        return std::string(*found);
    return std::nullopt;
}

std::string TextContext::GetText(std::string_view key) const
{
    return FindText(key).value_or(std::string(key));
}

std::string TextContext::GetDictionaryText(std::string_view key) const
{
    return std::string(Text::Find(*texts_->GetItemsTitles(), key));
}

QethGames::Text::Formatter<Coins> TextContext::GetCoinsFormatter() const
{
    return texts_->ResolveCoinsFormatter();
}

QethGames::Text::Formatter<int> TextContext::GetYearsFormatter() const
{
    return texts_->ResolvePluralNounFormatter(texts_->GetYearsNoun());
}

} // namespace Velmora::StoreScene
